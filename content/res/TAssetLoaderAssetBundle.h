#pragma once

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "content/res/TAssetLoader.h"
#include "core/async/Task.h"
#include "core/calltable/Value.h"
#include "core/util/Dictionary.h"
#include "core/util/Exception.h"
#include "core/util/NullReferenceException.h"
#include "core/util/SafePath.h"
#include "core/util/ZADozodi.h"
#include "platform/engine/Bundle.h"
#include "platform/engine/BundleManifest.h"
#include "platform/engine/FileReadRequest.h"
#include "platform/log/Log.h"

namespace VORODE {

// The loader over asset bundles in a folder, each bundle one file next to a manifest bundle
// (named by platformName) that records which bundle depends on which. A bundle is opened on first
// use together with everything it depends on and stays in this loader's cache until unloaded;
// there is no reference counting. With an empty key the files are plain and opened by path; with a
// key each file is read whole, deciphered (Decrypt) and opened from memory.
//
// Asynchronous opens are shared: however many loads wait for one bundle, its file is opened once,
// and every waiter completes, in the order it came, when that open ends. A failed open leaves
// nothing behind, so the next request reads the file again. The blocking path looks only at the
// cache: a blocking load of a bundle whose asynchronous open is running tries the file a second
// time, and since the store never keeps two copies of one bundle open, whichever open comes second
// gets no bundle (the asynchronous requests still find the first copy in the cache afterwards).
// For the same reason two loaders never hold one bundle at once: a fresh loader (the splash's)
// must be disposed before the shared one opens the bundles it used.
//
// Names from the manifest are downloaded content: they are joined below the bundle folder by the
// checked join, and a name that would leave it counts as a missing file.
//
// Main thread only. Asynchronous routines keep the loader alive until they end.
template <class T>
class TAssetLoaderAssetBundle : public TAssetLoader<T> {
public:
    using Bundle = platform::engine::Bundle;
    using BundlePtr = std::shared_ptr<Bundle>;
    using Selector = std::function<bool(const std::string&)>;

    static constexpr std::string_view kManifestAsset = "AssetBundleManifest";

    // Opens the manifest; true when it is open (at once, with no line, when it already was).
    bool OnInitialize() override;
    core::Task<bool> OnInitializeAsync();

    Asset Load(const std::string& r_path, const std::string& r_name) override { return Load(r_path, r_name, nullptr); }
    Asset Load(const std::string& r_path, const std::string& r_name, SystemType r_systemTypeInstance) override;
    AssetArray LoadAll(const std::string& r_path) override { return LoadAll(r_path, nullptr); }
    AssetArray LoadAll(const std::string& r_path, SystemType r_systemTypeInstance) override;
    void LoadAsync(const std::string& r_path, const std::string& r_name, AssetCallback r_loadFinishCallBack) override {
        LoadAsync(r_path, r_name, nullptr, std::move(r_loadFinishCallBack));
    }
    void LoadAsync(const std::string& r_path, const std::string& r_name, SystemType r_systemTypeInstance,
                   AssetCallback r_loadFinishCallBack) override {
        (void)LoadAsyncRoutine(r_path, r_name, r_systemTypeInstance, std::move(r_loadFinishCallBack));
    }
    core::Task<Asset> LoadAsyncTask(const std::string& r_path, const std::string& r_name) override {
        return LoadAsyncTask(r_path, r_name, nullptr);
    }
    core::Task<Asset> LoadAsyncTask(const std::string& r_path, const std::string& r_name,
                                    SystemType r_systemTypeInstance) override {
        core::TaskCompletionSource<Asset> tsk;
        LoadAsync(r_path, r_name, r_systemTypeInstance, [tsk](const Asset& r_asset) { tsk.TrySetResult(r_asset); });
        return tsk.task();
    }
    void LoadAllAsync(const std::string& r_path, AssetArrayCallback r_loadFinishCallBack) override {
        LoadAllAsync(r_path, nullptr, std::move(r_loadFinishCallBack));
    }
    void LoadAllAsync(const std::string& r_path, SystemType r_systemTypeInstance,
                      AssetArrayCallback r_loadFinishCallBack) override {
        (void)LoadAllAsyncRoutine(r_path, r_systemTypeInstance, std::move(r_loadFinishCallBack));
    }
    core::Task<AssetArray> LoadAllAsyncTask(const std::string& r_path) override {
        return LoadAllAsyncTask(r_path, nullptr);
    }
    core::Task<AssetArray> LoadAllAsyncTask(const std::string& r_path, SystemType r_systemTypeInstance) override {
        core::TaskCompletionSource<AssetArray> tsk;
        LoadAllAsync(r_path, r_systemTypeInstance, [tsk](const AssetArray& r_all) { tsk.TrySetResult(r_all); });
        return tsk.task();
    }
    bool LoadScene(const std::string& r_path, const std::string& r_name) override;
    core::Task<bool> LoadSceneAsyncTask(const std::string& r_path, const std::string& r_name) override;
    void LoadSceneAsync(const std::string& r_path, const std::string& r_name,
                        SceneCallback r_loadFinishCallBack) override {
        (void)LoadSceneAsyncRoutine(r_path, r_name, std::move(r_loadFinishCallBack));
    }

    using TAssetLoader<T>::Load;
    using TAssetLoader<T>::LoadAll;
    using TAssetLoader<T>::LoadAllAsync;
    using TAssetLoader<T>::LoadAllAsyncTask;
    using TAssetLoader<T>::LoadAsync;
    using TAssetLoader<T>::LoadAsyncTask;

    void UnloadAll(bool r_unloadAllLoadedObjects);
    // Throws core::NullReferenceException with r_releaseDependencies before the manifest is open.
    void Unload(const std::string& r_path, bool r_releaseDependencies, bool r_unloadAllLoadedObjects);
    void Unload(const Selector& r_selector, bool r_unloadAllLoadedObjects);

    // What the loader holds, for its owner's checks.
    bool manifestOpen() const { return m_mainifest != nullptr; }
    std::vector<std::string> CachedNames() const;

    // The name itself, then what the manifest says it depends on, depth first in the manifest's
    // order, each name once (cycles end). Throws core::NullReferenceException without a manifest.
    std::vector<std::string> GetAllDependencies(const std::string& r_assetBundleName) const;

protected:
    TAssetLoaderAssetBundle() = default;

    std::string_view logName() const override { return "AssetBundle读取"; }
    void OnDispose() override {
        UnloadAll(false);
        TAssetLoader<T>::OnDispose();
    }

    virtual std::string PathToAssetBundleName(const std::string& r_path) const = 0;
    virtual std::string assetBundlePath() const = 0;
    virtual std::string enctryptKey() const = 0;
    virtual core::Bytes Decrypt(const core::Bytes& r_buffer) = 0;

private:
    using Waiter = core::TaskCompletionSource<BundlePtr>;

    static std::string Slashed(std::string r_name) {
        std::replace(r_name.begin(), r_name.end(), '\\', '/');
        return r_name;
    }
    std::string ManifestPath() const { return assetBundlePath() + "/" + this->platformName(); }
    // The file of a bundle name below the folder; none for a name that would leave it.
    std::optional<std::string> BundleFile(const std::string& r_name) const {
        core::SafePath::Joined joined = core::SafePath::Join(assetBundlePath(), r_name);
        if (!joined.ok()) return std::nullopt;
        return joined.path.string();
    }
    static bool FileExists(const std::optional<std::string>& r_file) {
        std::error_code error;
        return r_file && std::filesystem::is_regular_file(*r_file, error);
    }
    static void EngineError(const std::string& r_text) { platform::log::Error(r_text); }

    BundlePtr GetAssetBundle(const std::string& r_assetBundleName);
    core::Task<BundlePtr> GetAssetBundleAsync(std::string r_assetBundleName);
    void AddCache(const std::string& r_key, BundlePtr r_assetBundle);
    void LoadAssetBundlesByDependencies(const std::string& r_assetBundleName);
    core::Task<bool> LoadAssetBundlesByDependenciesAsync(std::string r_assetBundleName);
    core::Task<BundlePtr> LoadAssetBundleAsnyc(const std::string& r_dependence);
    core::Task<void> OpenRoutine(std::string r_dependence);
    void UnloadOne(const std::string& r_name, bool r_unloadAllLoadedObjects);

    core::Task<void> LoadAsyncRoutine(std::string r_path, std::string r_name, SystemType r_type,
                                      AssetCallback r_callback);
    core::Task<void> LoadAllAsyncRoutine(std::string r_path, SystemType r_type, AssetArrayCallback r_callback);
    core::Task<void> LoadSceneAsyncRoutine(std::string r_path, std::string r_name, SceneCallback r_callback);

    std::string ExceptionLine(const std::string& r_bundle, const std::exception_ptr& r_error) const {
        return ">>>读取 Exception 失败 " + r_bundle + "{" + core::ExceptionMessage(r_error) + "} -- {" +
               core::ExceptionStackTrace(r_error) + "}";
    }

    std::shared_ptr<platform::engine::BundleManifest> m_mainifest;
    core::Dictionary<std::string, BundlePtr> m_caches;
    core::Dictionary<std::string, std::vector<Waiter>> m_asyncLoadPrepares;
    std::vector<std::string> m_asyncLoading;
};

}  // namespace VORODE

#include "content/res/TAssetLoaderAssetBundle.inl"
