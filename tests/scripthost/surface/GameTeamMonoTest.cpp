// An update assembly written as a game team writes one (managed/fixtures/team), run on the
// embedded Mono the way the host runs a game: its entry, then frames. One process per case (CTest).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "content/res/ResManager.h"
#include "core/calltable/InterClassHelper.h"
#include "platform/device/Device.h"
#include "scripthost/ClrController.h"
#include "scripthost/ManagedSceneObject.h"
#include "tests/clr/support/ClrFixtures.h"
#include "tests/content/ResFixture.h"
#include "tests/support/TempDir.h"

namespace {

using IL::ClrController;
using platform::clr::Value;
using platform::log::Level;

class GameTeamOnMono : public contenttest::ResTest {
protected:
    GameTeamOnMono() {
        platform::device::Current().settings().Set("resources_path", m_resources.path());
        GAME::InterClassHelper::OnInitialize();
        VORODE::ResManager::OnInitialize();
        ClrController::Load(std::make_shared<std::vector<std::uint8_t>>(clrtest::ReadManaged("DllGameTeam.dll")),
                            nullptr);
        Call("GAME.Main", "Start");
    }

    static void Call(const char* r_class, const char* r_method) {
        ClrController::CallFunction(r_class, r_method, {}, {});
    }
    // A new scene object handed to GAME.Stage's r_method.
    void OnStage(const char* r_method) {
        const Value args[] = {
            Value(IL::ManagedSceneObject::Wrap(ClrController::appDomain(), player().CreateObject("stage")))};
        ClrController::CallFunction("GAME.Stage", r_method, {}, args);
    }
    static std::string Journal(const std::string& r_name) {
        const Value args[] = {Value(r_name)};
        Value result = ClrController::CallFunction("GAME.Journal", "Get", {}, args);
        return result.TryText() ? *result.TryText() : "<none>";
    }
    // Runs frames for r_milliseconds of real time, so the runtime's and the host's own threads
    // get their turns.
    void KeepTicking(int r_milliseconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(r_milliseconds);
        FramesUntil([&] { return std::chrono::steady_clock::now() >= until; });
    }
    // Frames until an error line carries r_text; false after some seconds.
    bool TickUntilError(const std::string& r_text) {
        return FramesUntil([&] { return !ErrorsWith(r_text).empty(); }, 1.0f / 60.0f, std::chrono::seconds(10));
    }
    std::vector<std::string> ErrorsWith(const std::string& r_text) {
        std::vector<std::string> found;
        for (const std::string& line : log().Texts(Level::Error))
            if (line.find(r_text) != std::string::npos) found.push_back(line);
        return found;
    }
    // The host still runs frames and the game's scheduled callbacks.
    void ExpectStillTicking() {
        Call("GAME.Mishaps", "StillTicking");
        Frames(4);
        EXPECT_EQ(Journal("alive"), "ticking main");
    }

    testsupport::TempDir m_resources{"gamehost-resources"};
};

TEST_F(GameTeamOnMono, InterpretedCodeThrowsFromEveryPlaceAndTheHostGoesOnTicking) {
    // Each place fails once; the host's own guards (the scheduler's, the checker's, the worker's)
    // keep the lines they always had, the failures nothing else catches are the Log's lines with
    // the exception's type.
    struct Place {
        const char* method;
        std::vector<const char*> failures;  // what the error lines carry
    };
    const Place places[] = {
        {"AfterDelay", {"System.InvalidOperationException: failed after the delay"}},
        {"BeforeFirstAwait", {"Object reference not set to an instance of an object"}},
        {"AfterRuntimeDelay", {"System.InvalidOperationException: failed after the runtime's delay"}},
        {"AfterHostTask", {"System.InvalidOperationException: failed after the host task"}},
        {"Callbacks", {"failed in a scheduled callback", "failed in a posted call", "failed in a delayed call"}},
        {"Worker", {"failed on the worker"}},
        {"OwnThread", {"System.InvalidOperationException: failed on the game's thread"}},
        {"Pool", {"System.InvalidOperationException: failed on the pool"}},
        {"Break", {"failed in a frame routine", "failed in a timed call"}},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.method);
        if (std::string(place.method) == "Break") {
            OnStage("Break");
        } else {
            Call("GAME.Mishaps", place.method);
        }
        for (const char* failure : place.failures)
            EXPECT_TRUE(TickUntilError(failure))
                << failure << ": " << ::testing::PrintToString(log().Texts(Level::Error));
    }
    KeepTicking(300);
    for (const Place& place : places) {
        for (const char* failure : place.failures) {
            std::vector<std::string> lines = ErrorsWith(failure);
            ASSERT_EQ(lines.size(), 1u) << failure << ": " << ::testing::PrintToString(lines);
            EXPECT_NE(lines[0].find("\n  at GAME."), std::string::npos) << lines[0];
        }
    }
    // Continuations resume on the main thread: after the host's delay and task inline, after the
    // runtime's delay through the main thread's context.
    EXPECT_EQ(Journal("mishaps"),
              "after delay main;after runtime delay main;after host task none main;worker pass other")
        << "in the order the table runs them";
    EXPECT_EQ(Journal("faulty"), "routine stepped") << "the failed routine ended";
    ExpectStillTicking();
}

TEST_F(GameTeamOnMono, ScriptComponentsRunFrameRoutinesThatNestWaitAndStop) {
    OnStage("Open");
    Frames(12);
    // Start runs on the first frame and its routines take their first steps at once and their
    // second in that frame's pass; then a step a frame. A nested routine runs inside its routine
    // at once, a waited-for one's first step runs when it is started; a class-library enumerator
    // is walked by the runtime. The blink routine stepped in every frame until it was stopped,
    // which disposed its iterator.
    EXPECT_EQ(Journal("intro"),
              "begin;fade 0;fade 1;faded;count 1;count 2;count 3;counted;blink ends;blinked 7;listed, blinked 7");
    EXPECT_TRUE(log().Texts(Level::Error).empty()) << ::testing::PrintToString(log().Texts(Level::Error));
}

TEST_F(GameTeamOnMono, RoutinesStopByTheirEnumeratorOrAllAtOnceAndTheirIteratorsAreDisposed) {
    auto turns = [] { return *ClrController::CallFunction("GAME.Stage", "Turns", {}, {}).TryGet<std::int32_t>(); };
    OnStage("Spin");
    Frames(2);
    EXPECT_EQ(turns(), 6);  // two routines: a first step at Start, then one in each frame's pass
    Call("GAME.Stage", "StopFirst");
    EXPECT_EQ(Journal("spin"), "first ends");
    Frames(2);
    EXPECT_EQ(turns(), 8);
    Call("GAME.Stage", "StopAll");
    Frames(2);
    EXPECT_EQ(turns(), 8);
    EXPECT_EQ(Journal("spin"), "first ends;second ends");
    EXPECT_TRUE(log().Texts(Level::Error).empty()) << ::testing::PrintToString(log().Texts(Level::Error));
}

TEST_F(GameTeamOnMono, ATemplateOfTheContentPlacesScriptComponentsAndListenerComponents) {
    // A script component by the game's class, a listener component by the host's with a value
    // set in the scene, and a type nobody knows.
    testsupport::WriteFile(m_resources / "UI/Hall.prefab", R"({"name": "Hall",
        "components": [{"type": "GAME.HallView"}, {"type": "GAME.NoSuchView"}],
        "children": [{"name": "Back", "components": [{"type": "GAME.ButtonVoice", "m_voice": "click"}]}]})");
    Call("GAME.Hall", "Open");
    // The components wake when the placed object does, after their constructors.
    EXPECT_EQ(Journal("hall"), "constructed;awake on Hall;placed with its view");
    EXPECT_EQ(Journal("button"), "made click from Other/Sound;awake on Back;enable");
    Frames(1);
    EXPECT_EQ(Journal("hall"), "constructed;awake on Hall;placed with its view;start");
    EXPECT_EQ(Journal("button"), "made click from Other/Sound;awake on Back;enable;start click");
    EXPECT_EQ(log().Texts(Level::Error), std::vector<std::string>{"template Hall: no component type GAME.NoSuchView"});
}

TEST_F(GameTeamOnMono, AFailingFinalizerIsOneErrorLineAndTheHostGoesOn) {
    Call("GAME.Mishaps", "Finalizer");
    EXPECT_TRUE(TickUntilError("failed in a finalizer"));
    KeepTicking(100);
    EXPECT_EQ(ErrorsWith("failed in a finalizer").size(), 1u);
    ExpectStillTicking();
}

}  // namespace
