#include "core/util/ConfinedFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "core/util/Exception.h"
#include "core/util/SafePath.h"

namespace core {
namespace {

[[noreturn]] void Fail(std::string_view r_what, std::string_view r_name, int r_errno) {
    std::string message(r_what);
    message += " \"";
    message += r_name;
    message += "\": ";
    message += std::strerror(r_errno);
    throw Exception(message);
}

std::filesystem::path Checked(std::string_view r_name) {
    SafePath::Joined joined = SafePath::Relative(r_name);
    if (!joined.ok()) throw Exception(joined.error);
    return std::move(joined.relative);
}

// A folder step that cannot be opened without following a link, or that is no folder.
[[noreturn]] void FailStep(std::string_view r_name, int r_errno) {
    if (r_errno == ELOOP) throw Exception("name leads through a symbolic link: \"" + std::string(r_name) + "\"");
    Fail("cannot open the folder of", r_name, r_errno);
}

}  // namespace

ConfinedFolder::File::File(File&& r_other) noexcept
    : m_fd(std::exchange(r_other.m_fd, -1)), m_name(std::move(r_other.m_name)) {}

ConfinedFolder::File& ConfinedFolder::File::operator=(File&& r_other) noexcept {
    if (this != &r_other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = std::exchange(r_other.m_fd, -1);
        m_name = std::move(r_other.m_name);
    }
    return *this;
}

ConfinedFolder::File::~File() {
    if (m_fd >= 0) ::close(m_fd);
}

void ConfinedFolder::File::Write(std::span<const std::uint8_t> r_data) {
    while (!r_data.empty()) {
        ssize_t written = ::write(m_fd, r_data.data(), r_data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            Fail("cannot write", m_name, errno);
        }
        r_data = r_data.subspan(static_cast<std::size_t>(written));
    }
}

void ConfinedFolder::File::Close() {
    int fd = std::exchange(m_fd, -1);
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) Fail("cannot close", m_name, errno);
}

ConfinedFolder::ConfinedFolder(std::filesystem::path r_root) : m_root(std::move(r_root)) {}

ConfinedFolder::~ConfinedFolder() {
    if (m_rootFd >= 0) ::close(m_rootFd);
}

int ConfinedFolder::RootDescriptor(bool r_create) {
    std::scoped_lock lock(m_rootLock);
    if (m_rootFd >= 0) return m_rootFd;
    if (r_create) {
        std::error_code error;
        std::filesystem::create_directories(m_root, error);
        if (error) throw Exception("cannot create the folder \"" + m_root.string() + "\": " + error.message());
    }
    int fd = ::open(m_root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) Fail("cannot open the folder", m_root.string(), errno);
    m_rootFd = fd;
    return fd;
}

int ConfinedFolder::OpenFolders(const std::filesystem::path& r_relative, std::string_view r_name, bool r_create) {
    int dir = RootDescriptor(r_create);
    const int root = dir;
    auto release = [&](int r_fd) {
        if (r_fd != root) ::close(r_fd);
    };
    for (const auto& step : r_relative) {
        const char* part = step.c_str();
        int next = ::openat(dir, part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT && r_create) {
            if (::mkdirat(dir, part, 0777) != 0 && errno != EEXIST) {
                int error = errno;
                release(dir);
                Fail("cannot create the folder of", r_name, error);
            }
            next = ::openat(dir, part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (next < 0) {
            int error = errno;
            // O_DIRECTORY with O_NOFOLLOW reports a link as "not a directory": tell the two apart.
            struct stat info {};
            if (error == ENOTDIR && ::fstatat(dir, part, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode))
                error = ELOOP;
            release(dir);
            FailStep(r_name, error);
        }
        release(dir);
        dir = next;
    }
    return dir;
}

void ConfinedFolder::CreateFolders(std::string_view r_name) {
    std::filesystem::path relative = Checked(r_name);
    int dir = OpenFolders(relative, r_name, true);
    if (dir != m_rootFd) ::close(dir);
}

ConfinedFolder::File ConfinedFolder::CreateFile(std::string_view r_name, Existing r_existing, bool r_createParents) {
    std::filesystem::path relative = Checked(r_name);
    if (relative.empty())
        throw Exception("cannot write a file over the target folder: \"" + std::string(r_name) + "\"");
    std::filesystem::path leaf = relative.filename();
    int dir = OpenFolders(relative.parent_path(), r_name, r_createParents);
    const bool ownDir = dir != m_rootFd;

    int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    if (r_existing == Existing::Replace) {
        if (::unlinkat(dir, leaf.c_str(), 0) != 0 && errno != ENOENT) {
            int error = errno;
            if (ownDir) ::close(dir);
            Fail("cannot remove the old file", r_name, error);
        }
        flags |= O_EXCL;
    } else {
        flags |= O_TRUNC;
    }
    // O_NONBLOCK keeps a FIFO planted at the target from blocking the open; it does nothing to a
    // regular file.
    int fd = ::openat(dir, leaf.c_str(), flags, 0666);
    int error = errno;
    if (ownDir) ::close(dir);
    if (fd < 0) {
        if (error == ELOOP) throw Exception("name leads through a symbolic link: \"" + std::string(r_name) + "\"");
        Fail("cannot create the file", r_name, error);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw Exception("not a regular file: \"" + std::string(r_name) + "\"");
    }
    return File(fd, std::string(r_name));
}

}  // namespace core
