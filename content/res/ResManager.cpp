#include "content/res/ResManager.h"

#include <span>

#include "boot/services/EditorConfig.h"
#include "content/res/AssetLoaderResources.h"
#include "content/res/TAssetLoaderAssetBundle.h"
#include "core/calltable/InterClassHelper.h"
#include "core/util/NullReferenceException.h"
#include "core/util/PathController.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/text/LowerCase.h"

namespace VORODE {

// The bundle loader of the resource manager: bundle files named after the lower-cased path,
// in the storage root, deciphered through the call table's byte encryption.
class ResManager::AssetLoaderAssetBundle final : public TAssetLoaderAssetBundle<ResManager::AssetLoaderAssetBundle> {
public:
    AssetLoaderAssetBundle() : m_args(std::make_shared<std::vector<core::Value>>(2)) {}

protected:
    // Every letter lower-cased, the same whatever the device's language: a language-aware one
    // turns "I" into a dotless "ı" on some devices and names a file that does not exist.
    std::string PathToAssetBundleName(const std::string& r_path) const override {
        return platform::text::LowerCaseInvariant(r_path) + "_ab";
    }
    std::string assetBundlePath() const override { return PathController::persistentDataPath(); }
    std::string enctryptKey() const override { return ResManager::assetBundleEnctryptKey(); }

    core::Bytes Decrypt(const core::Bytes& r_buffer) override {
        (*m_args)[0] = core::Value(r_buffer);
        (*m_args)[1] = core::Value(enctryptKey());
        GAME::InterClassHelper::Result result =
            GAME::InterClassHelper::RunMethod("VORODE.Encrypter", "Decrypt", {}, std::span<const core::Value>(*m_args));
        // The slots would otherwise hold the whole ciphertext (and the key) until the next open.
        (*m_args)[0] = core::Value();
        (*m_args)[1] = core::Value();
        if (!result) return r_buffer;
        return result.result.TryBytes();
    }

private:
    core::ObjectArray m_args;
};

namespace {

constexpr std::int32_t kAndroid = 11;

std::int32_t g_platform = kAndroid;
std::string g_key;
std::shared_ptr<AssetLoaderResources> g_resourceLoader;
std::shared_ptr<IAssetLoader> g_assetBundleLoader;

}  // namespace

bool ResManager::RES_EDITOR() {
    return GAME::EditorConfig::GetValue(GAME::EditorConfigType::编译器下ab包读本地, false);
}

std::string ResManager::GetPlatformName() {
    switch (g_platform) {
        case 2:
            return "StandaloneWindows";
        case 8:
            return "iOS";
        default:
            return "Android";
    }
}

std::int32_t ResManager::platform() { return g_platform; }

const std::string& ResManager::assetBundleEnctryptKey() { return g_key; }
void ResManager::SetAssetBundleEnctryptKey(std::string r_key) { g_key = std::move(r_key); }

void ResManager::OnInitialize() {
    g_platform = kAndroid;
    auto resources = std::make_shared<AssetLoaderResources>();
    resources->SetPlatform(g_platform);
    resources->SetPlatformName(GetPlatformName());
    g_resourceLoader = std::move(resources);
    auto bundles = std::make_shared<AssetLoaderAssetBundle>();
    bundles->SetPlatform(g_platform);
    bundles->SetPlatformName(GetPlatformName());
    g_assetBundleLoader = std::move(bundles);
}

std::shared_ptr<IAssetLoader> ResManager::CreateAssetLoader(EABLoadType r_loadType) {
    std::shared_ptr<IAssetLoader> loader;
    if (r_loadType == EABLoadType::RESOURCE)
        loader = std::make_shared<AssetLoaderResources>();
    else
        loader = std::make_shared<AssetLoaderAssetBundle>();
    loader->SetPlatform(kAndroid);
    loader->SetPlatformName(GetPlatformName());
    return loader;
}

AssetLoaderResources& ResManager::ResourceLoader() {
    if (!g_resourceLoader) throw core::NullReferenceException("ResManager is used before OnInitialize");
    return *g_resourceLoader;
}

ResManager::AssetLoaderAssetBundle& ResManager::BundleLoader() {
    if (!g_assetBundleLoader) throw core::NullReferenceException("ResManager is used before OnInitialize");
    return static_cast<AssetLoaderAssetBundle&>(*g_assetBundleLoader);
}

IAssetLoader& ResManager::GetAssetLoader(EABLoadType r_loadType) {
    if (r_loadType == EABLoadType::RESOURCE) return ResourceLoader();
    return BundleLoader();
}

void ResManager::showLog(bool r_value) {
    BundleLoader().SetLog(r_value);
    ResourceLoader().SetLog(r_value);
}

core::Task<bool> ResManager::OnInitializeAssetBundleAsync() { return BundleLoader().OnInitializeAsync(); }

std::shared_ptr<platform::engine::AsyncOperation> ResManager::UnloadUnusedResourcesAssets() {
    return platform::engine::BuiltinResources::UnloadUnusedAssets();
}

void ResManager::UnloadResourcesAsset(const Asset& r_object) { ResourceLoader().UnloadAsset(r_object); }

void ResManager::UnloadAssetBundleAsset(const std::string& r_path, bool r_releaseDependencies,
                                        bool r_unloadAllLoadedObjects) {
    BundleLoader().Unload(r_path, r_releaseDependencies, r_unloadAllLoadedObjects);
}

void ResManager::UnloadAssetBundleAsset(const std::function<bool(const std::string&)>& r_selector,
                                        bool r_unloadAllLoadedObjects) {
    BundleLoader().Unload(r_selector, r_unloadAllLoadedObjects);
}

void ResManager::UnloadAllBundleAsset(bool r_unloadAllLoadedObjects) {
    BundleLoader().UnloadAll(r_unloadAllLoadedObjects);
}

void ResManager::ResetForTesting() {
    g_platform = kAndroid;
    g_key.clear();
    g_resourceLoader.reset();
    g_assetBundleLoader.reset();
}

}  // namespace VORODE
