#include "platform/archive/ArchiveReader.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform::archive {
namespace {

// libarchive converts entry names between the archive's character set and the current locale's.
// Under the "C" locale a UTF-8 name (any non-ASCII name of a ZIP with the UTF-8 flag) cannot be
// converted and comes back empty, so every call runs with a UTF-8 character type on this thread
// only, leaving the process locale alone.
class Utf8Names {
public:
    Utf8Names() {
        static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (utf8 != static_cast<locale_t>(nullptr)) m_previous = uselocale(utf8);
    }
    ~Utf8Names() {
        if (m_previous != static_cast<locale_t>(nullptr)) uselocale(m_previous);
    }
    Utf8Names(const Utf8Names&) = delete;
    Utf8Names& operator=(const Utf8Names&) = delete;

private:
    locale_t m_previous = static_cast<locale_t>(nullptr);
};

}  // namespace

ArchiveFile::ArchiveFile(const std::filesystem::path& r_path) {
    auto fail = [&](int r_errno) {
        return ArchiveError("cannot read the file \"" + r_path.string() + "\": " + std::strerror(r_errno));
    };
    m_fd = ::open(r_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) throw fail(errno);
    struct stat info {};
    const int error = ::fstat(m_fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
    if (error != 0) {
        ::close(m_fd);
        throw fail(error);
    }
    m_size = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
}

ArchiveFile::~ArchiveFile() { ::close(m_fd); }

// The reader's view of a file: blocks read with pread at its own position, so that readers of the
// same file do not disturb each other. The first block after a seek is small: the ZIP reader
// seeks to each entry's local header and may only want those few bytes.
struct ArchiveReader::FileSource {
    static constexpr std::size_t kBlockBytes = 64 * 1024;
    static constexpr std::size_t kAfterSeekBytes = 4 * 1024;

    int fd = -1;
    std::int64_t size = 0;
    std::int64_t position = 0;
    bool afterSeek = false;
    std::vector<std::uint8_t> block = std::vector<std::uint8_t>(kBlockBytes);

    static la_ssize_t Read(::archive* r_archive, void* r_self, const void** r_buffer) {
        auto& self = *static_cast<FileSource*>(r_self);
        const std::size_t want = self.afterSeek ? kAfterSeekBytes : kBlockBytes;
        self.afterSeek = false;
        for (;;) {
            const ssize_t count = ::pread(self.fd, self.block.data(), want, self.position);
            if (count < 0 && errno == EINTR) continue;
            if (count < 0) {
                archive_set_error(r_archive, errno, "cannot read the archive file: %s", std::strerror(errno));
                return -1;
            }
            self.position += count;
            *r_buffer = self.block.data();
            return count;
        }
    }
    static la_int64_t Skip(::archive*, void* r_self, la_int64_t r_request) {
        auto& self = *static_cast<FileSource*>(r_self);
        const la_int64_t skipped = std::max<la_int64_t>(0, std::min<la_int64_t>(r_request, self.size - self.position));
        self.position += skipped;
        self.afterSeek = true;
        return skipped;
    }
    static la_int64_t Seek(::archive* r_archive, void* r_self, la_int64_t r_offset, int r_whence) {
        auto& self = *static_cast<FileSource*>(r_self);
        la_int64_t target = r_offset;
        if (r_whence == SEEK_CUR) target += self.position;
        if (r_whence == SEEK_END) target += self.size;
        if (target < 0) {
            archive_set_error(r_archive, EINVAL, "seek before the start of the archive file");
            return ARCHIVE_FATAL;
        }
        self.position = target;
        self.afterSeek = true;
        return target;
    }
};

struct ArchiveReader::State {
    ::archive* handle = nullptr;
    bool open = false;
    std::unique_ptr<FileSource> file;

    [[noreturn]] void Throw(std::string_view r_fallback) const {
        const char* text = handle != nullptr ? archive_error_string(handle) : nullptr;
        throw ArchiveError(text != nullptr ? std::string(text) : std::string(r_fallback));
    }
    ~State() {
        if (handle != nullptr) archive_read_free(handle);
    }
};

void ArchiveReader::Setup(ArchiveFormat r_format) {
    m_state->handle = archive_read_new();
    if (m_state->handle == nullptr) throw ArchiveError("cannot allocate an archive reader");
    // One format and no filters: a ZIP reader must not accept a TAR (or a compressed stream),
    // and the other way round.
    int status = r_format == ArchiveFormat::Zip ? archive_read_support_format_zip(m_state->handle)
                                                : archive_read_support_format_tar(m_state->handle);
    if (status != ARCHIVE_OK) m_state->Throw("cannot set up the archive reader");
}

ArchiveReader::ArchiveReader(ArchiveFormat r_format, std::span<const std::uint8_t> r_bytes)
    : m_state(std::make_unique<State>()) {
    Utf8Names names;
    Setup(r_format);
    if (archive_read_open_memory(m_state->handle, r_bytes.data(), r_bytes.size()) != ARCHIVE_OK)
        m_state->Throw(r_format == ArchiveFormat::Zip ? "not a ZIP archive" : "not a TAR archive");
    m_state->open = true;
}

ArchiveReader::ArchiveReader(ArchiveFormat r_format, const ArchiveFile& r_file) : m_state(std::make_unique<State>()) {
    Utf8Names names;
    Setup(r_format);
    m_state->file = std::make_unique<FileSource>();
    m_state->file->fd = r_file.fd();
    m_state->file->size = static_cast<std::int64_t>(r_file.size());
    ::archive* a = m_state->handle;
    archive_read_set_read_callback(a, &FileSource::Read);
    archive_read_set_skip_callback(a, &FileSource::Skip);
    archive_read_set_seek_callback(a, &FileSource::Seek);
    archive_read_set_callback_data(a, m_state->file.get());
    if (archive_read_open1(a) != ARCHIVE_OK)
        m_state->Throw(r_format == ArchiveFormat::Zip ? "not a ZIP archive" : "not a TAR archive");
    m_state->open = true;
}

ArchiveReader::~ArchiveReader() = default;

std::optional<ArchiveEntry> ArchiveReader::Next() {
    if (!m_state->open) throw ArchiveError("the archive reader is closed");
    Utf8Names names;
    archive_entry* entry = nullptr;
    int status = archive_read_next_header(m_state->handle, &entry);
    if (status == ARCHIVE_EOF) return std::nullopt;
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) m_state->Throw("cannot read the next archive entry");

    ArchiveEntry result;
    const char* name = archive_entry_pathname_utf8(entry);
    if (name == nullptr) name = archive_entry_pathname(entry);
    if (name == nullptr) throw ArchiveError("an archive entry has no readable name");
    result.name = name;

    const mode_t type = archive_entry_filetype(entry);
    if (archive_entry_hardlink(entry) != nullptr || archive_entry_symlink(entry) != nullptr) {
        result.kind = EntryKind::Other;
    } else if (type == AE_IFREG) {
        result.kind = EntryKind::File;
    } else if (type == AE_IFDIR) {
        result.kind = EntryKind::Folder;
        if (result.name.empty() || result.name.back() != '/') result.name += '/';
    } else {
        result.kind = EntryKind::Other;
    }
    if (archive_entry_size_is_set(entry)) result.size = archive_entry_size(entry);
    return result;
}

std::size_t ArchiveReader::Read(std::span<std::uint8_t> r_buffer) {
    if (!m_state->open) throw ArchiveError("the archive reader is closed");
    Utf8Names names;
    la_ssize_t count = archive_read_data(m_state->handle, r_buffer.data(), r_buffer.size());
    if (count < 0) m_state->Throw("cannot read the archive entry's data");
    return static_cast<std::size_t>(count);
}

void ArchiveReader::Close() {
    if (!m_state->open) return;
    m_state->open = false;
    if (archive_read_close(m_state->handle) != ARCHIVE_OK) m_state->Throw("cannot close the archive reader");
}

}  // namespace platform::archive
