#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/BundleAssetRequest.h"
#include "platform/engine/BundleCreateRequest.h"
#include "platform/engine/EngineType.h"
#include "platform/engine/Object.h"

namespace platform::engine {

// The engine's asset-bundle store: bundles opened from a file or from bytes, assets taken from
// them by name and type. The bundle file is a format of our own (all numbers little-endian, texts
// a u32 byte length then UTF-8):
//
//   "GHBUNDLE"            8-byte magic
//   u32 version           1
//   u32 index length      the byte length of the index that follows
//   index:
//     text name           the bundle's own name: two bundles of one name are never open at once
//     u8   flags          bit 0: a scene bundle
//     u32  scene count, then the scene names
//     u32  asset count, then per asset: text name, text type name ("TextAsset",
//          "AssetBundleManifest", or "Prefab": an object template's JSON, see Prefab.h),
//          u64 offset and u64 size of its data in the blob area
//   blob area             asset data; offsets count from its start
//
// Assets of unknown type names are not listed. A bundle opened from a file keeps its index in
// memory and its file open until closed, and reads an asset's data when the asset is first taken
// (a file replaced on disk meanwhile, as an update replaces it, still gives the bundle's own
// bytes); one opened from bytes keeps the bytes. Asset names match without regard to ASCII case, and taking an asset
// twice gives the same object while it lives.
//
// Rules pinned for the callers:
// - Opening a bundle whose name is already open fails (an engine error line, no bundle), so two
//   live copies of one bundle never exist.
// - Asynchronous operations complete on the main thread from the frame tick: an open, an asset
//   load or a load of all assets started in frame N completes at the start of frame N + 1.
// - Close(false) leaves the assets already taken alive; Close(true) destroys them too. A bundle
//   let go without Close is closed with false.
//
// Main thread only.
class Bundle : public std::enable_shared_from_this<Bundle> {
public:
    static constexpr std::string_view kMagic = "GHBUNDLE";
    static constexpr std::uint32_t kVersion = 1;

    // None (with an engine error line) when the file is missing, is not a bundle, or names a
    // bundle that is already open.
    static std::shared_ptr<Bundle> OpenFile(const std::string& r_path);
    // The same for a caller that reports a missing file itself: a path that names no regular file
    // gives none with r_missing set and no line (one file-system lookup instead of two).
    static std::shared_ptr<Bundle> OpenFile(const std::string& r_path, bool& r_missing);
    static std::shared_ptr<BundleCreateRequest> OpenFileAsync(std::string r_path);
    // The same over bytes; none for null or empty bytes.
    static std::shared_ptr<Bundle> OpenMemory(std::shared_ptr<const std::vector<std::uint8_t>> r_bytes);
    static std::shared_ptr<BundleCreateRequest> OpenMemoryAsync(
        std::shared_ptr<const std::vector<std::uint8_t>> r_bytes);

    // The first asset of that name whose type is r_type or derives from it (any type for none);
    // none when absent or when the bundle is closed.
    std::shared_ptr<Object> GetAsset(std::string_view r_name, const EngineType* r_type = nullptr);
    std::shared_ptr<BundleAssetRequest> GetAssetAsync(std::string r_name, const EngineType* r_type = nullptr);
    // Every asset of the type, in index order; empty when the bundle is closed.
    std::vector<std::shared_ptr<Object>> GetAllAssets(const EngineType* r_type = nullptr);
    std::shared_ptr<BundleAssetRequest> GetAllAssetsAsync(const EngineType* r_type = nullptr);
    std::vector<std::string> GetAllAssetNames() const;

    const std::string& name() const { return m_name; }
    bool holdsScenes() const { return m_holdsScenes; }
    const std::vector<std::string>& sceneNames() const { return m_scenes; }
    bool closed() const { return m_closed; }
    void Close(bool r_unloadAllLoadedObjects);

    ~Bundle();
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    // Whether an open scene bundle holds the scene, so the engine's scene load can find it.
    static bool SceneAvailable(std::string_view r_scene);
    // The bundles open now, in no particular order.
    static std::vector<std::shared_ptr<Bundle>> AllLoaded();
    // How many bundle files the store has opened so far (for tests and benchmarks).
    static std::uint64_t filesOpened();

    struct Parsed;  // the index of a bundle's bytes (Bundle.cpp)

private:
    struct Entry;
    struct Source;
    Bundle();
    static std::shared_ptr<Bundle> Open(std::shared_ptr<Source> r_source, const std::string& r_where);
    std::shared_ptr<Object> Take(Entry& r_entry);

    std::string m_name;
    bool m_holdsScenes = false;
    bool m_closed = false;
    std::vector<std::string> m_scenes;
    std::vector<Entry> m_entries;
    std::shared_ptr<Source> m_source;
};

}  // namespace platform::engine
