#include "app/HostApp.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <thread>

#include "app/DialogAnswer.h"
#include "app/StartScreenView.h"
#include "app/TerminalScreen.h"
#include "boot/HotfixHelper.h"
#include "boot/Main.h"
#include "boot/Splash.h"
#include "bridges/GamePlatform.h"
#include "bridges/UINativeTipsInter.h"
#include "core/dispatch/GameThreadSingleton.h"
#include "core/events/GameFrameEvent.h"
#include "core/lifecycle/Log.h"
#include "core/lifecycle/PersistentObjectManager.h"
#include "core/lifecycle/SingletonBase.h"
#include "core/util/Exception.h"
#include "core/util/HostTemporary.h"
#include "platform/clr/Runtime.h"
#include "platform/device/Device.h"
#include "platform/engine/BuiltinTemplates.h"
#include "platform/engine/Player.h"
#include "platform/engine/SceneObject.h"
#include "platform/java/JavaBridge.h"
#include "platform/jvm/JvmRuntime.h"

namespace app {

std::atomic<bool> HostApp::s_stop{false};

void HostApp::RequestStop() { s_stop.store(true, std::memory_order_relaxed); }

namespace {

// The host's persistent services, in the order the start scene brings them up.
void StartServices() {
    VORODE::GameThreadSingleton::instance().Cache();
    VORODE::GameFrameEvent::instance().Cache();
}

// The start scene: its entry behaviour boots the game, and the game's restart loads it again.
// The start scene's object: the splash it plays and its entry behaviour.
void PlaceMain(platform::engine::Player& r_player) {
    // Where the tips panel (the retry dialog, the update notice) is placed.
    r_player.CreateObject("Dialogs").SetTag(std::string(GAME::UINativeTipsInter::PARENT_TAG));
    platform::engine::SceneObject& main = r_player.CreateObject("Main");
    main.AddComponent<PROGRAM::Splash>();
    main.AddComponent<PROGRAM::Main>();
}

// The run's one line on standard output, once the game's entry has been called.
TerminalScreen* g_screen = nullptr;  // the run's screen while Run() lives

void PrintSummary(const PROGRAM::Main& r_main, std::chrono::steady_clock::time_point r_started) {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - r_started);
    auto print = [&] {
        std::printf("gamehost: booted to the game's entry in %lld ms (%u bundles, %llu bytes downloaded)\n",
                    static_cast<long long>(elapsed.count()), static_cast<unsigned>(r_main.downloadedBundles()),
                    static_cast<unsigned long long>(r_main.downloadedBytes()));
        std::fflush(stdout);
    };
    // Standard output may be the terminal the progress line is drawn on.
    if (g_screen != nullptr)
        g_screen->Above(print);
    else
        print();
}

void PlaceStartScene(platform::engine::Player& r_player, std::chrono::steady_clock::time_point r_started) {
    PROGRAM::Main::SetHandOverListener([r_started](const PROGRAM::Main& r_main) { PrintSummary(r_main, r_started); });
    if (!platform::engine::BuiltinTemplates::Contains(GAME::UINativeTipsInter::TEMPLATE))
        GAME::UINativeTipsInter::RegisterHostTemplate();
    PlaceMain(r_player);
    GAME::HotfixHelper::SetSceneBuilder([&r_player](std::string_view r_scene) {
        if (r_scene == GAME::HotfixHelper::kMainScene) PlaceMain(r_player);
    });
}

// The frame's start screen on the terminal, and the answer to a dialog it shows: the button is
// pressed here when the player or the unattended setting says so.
DialogAnswer::Action ShowAndAnswer(TerminalScreen& r_screen, DialogAnswer& r_answer, double r_seconds,
                                   bool& r_noteTold) {
    ScreenView view = ReadStartScreen();
    const DialogAnswer::Action action = r_answer.Decide(view.dialog, r_seconds);
    if (!view.dialog.empty()) view.prompt = r_answer.Prompt(view.button, r_seconds);
    r_screen.Show(view, r_seconds);
    if (!view.dialog.empty() && r_answer.policy().defaulted && !r_noteTold) {
        r_noteTold = true;
        r_screen.Line("no terminal to answer the dialog and no unattended setting: its button is pressed after " +
                      std::to_string(static_cast<int>(DialogAnswer::kDefaultRetrySeconds)) +
                      " s each time (unattended=retry:<seconds> or unattended=exit chooses otherwise)");
    }
    switch (action) {
        case DialogAnswer::Action::Press:
            r_screen.Line("pressing [" + view.button + "]");
            GAME::UINativeTipsInter::PressButton();
            break;
        case DialogAnswer::Action::Exit:
            r_screen.Line("unattended=exit: ending with exit code " + std::to_string(DialogAnswer::kExitCode) +
                          " at: " + TerminalScreen::DialogLine(view));
            break;
        case DialogAnswer::Action::None:
            break;
    }
    return action;
}

}  // namespace

int HostApp::Run(const std::vector<std::string>& r_arguments) {
    const auto started = std::chrono::steady_clock::now();
    // The managed runtime starts first, before any thread of ours and before any JVM: both install
    // signal handlers, and the JVM (started with -Xrs) must come second.
    platform::clr::Runtime::Start();
    platform::device::Device device(platform::device::Settings::Load(r_arguments));
    platform::device::SetCurrent(&device);
    struct RestoreDevice {
        ~RestoreDevice() { platform::device::SetCurrent(nullptr); }
    } restoreDevice;

    const auto& settings = device.settings();
    // The player's screen is standard error: the progress, the dialogs and the log's lines.
    TerminalScreen screen(STDERR_FILENO, ::isatty(STDERR_FILENO) == 1);
    screen.InstallAsLogSink();
    g_screen = &screen;
    struct ForgetScreen {
        ~ForgetScreen() { g_screen = nullptr; }
    } forgetScreen;
    // Native stacks are for the developer who asks for them; a player reads one line per failure.
    struct RestoreStacks {
        bool shown = core::NativeStackTraces();
        ~RestoreStacks() { core::SetNativeStackTraces(shown); }
    } restoreStacks;
    core::SetNativeStackTraces(settings.GetBool("native_stacks", false));
    const bool inputIsTerminal = ::isatty(STDIN_FILENO) == 1;
    std::optional<DialogAnswer> answer;
    try {
        answer.emplace(DialogAnswer::Parse(settings.Get("unattended"), inputIsTerminal),
                       inputIsTerminal ? STDIN_FILENO : -1);
    } catch (const std::invalid_argument& e) {
        RURIZODEVU::Log::Error(std::string("gamehost: ") + e.what());
        return 2;
    }
    // The app's Java side: the JVM with the Java stand-ins (or the class path the settings name),
    // after the managed runtime. A run with java=false, or whose JVM cannot start, goes on without
    // one and the bridges give their defaults.
    if (settings.GetBool("java", true)) {
        try {
            platform::java::JavaBridge& java = platform::jvm::JvmRuntime::Start(
                {.classPath = {settings.Get("java_class_path", GAMEHOST_STANDIN_CLASSES)}});
            // Where the app's Java side finds the packaged files on this machine.
            const platform::java::JavaValue packaged[] = {std::string("gamehost.packaged"),
                                                          device.streamingAssetsPath()};
            java.CallStatic("java.lang.System", "setProperty",
                            "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;", packaged);
            platform::java::SetCurrent(&java);
        } catch (const std::exception& e) {
            RURIZODEVU::Log::Error(std::string("gamehost: no Java side: ") + e.what());
        }
    }
    struct RestoreJava {
        ~RestoreJava() { platform::java::SetCurrent(nullptr); }
    } restoreJava;
    GAMEPLATFORM::GamePlatform::SetQuitHandler(&HostApp::RequestStop);

    const int frames = settings.GetInt("frames", 180);
    const double fps = settings.GetDouble("fps", 60.0);

    int exitCode = 0;
    {
        platform::engine::Player player;
        try {
            std::error_code ignored;
            std::filesystem::create_directories(device.persistentDataPath(), ignored);
            // What an earlier run was writing when it was killed: never anything but the host's
            // own temporaries, whose targets still hold their previous content.
            if (const std::size_t swept = core::HostTemporary::Sweep(device.persistentDataPath()))
                RURIZODEVU::Log::Info("gamehost: removed " + std::to_string(swept) +
                                      " temporary files left by an earlier run");
            RURIZODEVU::Log::Info("gamehost: starting on " + device.platformName() + ", data in " +
                                  device.persistentDataPath());
            StartServices();
            const bool boot = settings.GetBool("boot", false);
            if (boot) PlaceStartScene(player, started);
            bool noteTold = false;

            using Clock = std::chrono::steady_clock;
            const auto period =
                fps > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps))
                        : Clock::duration::zero();
            auto previous = Clock::now();
            auto next = previous + period;
            for (int frame = 0; (frames == 0 || frame < frames) && !s_stop.load(std::memory_order_relaxed); ++frame) {
                auto now = Clock::now();
                float delta = fps > 0 ? std::chrono::duration<float>(now - previous).count() : 1.0f / 60.0f;
                previous = now;
                player.RunFrame(delta);
                if (boot &&
                    ShowAndAnswer(screen, *answer, std::chrono::duration<double>(Clock::now() - started).count(),
                                  noteTold) == DialogAnswer::Action::Exit) {
                    exitCode = DialogAnswer::kExitCode;
                    break;
                }
                if (period > Clock::duration::zero()) {
                    std::this_thread::sleep_until(next);
                    next += period;
                    if (next < Clock::now()) next = Clock::now() + period;  // fell behind: don't race to catch up
                }
            }
            RURIZODEVU::Log::Info("gamehost: " + std::to_string(player.frameCount()) + " frames, shutting down");
            player.ApplicationQuit();
            RURIZODEVU::PersistentObjectManager::Clear();
            player.FlushDestroys();
            GAME::HotfixHelper::ResetForTesting();
            PROGRAM::Main::SetHandOverListener(nullptr);
        } catch (...) {
            RURIZODEVU::Log::Error("gamehost: " + core::ExceptionReport(std::current_exception()));
            exitCode = 1;
        }
    }
    screen.Finish();
    RURIZODEVU::SingletonRetirement::RetireAll();
    RURIZODEVU::Log::Info("gamehost: stopped");
    return exitCode;
}

}  // namespace app
