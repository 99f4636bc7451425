#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "content/res/TAssetLoader.h"
#include "platform/engine/AsyncOperation.h"

namespace VORODE {

// The loader over the engine's built-in resources folder: blocking and asynchronous single loads
// and blocking load-all of the read-only assets packaged with the app. Asynchronous load-all and
// scenes are not offered and throw core::NotImplementedException before anything is written. A
// missing resource is no error: it gives none, and no error line. Nothing to prepare, nothing to
// release. Main thread only.
class AssetLoaderResources final : public TAssetLoader<AssetLoaderResources> {
public:
    bool OnInitialize() override { return true; }

    Asset Load(const std::string& r_path, const std::string& r_name) override;
    Asset Load(const std::string& r_path, const std::string& r_name, SystemType r_systemTypeInstance) override;
    AssetArray LoadAll(const std::string& r_path) override;
    AssetArray LoadAll(const std::string& r_path, SystemType r_systemTypeInstance) override;
    void LoadAsync(const std::string& r_path, const std::string& r_name, AssetCallback r_loadFinishCallBack) override;
    void LoadAsync(const std::string& r_path, const std::string& r_name, SystemType r_systemTypeInstance,
                   AssetCallback r_loadFinishCallBack) override;
    core::Task<Asset> LoadAsyncTask(const std::string& r_path, const std::string& r_name) override;
    core::Task<Asset> LoadAsyncTask(const std::string& r_path, const std::string& r_name,
                                    SystemType r_systemTypeInstance) override;
    void LoadAllAsync(const std::string& r_path, AssetArrayCallback r_loadFinishCallBack) override;
    void LoadAllAsync(const std::string& r_path, SystemType r_systemTypeInstance,
                      AssetArrayCallback r_loadFinishCallBack) override;
    core::Task<AssetArray> LoadAllAsyncTask(const std::string& r_path) override;
    core::Task<AssetArray> LoadAllAsyncTask(const std::string& r_path, SystemType r_systemTypeInstance) override;
    bool LoadScene(const std::string& r_path, const std::string& r_name) override;
    core::Task<bool> LoadSceneAsyncTask(const std::string& r_path, const std::string& r_name) override;
    void LoadSceneAsync(const std::string& r_path, const std::string& r_name,
                        SceneCallback r_loadFinishCallBack) override;

    using TAssetLoader::Load;
    using TAssetLoader::LoadAll;
    using TAssetLoader::LoadAllAsync;
    using TAssetLoader::LoadAllAsyncTask;
    using TAssetLoader::LoadAsync;
    using TAssetLoader::LoadAsyncTask;

    // The engine's unload of every asset nothing references any more.
    std::shared_ptr<platform::engine::AsyncOperation> UnloadUnusedAssets();
    // Unloads the asset when it is alive by the engine's null test; else nothing.
    void UnloadAsset(const Asset& r_object);

protected:
    std::string_view logName() const override { return "Resources读取"; }

private:
    // The asynchronous load: awaits the engine's request, then calls back once with its asset.
    core::Task<void> OnLoadAsync(std::string r_resourcePath, SystemType r_type, AssetCallback r_callback);
};

}  // namespace VORODE
