// The device services' rules against the in-memory Java side.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bridges/GamePlatform.h"
#include "bridges/NotSupportedException.h"
#include "bridges/PlatformNotSupportedException.h"
#include "core/util/NotImplementedException.h"
#include "platform/device/Device.h"
#include "platform/java/FakeJavaBridge.h"
#include "tests/bridges/BridgeFixture.h"

namespace {

using GAMEPLATFORM::GamePlatform;
using GAMEPLATFORM::IOSVibrateStyle;
using platform::java::FakeJavaBridge;
using platform::java::JavaException;
using platform::java::JavaObjectRef;
using platform::java::JavaValue;

// Checks the GamePlatform facade in two worlds: with no Java side, where operations give defaults
// or throw, and with a FakeJavaBridge whose answers are scripted. The tables from TextCases and
// TruthCases pair a call with its expected result in both worlds, and the device settings of the
// fixture supply the fallback texts. A test that wants the plug-in must create m_java before its
// first facade call, since the first fetch fixes the platform object. After the call, the bridge's
// record shows which Java methods were reached, in what order and with which arguments.
constexpr const char* kPlugin = "com.corvan.game.GamePlatform";

// Starts without a Java side, because m_java is null until a test fills it. A test chooses its
// world by creating the bridge or leaving it out.
class GamePlatformTest : public bridgetest::BridgeTest {
protected:
    // m_device is a member, so it is complete before the constructor body publishes its address.
    // The destructor body withdraws that address before the member is destroyed, so the current
    // device never dangles.
    GamePlatformTest() : m_device(Settings()) { platform::device::SetCurrent(&m_device); }
    ~GamePlatformTest() override { platform::device::SetCurrent(nullptr); }

    // Static, because the constructor calls it while m_device is still being initialised. The
    // expectations quote these values: "Handheld" and "Android OS 13" are joined to
    // "Handheld-Android OS 13", and "LinuxPlayer" ends the messages of the unsupported operations.
    static platform::device::Settings Settings() {
        platform::device::Settings settings;
        settings.Set("device_unique_identifier", "device-id");
        settings.Set("device_model", "Model-X");
        settings.Set("device_type", "Handheld");
        settings.Set("operating_system", "Android OS 13");
        settings.Set("platform", "LinuxPlayer");
        return settings;
    }
    // The handler keeps its own copy of the value and gives it on each call, whatever the
    // arguments. Answering the same method again replaces the earlier value, which the tests use
    // to go from "v" to null. m_java must exist by then.
    void Answer(const char* r_method, JavaValue r_value) {
        m_java->OnStatic(kPlugin, r_method, [r_value](std::span<const JavaValue>) { return r_value; });
    }

    platform::device::Device m_device;
    // Creating the object is enough for the facade to find it; no test here installs it by a
    // further step.
    std::unique_ptr<FakeJavaBridge> m_java;
};

// The method name serves twice, as the name scripted on the plug-in and as the label of a failed
// expectation, so it must match the Java name the facade calls.
struct TextCase {
    const char* method;
    std::function<std::string()> call;
    std::string without;    // no platform object
    std::string withValue;  // the plug-in answering "v"
    std::string withNull;   // the plug-in answering null
};

// Having no platform object and getting null from one are different cases. GetSystemModel gives
// "Model-X" in the first and an empty text in the second, while GetUUID and GetOSVersion fall back
// to the device's values in both.
std::vector<TextCase> TextCases() {
    return {
        {"GetClipboardText", GamePlatform::GetClipboardText, "", "v", ""},
        {"GetUUID", GamePlatform::GetUUID, "device-id", "v", "device-id"},
        {"GetUrlScheme", GamePlatform::GetUrlScheme, "", "v", ""},
        {"GetDeviceBrand", GamePlatform::GetDeviceBrand, "Unknow device brand", "v", ""},
        {"GetSystemModel", GamePlatform::GetSystemModel, "Model-X", "v", ""},
        {"GetOSVersion", GamePlatform::GetOSVersion, "Handheld-Android OS 13", "v", "Handheld-Android OS 13"},
        {"GetApplicationVersion", GamePlatform::GetApplicationVersion, "", "v", ""},
    };
}

// Needs no column for the plug-in's answer: the test scripts the opposite of the default and
// expects that back.
struct TruthCase {
    const char* method;
    std::function<bool()> call;
    bool without;
};

// OpenUrl is wrapped in a lambda because it takes an argument; the others fit the signature as
// they are. IsHour24 is the one row whose default is true.
std::vector<TruthCase> TruthCases() {
    return {
        {"OpenUrl", [] { return GamePlatform::OpenUrl("https://example.org/a"); }, false},
        {"IsSimulator", GamePlatform::IsSimulator, false},
        {"HasMicrophonePermissions", GamePlatform::HasMicrophonePermissions, false},
        {"IsGooglePlayInstalled", GamePlatform::IsGooglePlayInstalled, false},
        {"IsHour24", GamePlatform::IsHour24, true},
    };
}

// m_java stays null throughout, so each result here comes from the facade itself and the device
// settings.
TEST_F(GamePlatformTest, WithoutAPlatformObjectEveryOperationGivesItsDefault) {
    for (const auto& text : TextCases()) EXPECT_EQ(text.call(), text.without) << text.method;
    for (const auto& truth : TruthCases()) EXPECT_EQ(truth.call(), truth.without) << truth.method;
    const std::string some = "x";
    EXPECT_FALSE(GamePlatform::CopyToClipboard(&some));
    EXPECT_EQ(GamePlatform::GetApplicationBuildNumber(), 0);
    // These three return nothing, so the check is that they do not throw. The expectation after
    // them adds that an exit without a platform object does not count as a requested quit.
    GamePlatform::OpenAppSettings();
    GamePlatform::Vibrate(IOSVibrateStyle::UIImpactFeedbackStyleHeavy, 30);
    GamePlatform::ExitApplication();
    EXPECT_FALSE(GamePlatform::QuitRequested());

    // A try block instead of EXPECT_THROW, so that the text is compared along with the type.
    // ADD_FAILURE covers the case where nothing is thrown.
    try {
        GamePlatform::ShareUrl("t", "u");
        ADD_FAILURE();
    } catch (const core::NotSupportedException& e) {
        EXPECT_STREQ(e.what(), "GAMEPLATFORM.GamePlatform.ShareUrl不支持平台LinuxPlayer");
    }
    // The text has the same pattern as for ShareUrl, but the exception type differs, so callers
    // that catch by type must tell the two apart.
    try {
        GamePlatform::GetAppIcon();
        ADD_FAILURE();
    } catch (const core::NotImplementedException& e) {
        EXPECT_STREQ(e.what(), "GAMEPLATFORM.GamePlatform.GetAppIcon不支持平台LinuxPlayer");
    }
    EXPECT_THROW(GamePlatform::RestartApplication(), core::PlatformNotSupportedException);
}

// The rows are scripted in full before the calls, first with "v" and then with null, so one bridge
// serves both rounds.
TEST_F(GamePlatformTest, WithThePlugInAnswersPassThroughAndNullsBecomeTheirFallbacks) {
    m_java = std::make_unique<FakeJavaBridge>();
    for (const auto& text : TextCases()) Answer(text.method, std::string("v"));
    for (const auto& text : TextCases()) EXPECT_EQ(text.call(), text.withValue) << text.method;
    for (const auto& text : TextCases()) Answer(text.method, JavaValue());
    for (const auto& text : TextCases()) EXPECT_EQ(text.call(), text.withNull) << text.method;
    // For these two an empty text counts as no answer, just like null, and the device's value is
    // used.
    Answer("GetUUID", std::string());
    Answer("GetOSVersion", std::string());
    EXPECT_EQ(GamePlatform::GetUUID(), "device-id");
    EXPECT_EQ(GamePlatform::GetOSVersion(), "Handheld-Android OS 13");

    // Answering the opposite of the default proves that the result came from the plug-in.
    // IsHour24, for example, defaults to true, so the plug-in says false and false must come back.
    for (const auto& truth : TruthCases()) {
        Answer(truth.method, !truth.without);
        EXPECT_EQ(truth.call(), !truth.without) << truth.method;
    }
    Answer("GetApplicationBuildNumber", std::int32_t{321});
    EXPECT_EQ(GamePlatform::GetApplicationBuildNumber(), 321);
}

// The record of the bridge is compared call by call, so an extra or reordered Java call fails the
// test.
TEST_F(GamePlatformTest, CallsCarryTheirArgumentsAndVibrateOnlyTheMilliseconds) {
    m_java = std::make_unique<FakeJavaBridge>();
    Answer("CopyToClipboard", true);
    const std::string empty;
    // The plug-in is scripted to answer true, so a false can only come from the facade, which
    // turns away null and empty text before reaching Java.
    EXPECT_FALSE(GamePlatform::CopyToClipboard(nullptr));
    EXPECT_FALSE(GamePlatform::CopyToClipboard(&empty));
    EXPECT_TRUE(m_java->CallsTo("CopyToClipboard").empty());
    // The emoji lies outside the Basic Multilingual Plane, so the text also shows that such
    // characters arrive unchanged.
    const std::string text = "剪貼 😀";
    EXPECT_TRUE(GamePlatform::CopyToClipboard(&text));
    GamePlatform::Vibrate(IOSVibrateStyle::UIImpactFeedbackStyleRigid, 45);
    GamePlatform::ShareUrl("title", "https://example.org/s");
    GamePlatform::OpenAppSettings();

    auto calls = m_java->Calls();
    // Four calls: one copy, the vibration, the share and the settings page. The two refused copies
    // left no trace. The assertion is fatal because the indexes below depend on the count.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;)Z");
    EXPECT_EQ(std::get<std::string>(calls[0].args[0]), text);
    EXPECT_EQ(calls[1].method, "Vibrate");
    // One int and no result: the style is dropped on the way, and 45 is the sole argument.
    EXPECT_EQ(calls[1].signature, "(I)V");
    ASSERT_EQ(calls[1].args.size(), 1u);
    EXPECT_EQ(std::get<std::int32_t>(calls[1].args[0]), 45);
    EXPECT_EQ(calls[2].method, "ShareUrl");
    EXPECT_EQ(std::get<std::string>(calls[2].args[1]), "https://example.org/s");
    EXPECT_EQ(calls[3].method, "OpenAppSettings");
    for (const auto& call : calls) EXPECT_EQ(call.className, kPlugin);
}

TEST_F(GamePlatformTest, AFailingCopyIsLoggedAndAnswersFalseWhileOtherFailuresReachTheCaller) {
    m_java = std::make_unique<FakeJavaBridge>();
    // The return type is spelled out because the body only throws; it would otherwise be deduced
    // as void and not fit a handler that returns a JavaValue.
    auto fail = [](std::span<const JavaValue>) -> JavaValue {
        throw JavaException("java.lang.SecurityException: no clipboard");
    };
    m_java->OnStatic(kPlugin, "CopyToClipboard", fail);
    m_java->OnStatic(kPlugin, "OpenUrl", fail);
    const std::string text = "x";
    EXPECT_FALSE(GamePlatform::CopyToClipboard(&text));
    EXPECT_TRUE(m_log.Contains("java.lang.SecurityException: no clipboard"));
    // Unlike the copy, which turns the exception into a log entry and false, OpenUrl lets it
    // through, so its callers must be ready for a JavaException.
    EXPECT_THROW(GamePlatform::OpenUrl("u"), JavaException);
}

// Null and empty bytes give no texture, while bytes that cannot be decoded still give one. A
// caller therefore cannot take a non-null icon as proof that the image was read.
TEST_F(GamePlatformTest, TheAppIconIsDecodedAndBytesThatAreNoImageStillGiveATexture) {
    m_java = std::make_unique<FakeJavaBridge>();
    EXPECT_EQ(GamePlatform::GetAppIcon(), nullptr);  // the plug-in answers null
    Answer("GetAppIcon", std::vector<std::uint8_t>{});
    EXPECT_EQ(GamePlatform::GetAppIcon(), nullptr);
    // A 1 x 1 PNG: the texture takes the image's own size.
    const std::vector<std::uint8_t> png = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
        0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff,
        0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    Answer("GetAppIcon", png);
    auto icon = GamePlatform::GetAppIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width(), 1);
    EXPECT_EQ(icon->height(), 1);
    // Bytes that are no image: the blank 256 x 256 texture all the same.
    Answer("GetAppIcon", std::vector<std::uint8_t>{1, 2, 3, 4});
    icon = GamePlatform::GetAppIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width(), 256);
}

// Scripts the objects that the restart passes from step to step, then compares the recorded
// sequence. The fake merely records killProcess and exit, so the test process lives on.
TEST_F(GamePlatformTest, RestartAsksTheActivityInOrderWithTheIntentFlagsJoined) {
    m_java = std::make_unique<FakeJavaBridge>();
    // Creating an object through the bridge is itself recorded, as a call to "<init>"; the order
    // check below leaves those entries out.
    auto object = [this](const char* r_class) { return m_java->NewObject(r_class, "()V", {}); };
    JavaObjectRef activity = object("android.app.Activity");
    m_java->SetStaticField("com.corvan.game.GameActivity", "currentActivity", activity);
    // The flags are read from the Intent class and joined: 0x04000000, 0x10000000 and 0x00008000
    // give the 0x14008000 expected of addFlags.
    m_java->SetStaticField("android.content.Intent", "FLAG_ACTIVITY_CLEAR_TOP", std::int32_t{0x04000000});
    m_java->SetStaticField("android.content.Intent", "FLAG_ACTIVITY_NEW_TASK", std::int32_t{0x10000000});
    m_java->SetStaticField("android.content.Intent", "FLAG_ACTIVITY_CLEAR_TASK", std::int32_t{0x00008000});
    JavaObjectRef application = object("android.app.Application");
    JavaObjectRef manager = object("android.content.pm.PackageManager");
    JavaObjectRef intent = object("android.content.Intent");
    // Instance methods are scripted by name alone, without a class. Each handler returns the
    // object that the next step is called on or handed.
    m_java->OnMethod("getApplication", [=](auto&, auto) { return JavaValue(application); });
    m_java->OnMethod("getPackageName", [](auto&, auto) { return JavaValue(std::string("com.corvan.game")); });
    m_java->OnMethod("getPackageManager", [=](auto&, auto) { return JavaValue(manager); });
    m_java->OnMethod("getLaunchIntentForPackage", [=](auto&, auto) { return JavaValue(intent); });
    m_java->OnStatic("android.os.Process", "myPid", [](auto) { return JavaValue(std::int32_t{77}); });

    GamePlatform::RestartApplication();

    std::vector<std::string> order;
    std::vector<FakeJavaBridge::Call> calls = m_java->Calls();
    for (const auto& call : calls)
        if (call.method != "<init>") order.push_back(call.method);
    EXPECT_EQ(order, (std::vector<std::string>{"getApplication", "getPackageName", "getPackageManager",
                                               "getLaunchIntentForPackage", "addFlags", "startActivity", "myPid",
                                               "killProcess", "exit"}));
    // Gives a copy of the first call with that name. An unrecorded name gives an empty Call, so
    // the names asked for below are ones the order check expects.
    auto find = [&](const char* r_method) {
        for (const auto& call : calls)
            if (call.method == r_method) return call;
        return FakeJavaBridge::Call{};
    };
    EXPECT_EQ(std::get<std::string>(find("getLaunchIntentForPackage").args[0]), "com.corvan.game");
    EXPECT_EQ(std::get<std::int32_t>(find("addFlags").args[0]), 0x14008000);
    // The 77 answered by myPid has to travel on to killProcess.
    EXPECT_EQ(std::get<std::int32_t>(find("killProcess").args[0]), 77);
    EXPECT_EQ(find("exit").className, "java.lang.System");
    EXPECT_EQ(std::get<std::int32_t>(find("exit").args[0]), 0);
}

// The plug-in is present, yet the exit goes through the quit handler and leaves the bridge's
// record empty.
TEST_F(GamePlatformTest, ExitQuitsThroughTheEngine) {
    m_java = std::make_unique<FakeJavaBridge>();
    int quits = 0;
    GamePlatform::SetQuitHandler([&] { ++quits; });
    GamePlatform::ExitApplication();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(GamePlatform::QuitRequested());
    EXPECT_TRUE(m_java->Calls().empty());
}

// A row answering something that is no platform: the facade stays unusable, with the same error.
TEST_F(GamePlatformTest, AWrongPlatformObjectLeavesTheFacadeUnusable) {
    // Reports success but hands over a shared string where the facade expects its platform object.
    struct Wrong final : GAME::InterClassHelper::IAdaptor {
        GAME::InterClassHelper::Result RunMethod(std::string_view, std::string_view, const core::Value&,
                                                 std::span<const core::Value>) override {
            return {true, core::Value(std::make_shared<std::string>("no platform"))};
        }
    };
    GAME::InterClassHelper::SetAdaptor(std::make_shared<Wrong>());
    // Stays empty if the call does not throw, so the check after the block also catches that case.
    std::string first;
    try {
        GamePlatform::IsHour24();
    } catch (const std::exception& e) {
        first = e.what();
    }
    EXPECT_FALSE(first.empty());
    // A different operation must fail with the very same text, which shows that the failure
    // belongs to the shared platform object and not to one method.
    try {
        GamePlatform::GetUUID();
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_EQ(e.what(), first);
    }
}

TEST_F(GamePlatformTest, TheFirstFetchFixesThePlatformForTheProcess) {
    EXPECT_TRUE(GamePlatform::IsHour24());  // no Java side: no platform object
    // Too late to matter: the call above already settled that there is no platform object. The
    // scripted false is never asked for, so the default true comes back again and the record stays
    // empty.
    m_java = std::make_unique<FakeJavaBridge>();
    Answer("IsHour24", false);
    EXPECT_TRUE(GamePlatform::IsHour24());
    EXPECT_TRUE(m_java->Calls().empty());
}

}  // namespace
