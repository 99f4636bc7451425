#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes away.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& r_name) const { return m_path / r_name; }

    // Every path below the folder (or below its subfolder r_below), relative to it and sorted;
    // folders end with "/", links with "@". A missing subfolder gives nothing.
    std::vector<std::string> Tree(const std::string& r_below = {}) const;

private:
    std::filesystem::path m_path;
};

std::string ReadText(const std::filesystem::path& r_path);
void WriteText(const std::filesystem::path& r_path, const std::string& r_text);

}  // namespace testsupport
