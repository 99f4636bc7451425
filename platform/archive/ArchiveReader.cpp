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
#include <limits>
#include <vector>

#include "platform/engine/ReadAt.h"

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

    // Past listingAt the reader sees the listing instead of the file.
    std::int64_t listingAt = std::numeric_limits<std::int64_t>::max();
    std::vector<std::uint8_t> listing;

    static la_ssize_t Read(::archive* r_archive, void* r_self, const void** r_buffer) {
        auto& self = *static_cast<FileSource*>(r_self);
        std::size_t want = self.afterSeek ? kAfterSeekBytes : kBlockBytes;
        self.afterSeek = false;
        if (self.position >= self.listingAt) {
            const auto from = static_cast<std::size_t>(
                std::min<std::int64_t>(self.position - self.listingAt, static_cast<std::int64_t>(self.listing.size())));
            const std::size_t count = std::min(want, self.listing.size() - from);
            self.position += static_cast<std::int64_t>(count);
            *r_buffer = self.listing.data() + from;
            return static_cast<la_ssize_t>(count);
        }
        want = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(want), self.listingAt - self.position));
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
    OpenFile(r_format, r_file, r_file.size(), {});
}

ArchiveReader::ArchiveReader(const ArchiveFile& r_file, const ZipDirectory& r_directory,
                             std::vector<std::uint8_t> r_listing)
    : m_state(std::make_unique<State>()) {
    OpenFile(ArchiveFormat::Zip, r_file, r_directory.offset(), std::move(r_listing));
}

void ArchiveReader::OpenFile(ArchiveFormat r_format, const ArchiveFile& r_file, std::uint64_t r_listingAt,
                             std::vector<std::uint8_t> r_listing) {
    Utf8Names names;
    Setup(r_format);
    m_state->file = std::make_unique<FileSource>();
    m_state->file->fd = r_file.fd();
    m_state->file->listingAt = static_cast<std::int64_t>(std::min(r_listingAt, r_file.size()));
    m_state->file->listing = std::move(r_listing);
    m_state->file->size = m_state->file->listingAt + static_cast<std::int64_t>(m_state->file->listing.size());
    ::archive* a = m_state->handle;
    archive_read_set_read_callback(a, &FileSource::Read);
    archive_read_set_skip_callback(a, &FileSource::Skip);
    archive_read_set_seek_callback(a, &FileSource::Seek);
    archive_read_set_callback_data(a, m_state->file.get());
    if (archive_read_open1(a) != ARCHIVE_OK)
        m_state->Throw(r_format == ArchiveFormat::Zip ? "not a ZIP archive" : "not a TAR archive");
    m_state->open = true;
}

namespace {

std::uint16_t Le16(const std::uint8_t* r_p) { return static_cast<std::uint16_t>(r_p[0] | (r_p[1] << 8)); }
std::uint32_t Le32(const std::uint8_t* r_p) {
    return static_cast<std::uint32_t>(r_p[0]) | (static_cast<std::uint32_t>(r_p[1]) << 8) |
           (static_cast<std::uint32_t>(r_p[2]) << 16) | (static_cast<std::uint32_t>(r_p[3]) << 24);
}
void PutLe16(std::vector<std::uint8_t>& r_out, std::size_t r_value) {
    r_out.push_back(static_cast<std::uint8_t>(r_value));
    r_out.push_back(static_cast<std::uint8_t>(r_value >> 8));
}
void PutLe32(std::vector<std::uint8_t>& r_out, std::uint64_t r_value) {
    for (int shift = 0; shift < 32; shift += 8) r_out.push_back(static_cast<std::uint8_t>(r_value >> shift));
}

constexpr std::size_t kEndRecordBytes = 22;
constexpr std::size_t kLocatorBytes = 20;  // the ZIP64 end locator, just before the end record
constexpr std::size_t kRecordBytes = 46;
constexpr std::uint32_t kMaximumDirectoryBytes = 16 * 1024 * 1024;

}  // namespace

std::optional<ZipDirectory> ZipDirectory::Read(const ArchiveFile& r_file) {
    const std::uint64_t size = r_file.size();
    if (size < kEndRecordBytes + kLocatorBytes) return std::nullopt;
    std::uint8_t end[kLocatorBytes + kEndRecordBytes];
    if (platform::engine::ReadAt(r_file.fd(), end, sizeof(end), size - sizeof(end)) != sizeof(end)) return std::nullopt;
    const std::uint8_t* record = end + kLocatorBytes;
    if (std::memcmp(record, "PK\005\006", 4) != 0 || std::memcmp(end, "PK\006\007", 4) == 0) return std::nullopt;
    const std::uint16_t count = Le16(record + 10);
    const std::uint32_t bytes = Le32(record + 12);
    const std::uint32_t offset = Le32(record + 16);
    if (Le16(record + 4) != 0 || Le16(record + 6) != 0 || Le16(record + 8) != count || count == 0xFFFF ||
        Le16(record + 20) != 0 || bytes > kMaximumDirectoryBytes || offset == 0xFFFFFFFF ||
        std::uint64_t{offset} + bytes != size - kEndRecordBytes)
        return std::nullopt;

    ZipDirectory directory;
    directory.m_offset = offset;
    directory.m_bytes.resize(bytes);
    if (platform::engine::ReadAt(r_file.fd(), directory.m_bytes.data(), bytes, offset) != bytes) return std::nullopt;
    directory.m_records.reserve(count);
    std::size_t at = 0;
    std::int64_t previous = -1;
    while (at < directory.m_bytes.size()) {
        const std::uint8_t* p = directory.m_bytes.data() + at;
        const std::size_t left = directory.m_bytes.size() - at;
        if (left < kRecordBytes || std::memcmp(p, "PK\001\002", 4) != 0) return std::nullopt;
        const std::size_t length = kRecordBytes + Le16(p + 28) + Le16(p + 30) + Le16(p + 32);
        const std::uint32_t local = Le32(p + 42);
        if (length > left || Le32(p + 20) == 0xFFFFFFFF || Le32(p + 24) == 0xFFFFFFFF || local == 0xFFFFFFFF ||
            Le16(p + 34) != 0 || static_cast<std::int64_t>(local) <= previous)
            return std::nullopt;
        previous = local;
        directory.m_records.push_back({at, length});
        at += length;
    }
    if (directory.m_records.size() != count) return std::nullopt;
    return directory;
}

std::vector<std::uint8_t> ZipDirectory::Listing(std::span<const std::size_t> r_entries) const {
    std::vector<std::uint8_t> listing;
    std::size_t bytes = 0;
    for (std::size_t index : r_entries) bytes += m_records.at(index).length;
    if (r_entries.size() >= 0xFFFF) return {};
    listing.reserve(bytes + kEndRecordBytes);
    for (std::size_t index : r_entries) {
        const Record& record = m_records[index];
        listing.insert(listing.end(), m_bytes.begin() + static_cast<std::ptrdiff_t>(record.start),
                       m_bytes.begin() + static_cast<std::ptrdiff_t>(record.start + record.length));
    }
    // Nothing in the records' last bytes may read as a ZIP64 locator.
    if (listing.size() >= kLocatorBytes &&
        std::memcmp(listing.data() + listing.size() - kLocatorBytes, "PK\006\007", 4) == 0)
        return {};
    const std::uint8_t signature[] = {'P', 'K', 5, 6};
    listing.insert(listing.end(), std::begin(signature), std::end(signature));
    PutLe16(listing, 0);
    PutLe16(listing, 0);
    PutLe16(listing, r_entries.size());
    PutLe16(listing, r_entries.size());
    PutLe32(listing, bytes);
    PutLe32(listing, m_offset);
    PutLe16(listing, 0);
    return listing;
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
