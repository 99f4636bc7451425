#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "content/res/EABLoadType.h"
#include "content/res/IAssetLoader.h"
#include "core/async/Task.h"
#include "platform/engine/AsyncOperation.h"

namespace VORODE {

class AssetLoaderResources;

// The one facade through which the host and interpreted code load assets: two shared loaders for
// the run (built-in resources and asset bundles in the storage root), chosen per call by the load
// type (RESOURCE the built-in loader, any other value the bundle loader), the platform that names
// the bundle manifest, the bundle key, and the unloads. Every load forwards to the selected
// loader unchanged. Using a loader before OnInitialize throws core::NullReferenceException.
// Main thread only.
class ResManager {
public:
    ResManager() = delete;

    // The developer switch "编译器下ab包读本地"; false in a player build.
    static bool RES_EDITOR();
    // 2 "StandaloneWindows", 8 "iOS", anything else "Android" (the platform stays 11).
    static std::string GetPlatformName();
    // Sets the log switch of the shared bundle loader, then of the shared built-in loader.
    static void showLog(bool r_value);

    static Asset Load(const std::string& r_path, const std::string& r_name, EABLoadType r_loadType) {
        return GetAssetLoader(r_loadType).Load(r_path, r_name);
    }
    template <class TObject>
    static std::shared_ptr<TObject> Load(const std::string& r_path, const std::string& r_name, EABLoadType r_loadType) {
        return GetAssetLoader(r_loadType).template Load<TObject>(r_path, r_name);
    }
    static Asset Load(const std::string& r_path, const std::string& r_name, SystemType r_systemTypeInstance,
                      EABLoadType r_loadType) {
        return GetAssetLoader(r_loadType).Load(r_path, r_name, r_systemTypeInstance);
    }
    static void LoadAsync(const std::string& r_path, const std::string& r_name, EABLoadType r_loadType,
                          AssetCallback r_loadFinishCallBack) {
        GetAssetLoader(r_loadType).LoadAsync(r_path, r_name, std::move(r_loadFinishCallBack));
    }
    template <class TObject>
    static void LoadAsync(const std::string& r_path, const std::string& r_name, EABLoadType r_loadType,
                          std::function<void(const std::shared_ptr<TObject>&)> r_loadFinishCallBack) {
        GetAssetLoader(r_loadType).template LoadAsync<TObject>(r_path, r_name, std::move(r_loadFinishCallBack));
    }
    static void LoadAsync(const std::string& r_path, const std::string& r_name, SystemType r_systemTypeInstance,
                          EABLoadType r_loadType, AssetCallback r_loadFinishCallBack) {
        GetAssetLoader(r_loadType).LoadAsync(r_path, r_name, r_systemTypeInstance, std::move(r_loadFinishCallBack));
    }
    static core::Task<Asset> LoadAsyncTask(const std::string& r_path, const std::string& r_name,
                                           EABLoadType r_loadType) {
        return GetAssetLoader(r_loadType).LoadAsyncTask(r_path, r_name);
    }
    template <class TObject>
    static core::Task<std::shared_ptr<TObject>> LoadAsyncTask(const std::string& r_path, const std::string& r_name,
                                                              EABLoadType r_loadType) {
        return GetAssetLoader(r_loadType).template LoadAsyncTask<TObject>(r_path, r_name);
    }
    static core::Task<Asset> LoadAsyncTask(const std::string& r_path, const std::string& r_name,
                                           SystemType r_systemTypeInstance, EABLoadType r_loadType) {
        return GetAssetLoader(r_loadType).LoadAsyncTask(r_path, r_name, r_systemTypeInstance);
    }
    static AssetArray LoadAll(const std::string& r_path, EABLoadType r_loadType) {
        return GetAssetLoader(r_loadType).LoadAll(r_path);
    }
    template <class TObject>
    static TypedArray<TObject> LoadAll(const std::string& r_path, EABLoadType r_loadType) {
        return GetAssetLoader(r_loadType).template LoadAll<TObject>(r_path);
    }
    static AssetArray LoadAll(const std::string& r_path, SystemType r_systemTypeInstance, EABLoadType r_loadType) {
        return GetAssetLoader(r_loadType).LoadAll(r_path, r_systemTypeInstance);
    }
    static void LoadAllAsync(const std::string& r_path, EABLoadType r_loadType,
                             AssetArrayCallback r_loadFinishCallBack) {
        GetAssetLoader(r_loadType).LoadAllAsync(r_path, std::move(r_loadFinishCallBack));
    }
    template <class TObject>
    static void LoadAllAsync(const std::string& r_path, EABLoadType r_loadType,
                             std::function<void(const TypedArray<TObject>&)> r_loadFinishCallBack) {
        GetAssetLoader(r_loadType).template LoadAllAsync<TObject>(r_path, std::move(r_loadFinishCallBack));
    }
    static void LoadAllAsync(const std::string& r_path, SystemType r_systemTypeInstance, EABLoadType r_loadType,
                             AssetArrayCallback r_loadFinishCallBack) {
        GetAssetLoader(r_loadType).LoadAllAsync(r_path, r_systemTypeInstance, std::move(r_loadFinishCallBack));
    }
    static core::Task<AssetArray> LoadAllAsyncTask(const std::string& r_path, EABLoadType r_loadType) {
        return GetAssetLoader(r_loadType).LoadAllAsyncTask(r_path);
    }
    template <class TObject>
    static core::Task<TypedArray<TObject>> LoadAllAsyncTask(const std::string& r_path, EABLoadType r_loadType) {
        return GetAssetLoader(r_loadType).template LoadAllAsyncTask<TObject>(r_path);
    }
    static core::Task<AssetArray> LoadAllAsyncTask(const std::string& r_path, SystemType r_systemTypeInstance,
                                                   EABLoadType r_loadType) {
        return GetAssetLoader(r_loadType).LoadAllAsyncTask(r_path, r_systemTypeInstance);
    }
    static bool LoadScene(const std::string& r_path, const std::string& r_name, EABLoadType r_loadType) {
        return GetAssetLoader(r_loadType).LoadScene(r_path, r_name);
    }
    static core::Task<bool> LoadSceneAsyncTask(const std::string& r_path, const std::string& r_name,
                                               EABLoadType r_loadType) {
        return GetAssetLoader(r_loadType).LoadSceneAsyncTask(r_path, r_name);
    }
    static void LoadSceneAsync(const std::string& r_path, const std::string& r_name, EABLoadType r_loadType,
                               SceneCallback r_loadFinishCallBack) {
        GetAssetLoader(r_loadType).LoadSceneAsync(r_path, r_name, std::move(r_loadFinishCallBack));
    }

    // The engine's unload of every asset nothing references any more.
    static std::shared_ptr<platform::engine::AsyncOperation> UnloadUnusedResourcesAssets();
    static void UnloadResourcesAsset(const Asset& r_object);
    static void UnloadAssetBundleAsset(const std::string& r_path, bool r_releaseDependencies,
                                       bool r_unloadAllLoadedObjects);
    static void UnloadAssetBundleAsset(const std::function<bool(const std::string&)>& r_selector,
                                       bool r_unloadAllLoadedObjects);
    static void UnloadAllBundleAsset(bool r_unloadAllLoadedObjects);

    // For the boot pipeline.
    static void OnInitialize();
    // A fresh loader of the kind, owned by the caller, who opens it (OnInitialize) and disposes it.
    static std::shared_ptr<IAssetLoader> CreateAssetLoader(EABLoadType r_loadType);
    // Opens the bundle manifest of the shared bundle loader; true when it is open.
    static core::Task<bool> OnInitializeAssetBundleAsync();
    // The bundle key: empty means bundles are stored plain. Read at every open, by every bundle
    // loader. Never written to a log.
    static const std::string& assetBundleEnctryptKey();
    static void SetAssetBundleEnctryptKey(std::string r_key);
    static std::int32_t platform();

    // Back to the state before OnInitialize (loaders dropped, key cleared).
    static void ResetForTesting();

private:
    class AssetLoaderAssetBundle;
    static IAssetLoader& GetAssetLoader(EABLoadType r_loadType);
    static AssetLoaderAssetBundle& BundleLoader();
    static AssetLoaderResources& ResourceLoader();
};

}  // namespace VORODE
