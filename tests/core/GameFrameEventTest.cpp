#include <gtest/gtest.h>

#include <thread>

#include "core/dispatch/GameThreadSingleton.h"
#include "core/events/GameFrameEvent.h"
#include "platform/java/FakeJavaBridge.h"
#include "tests/support/EngineFixture.h"

namespace {

using VORODE::GameFrameEvent;
using Kind = VORODE::GameFrameEvent::EventType;

class GameFrameEventTest : public testsupport::EngineTest {
protected:
    GameFrameEventTest() {
        VORODE::GameThreadSingleton::instance().Cache();
        player().SetFixedDeltaTime(1000.0f);
    }
    core::Action Note(std::string r_name) {
        return [this, r_name] { trace.push_back(r_name); };
    }
    GameFrameEvent& hub() { return GameFrameEvent::instance(); }
    platform::java::FakeJavaBridge java;  // made before the hub: the hub talks to it in OnInit
    std::vector<std::string> trace;
};

TEST_F(GameFrameEventTest, CallbacksRunNewestFirstAndDuplicatesRunTwice) {
    core::Action a = Note("A");
    hub().AddEvent(Kind::Update, a);
    hub().AddEvent(Kind::Update, Note("B"));
    hub().AddEvent(Kind::Update, Note("C"));
    hub().AddEvent(Kind::Update, a);
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"A", "C", "B", "A"}));
    trace.clear();
    hub().RemoveEvent(Kind::Update, a);
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"A", "C", "B"})) << "RemoveEvent takes the oldest equal entry only";
    hub().RemoveEvent(Kind::FixedUpdate, a);  // a kind with no list: nothing happens
}

TEST_F(GameFrameEventTest, ChangesDuringARaiseFollowTheIndexWalk) {
    core::Action self;
    self = [this, &self] {
        trace.push_back("self-removing");
        hub().RemoveEvent(Kind::Update, self);
    };
    hub().AddEvent(Kind::Update, Note("bottom"));
    hub().AddEvent(Kind::Update, self);
    hub().AddEvent(Kind::Update, [this] {
        trace.push_back("adder");
        hub().AddEvent(Kind::Update, Note("added"));
    });
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"adder", "self-removing", "bottom"}));
    trace.clear();
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"added", "adder", "bottom"}));
}

TEST_F(GameFrameEventTest, MemberCallbacksCompareByObjectAndMethod) {
    struct Listener {
        int calls = 0;
        void Tick() { ++calls; }
    } listener;
    hub().AddEvent(Kind::Update, core::Action::Bind(&listener, &Listener::Tick));
    Frame();
    hub().RemoveEvent(Kind::Update, core::Action::Bind(&listener, &Listener::Tick));
    Frame();
    EXPECT_EQ(listener.calls, 1);
}

int g_plainCalls = 0;
void PlainTick() { ++g_plainCalls; }
void OtherTick() {}

TEST_F(GameFrameEventTest, APlainFunctionIsRemovedByItselfHoweverItWasAdded) {
    g_plainCalls = 0;
    hub().AddEvent(Kind::Update, &PlainTick);
    hub().AddEvent(Kind::Update, PlainTick);
    hub().AddEvent(Kind::Update, core::Action::FromFunction(&PlainTick));
    Frame();
    EXPECT_EQ(g_plainCalls, 3);
    hub().RemoveEvent(Kind::Update, &OtherTick);  // another function: nothing removed
    hub().RemoveEvent(Kind::Update, &PlainTick);
    hub().RemoveEvent(Kind::Update, core::Action::FromFunction(&PlainTick));
    Frame();
    EXPECT_EQ(g_plainCalls, 4);
    hub().RemoveEvent(Kind::Update, PlainTick);
    Frame();
    EXPECT_EQ(g_plainCalls, 4);
    EXPECT_FALSE(core::Action(static_cast<void (*)()>(nullptr))) << "a null function is none";
}

TEST_F(GameFrameEventTest, AnExceptionEndsThatRaiseOnly) {
    int throws = 1;
    hub().AddEvent(Kind::Update, Note("A"));
    hub().AddEvent(Kind::Update, [&] {
        if (throws-- > 0) throw std::runtime_error("callback failed");
    });
    Frame();
    EXPECT_TRUE(trace.empty());
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"A"}));
}

TEST_F(GameFrameEventTest, FixedStepAndSwipeKinds) {
    player().SetFixedDeltaTime(1.0f / 60.0f);
    hub().AddEvent(Kind::FixedUpdate, Note("fixed"));
    for (Kind swipe : {Kind::OnIPhoneSwipeRightBegin, Kind::OnIPhoneSwipeLeftBegin, Kind::OnIPhoneSwipeRightEnd,
                       Kind::OnIPhoneSwipeLeftEnd})
        hub().AddEvent(swipe, Note("swipe"));
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"fixed"}));
}

TEST_F(GameFrameEventTest, TheBackKeyReachesTheMainThreadInTheNextFrameOnlyWhenEnabled) {
    hub().AddEvent(Kind::OnKeybackDown, Note("down"));
    hub().AddEvent(Kind::OnKeybackUp, Note("up"));
    const std::string listener = "com.corvan.game.GameFrameEvent$OnKeybackListener";
    ASSERT_EQ(java.ProxyCount(listener), 1);
    ASSERT_EQ(java.CallsTo("SetOnKeyPressedListener").size(), 1u);

    std::thread([&] { java.InvokeProxy(listener, "onKeybackDown"); }).join();
    Frame();
    EXPECT_TRUE(trace.empty()) << "the back key is off until Cache()";

    hub().Cache();
    auto enable = java.CallsTo("SetEnable");
    ASSERT_EQ(enable.size(), 1u);
    EXPECT_EQ(enable[0].className, "com.corvan.game.GameFrameEvent");
    EXPECT_EQ(std::get<bool>(enable[0].args.at(0)), true);

    std::thread([&] {
        java.InvokeProxy(listener, "onKeybackDown");
        java.InvokeProxy(listener, "onKeybackUp");
    }).join();
    EXPECT_TRUE(trace.empty()) << "nothing runs on the Java thread";
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"down", "up"}));
}

TEST_F(GameFrameEventTest, DestroyingTheHubRaisesQuitOnceAndANewHubStartsEmpty) {
    hub().AddEvent(Kind::OnApplicationQuit, Note("quit"));
    hub().AddEvent(Kind::Update, Note("update"));
    hub().Cache();
    GameFrameEvent::DestroySelf();
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"quit"}));
    GameFrameEvent& fresh = GameFrameEvent::instance();
    EXPECT_FALSE(fresh.enableKeybackEvent());
    EXPECT_EQ(fresh.CallbackCount(Kind::Update), 0u);
    EXPECT_EQ(java.ProxyCount("com.corvan.game.GameFrameEvent$OnKeybackListener"), 2)
        << "the new hub registers a new listener";
}

TEST_F(GameFrameEventTest, APlugInFailureReachesTheCreator) {
    java.OnStatic("com.corvan.game.GameFrameEvent", "SetOnKeyPressedListener",
                  [](auto) -> platform::java::JavaValue { throw platform::java::JavaException("no plug-in"); });
    EXPECT_THROW(GameFrameEvent::instance(), platform::java::JavaException);
    Frame();
    EXPECT_EQ(player().Find("VORODE.GameFrameEvent"), nullptr);
}

}  // namespace
