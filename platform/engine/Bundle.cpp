#include "platform/engine/Bundle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>
#include <unordered_map>

#include "platform/engine/BundleManifest.h"
#include "platform/engine/ByteReader.h"
#include "platform/engine/LargeBuffers.h"
#include "platform/engine/Player.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ReadAt.h"
#include "platform/engine/TextAsset.h"
#include "platform/log/Log.h"

namespace platform::engine {

struct Bundle::Entry {
    std::string name;
    const EngineType* type = nullptr;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::weak_ptr<Object> taken;
};

// Where the blobs are: the file (read on demand through the descriptor opened with the bundle,
// so a file replaced on disk meanwhile, as an update does, still gives the bundle's own bytes) or
// the bytes the bundle was opened from.
struct Bundle::Source {
    std::string path;
    int fd = -1;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::uint64_t blobStart = 0;
    bool* missing = nullptr;  // while opening for a caller that reports a missing file itself

    Source() = default;
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;
    ~Source() {
        if (fd >= 0) ::close(fd);
    }

    struct Blob {
        std::shared_ptr<const void> owner;  // keeps bytes alive
        std::span<const std::uint8_t> bytes;
    };

    // The bytes of a blob, for the moment of decoding them: a view into the bytes the bundle was
    // opened from, or the blob read from the file into a buffer of its own (a reused one when
    // large). None when the file is short.
    std::optional<Blob> Read(std::uint64_t r_offset, std::uint64_t r_size) const {
        const auto size = static_cast<std::size_t>(r_size);
        if (bytes) return Blob{bytes, std::span(*bytes).subspan(static_cast<std::size_t>(blobStart + r_offset), size)};
        auto data = LargeBuffers::Take(size);
        if (ReadAt(fd, data->data(), size, blobStart + r_offset) != size) return std::nullopt;
        std::span<const std::uint8_t> view(*data);
        return Blob{std::move(data), view};
    }

    // The same for an asset that keeps its bytes. A blob that is most of the bytes the bundle was
    // opened from (a bundle of one large asset) shares them: copying it would cost a pass over the
    // whole buffer to free less than half of it. A smaller one gets a copy of its own, so that the
    // asset does not keep the whole buffer alive once the bundle is closed.
    std::optional<Blob> Keep(std::uint64_t r_offset, std::uint64_t r_size) const {
        std::optional<Blob> blob = Read(r_offset, r_size);
        if (!blob || !bytes || 2 * r_size >= bytes->size()) return blob;
        auto copy = LargeBuffers::Take(blob->bytes.size());
        if (!blob->bytes.empty()) std::memcpy(copy->data(), blob->bytes.data(), blob->bytes.size());
        std::span<const std::uint8_t> view(*copy);
        return Blob{std::move(copy), view};
    }
};

struct Bundle::Parsed {
    std::string name;
    bool scenes = false;
    std::vector<std::string> sceneNames;
    std::vector<Entry> entries;
};

namespace {

std::unordered_map<std::string, std::weak_ptr<Bundle>>& OpenBundles() {
    static std::unordered_map<std::string, std::weak_ptr<Bundle>> open;
    return open;
}

std::atomic<std::uint64_t> g_filesOpened{0};

constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kFirstRead = 4096;

// The index length from the fixed header, or none when the header is not ours.
std::optional<std::uint32_t> IndexLength(std::span<const std::uint8_t> r_header) {
    if (r_header.size() < kHeaderSize) return std::nullopt;
    if (!std::equal(Bundle::kMagic.begin(), Bundle::kMagic.end(), r_header.begin())) return std::nullopt;
    ByteReader in(r_header.subspan(Bundle::kMagic.size()));
    if (in.Read<std::uint32_t>() != Bundle::kVersion) return std::nullopt;
    return in.Read<std::uint32_t>();
}

std::optional<Bundle::Parsed> ParseIndex(std::span<const std::uint8_t> r_index, std::uint64_t r_blobSize) {
    ByteReader in(r_index);
    Bundle::Parsed parsed;
    parsed.name = in.Text();
    parsed.scenes = (in.Read<std::uint8_t>() & 1) != 0;
    const std::uint32_t sceneCount = in.Count(4);
    for (std::uint32_t i = 0; i < sceneCount && in.ok(); ++i) parsed.sceneNames.push_back(in.Text());
    const std::uint32_t assetCount = in.Count(24);
    for (std::uint32_t i = 0; i < assetCount && in.ok(); ++i) {
        std::string name = in.Text();
        std::string typeName = in.Text();
        const auto offset = in.Read<std::uint64_t>();
        const auto size = in.Read<std::uint64_t>();
        if (offset > r_blobSize || size > r_blobSize - offset) return std::nullopt;
        const EngineType* type = EngineType::Find(typeName);
        if (type == nullptr || type == &Object::StaticType()) continue;
        parsed.entries.push_back({std::move(name), type, offset, size, {}});
    }
    if (!in.ok() || in.remaining() != 0 || parsed.name.empty()) return std::nullopt;
    return parsed;
}

bool SameName(std::string_view r_a, std::string_view r_b) {
    if (r_a.size() != r_b.size()) return false;
    for (std::size_t i = 0; i < r_a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(r_a[i]) != lower(r_b[i])) return false;
    }
    return true;
}

Player& RequirePlayer() {
    Player* player = Player::Current();
    if (player == nullptr) throw std::logic_error("asynchronous bundle operations need the engine player");
    return *player;
}

}  // namespace

Bundle::Bundle() = default;

Bundle::~Bundle() {
    if (!m_closed) {
        auto& open = OpenBundles();
        auto found = open.find(m_name);
        if (found != open.end() && found->second.expired()) open.erase(found);
    }
}

std::shared_ptr<Bundle> Bundle::Open(std::shared_ptr<Source> r_source, const std::string& r_where) {
    std::span<const std::uint8_t> index;
    std::vector<std::uint8_t> fileIndex;
    std::uint64_t total = 0;
    std::uint64_t blobStart = 0;
    bool haveIndex = false;
    if (r_source->bytes) {
        total = r_source->bytes->size();
        const std::uint32_t length = IndexLength(*r_source->bytes).value_or(0xFFFFFFFFu);
        if (length <= total - std::min<std::uint64_t>(total, kHeaderSize) && total >= kHeaderSize) {
            index = std::span<const std::uint8_t>(*r_source->bytes).subspan(kHeaderSize, length);
            blobStart = kHeaderSize + length;
            haveIndex = true;
        }
    } else {
        // Not blocking: a FIFO or device under a bundle's name must not hold the open up (reads
        // of a regular file do not look at the flag).
        const int fd = ::open(r_source->path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        r_source->fd = fd;  // closed with the source, on every way out
        const int openError = errno;
        struct stat info {};
        const bool stated = fd >= 0 && ::fstat(fd, &info) == 0;
        if (r_source->missing != nullptr &&
            (fd < 0 ? openError == ENOENT || openError == ENOTDIR : stated && !S_ISREG(info.st_mode))) {
            *r_source->missing = true;
            return nullptr;
        }
        if (fd < 0) {
            log::Error("Unable to open archive file: " + r_where);
            return nullptr;
        }
        g_filesOpened.fetch_add(1, std::memory_order_relaxed);
        if (stated) {
            // The header and, unless it is a large one, the whole index in one read.
            total = static_cast<std::uint64_t>(info.st_size);
            fileIndex.resize(static_cast<std::size_t>(std::min<std::uint64_t>(total, kFirstRead)));
            const std::size_t first = ReadAt(fd, fileIndex.data(), fileIndex.size(), 0);
            const std::uint32_t length = IndexLength(std::span(fileIndex).first(first)).value_or(0xFFFFFFFFu);
            if (first == fileIndex.size() && first >= kHeaderSize && length <= total - kHeaderSize) {
                const std::size_t have = first - kHeaderSize;
                fileIndex.resize(kHeaderSize + length);
                haveIndex =
                    length <= have || ReadAt(fd, fileIndex.data() + first, length - have, first) == length - have;
                index = std::span<const std::uint8_t>(fileIndex).subspan(kHeaderSize);
                blobStart = kHeaderSize + length;
            }
        }
    }
    std::optional<Parsed> parsed;
    if (haveIndex) parsed = ParseIndex(index, total - blobStart);
    if (!parsed) {
        log::Error("Unable to read header from archive file: " + r_where);
        return nullptr;
    }
    auto& open = OpenBundles();
    if (auto found = open.find(parsed->name); found != open.end()) {
        if (auto live = found->second.lock(); live && !live->m_closed) {
            log::Error("The AssetBundle '" + r_where +
                       "' can't be loaded because another AssetBundle with the same files is already loaded.");
            return nullptr;
        }
    }
    r_source->blobStart = blobStart;
    std::shared_ptr<Bundle> bundle(new Bundle());
    bundle->m_name = std::move(parsed->name);
    bundle->m_holdsScenes = parsed->scenes;
    bundle->m_scenes = std::move(parsed->sceneNames);
    bundle->m_entries = std::move(parsed->entries);
    bundle->m_source = std::move(r_source);
    open[bundle->m_name] = bundle;
    return bundle;
}

std::shared_ptr<Bundle> Bundle::OpenFile(const std::string& r_path) {
    auto source = std::make_shared<Source>();
    source->path = r_path;
    return Open(std::move(source), r_path);
}

std::shared_ptr<Bundle> Bundle::OpenFile(const std::string& r_path, bool& r_missing) {
    r_missing = false;
    auto source = std::make_shared<Source>();
    source->path = r_path;
    source->missing = &r_missing;
    auto bundle = Open(source, r_path);
    source->missing = nullptr;
    return bundle;
}

std::shared_ptr<Bundle> Bundle::OpenMemory(std::shared_ptr<const std::vector<std::uint8_t>> r_bytes) {
    if (!r_bytes || r_bytes->empty()) {
        log::Error("Unable to read header from archive file: memory");
        return nullptr;
    }
    auto source = std::make_shared<Source>();
    source->bytes = std::move(r_bytes);
    return Open(std::move(source), "memory");
}

std::shared_ptr<BundleCreateRequest> Bundle::OpenFileAsync(std::string r_path) {
    auto request = std::make_shared<BundleCreateRequest>();
    RequirePlayer().AddJob([request, path = std::move(r_path)] {
        request->Finish(OpenFile(path));
        return true;
    });
    return request;
}

std::shared_ptr<BundleCreateRequest> Bundle::OpenMemoryAsync(std::shared_ptr<const std::vector<std::uint8_t>> r_bytes) {
    auto request = std::make_shared<BundleCreateRequest>();
    RequirePlayer().AddJob([request, bytes = std::move(r_bytes)]() mutable {
        request->Finish(OpenMemory(std::move(bytes)));
        return true;
    });
    return request;
}

std::shared_ptr<Object> Bundle::Take(Entry& r_entry) {
    if (auto taken = r_entry.taken.lock(); taken && taken->alive()) return taken;
    const bool decoded = r_entry.type == &BundleManifest::StaticType() || r_entry.type == &Prefab::StaticType();
    std::optional<Source::Blob> data =
        decoded ? m_source->Read(r_entry.offset, r_entry.size) : m_source->Keep(r_entry.offset, r_entry.size);
    if (!data) {
        log::Error("Failed to read data for the asset " + r_entry.name + " of the AssetBundle " + m_name);
        return nullptr;
    }
    std::shared_ptr<Object> object;
    if (r_entry.type == &BundleManifest::StaticType()) {
        object = BundleManifest::Decode(r_entry.name, data->bytes);
        if (!object) log::Error("The manifest " + r_entry.name + " of the AssetBundle " + m_name + " is damaged");
    } else if (r_entry.type == &Prefab::StaticType()) {
        auto prefab = Prefab::Decode(r_entry.name, data->bytes);
        // A template names other templates of its own bundle; a closed bundle finds none.
        if (prefab)
            prefab->SetResolver([weak = weak_from_this()](std::string_view r_name) -> std::shared_ptr<Prefab> {
                auto bundle = weak.lock();
                return bundle ? As<Prefab>(bundle->GetAsset(r_name, &Prefab::StaticType())) : nullptr;
            });
        object = prefab;
    } else {
        object = std::make_shared<TextAsset>(r_entry.name, std::move(data->owner), data->bytes);
    }
    r_entry.taken = object;
    return object;
}

std::shared_ptr<Object> Bundle::GetAsset(std::string_view r_name, const EngineType* r_type) {
    if (m_closed) return nullptr;
    for (Entry& entry : m_entries)
        if (SameName(entry.name, r_name) && (r_type == nullptr || entry.type->Is(*r_type))) return Take(entry);
    return nullptr;
}

std::vector<std::shared_ptr<Object>> Bundle::GetAllAssets(const EngineType* r_type) {
    std::vector<std::shared_ptr<Object>> assets;
    if (m_closed) return assets;
    for (Entry& entry : m_entries)
        if (r_type == nullptr || entry.type->Is(*r_type))
            if (auto asset = Take(entry)) assets.push_back(std::move(asset));
    return assets;
}

std::shared_ptr<BundleAssetRequest> Bundle::GetAssetAsync(std::string r_name, const EngineType* r_type) {
    auto request = std::make_shared<BundleAssetRequest>();
    RequirePlayer().AddJob([request, self = shared_from_this(), name = std::move(r_name), r_type] {
        request->Finish(self->GetAsset(name, r_type), nullptr);
        return true;
    });
    return request;
}

std::shared_ptr<BundleAssetRequest> Bundle::GetAllAssetsAsync(const EngineType* r_type) {
    auto request = std::make_shared<BundleAssetRequest>();
    RequirePlayer().AddJob([request, self = shared_from_this(), r_type] {
        BundleAssetRequest::Assets all;
        if (!self->m_closed) all = std::make_shared<std::vector<std::shared_ptr<Object>>>(self->GetAllAssets(r_type));
        request->Finish(nullptr, std::move(all));
        return true;
    });
    return request;
}

std::vector<std::string> Bundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const Entry& entry : m_entries) names.push_back(entry.name);
    return names;
}

void Bundle::Close(bool r_unloadAllLoadedObjects) {
    if (m_closed) return;
    m_closed = true;
    m_source.reset();
    for (Entry& entry : m_entries) {
        if (r_unloadAllLoadedObjects)
            if (auto taken = entry.taken.lock()) taken->MarkDestroyed();
        entry.taken.reset();
    }
    auto& open = OpenBundles();
    if (auto found = open.find(m_name); found != open.end()) {
        auto live = found->second.lock();
        if (!live || live.get() == this) open.erase(found);
    }
}

bool Bundle::SceneAvailable(std::string_view r_scene) {
    for (const auto& bundle : AllLoaded())
        if (bundle->m_holdsScenes)
            for (const auto& scene : bundle->m_scenes)
                if (scene == r_scene) return true;
    return false;
}

std::vector<std::shared_ptr<Bundle>> Bundle::AllLoaded() {
    std::vector<std::shared_ptr<Bundle>> bundles;
    for (const auto& [name, weak] : OpenBundles())
        if (auto live = weak.lock(); live && !live->m_closed) bundles.push_back(std::move(live));
    return bundles;
}

std::uint64_t Bundle::filesOpened() { return g_filesOpened.load(std::memory_order_relaxed); }

}  // namespace platform::engine
