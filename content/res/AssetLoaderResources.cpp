#include "content/res/AssetLoaderResources.h"

#include <exception>

#include "core/util/Exception.h"
#include "core/util/NotImplementedException.h"
#include "core/util/ZADozodi.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/log/Log.h"

namespace VORODE {
namespace {

using platform::engine::BuiltinResources;

std::string ResourcePath(const std::string& r_path, const std::string& r_name) {
    return r_path.empty() ? r_name : r_path + "/" + r_name;
}

}  // namespace

Asset AssetLoaderResources::Load(const std::string& r_path, const std::string& r_name) {
    return Load(r_path, r_name, nullptr);
}

Asset AssetLoaderResources::Load(const std::string& r_path, const std::string& r_name,
                                 SystemType r_systemTypeInstance) {
    LogInfo([&] { return ">>Load " + r_path + "/" + r_name; });
    return BuiltinResources::Load(ResourcePath(r_path, r_name), r_systemTypeInstance);
}

AssetArray AssetLoaderResources::LoadAll(const std::string& r_path) { return LoadAll(r_path, nullptr); }

AssetArray AssetLoaderResources::LoadAll(const std::string& r_path, SystemType r_systemTypeInstance) {
    LogInfo([&] { return ">>LoadAll " + r_path; });
    return std::make_shared<std::vector<Asset>>(BuiltinResources::LoadAll(r_path, r_systemTypeInstance));
}

void AssetLoaderResources::LoadAsync(const std::string& r_path, const std::string& r_name,
                                     AssetCallback r_loadFinishCallBack) {
    LoadAsync(r_path, r_name, nullptr, std::move(r_loadFinishCallBack));
}

void AssetLoaderResources::LoadAsync(const std::string& r_path, const std::string& r_name,
                                     SystemType r_systemTypeInstance, AssetCallback r_loadFinishCallBack) {
    LogInfo([&] { return ">>LoadAsync " + r_path + "/" + r_name; });
    (void)OnLoadAsync(ResourcePath(r_path, r_name), r_systemTypeInstance, std::move(r_loadFinishCallBack));
}

core::Task<Asset> AssetLoaderResources::LoadAsyncTask(const std::string& r_path, const std::string& r_name) {
    return LoadAsyncTask(r_path, r_name, nullptr);
}

core::Task<Asset> AssetLoaderResources::LoadAsyncTask(const std::string& r_path, const std::string& r_name,
                                                      SystemType r_systemTypeInstance) {
    LogInfo([&] { return ">>LoadAsyncTask " + r_path + "/" + r_name; });
    core::TaskCompletionSource<Asset> tsk;
    (void)OnLoadAsync(ResourcePath(r_path, r_name), r_systemTypeInstance,
                      [tsk](const Asset& r_asset) { tsk.TrySetResult(r_asset); });
    return tsk.task();
}

core::Task<void> AssetLoaderResources::OnLoadAsync(std::string r_resourcePath, SystemType r_type,
                                                   AssetCallback r_callback) {
    auto keep = Keep();
    Asset asset;
    try {
        auto request = co_await ZADozodi::GetAwaiter(BuiltinResources::LoadAsync(r_resourcePath, r_type));
        asset = request->asset();
    } catch (...) {
        // A failed load still answers, with none, so a task form never hangs.
        const std::exception_ptr error = std::current_exception();
        platform::log::Error("Resources异步读取出错 : " + r_resourcePath + " , " + core::ExceptionMessage(error));
    }
    if (!r_callback) co_return;
    try {
        r_callback(asset);
    } catch (...) {
        platform::log::Error("Resources异步读取回调出错 : " + r_resourcePath + " , " +
                             ZADozodi::ExceptionToString(std::current_exception()));
    }
}

void AssetLoaderResources::LoadAllAsync(const std::string&, AssetArrayCallback) {
    throw core::NotImplementedException("Resources不支持LoadAllAsync");
}
void AssetLoaderResources::LoadAllAsync(const std::string&, SystemType, AssetArrayCallback) {
    throw core::NotImplementedException("Resources不支持LoadAllAsync");
}
core::Task<AssetArray> AssetLoaderResources::LoadAllAsyncTask(const std::string&) {
    throw core::NotImplementedException("Resources不支持LoadAllAsyncTask");
}
core::Task<AssetArray> AssetLoaderResources::LoadAllAsyncTask(const std::string&, SystemType) {
    throw core::NotImplementedException("Resources不支持LoadAllAsyncTask");
}
bool AssetLoaderResources::LoadScene(const std::string&, const std::string&) {
    throw core::NotImplementedException("Resources不支持LoadScene");
}
core::Task<bool> AssetLoaderResources::LoadSceneAsyncTask(const std::string&, const std::string&) {
    throw core::NotImplementedException("Resources不支持LoadSceneAsyncTask");
}
void AssetLoaderResources::LoadSceneAsync(const std::string&, const std::string&, SceneCallback) {
    throw core::NotImplementedException("Resources不支持LoadSceneAsync");
}

std::shared_ptr<platform::engine::AsyncOperation> AssetLoaderResources::UnloadUnusedAssets() {
    return BuiltinResources::UnloadUnusedAssets();
}

void AssetLoaderResources::UnloadAsset(const Asset& r_object) {
    if (platform::engine::Alive(r_object)) BuiltinResources::UnloadAsset(r_object);
}

}  // namespace VORODE
