#include "tests/support/ArchiveBuilder.h"

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <random>
#include <stdexcept>

namespace testsupport {
namespace {

void Put16(Bytes& r_out, std::uint32_t r_value) {
    r_out.push_back(static_cast<std::uint8_t>(r_value));
    r_out.push_back(static_cast<std::uint8_t>(r_value >> 8));
}
void Put32(Bytes& r_out, std::uint32_t r_value) {
    Put16(r_out, r_value & 0xFFFF);
    Put16(r_out, r_value >> 16);
}
void Append(Bytes& r_out, const std::string& r_text) { r_out.insert(r_out.end(), r_text.begin(), r_text.end()); }
void Append(Bytes& r_out, const Bytes& r_bytes) { r_out.insert(r_out.end(), r_bytes.begin(), r_bytes.end()); }

Bytes Deflate(const std::string& r_data, int r_windowBits) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, r_windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    Bytes out(deflateBound(&stream, r_data.size()) + 32);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(r_data.data()));
    stream.avail_in = static_cast<uInt>(r_data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate failed");
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::uint32_t ExternalAttributes(ArchiveBuilder::Kind r_kind) {
    switch (r_kind) {
        case ArchiveBuilder::Kind::Folder:
            return (040755u << 16) | 0x10;
        case ArchiveBuilder::Kind::Symlink:
            return 0120777u << 16;
        case ArchiveBuilder::Kind::Fifo:
            return 010644u << 16;
        default:
            return 0100644u << 16;
    }
}

}  // namespace

Bytes ToBytes(const std::string& r_text) { return Bytes(r_text.begin(), r_text.end()); }

Bytes ArchiveBuilder::Zip(const std::vector<ZipEntry>& r_entries) {
    Bytes out, central;
    for (const ZipEntry& entry : r_entries) {
        const bool deflated = entry.deflate && entry.kind == Kind::File;
        Bytes payload = deflated ? Deflate(entry.data, -MAX_WBITS) : ToBytes(entry.data);
        std::uint32_t crc = entry.statedCrc.value_or(static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()), static_cast<uInt>(entry.data.size()))));
        std::uint32_t size = entry.statedSize.value_or(static_cast<std::uint32_t>(entry.data.size()));
        std::uint32_t packed = static_cast<std::uint32_t>(payload.size());
        std::uint32_t flags = 0x0800 | (entry.dataDescriptor ? 0x0008 : 0);
        std::uint32_t method = deflated ? 8 : 0;
        std::uint32_t offset = static_cast<std::uint32_t>(out.size());

        Put32(out, 0x04034b50);
        Put16(out, 20);
        Put16(out, flags);
        Put16(out, method);
        Put16(out, 0);     // time
        Put16(out, 0x21);  // date: 1980-01-01
        Put32(out, entry.dataDescriptor ? 0 : crc);
        Put32(out, entry.dataDescriptor ? 0 : packed);
        Put32(out, entry.dataDescriptor ? 0 : size);
        Put16(out, static_cast<std::uint32_t>(entry.name.size()));
        Put16(out, 0);
        Append(out, entry.name);
        Append(out, payload);
        if (entry.dataDescriptor) {
            Put32(out, 0x08074b50);
            Put32(out, crc);
            Put32(out, packed);
            Put32(out, size);
        }

        Put32(central, 0x02014b50);
        Put16(central, (3 << 8) | 20);  // made on Unix: the external attributes carry the mode
        Put16(central, 20);
        Put16(central, flags);
        Put16(central, method);
        Put16(central, 0);
        Put16(central, 0x21);
        Put32(central, crc);
        Put32(central, packed);
        Put32(central, size);
        Put16(central, static_cast<std::uint32_t>(entry.name.size()));
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put32(central, ExternalAttributes(entry.kind));
        Put32(central, offset);
        Append(central, entry.name);
    }
    std::uint32_t centralOffset = static_cast<std::uint32_t>(out.size());
    Append(out, central);
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<std::uint32_t>(r_entries.size()));
    Put16(out, static_cast<std::uint32_t>(r_entries.size()));
    Put32(out, static_cast<std::uint32_t>(central.size()));
    Put32(out, centralOffset);
    Put16(out, 0);
    return out;
}

Bytes ArchiveBuilder::Tar(const std::vector<TarEntry>& r_entries) {
    Bytes out;
    archive* writer = archive_write_new();
    archive_write_set_format_pax_restricted(writer);
    archive_write_set_bytes_in_last_block(writer, 1);
    auto write = [](archive*, void* r_out, const void* r_data, size_t r_size) -> la_ssize_t {
        auto* bytes = static_cast<Bytes*>(r_out);
        const auto* data = static_cast<const std::uint8_t*>(r_data);
        bytes->insert(bytes->end(), data, data + r_size);
        return static_cast<la_ssize_t>(r_size);
    };
    if (archive_write_open(writer, &out, nullptr, write, nullptr) != ARCHIVE_OK)
        throw std::runtime_error("archive_write_open failed");
    for (const TarEntry& spec : r_entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, spec.name.c_str());
        archive_entry_set_mtime(entry, 0, 0);
        switch (spec.kind) {
            case Kind::File:
                archive_entry_set_filetype(entry, AE_IFREG);
                archive_entry_set_perm(entry, 0644);
                archive_entry_set_size(entry, static_cast<la_int64_t>(spec.data.size()));
                break;
            case Kind::Folder:
                archive_entry_set_filetype(entry, AE_IFDIR);
                archive_entry_set_perm(entry, 0755);
                break;
            case Kind::Symlink:
                archive_entry_set_filetype(entry, AE_IFLNK);
                archive_entry_set_symlink(entry, spec.data.c_str());
                break;
            case Kind::Hardlink:
                archive_entry_set_filetype(entry, AE_IFREG);
                archive_entry_set_hardlink(entry, spec.data.c_str());
                break;
            case Kind::Fifo:
                archive_entry_set_filetype(entry, AE_IFIFO);
                archive_entry_set_perm(entry, 0644);
                break;
        }
        if (archive_write_header(writer, entry) != ARCHIVE_OK)
            throw std::runtime_error(std::string("archive_write_header: ") + archive_error_string(writer));
        if (spec.kind == Kind::File && !spec.data.empty())
            archive_write_data(writer, spec.data.data(), spec.data.size());
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    return out;
}

Bytes ArchiveBuilder::Gzip(const Bytes& r_data) {
    return Deflate(std::string(r_data.begin(), r_data.end()), 16 + MAX_WBITS);
}

std::string ArchiveBuilder::Noise(std::size_t r_size, std::uint32_t r_seed) {
    std::mt19937 random(r_seed);
    std::string text(r_size, '\0');
    for (char& c : text) c = static_cast<char>(random());
    return text;
}

}  // namespace testsupport
