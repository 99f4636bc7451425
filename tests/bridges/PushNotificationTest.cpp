// Push and local notifications: the listener's replay rules and the delay floor against the
// in-memory Java side, the token and message path through a real JVM with the stand-in.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bridges/PushNotification.h"
#include "platform/device/Device.h"
#include "platform/java/FakeJavaBridge.h"
#include "platform/jvm/JvmRuntime.h"
#include "tests/bridges/BridgeFixture.h"

namespace {

using GAME::PushNotification;
using Type = GAME::PushMessageType;
using platform::java::FakeJavaBridge;
using platform::java::JavaValue;

// Calls the static methods of PushNotification from the game's side and plays the plug-in from the
// other, either through the proxy found under the listener interface's name or through static
// methods of Java classes in a JVM. What comes back lands in a Recorder as one text per event, and
// the cases compare those texts in order. Taking the events empties the record, so a comparison
// covers what arrived since the previous one. The listener and the last token live in static
// state, which the fixture resets before and after a case. The order of OnInitialize, registration
// and plug-in calls decides whether something is delivered directly, replayed or just kept.
constexpr const char* kPlugin = "com.corvan.game.PushNotification";
constexpr const char* kListener = "com.corvan.game.PushNotification$OnListener";

// Records what it was told, from any thread.
class Recorder final : public PushNotification::IListener {
public:
    void OnTokenRefresh(const std::optional<std::string>& r_token, std::int32_t r_error,
                        const std::string& r_exception) override {
        std::scoped_lock lock(m_mutex);
        m_events.push_back("token " + r_token.value_or("<none>") + " " + std::to_string(r_error) + " " + r_exception);
    }
    // The returned value travels back to the plug-in as the result of its message call, which is
    // how the cases observe it. The type is written as its number, so the expected texts need no
    // enumerator names.
    bool OnMessageReceive(Type r_type, const std::string& r_message) override {
        std::scoped_lock lock(m_mutex);
        m_events.push_back("message " + std::to_string(static_cast<int>(r_type)) + " " + r_message);
        return answer;
    }
    // Swaps the list for an empty one under the lock, so an event arriving from another thread
    // goes either into this result or into the next one and is not lost between a copy and a
    // clear.
    std::vector<std::string> Take() {
        std::scoped_lock lock(m_mutex);
        return std::exchange(m_events, {});
    }
    std::atomic<bool> answer{true};  // set by the test while the plug-in's thread may read it

private:
    std::mutex m_mutex;
    std::vector<std::string> m_events;
};

// Resets on both sides of a case: the constructor protects it from what ran earlier in the
// process, the destructor drops the reference to this case's listener from the static state.
class PushNotificationTest : public bridgetest::BridgeTest {
protected:
    PushNotificationTest() { PushNotification::Reset(); }
    ~PushNotificationTest() override { PushNotification::Reset(); }

    std::shared_ptr<Recorder> m_listener = std::make_shared<Recorder>();
};

TEST_F(PushNotificationTest, WithoutAPlatformTheListenerLearnsWhyAndEverythingAnswersFalse) {
    platform::device::Settings settings;
    settings.Set("platform", "LinuxPlayer");
    platform::device::Device device(settings);
    platform::device::SetCurrent(&device);
    PushNotification::OnInitialize();
    PushNotification::SetLintener(m_listener);
    EXPECT_EQ(m_listener->Take(), (std::vector<std::string>{"token  -999 PushNotification不支持平台LinuxPlayer"}));
    EXPECT_FALSE(PushNotification::NotificationDelay(1, "t", "c", 5.0f, nullptr));
    EXPECT_FALSE(PushNotification::ContainsNotificationDelay(1));
    EXPECT_FALSE(PushNotification::ContainsPermission());
    PushNotification::StopNotificationDelay(1);
    PushNotification::OpenSettings();
    // The device is a local of this case, so the global pointer is cleared before it goes out of
    // scope and before the fixture's destructor runs.
    platform::device::SetCurrent(nullptr);
}

TEST_F(PushNotificationTest, DelaysBelowATenthOfASecondAreRaisedAndParametersGoAsJsonText) {
    FakeJavaBridge java;
    java.OnStatic(kPlugin, "NotificationDelay", [](auto) { return JavaValue(true); });
    // Pairs of the delay given and the delay the plug-in must receive. 0.1 is the boundary and
    // passes unchanged. NaN compares false with any number, so a plain "given < 0.1" test would
    // let it through; its row requires 0.1 too.
    const float delays[][2] = {{0.0f, 0.1f}, {-3.0f, 0.1f}, {0.05f, 0.1f},
                               {0.1f, 0.1f}, {3.0f, 3.0f},  {std::numeric_limits<float>::quiet_NaN(), 0.1f}};
    for (const auto& [given, passed] : delays)
        EXPECT_TRUE(PushNotification::NotificationDelay(7, "t", "c", given, nullptr));
    auto calls = java.CallsTo("NotificationDelay");
    ASSERT_EQ(calls.size(), std::size(delays));
    for (std::size_t i = 0; i < calls.size(); ++i) {
        // Argument 3 is the delay and argument 4 the parameters; null parameters arrive as the
        // empty text, not as a Java null.
        EXPECT_FLOAT_EQ(std::get<float>(calls[i].args[3]), delays[i][1]) << delays[i][0];
        EXPECT_EQ(std::get<std::string>(calls[i].args[4]), "");
    }
    JsonTree::JsonNode params = JsonTree::JsonNode::NewObject();
    params.Set("scene", JsonTree::JsonNode::Text("shop"));
    PushNotification::NotificationDelay(8, "t", "c", 1.0f, &params);
    EXPECT_EQ(std::get<std::string>(java.CallsTo("NotificationDelay").back().args[4]), params.ToString());
}

TEST_F(PushNotificationTest, ARegisteredListenerGetsTheLastTokenAndAHeldMessage) {
    FakeJavaBridge java;
    PushNotification::OnInitialize();
    ASSERT_EQ(java.ProxyCount(kListener), 1);
    // Before any token: no replay; the first token reaches the listener directly.
    PushNotification::SetLintener(m_listener);
    EXPECT_TRUE(m_listener->Take().empty());
    // A Java null as token reaches the listener as no value, and the error number and text come
    // along unchanged.
    java.InvokeProxy(kListener, "onToken", {JavaValue(), std::int32_t{5}, std::string("no network")});
    EXPECT_EQ(m_listener->Take(), (std::vector<std::string>{"token <none> 5 no network"}));
    // Error 3 and "stale" are there to be forgotten: the replay below shows 0 and an empty text,
    // so the token is kept without them. The Take that follows discards this direct delivery.
    java.InvokeProxy(kListener, "onToken", {std::string("tok"), std::int32_t{3}, std::string("stale")});
    m_listener->Take();

    // A later registration replays the token with error 0, then the plug-in's held message.
    java.OnStatic(kPlugin, "GetData", [](auto) { return JavaValue(std::string("{\"a\":1}")); });
    java.OnStatic(kPlugin, "GetMessageType", [](auto) { return JavaValue(std::int32_t{9}); });
    auto second = std::make_shared<Recorder>();
    PushNotification::SetLintener(second);
    EXPECT_EQ(second->Take(), (std::vector<std::string>{"token tok 0 ", "message 9 {\"a\":1}"}));

    // Cleared: messages answer false and tokens are only kept.
    PushNotification::SetLintener(nullptr);
    EXPECT_EQ(java.InvokeProxy(kListener, "onMessage", {std::string("m"), std::int32_t{1}}), JavaValue(false));
    // Nobody is listening, so this token replaces "tok" silently and shows up in the next replay.
    java.InvokeProxy(kListener, "onToken", {std::string("new"), std::int32_t{0}, JavaValue()});
    // An empty text from GetData means no message is held, so the registration below replays the
    // token alone.
    java.OnStatic(kPlugin, "GetData", [](auto) { return JavaValue(std::string()); });
    PushNotification::SetLintener(m_listener);
    EXPECT_EQ(m_listener->Take(), (std::vector<std::string>{"token new 0 "}));
}

TEST_F(PushNotificationTest, TokensAndMessagesArriveOnThePlugInsThreadThroughARealJvm) {
    platform::java::JavaBridge& java = platform::jvm::JvmRuntime::Start({.classPath = {GAMEHOST_STANDIN_CLASSES}});
    platform::java::SetCurrent(&java);
    PushNotification::OnInitialize();
    PushNotification::SetLintener(m_listener);
    const JavaValue token[] = {std::string("fcm-token"), std::int32_t{0}, JavaValue()};
    // The signature reads as String, int, String returning void and has to match the three values
    // of the array in order.
    java.CallStatic(kPlugin, "token", "(Ljava/lang/String;ILjava/lang/String;)V", token);
    const JavaValue message[] = {std::string("{\"gift\":3}"), std::int32_t{2}};
    EXPECT_TRUE(std::get<bool>(java.CallStatic(kPlugin, "message", "(Ljava/lang/String;I)Z", message)));
    // The same message is sent again with the listener's answer flipped, which shows that the Java
    // result comes from the listener and is not a constant.
    m_listener->answer = false;
    EXPECT_FALSE(std::get<bool>(java.CallStatic(kPlugin, "message", "(Ljava/lang/String;I)Z", message)));
    EXPECT_EQ(m_listener->Take(),
              (std::vector<std::string>{"token fcm-token 0 ", "message 2 {\"gift\":3}", "message 2 {\"gift\":3}"}));
    EXPECT_TRUE(PushNotification::NotificationDelay(4, "标题", "内容", 0.0f, nullptr));
    EXPECT_TRUE(PushNotification::ContainsNotificationDelay(4));
    PushNotification::StopNotificationDelay(4);
    EXPECT_FALSE(PushNotification::ContainsNotificationDelay(4));
    EXPECT_TRUE(PushNotification::ContainsPermission());
    // Detaches the bridge from the global pointer, so the fixture's clean-up and anything after it
    // find no Java side left behind by this case.
    platform::java::SetCurrent(nullptr);
}

}  // namespace
