#include "tests/support/TempFolder.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gamehost-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::vector<std::string> TempFolder::Tree(const std::string& r_below) const {
    std::vector<std::string> names;
    const std::filesystem::path top = r_below.empty() ? m_path : m_path / r_below;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(top))) return names;
    for (auto it = std::filesystem::recursive_directory_iterator(top);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        std::string name = it->path().lexically_relative(top).string();
        if (it->is_symlink()) {
            name += "@";
        } else if (it->is_directory()) {
            name += "/";
        }
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadText(const std::filesystem::path& r_path) {
    std::ifstream in(r_path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::filesystem::path& r_path, const std::string& r_text) {
    std::ofstream out(r_path, std::ios::binary | std::ios::trunc);
    out << r_text;
}

}  // namespace testsupport
