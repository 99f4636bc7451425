// Call bindings of the loaders ResManager.CreateAssetLoader makes: the managed face keeps the
// loader's number; assets come back as numbers (AssetHandles).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "content/res/ResManager.h"
#include "platform/clr/InternalCallTable.h"
#include "scripthost/AssetHandles.h"
#include "scripthost/ClrController.h"
#include "scripthost/HostHandles.h"
#include "scripthost/ManagedTask.h"
#include "scripthost/ScriptCallback.h"
#include "scripthost/delegates/ManagedDelegates.h"
#include "scripthost/types/TypeWords.h"

namespace VORODE {
namespace {

using IL::AssetHandles;

IAssetLoader& Loader(std::int64_t r_loader) { return *IL::HostHandles::Require<IAssetLoader>(r_loader); }

std::int64_t CreateLoader(std::int32_t r_loadType) {
    std::shared_ptr<IAssetLoader> loader = ResManager::CreateAssetLoader(static_cast<EABLoadType>(r_loadType));
    return loader ? IL::HostHandles::Take(std::move(loader)) : 0;
}

void DisposeLoader(std::int64_t r_loader) { Loader(r_loader).Dispose(); }
bool Initialize(std::int64_t r_loader) { return Loader(r_loader).OnInitialize(); }
bool GetLog(std::int64_t r_loader) { return Loader(r_loader).log(); }
void SetLog(std::int64_t r_loader, bool r_value) { Loader(r_loader).SetLog(r_value); }
std::int32_t GetPlatform(std::int64_t r_loader) { return Loader(r_loader).platform(); }
void SetPlatform(std::int64_t r_loader, std::int32_t r_value) { Loader(r_loader).SetPlatform(r_value); }
std::string GetPlatformName(std::int64_t r_loader) { return Loader(r_loader).platformName(); }
void SetPlatformName(std::int64_t r_loader, std::string r_value) {
    Loader(r_loader).SetPlatformName(std::move(r_value));
}

std::int64_t LoadOne(std::int64_t r_loader, std::string r_path, std::string r_name, std::optional<std::string> r_type) {
    return AssetHandles::HandleOf(Loader(r_loader).Load(r_path, r_name, AssetHandles::TypeOf(r_type)));
}

std::int64_t LoadEvery(std::int64_t r_loader, std::string r_path, std::optional<std::string> r_type) {
    return AssetHandles::HandleOf(Loader(r_loader).LoadAll(r_path, AssetHandles::TypeOf(r_type)));
}

bool Scene(std::int64_t r_loader, std::string r_path, std::string r_name) {
    return Loader(r_loader).LoadScene(r_path, r_name);
}

using AssetDone = IL::Action<IL::words::Long>;

void LoadOneTask(std::int64_t r_loader, std::string r_path, std::string r_name, std::optional<std::string> r_type,
                 platform::clr::ManagedRef r_done) {
    IL::ManagedTask::Hand<AssetDone>(
        Loader(r_loader).LoadAsyncTask(r_path, r_name, AssetHandles::TypeOf(r_type)), std::move(r_done),
        [](const Asset& r_asset) { return std::make_tuple(AssetHandles::HandleOf(r_asset)); });
}

void LoadEveryTask(std::int64_t r_loader, std::string r_path, std::optional<std::string> r_type,
                   platform::clr::ManagedRef r_done) {
    IL::ManagedTask::Hand<AssetDone>(
        Loader(r_loader).LoadAllAsyncTask(r_path, AssetHandles::TypeOf(r_type)), std::move(r_done),
        [](const AssetArray& r_all) { return std::make_tuple(AssetHandles::HandleOf(r_all)); });
}

template <class Value>
std::function<void(const Value&)> Deliver(platform::clr::ManagedRef r_done) {
    if (!r_done) return nullptr;
    return
        [done = IL::WrapDelegate<AssetDone>(IL::ClrController::appDomain(), std::move(r_done))](const Value& r_value) {
            const std::int64_t handle = AssetHandles::HandleOf(r_value);
            IL::ScriptCallback::Run([&] { done(handle); });
        };
}

void LoadOneAsync(std::int64_t r_loader, std::string r_path, std::string r_name, platform::clr::ManagedRef r_done) {
    Loader(r_loader).LoadAsync(r_path, r_name, Deliver<Asset>(std::move(r_done)));
}

void LoadEveryAsync(std::int64_t r_loader, std::string r_path, platform::clr::ManagedRef r_done) {
    Loader(r_loader).LoadAllAsync(r_path, Deliver<AssetArray>(std::move(r_done)));
}

void SceneTask(std::int64_t r_loader, std::string r_path, std::string r_name, platform::clr::ManagedRef r_done) {
    IL::ManagedTask::Hand<IL::Action<IL::words::Bool>>(Loader(r_loader).LoadSceneAsyncTask(r_path, r_name),
                                                       std::move(r_done),
                                                       [](bool r_loaded) { return std::make_tuple(r_loaded); });
}

void Release(std::int64_t r_loader) { IL::HostHandles::Release(r_loader); }

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_rows[] = {
    {"VORODE.ResManager::CreateLoader", BindInternalCall<&CreateLoader>()},
    {"VORODE.HostAssetLoader::DisposeLoader", BindInternalCall<&DisposeLoader>()},
    {"VORODE.HostAssetLoader::Initialize", BindInternalCall<&Initialize>()},
    {"VORODE.HostAssetLoader::GetLog", BindInternalCall<&GetLog>()},
    {"VORODE.HostAssetLoader::SetLog", BindInternalCall<&SetLog>()},
    {"VORODE.HostAssetLoader::GetPlatform", BindInternalCall<&GetPlatform>()},
    {"VORODE.HostAssetLoader::SetPlatform", BindInternalCall<&SetPlatform>()},
    {"VORODE.HostAssetLoader::GetPlatformName", BindInternalCall<&GetPlatformName>()},
    {"VORODE.HostAssetLoader::SetPlatformName", BindInternalCall<&SetPlatformName>()},
    {"VORODE.HostAssetLoader::LoadOne", BindInternalCall<&LoadOne>()},
    {"VORODE.HostAssetLoader::LoadEvery", BindInternalCall<&LoadEvery>()},
    {"VORODE.HostAssetLoader::Scene", BindInternalCall<&Scene>()},
    {"VORODE.HostAssetLoader::LoadOneAsync", BindInternalCall<&LoadOneAsync>()},
    {"VORODE.HostAssetLoader::LoadEveryAsync", BindInternalCall<&LoadEveryAsync>()},
    {"VORODE.HostAssetLoader::LoadOneTask", BindInternalCall<&LoadOneTask>()},
    {"VORODE.HostAssetLoader::LoadEveryTask", BindInternalCall<&LoadEveryTask>()},
    {"VORODE.HostAssetLoader::SceneTask", BindInternalCall<&SceneTask>()},
    {"VORODE.HostAssetLoader::Release", BindInternalCall<&Release>()},
};

}  // namespace
}  // namespace VORODE
