// Listener components and listener adaptors on the embedded Mono (managed/fixtures/Listeners.cs):
// a component's twin made through the call table with its set values and driven by the test
// player's frames, and push and deep-link listeners called from host threads. One process per
// case (CTest).
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "adaptors/IScriptBehaviourListenerAdapter.h"
#include "core/calltable/InterClassHelper.h"
#include "core/calltable/InterClassHelperAdaptor.h"
#include "listeners/ButtonVoice.h"
#include "listeners/IBranchIOListener.h"
#include "listeners/IPushNotificationListener.h"
#include "listeners/KeybackListener.h"
#include "listeners/ScrollContentAlphaFollower.h"
#include "platform/engine/SceneObject.h"
#include "scripthost/ClrController.h"
#include "scripthost/ScriptException.h"
#include "tests/clr/support/ClrFixtures.h"
#include "tests/support/EngineFixture.h"

namespace {

using IL::ClrController;
using platform::log::Level;

class ListenersOnMono : public testsupport::EngineTest {
protected:
    ListenersOnMono() {
        ClrController::Load(std::make_shared<std::vector<std::uint8_t>>(clrtest::ReadManaged("DllHostServices.dll")),
                            nullptr);
        GAME::InterClassHelper::SetAdaptor(std::make_shared<GAME::InterClassHelperAdaptor>());
    }
    ~ListenersOnMono() override { GAME::InterClassHelper::SetAdaptor(nullptr); }

    static std::string Text(const char* r_class, const char* r_method) {
        platform::clr::Value result = ClrController::CallFunction(r_class, r_method, {}, {});
        return result.TryText() ? *result.TryText() : "<none>";
    }
    template <class Interface>
    static std::shared_ptr<Interface> Listener(const char* r_class) {
        const core::Value made = ClrController::Instantiate(r_class, nullptr);
        return std::dynamic_pointer_cast<Interface>(made.TryHost<IL::AdaptorObject>());
    }
};

TEST_F(ListenersOnMono, AListenerComponentDrivesItsInterpretedTwinThroughEveryLifeCycleMessage) {
    platform::engine::SceneObject& button = player().CreateObject("button");
    auto& component = button.AddComponent<GAME::ButtonVoice>();
    component.m_voice = "never read";  // set after the twin was made at wake
    Frame();
    component.SetEnabled(false);
    component.SetEnabled(true);
    auto* twin = dynamic_cast<IL::IScriptBehaviourListenerAdapter::Adaptor*>(
        component.listener().TryHost<IL::AdaptorObject>().get());
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->mirror(), &component);
    EXPECT_EQ(twin->mirror_type(), "GAME.ButtonVoice");
    player().Destroy(button);
    Frame();
    EXPECT_EQ(Text("Game.ButtonVoice", "Journal"),
              "new(,Other/Sound) OnAwake(button) OnEnable(button) OnStart(button) OnDisable(button) "
              "OnEnable(button) OnDisable(button) OnDestroy(button)");
    EXPECT_TRUE(log().Texts(Level::Error).empty());
}

TEST_F(ListenersOnMono, SetValuesReachTheListenerConstructorAsTheirOwnTypes) {
    platform::engine::SceneObject& hidden = player().CreateObject("hidden");
    hidden.SetActive(false);
    auto& component = hidden.AddComponent<GAME::KeybackListener>();
    component.m_swipeType = GAME::iPhoneSwipeType::RightToLeft;
    EXPECT_FALSE(component.listener().IsNone());
    EXPECT_EQ(Text("Game.KeybackListener", "Made"), "True KeyUp True RightToLeft");
    hidden.SetActive(true);
    EXPECT_EQ(Text("Game.KeybackListener", "Made"), "True KeyUp True RightToLeft awake");

    platform::engine::SceneObject& list = player().CreateObject("list");
    list.SetActive(false);
    auto& fade = list.AddComponent<GAME::ScrollContentAlphaFollower>();
    fade.m_alphaRange.x = 0.25f;
    EXPECT_FALSE(fade.listener().IsNone());
    EXPECT_EQ(Text("Game.ScrollContentAlphaFollower", "Made"), "none 300 (0.25, 1)");
    EXPECT_TRUE(log().Texts(Level::Error).empty());
}

TEST_F(ListenersOnMono, PushListenerCallsFromTwoThreadsEachKeepTheirArgumentsAndAThrowingOneAnswersFalse) {
    std::shared_ptr<GAME::IPushNotificationListener> push =
        Listener<GAME::IPushNotificationListener>("Game.PushListener");
    ASSERT_NE(push, nullptr);
    EXPECT_FALSE(push->OnMessageReceive(GAME::PushMessageType::AWAKE, "bad"));
    ASSERT_EQ(log().Texts(Level::Error).size(), 1u);
    EXPECT_TRUE(log().Texts(Level::Error)[0].starts_with("unreadable push\n"));

    constexpr int kRounds = 300;
    std::atomic<bool> go{false};
    std::atomic<int> answeredTrue{0};
    std::thread tokens([&] {
        while (!go) std::this_thread::yield();
        for (int i = 0; i < kRounds; ++i) push->OnTokenRefresh("t" + std::to_string(i), i, "e" + std::to_string(i));
    });
    std::thread messages([&] {
        while (!go) std::this_thread::yield();
        for (int i = 0; i < kRounds; ++i)
            if (push->OnMessageReceive(GAME::PushMessageType::INACTIVE, "m")) ++answeredTrue;
    });
    go = true;
    tokens.join();
    messages.join();
    EXPECT_EQ(answeredTrue, kRounds);
    EXPECT_EQ(Text("Game.PushListener", "Counts"), "300 tokens, 300 messages");
}

TEST_F(ListenersOnMono, ADeepLinkListenerIsCalledOnTheDomainPath) {
    std::shared_ptr<GAME::IBranchIOListener> deep = Listener<GAME::IBranchIOListener>("Game.DeepLinkListener");
    ASSERT_NE(deep, nullptr);
    deep->OnCreateUrlComplete("https://link", "", 0);
    EXPECT_EQ(Text("Game.DeepLinkListener", "Last"), "https://link||0");
    std::thread plugin([&] { deep->OnInitFinished("{\"+clicked\":true}"); });
    plugin.join();
    EXPECT_EQ(Text("Game.DeepLinkListener", "Last"), "init {\"+clicked\":true}");
}

}  // namespace
