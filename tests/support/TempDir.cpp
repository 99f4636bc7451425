#include "tests/support/TempDir.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir(const std::string& r_prefix) {
    std::string pattern = "/tmp/" + r_prefix + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    ::chmod(pattern.c_str(), 0755);
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string WriteFile(const std::string& r_path, const std::string& r_bytes) {
    std::filesystem::create_directories(std::filesystem::path(r_path).parent_path());
    std::ofstream out(r_path, std::ios::binary | std::ios::trunc);
    out.write(r_bytes.data(), static_cast<std::streamsize>(r_bytes.size()));
    if (!out) throw std::runtime_error("could not write " + r_path);
    return r_path;
}

std::string ReadFile(const std::string& r_path) {
    std::ifstream in(r_path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string PatternBytes(std::size_t r_size, unsigned r_seed) {
    std::string bytes(r_size, '\0');
    std::mt19937 random(r_seed);
    std::size_t i = 0;
    for (; i + 4 <= r_size; i += 4) {
        auto word = random();
        bytes[i] = static_cast<char>(word);
        bytes[i + 1] = static_cast<char>(word >> 8);
        bytes[i + 2] = static_cast<char>(word >> 16);
        bytes[i + 3] = static_cast<char>(word >> 24);
    }
    for (; i < r_size; ++i) bytes[i] = static_cast<char>(random());
    return bytes;
}

}  // namespace testsupport
