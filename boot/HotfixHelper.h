#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/async/Task.h"
#include "core/calltable/Value.h"
#include "core/util/Dictionary.h"

namespace platform::engine {
class AsyncOperation;
class SceneObject;
}  // namespace platform::engine
namespace platform::image {
class Texture;
}  // namespace platform::image

namespace GAME {

// Which of its own log lines the game code writes.
enum class HotfixLogType : std::int32_t { LOG = 1, WARNING = 2, ERROR = 4 };

// What the host offers the game code after the hand-over: its log switch, the boot's update
// records, the bundle base address, engine operations as tasks, whether a type is interpreted,
// the keyboard height, a restart of the client in place and the clean-up of the start objects.
// The host itself calls none of these. Main thread only.
class HotfixHelper {
public:
    HotfixHelper() = delete;

    static constexpr std::string_view kLoadingScene = "LoadingScene";
    static constexpr std::string_view kMainScene = "MainScene";

    static std::int32_t enableLogType();  // HotfixLogType flags
    static void SetEnableLogType(std::int32_t r_flags);
    // All three flags in test mode, else the given ones.
    static void EnableHotfixLog(std::int32_t r_enableLogType);

    // "99999999" when bundles are read locally, else the recorded asset-bundle folder.
    static std::string GetABFolder();
    static std::string GetUnZipAssetStreamKey();
    static std::string GetQPVersionKey();
    // A copy: changing it leaves the record alone.
    static core::Dictionary<std::string, std::string> GetQPVersions();
    static std::string GetUrlDownload();
    // The MD5 text recorded for the bundle at that path below the storage root; "" when none.
    static std::string GetAssetBundleVersion(std::string_view r_fullName);
    static void QuitGame();
    // Completes when the operation does.
    static core::Task<void> GetAwaiter(const std::shared_ptr<platform::engine::AsyncOperation>& r_asyncOp);
    // Whether the type object stands for a class of the update assembly: asked of the call table,
    // else of the assembly loaded by reflection.
    static bool IsHotfixType(const core::Value& r_type);
    // Destroys the start scene's entry object when it is alive, lets unused assets go and
    // collects garbage.
    static void DestrotGameStartObject();
    // The screen height minus the visible display frame of the player's view on a mobile
    // device (through the Java side; a failure reaches the caller); 0 elsewhere.
    static float GetKeyboardHeight();
    // The built-in resource "Config/icon" as a texture; none when missing or no image.
    static std::shared_ptr<platform::image::Texture> GetAppIcon();
    // Starts the restart in place (loading scene, release of the persistent objects and bundles,
    // main scene) and returns at once; a failure goes to the error log.
    static void RestartMainScene(std::string r_path_loading_scene, std::string r_name_loading_scene);
    static void RegisterPersistentObject(platform::engine::SceneObject& r_go);
    // Forgets every installed bundle and pack and both unpack keys (saved), so the next start
    // unpacks the packaged content again; folder and sub-version stay.
    static void DeleteAllAssetsRecords();

    // Seam of the engine's application: what a loaded scene holds (the main scene's entry
    // behaviour is placed by it). Quitting goes through the platform's quit.
    static void SetSceneBuilder(std::function<void(std::string_view r_scene)> r_builder);

    // The running restart, for tests; a finished one is complete.
    static const core::Task<void>& restart();
    static void ResetForTesting();

private:
    static core::Task<void> Restart(std::string r_path, std::string r_name);
    static core::Task<void> LoadScene(std::string_view r_scene);
};

}  // namespace GAME
