// The Java bridge against a real JVM. CTest runs every case in a process of its own; each starts
// the one JVM of its process with the test classes on the class path.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/jvm/JniBridge.h"
#include "platform/jvm/JvmRuntime.h"

namespace {

using platform::java::JavaBridge;
using platform::java::JavaException;
using platform::java::JavaObjectRef;
using platform::java::JavaValue;

constexpr const char* kProbe = "gamehost.test.Probe";

JavaBridge& Bridge() { return platform::jvm::JvmRuntime::Start({.classPath = {GAMEHOST_JVM_TEST_CLASSES}}); }

template <class T>
T As(const JavaValue& r_value) {
    const T* held = std::get_if<T>(&r_value);
    EXPECT_NE(held, nullptr);
    return held != nullptr ? *held : T{};
}

TEST(JniBridge, StaticsOfEveryKindGoAndComeBackConverted) {
    JavaBridge& java = Bridge();
    const JavaValue two[] = {std::int32_t{40}, std::int32_t{2}};
    EXPECT_EQ(As<std::int32_t>(java.CallStatic(kProbe, "add", "(II)I", two)), 42);
    const JavaValue big[] = {std::int64_t{1} << 40};
    EXPECT_EQ(As<std::int64_t>(java.CallStatic(kProbe, "twice", "(J)J", big)), std::int64_t{1} << 41);
    const JavaValue half[] = {3.0f};
    EXPECT_DOUBLE_EQ(As<double>(java.CallStatic(kProbe, "half", "(F)D", half)), 1.5);
    const JavaValue yes[] = {true};
    EXPECT_FALSE(As<bool>(java.CallStatic(kProbe, "not", "(Z)Z", yes)));
    // Texts cross as UTF-16, so characters beyond the basic plane survive both ways.
    const JavaValue text[] = {std::string("añ😀")};
    EXPECT_EQ(As<std::string>(java.CallStatic(kProbe, "echo", "(Ljava/lang/String;)Ljava/lang/String;", text)),
              "añ😀|4");
    const JavaValue none[] = {JavaValue()};
    EXPECT_EQ(As<std::string>(java.CallStatic(kProbe, "echo", "(Ljava/lang/String;)Ljava/lang/String;", none)),
              "<null>");
    const JavaValue bytes[] = {std::vector<std::uint8_t>{1, 2, 255}};
    EXPECT_EQ(As<std::vector<std::uint8_t>>(java.CallStatic(kProbe, "reversed", "([B)[B", bytes)),
              (std::vector<std::uint8_t>{255, 2, 1}));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(java.CallStatic(kProbe, "nothing", "()Ljava/lang/String;", {})));
    EXPECT_EQ(As<std::int32_t>(java.GetStaticField(kProbe, "ANSWER", "I")), 42);
    EXPECT_EQ(As<std::string>(java.GetStaticField(kProbe, "GREETING", "Ljava/lang/String;")), "héllo 😀");
    EXPECT_EQ(As<std::int32_t>(java.GetStaticField("java.lang.Integer", "MAX_VALUE", "I")), 2147483647);
}

TEST(JniBridge, ObjectsAreKeptAndCalledAndJavaFailuresComeBackAsExceptions) {
    JavaBridge& java = Bridge();
    JavaObjectRef probe = As<JavaObjectRef>(java.CallStatic(kProbe, "make", "()Lgamehost/test/Probe;", {}));
    ASSERT_TRUE(probe);
    for (const char* part : {"a", "b", "c"}) {
        const JavaValue args[] = {std::string(part)};
        java.CallMethod(probe, "append", "(Ljava/lang/String;)Lgamehost/test/Probe;", args);
    }
    EXPECT_EQ(As<std::string>(java.CallMethod(probe, "text", "()Ljava/lang/String;", {})), "abc");

    const JavaValue why[] = {std::string("no such state")};
    try {
        java.CallStatic(kProbe, "fail", "(Ljava/lang/String;)I", why);
        ADD_FAILURE() << "no exception";
    } catch (const JavaException& e) {
        EXPECT_STREQ(e.what(), "java.lang.IllegalStateException: no such state");
    }
    struct Refused {
        const char* name;
        std::function<void()> call;
    };
    const JavaValue wrong[] = {std::string("x"), std::int32_t{1}};
    const Refused refused[] = {
        {"missing class", [&] { java.CallStatic("gamehost.test.NoSuchClass", "f", "()V", {}); }},
        {"missing method", [&] { java.CallStatic(kProbe, "noSuchMethod", "()V", {}); }},
        {"malformed signature", [&] { java.CallStatic(kProbe, "add", "(II", {}); }},
        {"argument of another kind", [&] { java.CallStatic(kProbe, "add", "(II)I", wrong); }},
        {"too few arguments", [&] { java.CallStatic(kProbe, "add", "(II)I", {}); }},
        {"no object", [&] { java.CallMethod(nullptr, "text", "()Ljava/lang/String;", {}); }},
    };
    for (const Refused& r : refused) EXPECT_THROW(r.call(), JavaException) << r.name;
    // The bridge still works after each of them.
    const JavaValue two[] = {std::int32_t{1}, std::int32_t{2}};
    EXPECT_EQ(As<std::int32_t>(java.CallStatic(kProbe, "add", "(II)I", two)), 3);
}

TEST(JniBridge, ProxiesTakeJavaCallsOnEveryThreadAndLiveAsLongAsJavaHoldsThem) {
    JavaBridge& java = Bridge();
    std::mutex mutex;
    std::vector<std::string> calls;
    auto handler = platform::java::MakeProxyHandler([&](std::string_view r_method, std::span<const JavaValue> r_args) {
        std::scoped_lock lock(mutex);
        if (r_method == "onEvent") {
            calls.push_back(As<std::string>(r_args[0]) + " " + std::to_string(As<std::int32_t>(r_args[1])) + " " +
                            (As<bool>(r_args[2]) ? "yes" : "no"));
            return JavaValue();
        }
        if (r_method == "measure") {
            if (As<std::string>(r_args[0]) == "boom") throw std::runtime_error("host refused");
            return JavaValue(static_cast<std::int32_t>(As<std::string>(r_args[0]).size()));
        }
        // describe(long, double, byte[], Object)
        return JavaValue(std::to_string(As<std::int64_t>(r_args[0])) + "," + std::to_string(As<double>(r_args[1])) +
                         "," + std::to_string(As<std::vector<std::uint8_t>>(r_args[2]).size()) + "," +
                         (std::holds_alternative<std::monostate>(r_args[3]) ? "null" : "object"));
    });
    JavaObjectRef listener = java.NewProxy("gamehost.test.Probe$Listener", handler);
    ASSERT_TRUE(listener);
    {
        const JavaValue args[] = {listener};
        EXPECT_EQ(As<std::string>(
                      java.CallStatic(kProbe, "callHere", "(Lgamehost/test/Probe$Listener;)Ljava/lang/String;", args)),
                  "4;1099511627776,0.500000,2,null");
        EXPECT_EQ(As<std::string>(java.CallStatic(kProbe, "callFromAThread",
                                                  "(Lgamehost/test/Probe$Listener;)Ljava/lang/String;", args)),
                  "8");
        // A host failure reaches the Java caller as a Java exception with the host's message.
        EXPECT_EQ(As<std::string>(java.CallStatic(kProbe, "callFailing",
                                                  "(Lgamehost/test/Probe$Listener;)Ljava/lang/String;", args)),
                  "host refused");
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"here 7 yes", "java-side 9 no"}));

    // Once neither the host nor Java holds the proxy, its handler goes.
    auto& bridge = static_cast<platform::jvm::JniBridge&>(java);
    EXPECT_EQ(bridge.LiveProxyHandlers(), 1u);
    listener.reset();
    for (int i = 0; i < 50 && bridge.LiveProxyHandlers() > 0; ++i) java.CallStatic(kProbe, "collect", "()V", {});
    EXPECT_EQ(bridge.LiveProxyHandlers(), 0u);
    EXPECT_THROW(java.NewProxy("gamehost.test.NoSuchInterface", handler), JavaException);
    EXPECT_EQ(bridge.LiveProxyHandlers(), 0u) << "a refused proxy keeps no handler";
}

TEST(JniBridge, UiWorkRunsInOrderOnOneThreadOfItsOwnThatReachesJava) {
    JavaBridge& java = Bridge();
    std::mutex mutex;
    std::condition_variable done;
    std::vector<int> order;
    std::thread::id uiThread;
    for (int i = 0; i < 5; ++i) {
        java.RunOnUiThread([&, i] {
            const JavaValue two[] = {std::int32_t{i}, std::int32_t{0}};
            const std::int32_t echoed = As<std::int32_t>(java.CallStatic(kProbe, "add", "(II)I", two));
            std::scoped_lock lock(mutex);
            order.push_back(echoed);
            uiThread = std::this_thread::get_id();
            done.notify_all();
        });
    }
    std::unique_lock lock(mutex);
    ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(20), [&] { return order.size() == 5; }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_NE(uiThread, std::this_thread::get_id());
}

TEST(JniBridge, ThreadsOfTheHostAttachOnFirstUseAndCallsLeaveNoLocalReferences) {
    JavaBridge& java = Bridge();
    std::atomic<int> sum{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            // Far more calls than a thread's local-reference table would hold if calls leaked.
            for (int i = 0; i < 20000; ++i) {
                const JavaValue text[] = {std::string("x")};
                java.CallStatic(kProbe, "echo", "(Ljava/lang/String;)Ljava/lang/String;", text);
            }
            const JavaValue two[] = {std::int32_t{1}, std::int32_t{1}};
            sum += As<std::int32_t>(java.CallStatic(kProbe, "add", "(II)I", two));
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(sum.load(), 8);
}

}  // namespace
