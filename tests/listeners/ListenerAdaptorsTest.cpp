// The push and deep-link listener adaptors on the in-memory domain: the interface search, the
// guarded and the domain path, the required members, and calls from two threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "adaptors/IBranchIOListenerAdaptor.h"
#include "adaptors/IPushNotificationListenerAdapter.h"
#include "platform/clr/FakeDomain.h"
#include "platform/clr/ManagedThrow.h"
#include "scripthost/ClrController.h"
#include "scripthost/LoadRegistrations.h"
#include "scripthost/ScriptException.h"
#include "scripthost/ScriptRegistries.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::clr::FakeCall;
using platform::clr::FakeDomain;
using platform::clr::ManagedThrow;
using platform::clr::TypeHandle;
using platform::clr::TypeKind;
using platform::clr::Value;
using platform::log::Level;

class ListenerAdaptors : public testsupport::EngineTest {
protected:
    FakeDomain fake;
    platform::clr::AssemblyHandle game = fake.DefineAssembly("DllGameMain", "GameMain.cs");
    TypeHandle text = fake.FindType("System.String");
    TypeHandle int32 = fake.FindType("System.Int32");
    TypeHandle messageType = fake.DefineType({}, "GAME.PushNotification+MessageType", TypeKind::Enum);
    TypeHandle pushInterface = fake.DefineType({}, "GAME.PushNotification+IListener", TypeKind::Interface);
    TypeHandle deepInterface = fake.DefineType({}, "GAME.BranchIO+Listener", TypeKind::Interface);
    std::mutex lock;
    std::vector<std::string> calls;

    // The classes are defined by each case, before the assembly is loaded.
    void Load() {
        IL::ClrController::UseDomain(fake, {.crossBindingAdaptors = &IL::RegisterCrossBindingAdaptors});
        IL::ClrController::Load(std::make_shared<std::vector<std::uint8_t>>(fake.ImageOf(game)), nullptr);
    }
    ~ListenerAdaptors() override { IL::ScriptRegistries::Forget(fake); }

    void Record(std::string r_line) {
        std::lock_guard<std::mutex> guard(lock);
        calls.push_back(std::move(r_line));
    }
    template <class Binding>
    std::shared_ptr<typename Binding::Adaptor> Make(TypeHandle r_class) {
        auto made = Binding().CreateCLRInstance(fake, fake.NewUninitialised(r_class));
        return std::dynamic_pointer_cast<typename Binding::Adaptor>(made);
    }
};

TEST_F(ListenerAdaptors, APushListenerGetsItsOwnArgumentsAndAThrowingMessageHandlerAnswersFalse) {
    // Explicit implementations, as compilers name those of a nested interface.
    TypeHandle listener = fake.DefineType(game, "Game.Push", TypeKind::Class, {}, {pushInterface});
    fake.DefineMethod(listener, {.name = "GAME.PushNotification.IListener.OnTokenRefresh",
                                 .parameters = {text, int32, text},
                                 .body = [this](const FakeCall& r_call) {
                                     Record("token " + *r_call.args[0].TryText() + " " +
                                            std::to_string(*r_call.args[1].TryGet<std::int32_t>()) + " " +
                                            *r_call.args[2].TryText());
                                     return Value();
                                 }});
    fake.DefineMethod(listener,
                      {.name = "GAME.PushNotification.IListener.OnMessageReceive",
                       .parameters = {messageType, text},
                       .returns = fake.FindType("System.Boolean"),
                       .body = [this](const FakeCall& r_call) -> Value {
                           const std::string message = *r_call.args[1].TryText();
                           if (message == "bad") throw ManagedThrow::InvalidOperation("cannot read");
                           Record("message " + std::to_string(*r_call.args[0].TryGet<std::int32_t>()) + " " + message);
                           return Value(true);
                       }});
    Load();
    auto push = Make<IL::IPushNotificationListenerAdapter>(listener);
    ASSERT_NE(push, nullptr);

    EXPECT_TRUE(push->OnMessageReceive(GAME::PushMessageType::BACKGROUND, "hello"));
    EXPECT_FALSE(push->OnMessageReceive(GAME::PushMessageType::AWAKE, "bad"));
    EXPECT_EQ(log().Texts(Level::Error).size(), 1u);
    EXPECT_TRUE(log().Texts(Level::Error).at(0).starts_with("cannot read\n"));
    push->OnTokenRefresh("", 3, "no network");
    EXPECT_EQ(calls, (std::vector<std::string>{"message 1 hello", "token  3 no network"}));

    // A token and a message at once, on two threads, many times over: each call keeps its own.
    calls.clear();
    constexpr int kRounds = 200;
    std::atomic<bool> go{false};
    std::thread tokens([&] {
        while (!go) std::this_thread::yield();
        for (int i = 0; i < kRounds; ++i) push->OnTokenRefresh("t" + std::to_string(i), i, "e" + std::to_string(i));
    });
    std::thread messages([&] {
        while (!go) std::this_thread::yield();
        for (int i = 0; i < kRounds; ++i)
            push->OnMessageReceive(GAME::PushMessageType::INACTIVE, "m" + std::to_string(i));
    });
    go = true;
    tokens.join();
    messages.join();
    std::vector<std::string> expected;
    std::vector<std::string> tokenCalls, messageCalls;
    for (const std::string& call : calls) (call.starts_with("token") ? tokenCalls : messageCalls).push_back(call);
    for (int i = 0; i < kRounds; ++i) {
        ASSERT_EQ(tokenCalls.at(i), "token t" + std::to_string(i) + " " + std::to_string(i) + " e" + std::to_string(i));
        ASSERT_EQ(messageCalls.at(i), "message 2 m" + std::to_string(i));
    }
}

TEST_F(ListenerAdaptors, APushListenerWithoutAMessageHandlerAnswersFalseWithOneErrorLine) {
    TypeHandle listener = fake.DefineType(game, "Game.TokenOnly", TypeKind::Class, {}, {pushInterface});
    fake.DefineMethod(listener, {.name = "OnTokenRefresh", .parameters = {text, int32, text}});
    Load();
    auto push = Make<IL::IPushNotificationListenerAdapter>(listener);
    EXPECT_FALSE(push->OnMessageReceive(GAME::PushMessageType::AWAKE, "hello"));
    EXPECT_EQ(log().Texts(Level::Error).size(), 1u);
}

TEST_F(ListenerAdaptors, ADeepLinkListenerNeedsBothMembersAndItsFailuresReachTheCaller) {
    struct Case {
        const char* name;
        std::vector<const char*> members;
        const char* missing;
    };
    for (const Case& c :
         {Case{"Game.None", {}, "OnInitFinished"}, Case{"Game.NoInit", {"OnCreateUrlComplete"}, "OnInitFinished"},
          Case{"Game.NoUrl", {"OnInitFinished"}, "OnCreateUrlComplete"}}) {
        TypeHandle listener = fake.DefineType(game, c.name, TypeKind::Class, {}, {deepInterface});
        for (const char* member : c.members)
            fake.DefineMethod(listener, {.name = member,
                                         .parameters = std::string(member) == "OnInitFinished"
                                                           ? std::vector<TypeHandle>{text}
                                                           : std::vector<TypeHandle>{text, text, int32}});
        try {
            Make<IL::IBranchIOListenerAdaptor>(listener);
            ADD_FAILURE() << c.name << " was made";
        } catch (const ManagedThrow& e) {
            EXPECT_EQ(e.type(), "System.NotImplementedException");
            EXPECT_EQ(std::string(e.what()), std::string(c.name) + "没有实现函数" + c.missing);
        }
    }

    TypeHandle listener = fake.DefineType(game, "Game.Deep", TypeKind::Class, {}, {deepInterface});
    fake.DefineMethod(listener,
                      {.name = "GAME.BranchIO.Listener.OnInitFinished",
                       .parameters = {text},
                       .body = [](const FakeCall&) -> Value { throw ManagedThrow::InvalidOperation("bad"); }});
    fake.DefineMethod(listener, {.name = "GAME.BranchIO.Listener.OnCreateUrlComplete",
                                 .parameters = {text, text, int32},
                                 .body = [this](const FakeCall& r_call) {
                                     Record(*r_call.args[0].TryText() + "|" + *r_call.args[1].TryText() + "|" +
                                            std::to_string(*r_call.args[2].TryGet<std::int32_t>()));
                                     return Value();
                                 }});
    Load();
    auto deep = Make<IL::IBranchIOListenerAdaptor>(listener);
    ASSERT_NE(deep, nullptr);
    deep->OnCreateUrlComplete("https://link", "", 0);
    EXPECT_EQ(calls, std::vector<std::string>{"https://link||0"});
    EXPECT_THROW(deep->OnInitFinished("{}"), IL::ScriptException) << "the domain path passes the failure on";
    EXPECT_TRUE(log().Texts(Level::Error).empty());
}

}  // namespace
