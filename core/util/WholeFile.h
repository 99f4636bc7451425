#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace core {

// Reads a file whole into memory.
class WholeFile {
public:
    // The file's bytes; throws core::Exception naming the file when it cannot be read.
    static std::vector<std::uint8_t> Read(const std::filesystem::path& r_path);
};

}  // namespace core
