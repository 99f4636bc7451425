#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

namespace core {

// A folder that files named by outside input (archive entries, server answers) are written into
// without ever leaving it. Every name passes SafePath's checks; then the folders below the root
// are opened one step at a time relative to their parent with O_NOFOLLOW, so a symbolic link met
// on the way (planted before or during the write) is refused rather than followed, and the file
// itself is opened with O_NOFOLLOW as well. The root is trusted as the caller gives it.
//
// Failures throw core::Exception with a message that names the entry. One instance may be used
// by several threads at once.
class ConfinedFolder {
public:
    // What happens to a file already at the target.
    enum class Existing {
        Truncate,  // opened in place and emptied (a link there is refused)
        Replace,   // removed first (a link there is removed, never followed), then made anew
    };

    // An open output file, closed by Close() or, without error reporting, by the destructor.
    class File {
    public:
        File() = default;
        File(File&& r_other) noexcept;
        File& operator=(File&& r_other) noexcept;
        File(const File&) = delete;
        File& operator=(const File&) = delete;
        ~File();

        void Write(std::span<const std::uint8_t> r_data);
        void Close();

    private:
        friend class ConfinedFolder;
        File(int r_fd, std::string r_name) : m_fd(r_fd), m_name(std::move(r_name)) {}
        int m_fd = -1;
        std::string m_name;
    };

    explicit ConfinedFolder(std::filesystem::path r_root);
    ~ConfinedFolder();
    ConfinedFolder(const ConfinedFolder&) = delete;
    ConfinedFolder& operator=(const ConfinedFolder&) = delete;

    const std::filesystem::path& root() const { return m_root; }

    // Makes the folder r_name and every missing folder above it; the root itself is made (with
    // its parents) when missing. An empty result of the checks (".", "a/..") means the root.
    void CreateFolders(std::string_view r_name);

    // Creates the file r_name for writing. With r_createParents the missing folders above it are
    // made first (the root included); without it, a missing folder fails.
    File CreateFile(std::string_view r_name, Existing r_existing, bool r_createParents);

private:
    int RootDescriptor(bool r_create);
    // Opens (making them when asked) the folders of r_relative below the root; returns the
    // descriptor of the last one, which the caller closes unless it is the root's.
    int OpenFolders(const std::filesystem::path& r_relative, std::string_view r_name, bool r_create);

    std::filesystem::path m_root;
    std::mutex m_rootLock;
    int m_rootFd = -1;  // opened on first use, guarded by m_rootLock
};

}  // namespace core
