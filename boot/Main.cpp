/*
 * Runs the client's start as a sequence of steps. Start brings up the services, wires the download
 * group and shows the splash; when that completes, the first step is queued. Tick, called from
 * Update, compares the current step with the next, starts the routine of a new one and moves the
 * progress bar. The routines are coroutines run under Guarded, which turns an uncaught failure
 * into a retry dialog whose button goes back to the first step. The download address and the
 * current instance are static state shared with other classes.
 */
#include "boot/Main.h"

#include <cmath>
#include <utility>

#include "boot/BootText.h"
#include "boot/GameSettingNative.h"
#include "boot/Splash.h"
#include "boot/services/LogWriter.h"
#include "boot/services/NativeConfig.h"
#include "boot/services/Secret.h"
#include "bridges/BranchIO.h"
#include "bridges/GamePlatform.h"
#include "bridges/LocationMgr.h"
#include "bridges/MediaRecorder.h"
#include "bridges/PushNotification.h"
#include "bridges/UINativeTips.h"
#include "content/http/Http.h"
#include "content/res/ResManager.h"
#include "core/calltable/InterClassHelper.h"
#include "core/dispatch/GameThreadSingleton.h"
#include "core/events/GameFrameEvent.h"
#include "core/util/Exception.h"
#include "core/util/PathController.h"
#include "platform/device/Device.h"
#include "platform/engine/Player.h"
#include "platform/log/Log.h"

namespace PROGRAM {

namespace {

struct Statics {
    std::string url_download;
    // Not owned. Null until Start runs, and again after the instance is destroyed.
    Main* intance = nullptr;
};
Statics& State() {
    static Statics statics;
    return statics;
}

// The device's answer, or the empty one when the device fails to give it (logged): the label then
// takes the build's values.
template <class T>
T AskDevice(T (*r_question)()) {
    try {
        return r_question();
    } catch (...) {
        platform::log::Error("读取应用版本失败 , ex = " + core::ExceptionMessage(std::current_exception()));
        // T() is "" for the version and 0 for the build number, the two values that
        // WriteVersionLabel replaces with those of the config.
        return T();
    }
}

}  // namespace

std::string Main::NameOf(Step r_step) {
    switch (r_step) {
        case Step::NONE:
            return "NONE";
        case Step::UNZIP_ASSETSTREAM:
            return "UNZIP_ASSETSTREAM";
        case Step::UNZIP_ASSETSTREAM_QP:
            return "UNZIP_ASSETSTREAM_QP";
        case Step::DOWNLOAD_SEED:
            return "DOWNLOAD_SEED";
        case Step::CHECK_SUB_VER:
            return "CHECK_SUB_VER";
        case Step::UPDATE_ABFOLDER:
            return "UPDATE_ABFOLDER";
        case Step::GET_SUB_VER:
            return "GET_SUB_VER";
        case Step::UPDATE_MD5:
            return "UPDATE_MD5";
        case Step::UPDATE_RESOURCE:
            return "UPDATE_RESOURCE";
        case Step::UPDATE_HOTFIX_CONFIG:
            return "UPDATE_HOTFIX_CONFIG";
        case Step::INITIALIZE_RESOURCE:
            return "INITIALIZE_RESOURCE";
        case Step::LOAD_DLL_NATIVE:
            return "LOAD_DLL_NATIVE";
        case Step::LOAD_DLL_DATA:
            return "LOAD_DLL_DATA";
        case Step::INITIALIZE:
            return "INITIALIZE";
    }
    // The switch has no default label, so a compiler can warn about a Step left out. A value
    // outside the enum comes out as its number, 99 as "99".
    return std::to_string(static_cast<std::int32_t>(r_step));
}

Main::Main() : m_downloader(std::make_shared<GAME::DownloaderGroup>()) {}

Main::~Main() {
    // Cleared only when it still points here: another Main may have put itself in the slot by now.
    if (State().intance == this) State().intance = nullptr;
}

const std::string& Main::url_download() { return State().url_download; }
void Main::SetUrlDownload(std::string r_url) { State().url_download = std::move(r_url); }
Main* Main::intance() { return State().intance; }
void Main::ResetForTesting() { State() = Statics(); }

void Main::SetAnimation(BootScreen::AnimationSlice& r_ani, std::string r_animationName, float r_startRate,
                        float r_endRate, float r_timeScale) {
    r_ani.name = std::move(r_animationName);
    r_ani.loop = false;
    r_ani.timeScale = r_timeScale;
    r_ani.startRate = r_startRate;
    r_ani.endRate = r_endRate;
}

void Main::SetAnimation(platform::engine::SkeletonAnimation& r_ani, const std::string& r_animationName,
                        float r_startRate, float r_endRate, float r_timeScale) {
    platform::engine::TrackEntry* entry = r_ani.SetAnimation(0, r_animationName, false);
    // Without a track entry there is nothing to cut, and the skeleton is left as it is.
    if (entry == nullptr) return;
    // Read before animationEnd is overwritten, because both rates are fractions of the full
    // length. With an end of 4 and rates 0.25 and 0.5, the track runs from 1 to 2.
    const float end = entry->animationEnd;
    entry->timeScale = r_timeScale;
    entry->animationStart = end * r_startRate;
    entry->animationEnd = end * r_endRate;
}

// The slice on the screen record is written in any case; the skeleton follows only while m_ani
// still leads to a component.
void Main::PlaySlice(float r_startRate, float r_endRate, float r_timeScale) {
    SetAnimation(m_screen.slice, "animation", r_startRate, r_endRate, r_timeScale);
    if (platform::engine::SkeletonAnimation* ani = m_ani.Get())
        SetAnimation(*ani, "animation", r_startRate, r_endRate, r_timeScale);
}

void Main::Awake() {
    m_screen.screenWidth = platform::device::Current().screenWidth();
    m_screen.screenHeight = platform::device::Current().screenHeight();
    const float ratio = static_cast<float>(m_screen.screenWidth) / static_cast<float>(m_screen.screenHeight);
    // 1.7777778 is 16:9. A 2400 x 1080 screen has ratio 2.22 and gets 1; 1024 x 768 has 1.33 and
    // gets 0. Exactly 16:9 gets 0 as well, since the comparison is strict.
    m_screen.matchWidthOrHeight = ratio > 1.7777778f ? 1.0f : 0.0f;
    PlaySlice(100, 100, 1);
}

void Main::Start() {
    // Set before the services start, so code they run can already find this instance.
    State().intance = this;
    VORODE::PathController::OnInitalize();
    GAME::InterClassHelper::OnInitialize();
    GAME::LogWriter::OnInitialize();
    // Rotation is free between the two landscape directions, while both portrait ones stay off.
    m_screen.screen = {.sleepTimeout = -1,
                       .autoRotation = true,
                       .landscapeLeft = true,
                       .landscapeRight = true,
                       .portrait = false,
                       .portraitUpsideDown = false};
    VORODE::GameThreadSingleton::instance().Cache();
    VORODE::GameFrameEvent::instance().Cache();
    VORODE::Http::OnInitialize();
    GAME::BranchIO::OnInitialize();
    GAME::PushNotification::OnInitialize();
    GAME::LocationMgr::OnInitialize();
    VORODE::ResManager::OnInitialize();
    // The same key that HotfixConfigure deciphers the config file with. It is set before Tick can
    // start the first step, and so before any step opens a bundle.
    VORODE::ResManager::SetAssetBundleEnctryptKey(GAME::Secret::secretName());
    GAME::MediaRecorder::OnInitialize();

    m_downloader->SetConcurrent(DOWNLOAD_MAX);
    // The group lives as long as this component; the callbacks reach it through a weak link so
    // the group does not keep it alive.
    std::weak_ptr<Main> self = std::static_pointer_cast<Main>(shared_from_this());
    m_downloader->onUpdate = [self](GAME::DownloaderGroup& r_group, float r_process) {
        if (auto main = self.lock()) main->OnResourceDownloadUpdate(r_group, r_process);
    };
    m_downloader->onCompleteBlock = [self](GAME::DownloaderGroup& r_group,
                                           const std::shared_ptr<GAME::DownloaderGroup::Block>& r_block) {
        if (auto main = self.lock()) main->OnResourceDownloadCompleteBlock(r_group, r_block);
    };
    m_downloader->onCompleteAll = [self](GAME::DownloaderGroup& r_group, std::exception_ptr r_exception) {
        if (auto main = self.lock()) main->OnResourceDownloadCompleteAll(r_group, std::move(r_exception));
    };

    auto onSplashCompleted = [self] {
        if (auto main = self.lock()) main->OnSplashCompleted();
    };
    // A splash function that was handed in comes first, then the component on the scene object.
    // With neither, the completion is called directly, because the first step is queued nowhere
    // else in this method and the boot would stand still.
    if (m_splash) {
        m_splash(onSplashCompleted);
    } else if (Splash* splash = sceneObject().GetComponent<Splash>()) {
        // Without a canvas the splash runs on this component's own scene object.
        platform::engine::SceneObject* canvas = m_canvas.Get();
        splash->Run(canvas != nullptr ? canvas : &sceneObject(), onSplashCompleted);
    } else {
        platform::log::Error("splash为空");
        OnSplashCompleted();
    }
    // OnSplashCompleted may already have run by now, for instance when there is no splash. The
    // lines from here on leave both step fields alone, so the queued step stays queued.
    m_process_value_cur = 1;
    m_process_value_to = 1;
    PlaySlice(1, 1, 1);
    m_isTestMode = GAME::NativeConfig::IsTestMode();
}

void Main::OnSplashCompleted() {
    m_screen.gameStartPanel.active = true;
    // Tick starts a step when the two fields differ, so this pair queues UNZIP_ASSETSTREAM for the
    // next Tick.
    m_stepCur = Step::NONE;
    m_stepNext = Step::UNZIP_ASSETSTREAM;
    WriteVersionLabel();
}

// Version and build number each come from the function handed in, else from the device; an empty
// text or a 0 counts as no answer and is replaced by the config's value.
void Main::WriteVersionLabel() {
    const GAME::NativeConfig& config = GAME::NativeConfig::instance();
    std::string appVersion = m_appInfo.applicationVersion
                                 ? m_appInfo.applicationVersion()
                                 : AskDevice(&GAMEPLATFORM::GamePlatform::GetApplicationVersion);
    if (appVersion.empty()) appVersion = config.apkVersion();
    std::int32_t build = m_appInfo.applicationBuildNumber
                             ? m_appInfo.applicationBuildNumber()
                             : AskDevice(&GAMEPLATFORM::GamePlatform::GetApplicationBuildNumber);
    if (build == 0) build = config.apkBuildNumber();
    m_screen.version.text = BootText::Lower(config.versionType()) + "." + std::to_string(config.version()) + "." +
                            GAME::GameSettingNative::instance().abFolder + "(" + appVersion + "." +
                            std::to_string(build) + ")";
}

void Main::OnDestroy() {
    // The destructor does this too, but a step routine still running holds a shared pointer and
    // can delay it, so the slot is cleared here already.
    if (State().intance == this) State().intance = nullptr;
    m_screen.gameStartPanelDestroyed = true;
    m_screen.gameStartPanel.active = false;
    // Running bundle downloads stop with the boot.
    m_downloader->token()->cancel = true;
}

void Main::OnApplicationQuit() { m_downloader->token()->cancel = true; }

void Main::QuitGame() { GAMEPLATFORM::GamePlatform::QuitApplication(); }

void Main::ShowProcess() { m_screen.animation.active = true; }

void Main::HideProcess() {
    m_screen.loading.active = true;
    m_screen.process.active = false;
}

// m_stepCur has to go back to NONE as well: after a failure in UNZIP_ASSETSTREAM both fields would
// otherwise be equal and Tick would not start the step again. The progress values are not touched.
void Main::ResetSteps() {
    m_stepCur = Step::NONE;
    m_stepNext = Step::UNZIP_ASSETSTREAM;
}

// Only shows the dialog; the steps are reset when its button is pressed. The number in brackets is
// the enum's value, so renumbering StepError changes the codes that players see.
void Main::ShowErrorAndReset(StepError r_error) {
    // The dialog may still be open when this component is gone; the button then does nothing.
    std::weak_ptr<Main> self = std::static_pointer_cast<Main>(shared_from_this());
    GAME::UINativeTips::Show(
        "與伺服器失去連接\n請檢查網絡並重試\n(e" + std::to_string(static_cast<std::int32_t>(r_error)) + ")", "重試",
        [self] {
            if (auto main = self.lock()) main->ResetSteps();
        });
}

// A source handed in wins over the player. With neither the result is 0, and both the bar and the
// dots stand still.
float Main::SmoothDeltaTime() const {
    if (m_smoothDeltaTime) return m_smoothDeltaTime();
    platform::engine::Player* player = platform::engine::Player::Current();
    return player != nullptr ? player->smoothDeltaTime() : 0.0f;
}

void Main::Update() { Tick(); }

void Main::Tick() {
    if (m_stepCur != m_stepNext) {
        if (m_isTestMode) platform::log::Info("开始step -> " + NameOf(m_stepNext));
        // Set before StartStep, because Guarded reads m_stepCur to learn which step it watches.
        m_stepCur = m_stepNext;
        // A copy, so the switch below goes by the step that was started, whatever its routine has
        // done to the fields meanwhile.
        const Step started = m_stepCur;
        StartStep(started);
        // Downloads move the target up to 0.8, and these steps set fixed marks above that. A step
        // without a case keeps the target there is.
        switch (started) {
            case Step::UPDATE_HOTFIX_CONFIG:
                m_process_value_to = 0.85f;
                break;
            case Step::INITIALIZE_RESOURCE:
                m_process_value_to = 0.9f;
                break;
            case Step::LOAD_DLL_NATIVE:
                m_process_value_to = 0.95f;
                break;
            case Step::INITIALIZE:
                m_process_value_to = 1.0f;
                // Skips the bar and the loading text for this one call; on the next Tick the step
                // is no longer new and both go on.
                return;
            default:
                break;
        }
    }
    // The bar only moves forward: a target below the current value leaves it where it is.
    if (m_process_value_cur < m_process_value_to) {
        const float speed = SmoothDeltaTime() * 0.5f;
        // Half the frame time is the step, so a full bar takes about two seconds. At 0.02 s a
        // frame that is 0.01, and 0.80 to 0.85 takes about five frames; the last step lands on the
        // target instead of passing it.
        const float next =
            m_process_value_to - m_process_value_cur <= speed ? m_process_value_to : m_process_value_cur + speed;
        PlaySlice(m_process_value_cur, next, 1);
        m_process_value_cur = next;
        // The cast cuts off and does not round: 0.857 shows as "85%".
        m_screen.percent.text = std::to_string(static_cast<std::int32_t>(next * 100)) + "%";
    }
    if (m_isDownloading) {
        m_screen.loading.text.clear();
    } else {
        m_initTime += SmoothDeltaTime();
        // The dots repeat every three seconds: an m_initTime of 4.2 leaves 1.2 and shows two dots.
        // Time spent downloading is not counted.
        const float f = std::fmod(m_initTime, 3.0f);
        m_screen.loading.text = std::string("伺服器連接中") + (f < 1 ? "." : f < 2 ? ".." : "...");
    }
}

void Main::StartStep(Step r_step) {
    // Stays null for NONE, and nothing is started then. A new Step needs a case here, or Tick
    // enters it with no routine to lead on to the next one.
    core::Task<void> (Main::*routine)() = nullptr;
    switch (r_step) {
        case Step::UNZIP_ASSETSTREAM:
            routine = &Main::OnUnZipAssetStream;
            break;
        case Step::UNZIP_ASSETSTREAM_QP:
            routine = &Main::OnUnZipAssetStreamQP;
            break;
        case Step::DOWNLOAD_SEED:
            routine = &Main::OnDownloadSeed;
            break;
        case Step::CHECK_SUB_VER:
            routine = &Main::OnCheckSubVer;
            break;
        case Step::UPDATE_ABFOLDER:
            routine = &Main::OnUpdateABFolder;
            break;
        case Step::GET_SUB_VER:
            routine = &Main::OnGetSubVer;
            break;
        case Step::UPDATE_MD5:
            routine = &Main::OnUpdateMD5;
            break;
        case Step::UPDATE_RESOURCE:
            routine = &Main::OnUpdateResource;
            break;
        case Step::UPDATE_HOTFIX_CONFIG:
            routine = &Main::OnUpdateHotfixConfig;
            break;
        case Step::INITIALIZE_RESOURCE:
            routine = &Main::OnInitializeResouce;
            break;
        case Step::LOAD_DLL_NATIVE:
            routine = &Main::OnLoadDllNative;
            break;
        case Step::LOAD_DLL_DATA:
            routine = &Main::OnLoadDllData;
            break;
        case Step::INITIALIZE:
            routine = &Main::OnInitialized;
            break;
        case Step::NONE:
            break;
    }
    if (routine == nullptr) return;
    // The lambda and the coroutine each hold this pointer, so the component outlives the running
    // routine even when its scene object is destroyed.
    auto self = std::static_pointer_cast<Main>(shared_from_this());
    // The routine keeps running on its own; what it leaves uncaught is handled inside Guarded.
    static_cast<void>(Guarded(self, [self, routine] { return ((*self).*routine)(); }));
}

// Both parameters are taken by value so that they live in the coroutine's frame. A reference to
// the caller's lambda would dangle after the first suspension, while the routine still uses its
// captures.
core::Task<void> Main::Guarded(std::shared_ptr<Main> r_self, std::function<core::Task<void>()> r_routine) {
    // Remembered now, because m_stepCur may have changed by the time the routine ends.
    const Step step = r_self->m_stepCur;
    std::exception_ptr error;
    try {
        co_await r_routine();
    } catch (...) {
        error = std::current_exception();
    }
    if (!error) co_return;
    // A step that stops on a failure of its own code would otherwise leave the boot standing
    // with no way on; the retry dialog gives the player one.
    platform::log::Error("step " + NameOf(step) + " 异常 : " + core::ExceptionMessage(error));
    // The dialog appears only while the boot still stands at the failed step; a routine that fails
    // after the boot has moved on is logged and does not disturb the later step.
    if (r_self->m_stepCur == step) r_self->ShowErrorAndReset(StepError::NONE);
}

void Main::OnResourceDownloadUpdate(GAME::DownloaderGroup&, float r_process) {
    // Calculated in double, since a float holds only 24 bits of precision and byte counts can be
    // larger. A total of 300000000 at 0.5 gives 150000000.
    m_screen.downloadDone = static_cast<std::uint64_t>(static_cast<double>(m_screen.downloadTotal) * r_process);
    // Ten calls only count up and the eleventh moves the target, so the bar gets a new target once
    // in eleven updates, while the byte count above changes on each.
    if (UpdateCnt < 10) {
        ++UpdateCnt;
    } else {
        UpdateCnt = 0;
        // Downloads fill the first 0.8 of the bar and leave the rest to the later steps: half done
        // gives a target of 0.4.
        m_process_value_to = r_process * 0.8f;
    }
}

}  // namespace PROGRAM
