#pragma once

#include <string>

namespace testsupport {

// A fresh directory under /tmp (mode 0755, so a server's worker can read it), removed with
// everything in it when the object goes.
class TempDir {
public:
    explicit TempDir(const std::string& r_prefix = "gamehost");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& r_name) const { return m_path + "/" + r_name; }

private:
    std::string m_path;
};

// Writes a file (making its folders); returns the path.
std::string WriteFile(const std::string& r_path, const std::string& r_bytes);
std::string ReadFile(const std::string& r_path);
// r_size bytes that differ from offset to offset (so a misplaced range shows), seeded by r_seed.
std::string PatternBytes(std::size_t r_size, unsigned r_seed = 1);

}  // namespace testsupport
