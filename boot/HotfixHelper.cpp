/*
 * Answers the game code from the saved settings record and the platform, and restarts the client
 * in place. A restart loads the loading scene's bundle, switches to that scene, releases
 * persistent objects and bundles, and then switches to the main scene. Both switches are queued as
 * player jobs and awaited through an operation that the job completes. The log flags, the scene
 * builder and the current restart share one state object, which ResetForTesting replaces whole.
 */
#include "boot/HotfixHelper.h"

#include <utility>

#include "boot/AssemblyLoader.h"
#include "boot/GameSettingNative.h"
#include "boot/Main.h"
#include "boot/services/NativeConfig.h"
#include "bridges/AndroidActivity.h"
#include "bridges/GamePlatform.h"
#include "bridges/PlugIn.h"
#include "content/res/EABLoadType.h"
#include "content/res/ResManager.h"
#include "core/calltable/InterClassHelper.h"
#include "core/lifecycle/PersistentObjectManager.h"
#include "core/util/Exception.h"
#include "core/util/ZADozodi.h"
#include "platform/clr/Runtime.h"
#include "platform/device/Device.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Player.h"
#include "platform/engine/RuntimePlatform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TextAsset.h"
#include "platform/image/Texture.h"
#include "platform/java/JavaBridge.h"
#include "platform/log/Log.h"
#include "scripthost/HostSideObjects.h"

namespace GAME {

namespace {

// The engine's numbers of the mobile players.
constexpr std::int32_t kIPhone = 8;
constexpr std::int32_t kAndroid = 11;

struct Statics {
    std::int32_t enableLogType = 0;
    std::function<void(std::string_view)> sceneBuilder;
    // Starts out completed, so restart() gives a finished task before the first restart.
    core::Task<void> restart = core::Task<void>::CompletedTask();
};
Statics& State() {
    static Statics statics;
    return statics;
}

}  // namespace

std::int32_t HotfixHelper::enableLogType() { return State().enableLogType; }
void HotfixHelper::SetEnableLogType(std::int32_t r_flags) { State().enableLogType = r_flags; }

void HotfixHelper::EnableHotfixLog(std::int32_t r_enableLogType) {
    // 7 is LOG 1 + WARNING 2 + ERROR 4; in test mode the argument is ignored.
    State().enableLogType = NativeConfig::IsTestMode() ? 7 : r_enableLogType;
}

std::string HotfixHelper::GetABFolder() {
    // With local bundles the recorded folder is not consulted, so the settings file need not be
    // loaded for this answer.
    if (VORODE::ResManager::RES_EDITOR()) return "99999999";
    return GameSettingNative::instance().abFolder;
}
std::string HotfixHelper::GetUnZipAssetStreamKey() { return GameSettingNative::instance().unZipAssetStreamKey; }
std::string HotfixHelper::GetQPVersionKey() { return GameSettingNative::instance().qpVersionKey; }
core::Dictionary<std::string, std::string> HotfixHelper::GetQPVersions() {
    return GameSettingNative::instance().qpVersions;
}
std::string HotfixHelper::GetUrlDownload() { return PROGRAM::Main::url_download(); }

std::string HotfixHelper::GetAssetBundleVersion(std::string_view r_fullName) {
    // The lookup is by exact text: a path relative to the storage root with "/" separators.
    // Another spelling of the same path finds nothing and gives "".
    const std::string* md5 = GameSettingNative::instance().abVersions.Find(std::string(r_fullName));
    return md5 != nullptr ? *md5 : std::string();
}

void HotfixHelper::QuitGame() { GAMEPLATFORM::GamePlatform::QuitApplication(); }

core::Task<void> HotfixHelper::GetAwaiter(const std::shared_ptr<platform::engine::AsyncOperation>& r_asyncOp) {
    co_await VORODE::ZADozodi::GetAwaiter(r_asyncOp);
}

bool HotfixHelper::IsHotfixType(const core::Value& r_type) {
    InterClassHelper::Result answer = InterClassHelper::RunMethod("GAME.HotfixHelper", "IsHotfixType", r_type);
    // A hit settles the question: an answer that is no bool counts as false, and the loaded
    // assembly is not asked.
    if (answer.hit) {
        const bool* yes = answer.result.TryGet<bool>();
        return yes != nullptr && *yes;
    }
    // On a miss the type object must stand for a managed object and a domain must be running;
    // without either the answer is false, not an error.
    platform::clr::Domain* domain = platform::clr::Runtime::Current();
    std::optional<platform::clr::ManagedRef> object = IL::HostSideObjects::InstanceOf(r_type);
    if (domain == nullptr || !object) return false;
    return AssemblyLoader::Contains(domain->FromReflectionType(*object));
}

void HotfixHelper::DestrotGameStartObject() {
    PROGRAM::Main* main = PROGRAM::Main::intance();
    // Main::OnDestroy clears the instance, so a further call after it ends here.
    if (main == nullptr || !main->alive()) return;
    if (platform::engine::Player* player = platform::engine::Player::Current()) player->Destroy(main->sceneObject());
    // What the entry object still refers to is not unused, so its destruction is requested before
    // this. The operation returned is not awaited; Restart does wait for the same call.
    VORODE::ResManager::UnloadUnusedResourcesAssets();
    if (platform::clr::Domain* domain = platform::clr::Runtime::Current()) domain->CollectGarbage();
}

float HotfixHelper::GetKeyboardHeight() {
    const std::int32_t running = platform::engine::RuntimePlatform();
    if (running != kAndroid && running != kIPhone) return 0.0f;
    // The part of the screen the soft keyboard covers: the screen height minus the visible display
    // frame of the player's view. Java's local references are released by the bridge on every
    // path; a failure reaches the caller.
    platform::java::JavaBridge& java = GAMEPLATFORM::AndroidActivity::Bridge();
    platform::java::JavaObjectRef activity = GAMEPLATFORM::AndroidActivity::Current(java);
    platform::java::JavaObjectRef player = GAMEPLATFORM::PlugIn::Expect<platform::java::JavaObjectRef>(
        java.GetField(activity, GAMEPLATFORM::AndroidActivity::PLAYER_FIELD,
                      GAMEPLATFORM::AndroidActivity::PLAYER_SIGNATURE),
        "the activity's player");
    platform::java::JavaObjectRef view = GAMEPLATFORM::PlugIn::Expect<platform::java::JavaObjectRef>(
        java.CallMethod(player, "getView", "()Landroid/view/View;", {}), "getView");
    // The rectangle starts out empty, getWindowVisibleDisplayFrame fills it in place, and its
    // height is read back afterwards.
    platform::java::JavaObjectRef frame = java.NewObject("android.graphics.Rect", "()V", {});
    const platform::java::JavaValue args[] = {frame};
    java.CallMethod(view, "getWindowVisibleDisplayFrame", "(Landroid/graphics/Rect;)V", args);
    const std::int32_t visible =
        GAMEPLATFORM::PlugIn::Expect<std::int32_t>(java.CallMethod(frame, "height", "()I", {}), "height");
    // With a screen 1080 high and a visible frame of 700 the result is 380.
    return static_cast<float>(platform::device::Current().screenHeight() - visible);
}

std::shared_ptr<platform::image::Texture> HotfixHelper::GetAppIcon() {
    auto asset = platform::engine::As<platform::engine::TextAsset>(
        platform::engine::BuiltinResources::Load("Config/icon", &platform::engine::TextAsset::StaticType()));
    return asset ? platform::image::Texture::Decode(asset->bytes()) : nullptr;
}

void HotfixHelper::RegisterPersistentObject(platform::engine::SceneObject& r_go) {
    RURIZODEVU::PersistentObjectManager::Register(r_go);
}

// Maps and keys are cleared together: a key left behind would mark the packaged content as
// unpacked while the maps no longer list it.
void HotfixHelper::DeleteAllAssetsRecords() {
    GameSettingNative& setting = GameSettingNative::instance();
    setting.abVersions.Clear();
    setting.qpVersions.Clear();
    setting.unZipAssetStreamKey.clear();
    setting.qpVersionKey.clear();
    // Save logs its own failure and does not throw, so the record in memory is cleared even when
    // the file could not be rewritten.
    setting.Save();
}

void HotfixHelper::SetSceneBuilder(std::function<void(std::string_view)> r_builder) {
    State().sceneBuilder = std::move(r_builder);
}
const core::Task<void>& HotfixHelper::restart() { return State().restart; }
void HotfixHelper::ResetForTesting() { State() = Statics(); }

void HotfixHelper::RestartMainScene(std::string r_path_loading_scene, std::string r_name_loading_scene) {
    State().restart = Restart(std::move(r_path_loading_scene), std::move(r_name_loading_scene));
    // Like every routine without a result: a failure goes to the error log, nothing is undone.
    State().restart.ContinueWith([](const core::Task<void>& r_done) {
        // Result() rethrows what the routine threw, which includes the refusal and the failed
        // bundle load near the start of Restart.
        try {
            r_done.Result();
        } catch (...) {
            platform::log::Error(core::ExceptionMessage(std::current_exception()));
        }
    });
}

core::Task<void> HotfixHelper::LoadScene(std::string_view r_scene) {
    platform::engine::Player* player = platform::engine::Player::Current();
    // This is a coroutine, so the throw comes out at the caller's co_await.
    if (player == nullptr) throw core::Exception("no player to load the scene " + std::string(r_scene));
    // The scene changes at the start of the next frame, as an engine load does.
    auto operation = std::make_shared<platform::engine::AsyncOperation>();
    // The job runs on a later frame, when the text behind the view may be gone, so it gets a copy
    // of its own.
    std::string scene(r_scene);
    // The order inside the job matters: the scene is switched, the builder fills it, and only then
    // does Complete let the waiting routine go on, which therefore finds the scene filled.
    player->AddJob([player, operation, scene] {
        player->LoadScene(scene);
        // The builder is looked up when the job runs, not when it is queued; without one the scene
        // stays as loaded.
        if (State().sceneBuilder) State().sceneBuilder(scene);
        operation->Complete();
        return true;
    });
    co_await GetAwaiter(operation);
}

core::Task<void> HotfixHelper::Restart(std::string r_path, std::string r_name) {
    if (VORODE::ResManager::RES_EDITOR()) throw core::Exception("重启游戏不支持编译器下读取本地资源模式");
    // Loaded before anything is released: if this fails, the routine stops with the current scene,
    // the persistent objects and the bundles still in place.
    const bool loaded = co_await VORODE::ResManager::LoadSceneAsyncTask(r_path, r_name, VORODE::EABLoadType::AB);
    if (!loaded) throw core::Exception("重启游戏失败，加载不到loading场景，path=" + r_path + "，name=" + r_name);
    // The switch goes to kLoadingScene whatever r_name was; r_name serves only the bundle load and
    // the failure text.
    co_await LoadScene(kLoadingScene);
    // Released only after the loading scene has replaced the old one, so that the old scene does
    // not lose objects and assets it still uses.
    RURIZODEVU::PersistentObjectManager::Clear();
    VORODE::ResManager::UnloadAllBundleAsset(false);
    // Awaited so that the main scene is requested only after the unloading is done.
    co_await GetAwaiter(VORODE::ResManager::UnloadUnusedResourcesAssets());
    co_await LoadScene(kMainScene);
}

}  // namespace GAME
