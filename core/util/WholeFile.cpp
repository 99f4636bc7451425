#include "core/util/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/util/Exception.h"

namespace core {

std::vector<std::uint8_t> WholeFile::Read(const std::filesystem::path& r_path) {
    auto fail = [&](int r_errno) {
        return Exception("cannot read the file \"" + r_path.string() + "\": " + std::strerror(r_errno));
    };
    int fd = ::open(r_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw fail(errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) throw fail(errno);
    if (S_ISDIR(info.st_mode)) throw fail(EISDIR);
    // The size is a first guess: the file may grow or shrink while it is read. A file that ends
    // where its size says is read into a buffer of exactly that size; reading past it would only
    // be needed to find that the end is there, so that last look goes to a small buffer apart,
    // and only a file that grew takes a larger buffer.
    std::vector<std::uint8_t> bytes(S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 0);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            std::uint8_t probe[4096];
            ssize_t count = ::read(fd, probe, sizeof probe);
            if (count < 0) {
                if (errno == EINTR) continue;
                throw fail(errno);
            }
            if (count == 0) break;
            bytes.insert(bytes.end(), probe, probe + count);
            filled += static_cast<std::size_t>(count);
            continue;
        }
        ssize_t count = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (count < 0) {
            if (errno == EINTR) continue;
            throw fail(errno);
        }
        if (count == 0) break;
        filled += static_cast<std::size_t>(count);
    }
    bytes.resize(filled);
    return bytes;
}

}  // namespace core
