#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "boot/BootScreen.h"
#include "content/download/DownloaderGroup.h"
#include "core/async/Task.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SkeletonAnimation.h"

namespace PROGRAM {

// The entry behaviour of the start scene. When it starts it brings up the host's services, runs
// the splash and then the boot: a chain of steps, at most one started per frame from the tick,
// each an asynchronous routine on the main thread that ends by advancing the chain or by showing
// the retry dialog, whose button starts the chain again from its first step. The steps unpack
// the packaged content, learn the servers and the content version from the seed, bring the
// bundles and configs up to date, load the update assembly and hand over to its "GAME.Main" /
// "Start". The same tick animates the progress display and the connecting text.
//
// A running step routine keeps the component alive until it ends; a component destroyed while a
// step waits lets the step finish, but the tick starts nothing more. Main thread only.
class Main final : public platform::engine::Component {
public:
    enum class Step : std::int32_t {
        NONE = 0,
        UNZIP_ASSETSTREAM = 2,
        UNZIP_ASSETSTREAM_QP = 3,
        DOWNLOAD_SEED = 4,
        CHECK_SUB_VER = 5,
        UPDATE_ABFOLDER = 6,
        GET_SUB_VER = 7,
        UPDATE_MD5 = 8,
        UPDATE_RESOURCE = 9,
        UPDATE_HOTFIX_CONFIG = 10,
        INITIALIZE_RESOURCE = 11,
        LOAD_DLL_NATIVE = 12,
        LOAD_DLL_DATA = 13,
        INITIALIZE = 14,
    };
    enum class StepError : std::int32_t {
        NONE = 0,
        SEED_DOWNLOAD = 1,
        SEED_EMPTY = 2,
        SEED_READ = 3,
        AB_FOLDER_DOWNLOAD = 4,
        SUBVER_DOWNLOAD = 5,
        SUBVER_EMPTY = 6,
        SUBVER_READ = 7,
        AB_DOWNLOAD = 8,
        MAIN_MD5_DOWNLOAD = 9,
        HOTFIX_CONFIGURE_DOWNLOAD = 10,
        AB_MANIFEST_READ = 11,
        DLL_GAMEMAIN_READ = 12,
    };
    // The enumeration's name of a step; a value with no name gives its number.
    static std::string NameOf(Step r_step);

    static constexpr std::uint32_t DOWNLOAD_MAX = 5;
    static constexpr std::int32_t DOWNLOAD_ERROR_MAX = 3;
    static constexpr std::int32_t DOWNLOAD_ERROR_WAIT = 500;  // milliseconds

    // What the device tells about the installed app (empty / 0 when it cannot say); unset, the
    // device services (GamePlatform) are asked.
    struct AppInfo {
        std::function<std::string()> applicationVersion;
        std::function<std::int32_t()> applicationBuildNumber;
    };
    // Runs the splash under the start canvas and calls the completion once when it is over.
    using SplashRunner = std::function<void(std::function<void()> r_onCompleted)>;

    Main();
    ~Main() override;

    // The bundle base address of the current bundle set, built by the folder step.
    static const std::string& url_download();
    static void SetUrlDownload(std::string r_url);
    // The live entry behaviour, or nullptr.
    static Main* intance();

    // Plays the stretch from startRate to endRate of the named animation once and holds it.
    static void SetAnimation(BootScreen::AnimationSlice& r_ani, std::string r_animationName, float r_startRate,
                             float r_endRate, float r_timeScale);

    // The same on a skeletal animation: the named animation on track 0 without looping, its entry
    // cut to the stretch and played at the time scale. Nothing when the skeleton has no such
    // animation.
    static void SetAnimation(platform::engine::SkeletonAnimation& r_ani, const std::string& r_animationName,
                             float r_startRate, float r_endRate, float r_timeScale);

    void OnSplashCompleted();
    // Quits the application through the platform's quit (the host's frame loop stops).
    void QuitGame();
    void RunNextStep() { m_stepNext = Next(m_stepNext); }
    void ShowProcess();
    void HideProcess();
    void ResetSteps();
    void ShowErrorAndReset(StepError r_error);

    // The element at r_index, or r_default when the index is outside the array.
    template <class T>
    static T GetItem(const std::vector<T>* r_array, int r_index, T r_default) {
        if (r_array == nullptr || r_index < 0 || static_cast<std::size_t>(r_index) >= r_array->size()) return r_default;
        return (*r_array)[static_cast<std::size_t>(r_index)];
    }

    void OnResourceDownloadUpdate(GAME::DownloaderGroup& r_downloader, float r_process);
    void OnResourceDownloadCompleteBlock(GAME::DownloaderGroup& r_downloader,
                                         const std::shared_ptr<GAME::DownloaderGroup::Block>& r_block);
    void OnResourceDownloadCompleteAll(GAME::DownloaderGroup& r_downloader, std::exception_ptr r_exception);

    // The sub-version file's path in the storage root and its name.
    struct SubVerPath {
        std::string path;
        std::string file;
    };
    static SubVerPath GetSubVerPath();

    // Seams for the scene and the device, set before the component starts.
    BootScreen& screen() { return m_screen; }
    // Replaces the splash: without it the Splash component on this object runs under the canvas.
    void SetSplash(SplashRunner r_splash) { m_splash = std::move(r_splash); }
    // The progress animation of the start scene; the slices are also recorded in the screen.
    void SetProgressAnimation(platform::engine::SkeletonAnimation& r_ani) {
        m_ani = platform::engine::Ref<platform::engine::SkeletonAnimation>(
            std::static_pointer_cast<platform::engine::SkeletonAnimation>(r_ani.shared_from_this()));
    }
    // The start canvas the splash is placed under; this object's own when none is set.
    void SetCanvas(platform::engine::SceneObject& r_canvas) {
        m_canvas = platform::engine::Ref<platform::engine::SceneObject>(r_canvas.shared_from_this());
    }
    void SetAppInfo(AppInfo r_info) { m_appInfo = std::move(r_info); }
    // The engine's smoothed frame time unless set.
    void SetSmoothDeltaTime(std::function<float()> r_time) { m_smoothDeltaTime = std::move(r_time); }
    // Asked to open a web address (the store page of the update notice); unset, the platform's
    // open-address call (GamePlatform.OpenUrl) opens it.
    std::function<void(const std::string&)> openUrl;
    // Called once the game's entry ("GAME.Main" / "Start") has been called.
    static void SetHandOverListener(std::function<void(const Main&)> r_listener);

    // The bundles this entry behaviour's passes downloaded and installed, and their bytes.
    std::uint32_t downloadedBundles() const { return m_downloadedBundles; }
    std::uint64_t downloadedBytes() const { return m_downloadedBytes; }

    Step stepCur() const { return m_stepCur; }
    Step stepNext() const { return m_stepNext; }
    float processValueCur() const { return m_process_value_cur; }
    float processValueTo() const { return m_process_value_to; }
    void SetProcessValues(float r_cur, float r_to) {
        m_process_value_cur = r_cur;
        m_process_value_to = r_to;
    }
    bool isDownloading() const { return m_isDownloading; }
    bool updateSubver() const { return m_update_subver; }
    const std::shared_ptr<GAME::DownloaderGroup>& downloader() const { return m_downloader; }

    // Back to no live entry behaviour and no bundle address (tests).
    static void ResetForTesting();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    static Step Next(Step r_step) { return static_cast<Step>(static_cast<std::int32_t>(r_step) + 1); }
    void Advance() { RunNextStep(); }
    void StartStep(Step r_step);
    // Runs a step routine; an exception it does not catch is logged and shows the retry dialog.
    static core::Task<void> Guarded(std::shared_ptr<Main> r_self, std::function<core::Task<void>()> r_routine);
    void WriteVersionLabel();
    void PlaySlice(float r_startRate, float r_endRate, float r_timeScale);
    float SmoothDeltaTime() const;
    void Tick();

    // Steps (bodies in the Main*Steps.cpp files).
    core::Task<void> OnUnZipAssetStream();
    core::Task<void> OnUnZipAssetStreamQP();
    core::Task<void> OnDownloadSeed();
    core::Task<void> OnCheckSubVer();
    core::Task<void> OnUpdateABFolder();
    core::Task<void> OnGetSubVer();
    core::Task<bool> OnCopySubVer(std::string r_path, std::string r_file);
    core::Task<bool> OnDownloadSubVer(std::string r_path, std::string r_file);
    core::Task<void> OnUpdateMD5();
    core::Task<void> OnUpdateResource();
    core::Task<void> OnUpdateHotfixConfig();
    core::Task<void> OnInitializeResouce();
    core::Task<void> OnLoadDllNative();
    core::Task<void> OnLoadDllData();
    core::Task<void> OnInitialized();
    core::Task<void> VerifyBundle(std::string r_savePath, std::string r_md5, std::uint32_t r_pass);
    core::Task<void> FinishDownload(std::vector<core::Task<void>> r_verifications);
    void LoadImages(const std::shared_ptr<std::vector<std::uint8_t>>& r_dll,
                    const std::shared_ptr<std::vector<std::uint8_t>>& r_pdb);
    core::Task<void> ShowUpdateNoticeForever();

    Step m_stepCur = Step::NONE;
    Step m_stepNext = Step::NONE;
    BootScreen m_screen;
    std::shared_ptr<GAME::DownloaderGroup> m_downloader;
    float m_process_value_cur = 0.0f;
    float m_process_value_to = 0.0f;
    bool m_update_subver = false;
    bool m_isTestMode = false;
    float m_initTime = 0.0f;
    bool m_isDownloading = false;
    std::int32_t UpdateCnt = 10;
    // Bundles of this pass whose bytes did not match the list's MD5 text; they are removed and
    // fail the pass.
    std::vector<std::string> m_rejectedBundles;
    // The checks of the bundles finished in this pass; the pass ends when all have.
    std::vector<core::Task<void>> m_verifications;
    std::uint32_t m_pass = 0;  // counts the download passes, so a late check of an old one is told apart
    SplashRunner m_splash;
    platform::engine::Ref<platform::engine::SceneObject> m_canvas;
    platform::engine::Ref<platform::engine::SkeletonAnimation> m_ani;
    AppInfo m_appInfo;
    std::function<float()> m_smoothDeltaTime;
    std::uint32_t m_downloadedBundles = 0;
    std::uint64_t m_downloadedBytes = 0;
};

}  // namespace PROGRAM
