#include "content/archive/ZipExtraction.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <numeric>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/async/ThreadPool.h"
#include "core/util/ConfinedFolder.h"
#include "core/util/Exception.h"
#include "core/util/SafePath.h"
#include "platform/archive/ArchiveReader.h"

namespace GAME {
namespace {

using platform::archive::ArchiveEntry;
using platform::archive::ArchiveFile;
using platform::archive::ArchiveFormat;
using platform::archive::ArchiveReader;
using platform::archive::EntryKind;
using platform::archive::ZipDirectory;

constexpr std::size_t kCopyBufferBytes = 64 * 1024;
// Below this size the start-up of helper readers costs more than it saves.
constexpr std::size_t kShardedMinimumBytes = 4 * 1024 * 1024;
constexpr std::size_t kEntriesPerShard = 16;
// More shards barely shorten the wall time of a large archive but add CPU time: writers of new
// files contend in the file system, and libarchive's time conversion of each header takes the C
// library's zone lock.
constexpr unsigned kMaximumShards = 6;

std::filesystem::path CheckedName(const ArchiveEntry& r_entry) {
    core::SafePath::Joined checked = core::SafePath::Relative(r_entry.name);
    if (!checked.ok()) throw core::Exception(checked.error);
    return std::move(checked.relative);
}

std::size_t NameHash(const std::filesystem::path& r_name) { return std::hash<std::string>{}(r_name.native()); }

void ExtractEntry(const ArchiveEntry& r_entry, ArchiveReader& r_reader, core::ConfinedFolder& r_folder,
                  std::vector<std::uint8_t>& r_buffer) {
    CheckedName(r_entry);
    if (r_entry.kind == EntryKind::Other) return;  // links and devices are never made
    if (r_entry.kind == EntryKind::Folder) {
        r_folder.CreateFolders(r_entry.name);
        return;
    }
    core::ConfinedFolder::File file =
        r_folder.CreateFile(r_entry.name, core::ConfinedFolder::Existing::Truncate, /*r_createParents=*/true);
    // Until the reader runs dry, whatever size the header stated.
    for (;;) {
        std::size_t count = r_reader.Read(r_buffer);
        if (count == 0) break;
        file.Write(std::span<const std::uint8_t>(r_buffer.data(), count));
    }
    file.Close();
}

}  // namespace

// The state the calling thread and its helpers share. Helpers hold it by shared pointer: one
// that starts after the extraction ended finds no shard left and never touches the bytes.
struct ZipExtraction::Shards {
    Shards(Origin r_origin, const std::filesystem::path& r_folder) : origin(std::move(r_origin)), folder(r_folder) {}

    Origin origin;
    core::ConfinedFolder folder;
    std::vector<std::uint32_t> shardOf;  // shard of each entry
    std::vector<std::size_t> endOf;      // per shard: one past its last entry, where its reading stops
    // With the file's directory read, each shard's reader lists the shard's entries alone.
    std::optional<ZipDirectory> directory;
    std::vector<std::size_t> hashes;  // of each entry's checked name, to tell a listing went wrong
    unsigned count = 1;

    std::mutex lock;
    std::condition_variable idle;
    unsigned next = 0;                                                   // next shard to claim (guarded by lock)
    unsigned running = 0;                                                // claimed and not finished (guarded by lock)
    std::size_t failureIndex = std::numeric_limits<std::size_t>::max();  // guarded by lock
    std::exception_ptr failure;                                          // guarded by lock
    std::atomic<std::size_t> firstFailure{std::numeric_limits<std::size_t>::max()};

    // Claims and runs one shard; false when every shard has been claimed.
    bool RunOne() {
        unsigned shard;
        {
            std::scoped_lock guard(lock);
            if (next >= count) return false;
            shard = next++;
            ++running;
        }
        Work(shard);
        {
            std::scoped_lock guard(lock);
            --running;
        }
        idle.notify_all();
        return true;
    }

    void Record(std::size_t r_index, std::exception_ptr r_error) {
        std::scoped_lock guard(lock);
        if (r_index < failureIndex) {
            failureIndex = r_index;
            failure = std::move(r_error);
            firstFailure.store(r_index, std::memory_order_relaxed);
        }
    }

    void Work(unsigned r_shard) {
        if (directory && WorkListed(r_shard)) return;
        std::size_t index = 0;
        try {
            ArchiveReader reader = origin.Reader();
            std::vector<std::uint8_t> buffer(kCopyBufferBytes);
            for (; index < endOf[r_shard]; ++index) {
                std::optional<ArchiveEntry> entry = reader.Next();
                if (!entry) throw core::Exception("the archive ended early on a second reading");
                if (shardOf[index] != r_shard) continue;
                // Entries after a failure stay unwritten, as in a one-by-one extraction.
                if (index > firstFailure.load(std::memory_order_relaxed)) break;
                ExtractEntry(*entry, reader, folder, buffer);
            }
            // The reader is closed when it goes; a failure to close is no failure of a shard.
        } catch (...) {
            Record(index, std::current_exception());
        }
    }

    // The shard's reader sees the shard's entries only, so it parses no other header. False when
    // the shard's entries cannot be listed on their own (the listing could be read as another form
    // of archive): the shard then reads the whole archive.
    bool WorkListed(unsigned r_shard) {
        std::vector<std::size_t> entries;
        for (std::size_t index = 0; index < shardOf.size(); ++index)
            if (shardOf[index] == r_shard) entries.push_back(index);
        if (entries.empty()) return true;
        std::vector<std::uint8_t> listing = directory->Listing(entries);
        if (listing.empty()) return false;
        std::size_t index = entries.front();
        try {
            ArchiveReader reader(*origin.file, *directory, std::move(listing));
            std::vector<std::uint8_t> buffer(kCopyBufferBytes);
            for (std::size_t entryIndex : entries) {
                index = entryIndex;
                std::optional<ArchiveEntry> entry = reader.Next();
                if (!entry) throw core::Exception("the archive ended early on a second reading");
                if (index > firstFailure.load(std::memory_order_relaxed)) break;
                if (NameHash(CheckedName(*entry)) != hashes[index])
                    throw core::Exception("the archive changed between two readings");
                ExtractEntry(*entry, reader, folder, buffer);
            }
        } catch (...) {
            Record(index, std::current_exception());
        }
        return true;
    }
};

std::uint64_t ZipExtraction::Origin::size() const { return file ? file->size() : bytes.size(); }

ArchiveReader ZipExtraction::Origin::Reader() const {
    return file ? ArchiveReader(ArchiveFormat::Zip, *file) : ArchiveReader(ArchiveFormat::Zip, bytes);
}

ZipExtraction::ZipExtraction(std::span<const std::uint8_t> r_bytes, std::filesystem::path r_folder)
    : m_bytes(r_bytes), m_folder(std::move(r_folder)) {}

ZipExtraction ZipExtraction::FromFile(std::filesystem::path r_archive, std::filesystem::path r_folder) {
    ZipExtraction extraction({}, std::move(r_folder));
    extraction.m_archive = std::move(r_archive);
    return extraction;
}

void ZipExtraction::Run(unsigned r_threads, const std::function<void()>& r_afterLastEntry) {
    Origin origin{m_bytes, m_archive.empty() ? nullptr : std::make_shared<const ArchiveFile>(m_archive)};
    if (r_threads == 0) r_threads = std::min(kMaximumShards, std::max(1u, std::thread::hardware_concurrency()));
    if (r_threads <= 1 || origin.size() < kShardedMinimumBytes) {
        RunSequential(origin, r_afterLastEntry);
    } else {
        RunSharded(origin, r_threads);
        if (r_afterLastEntry) r_afterLastEntry();
    }
}

void ZipExtraction::RunSequential(const Origin& r_origin, const std::function<void()>& r_afterLastEntry) {
    core::ConfinedFolder folder(m_folder);
    ArchiveReader reader = r_origin.Reader();
    std::vector<std::uint8_t> buffer(kCopyBufferBytes);
    while (std::optional<ArchiveEntry> entry = reader.Next()) ExtractEntry(*entry, reader, folder, buffer);
    if (r_afterLastEntry) r_afterLastEntry();
    reader.Close();
}

namespace {

// Shards take runs of entries in archive order, of about equal weight, so that each reader stops
// after its own run and skips only the entries before it. Entries that name the same file must
// still be written in archive order, by one shard: when a name comes back in another run, the
// entries are spread by name instead, and every shard reads the whole archive.
void AssignRuns(std::vector<std::uint32_t>& r_shardOf, std::vector<std::size_t>& r_endOf,
                const std::vector<std::size_t>& r_hashes, const std::vector<std::uint64_t>& r_weights,
                unsigned r_count) {
    const std::uint64_t total = std::accumulate(r_weights.begin(), r_weights.end(), std::uint64_t{0});
    std::unordered_map<std::size_t, std::uint32_t> shardOfName;
    std::uint64_t sum = 0;
    std::uint32_t shard = 0;
    bool clash = false;
    for (std::size_t i = 0; i < r_hashes.size(); ++i) {
        while (shard + 1 < r_count && sum >= total / r_count * (shard + 1)) ++shard;
        sum += r_weights[i];
        r_shardOf.push_back(shard);
        r_endOf[shard] = i + 1;
        auto [place, added] = shardOfName.emplace(r_hashes[i], shard);
        clash = clash || (!added && place->second != shard);
    }
    if (!clash) return;
    for (std::size_t i = 0; i < r_hashes.size(); ++i) r_shardOf[i] = static_cast<std::uint32_t>(r_hashes[i] % r_count);
    std::fill(r_endOf.begin(), r_endOf.end(), r_hashes.size());
}

}  // namespace

void ZipExtraction::RunSharded(const Origin& r_origin, unsigned r_shards) {
    auto shards = std::make_shared<Shards>(r_origin, m_folder);

    // Check every name first, so that nothing after a refused name or an unreadable header is
    // written by a shard that is ahead of the others.
    std::exception_ptr scanFailure;
    std::vector<std::size_t> hashes;
    std::vector<std::uint64_t> weights;  // what an entry costs to write: its size and a file's making
    try {
        ArchiveReader reader = r_origin.Reader();
        while (std::optional<ArchiveEntry> entry = reader.Next()) {
            core::SafePath::Joined checked = core::SafePath::Relative(entry->name);
            if (!checked.ok()) throw core::Exception(checked.error);
            hashes.push_back(NameHash(checked.relative));
            weights.push_back(static_cast<std::uint64_t>(std::max<std::int64_t>(entry->size.value_or(0), 0)) + 16384);
        }
        reader.Close();
    } catch (...) {
        scanFailure = std::current_exception();
    }
    if (r_origin.file && !scanFailure) {
        shards->directory = ZipDirectory::Read(*r_origin.file);
        if (shards->directory && shards->directory->size() != hashes.size()) shards->directory.reset();
    }
    shards->hashes = hashes;
    shards->count = static_cast<unsigned>(std::clamp<std::size_t>(hashes.size() / kEntriesPerShard, 1, r_shards));
    shards->shardOf.reserve(hashes.size());
    shards->endOf.assign(shards->count, 0);
    AssignRuns(shards->shardOf, shards->endOf, hashes, weights, shards->count);

    for (unsigned helper = 1; helper < shards->count; ++helper)
        core::ThreadPool::Shared().Run([shards] {
            while (shards->RunOne()) {
            }
        });
    while (shards->RunOne()) {
    }
    std::exception_ptr failure;
    {
        std::unique_lock guard(shards->lock);
        shards->idle.wait(guard, [&] { return shards->running == 0; });
        failure = shards->failure;
    }
    if (failure) std::rethrow_exception(failure);
    if (scanFailure) std::rethrow_exception(scanFailure);
}

}  // namespace GAME
