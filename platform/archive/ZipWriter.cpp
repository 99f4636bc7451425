#include "platform/archive/ZipWriter.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>

#include "platform/archive/ArchiveError.h"

namespace platform::archive {
namespace {

// 1980-01-01 00:00 UTC, the earliest time a ZIP header can hold.
constexpr time_t kFixedTime = 315532800;

struct WriterDeleter {
    void operator()(::archive* r_writer) const { archive_write_free(r_writer); }
};
struct EntryDeleter {
    void operator()(archive_entry* r_entry) const { archive_entry_free(r_entry); }
};

la_ssize_t Append(::archive*, void* r_out, const void* r_data, size_t r_size) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(r_out);
    const auto* data = static_cast<const std::uint8_t*>(r_data);
    bytes->insert(bytes->end(), data, data + r_size);
    return static_cast<la_ssize_t>(r_size);
}

void Check(::archive* r_writer, int r_status, const char* r_what) {
    if (r_status < ARCHIVE_WARN) {
        const char* text = archive_error_string(r_writer);
        throw ArchiveError(std::string("zip ") + r_what + ": " + (text != nullptr ? text : "failed"));
    }
}

}  // namespace

std::vector<std::uint8_t> ZipWriter::Write(const std::vector<Entry>& r_entries) {
    std::vector<std::uint8_t> out;
    std::unique_ptr<::archive, WriterDeleter> writer(archive_write_new());
    if (!writer) throw ArchiveError("zip: no writer");
    Check(writer.get(), archive_write_set_format_zip(writer.get()), "format");
    Check(writer.get(), archive_write_set_options(writer.get(), "zip:compression=deflate"), "options");
    Check(writer.get(), archive_write_set_bytes_in_last_block(writer.get(), 1), "block");
    Check(writer.get(), archive_write_open(writer.get(), &out, nullptr, &Append, nullptr), "open");
    for (const Entry& item : r_entries) {
        std::unique_ptr<archive_entry, EntryDeleter> entry(archive_entry_new());
        archive_entry_set_pathname_utf8(entry.get(), item.name.c_str());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        archive_entry_set_size(entry.get(), static_cast<la_int64_t>(item.data.size()));
        archive_entry_set_mtime(entry.get(), kFixedTime, 0);
        archive_entry_set_uid(entry.get(), 0);
        archive_entry_set_gid(entry.get(), 0);
        Check(writer.get(), archive_write_header(writer.get(), entry.get()), "header");
        if (!item.data.empty() && archive_write_data(writer.get(), item.data.data(), item.data.size()) !=
                                      static_cast<la_ssize_t>(item.data.size()))
            Check(writer.get(), ARCHIVE_FATAL, "data");
    }
    Check(writer.get(), archive_write_close(writer.get()), "close");
    return out;
}

}  // namespace platform::archive
