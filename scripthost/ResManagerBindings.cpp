// Call bindings of VORODE.ResManager: every load form of the managed face reaches one of these
// with the engine type's name (none for any type) and the load type; assets come back as numbers
// in HostHandles (0 for none), arrays as one number (see EngineObjectBindings.cpp). Callbacks and
// tasks complete on the main thread where the host's loader completes them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "content/res/ResManager.h"
#include "platform/clr/InternalCallTable.h"
#include "platform/engine/EngineType.h"
#include "scripthost/AssetHandles.h"
#include "scripthost/ClrController.h"
#include "scripthost/HostHandles.h"
#include "scripthost/ManagedAsyncOperation.h"
#include "scripthost/ManagedTask.h"
#include "scripthost/ScriptCallback.h"
#include "scripthost/delegates/ManagedDelegates.h"
#include "scripthost/types/TypeWords.h"

namespace VORODE {
namespace {

using platform::clr::ManagedRef;
using AssetDone = IL::Action<IL::words::Long>;
using SceneDone = IL::Action<IL::words::Bool>;
using Selector = IL::Func<IL::words::Bool, IL::words::Text>;

SystemType TypeOf(const std::optional<std::string>& r_type) { return IL::AssetHandles::TypeOf(r_type); }

EABLoadType LoadType(std::int32_t r_loadType) { return static_cast<EABLoadType>(r_loadType); }

using IL::AssetHandles;
std::int64_t HandleOf(const Asset& r_asset) { return AssetHandles::HandleOf(r_asset); }
std::int64_t HandleOf(const AssetArray& r_all) { return AssetHandles::HandleOf(r_all); }

template <class Value>
std::function<void(const Value&)> Deliver(ManagedRef r_done) {
    if (!r_done) return nullptr;
    return
        [done = IL::WrapDelegate<AssetDone>(IL::ClrController::appDomain(), std::move(r_done))](const Value& r_value) {
            const std::int64_t handle = HandleOf(r_value);
            IL::ScriptCallback::Run([&] { done(handle); });
        };
}

bool GetResEditor() { return ResManager::RES_EDITOR(); }
void SetShowLog(bool r_value) { ResManager::showLog(r_value); }
std::string PlatformName() { return ResManager::GetPlatformName(); }

std::int64_t LoadOne(std::string r_path, std::string r_name, std::optional<std::string> r_type,
                     std::int32_t r_loadType) {
    return HandleOf(ResManager::Load(r_path, r_name, TypeOf(r_type), LoadType(r_loadType)));
}

void LoadOneAsync(std::string r_path, std::string r_name, std::optional<std::string> r_type, std::int32_t r_loadType,
                  ManagedRef r_done) {
    ResManager::LoadAsync(r_path, r_name, TypeOf(r_type), LoadType(r_loadType), Deliver<Asset>(std::move(r_done)));
}

void LoadOneAsyncTask(std::string r_path, std::string r_name, std::optional<std::string> r_type,
                      std::int32_t r_loadType, ManagedRef r_complete) {
    IL::ManagedTask::Hand<AssetDone>(ResManager::LoadAsyncTask(r_path, r_name, TypeOf(r_type), LoadType(r_loadType)),
                                     std::move(r_complete),
                                     [](const Asset& r_asset) { return std::make_tuple(HandleOf(r_asset)); });
}

std::int64_t LoadEvery(std::string r_path, std::optional<std::string> r_type, std::int32_t r_loadType) {
    return HandleOf(ResManager::LoadAll(r_path, TypeOf(r_type), LoadType(r_loadType)));
}

void LoadEveryAsync(std::string r_path, std::optional<std::string> r_type, std::int32_t r_loadType, ManagedRef r_done) {
    ResManager::LoadAllAsync(r_path, TypeOf(r_type), LoadType(r_loadType), Deliver<AssetArray>(std::move(r_done)));
}

void LoadEveryAsyncTask(std::string r_path, std::optional<std::string> r_type, std::int32_t r_loadType,
                        ManagedRef r_complete) {
    IL::ManagedTask::Hand<AssetDone>(ResManager::LoadAllAsyncTask(r_path, TypeOf(r_type), LoadType(r_loadType)),
                                     std::move(r_complete),
                                     [](const AssetArray& r_all) { return std::make_tuple(HandleOf(r_all)); });
}

bool LoadSceneBundle(std::string r_path, std::string r_name, std::int32_t r_loadType) {
    return ResManager::LoadScene(r_path, r_name, LoadType(r_loadType));
}

void LoadSceneBundleAsyncTask(std::string r_path, std::string r_name, std::int32_t r_loadType, ManagedRef r_complete) {
    IL::ManagedTask::Hand<SceneDone>(ResManager::LoadSceneAsyncTask(r_path, r_name, LoadType(r_loadType)),
                                     std::move(r_complete), [](bool r_scenes) { return std::make_tuple(r_scenes); });
}

void LoadSceneBundleAsync(std::string r_path, std::string r_name, std::int32_t r_loadType, ManagedRef r_done) {
    SceneCallback callback;
    if (r_done)
        callback = [done = IL::WrapDelegate<SceneDone>(IL::ClrController::appDomain(), std::move(r_done))](
                       bool r_scenes) { IL::ScriptCallback::Run([&] { done(r_scenes); }); };
    ResManager::LoadSceneAsync(r_path, r_name, LoadType(r_loadType), std::move(callback));
}

ManagedRef UnloadUnused() {
    return IL::ManagedAsyncOperation::Wrap(IL::ClrController::appDomain(), ResManager::UnloadUnusedResourcesAssets());
}

void UnloadResource(std::int64_t r_handle) {
    ResManager::UnloadResourcesAsset(r_handle == 0 ? nullptr
                                                   : IL::HostHandles::Require<platform::engine::Object>(r_handle));
}

void UnloadBundle(std::string r_path, bool r_releaseDependencies, bool r_unloadAllLoadedObjects) {
    ResManager::UnloadAssetBundleAsset(r_path, r_releaseDependencies, r_unloadAllLoadedObjects);
}

void UnloadSelected(ManagedRef r_selector, bool r_unloadAllLoadedObjects) {
    std::function<bool(const std::string&)> selector;
    if (r_selector)
        selector = [select = IL::WrapDelegate<Selector>(IL::ClrController::appDomain(), std::move(r_selector))](
                       const std::string& r_name) { return select(r_name); };
    ResManager::UnloadAssetBundleAsset(selector, r_unloadAllLoadedObjects);
}

void UnloadAll(bool r_unloadAllLoadedObjects) { ResManager::UnloadAllBundleAsset(r_unloadAllLoadedObjects); }

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_rows[] = {
    {"VORODE.ResManager::GetResEditor", BindInternalCall<&GetResEditor>()},
    {"VORODE.ResManager::SetShowLog", BindInternalCall<&SetShowLog>()},
    {"VORODE.ResManager::PlatformName", BindInternalCall<&PlatformName>()},
    {"VORODE.ResManager::LoadOne", BindInternalCall<&LoadOne>()},
    {"VORODE.ResManager::LoadOneAsync", BindInternalCall<&LoadOneAsync>()},
    {"VORODE.ResManager::LoadOneAsyncTask", BindInternalCall<&LoadOneAsyncTask>()},
    {"VORODE.ResManager::LoadEvery", BindInternalCall<&LoadEvery>()},
    {"VORODE.ResManager::LoadEveryAsync", BindInternalCall<&LoadEveryAsync>()},
    {"VORODE.ResManager::LoadEveryAsyncTask", BindInternalCall<&LoadEveryAsyncTask>()},
    {"VORODE.ResManager::LoadSceneBundle", BindInternalCall<&LoadSceneBundle>()},
    {"VORODE.ResManager::LoadSceneBundleAsyncTask", BindInternalCall<&LoadSceneBundleAsyncTask>()},
    {"VORODE.ResManager::LoadSceneBundleAsync", BindInternalCall<&LoadSceneBundleAsync>()},
    {"VORODE.ResManager::UnloadUnused", BindInternalCall<&UnloadUnused>()},
    {"VORODE.ResManager::UnloadResource", BindInternalCall<&UnloadResource>()},
    {"VORODE.ResManager::UnloadBundle", BindInternalCall<&UnloadBundle>()},
    {"VORODE.ResManager::UnloadSelected", BindInternalCall<&UnloadSelected>()},
    {"VORODE.ResManager::UnloadAll", BindInternalCall<&UnloadAll>()},
};

}  // namespace
}  // namespace VORODE
