#include "platform/archive/ArchiveReader.h"

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>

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

struct ArchiveReader::State {
    ::archive* handle = nullptr;
    bool open = false;

    [[noreturn]] void Throw(std::string_view r_fallback) const {
        const char* text = handle != nullptr ? archive_error_string(handle) : nullptr;
        throw ArchiveError(text != nullptr ? std::string(text) : std::string(r_fallback));
    }
    ~State() {
        if (handle != nullptr) archive_read_free(handle);
    }
};

ArchiveReader::ArchiveReader(ArchiveFormat r_format, std::span<const std::uint8_t> r_bytes)
    : m_state(std::make_unique<State>()) {
    Utf8Names names;
    m_state->handle = archive_read_new();
    if (m_state->handle == nullptr) throw ArchiveError("cannot allocate an archive reader");
    // One format and no filters: a ZIP reader must not accept a TAR (or a compressed stream),
    // and the other way round.
    int status = r_format == ArchiveFormat::Zip ? archive_read_support_format_zip(m_state->handle)
                                                : archive_read_support_format_tar(m_state->handle);
    if (status != ARCHIVE_OK) m_state->Throw("cannot set up the archive reader");
    if (archive_read_open_memory(m_state->handle, r_bytes.data(), r_bytes.size()) != ARCHIVE_OK)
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
