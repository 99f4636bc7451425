#include "core/util/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/util/HostTemporary.h"

namespace core {
namespace {

bool Fail(std::string* r_error, const std::string& r_what) {
    if (r_error) *r_error = r_what + ": " + std::strerror(errno);
    return false;
}

}  // namespace

bool WriteFileAtomically(const std::string& r_path, const std::vector<std::uint8_t>& r_bytes, std::string* r_error) {
    std::filesystem::path target(r_path);
    std::error_code ec;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    const std::string temporary = HostTemporary::PathBeside(r_path);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return Fail(r_error, "can't create " + temporary);
    const std::uint8_t* data = r_bytes.data();
    std::size_t left = r_bytes.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            int saved = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            errno = saved;
            return Fail(r_error, "can't write " + temporary);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        int saved = errno;
        ::unlink(temporary.c_str());
        errno = saved;
        return Fail(r_error, "can't flush " + temporary);
    }
    if (::rename(temporary.c_str(), r_path.c_str()) != 0) {
        int saved = errno;
        ::unlink(temporary.c_str());
        errno = saved;
        return Fail(r_error, "can't replace " + r_path);
    }
    return true;
}

}  // namespace core
