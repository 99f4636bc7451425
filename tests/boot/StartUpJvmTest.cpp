// The boot's questions to the device services, answered by the Java stand-ins on a real JVM. Each
// case runs in a process of its own (CTest), which starts its one JVM.
#include <gtest/gtest.h>

#include <string>

#include "bridges/GamePlatform.h"
#include "platform/jvm/JvmRuntime.h"
#include "tests/boot/BootFixture.h"

namespace {

using boottest::BootTest;
using platform::java::JavaValue;

constexpr const char* kStandIn = "com.corvan.game.StandIn";

class StartUpOnJvm : public BootTest {
protected:
    StartUpOnJvm() : m_jvm(platform::jvm::JvmRuntime::Start({.classPath = {GAMEHOST_STANDIN_CLASSES}})) {
        platform::java::SetCurrent(&m_jvm);
        m_jvm.CallStatic(kStandIn, "reset", "()V", {});
        GAMEPLATFORM::GamePlatform::Reset();
    }
    ~StartUpOnJvm() override { GAMEPLATFORM::GamePlatform::Reset(); }
    std::string Events() {
        return std::get<std::string>(m_jvm.CallStatic(kStandIn, "take", "()Ljava/lang/String;", {}));
    }

    platform::java::JavaBridge& m_jvm;
};

TEST_F(StartUpOnJvm, TheLabelTakesTheDevicesVersionAndTheUpdateNoticeOpensTheStoreThroughThePlatform) {
    ServeSeed(SeedJson("8"));
    PROGRAM::Main& main = Boot(false);
    ASSERT_TRUE(UntilDialogOrHandOver());
    ASSERT_EQ(Caption(), "檢測到新版本\r\n 請更新");
    EXPECT_EQ(main.screen().version.text, "release1.7.(1.0.0.100)") << "the stand-in's version 1.0.0, build 100";
    Events();

    ASSERT_TRUE(Press());
    ASSERT_TRUE(FramesUntil([] { return DialogShowing(); }));
    EXPECT_EQ(Events(), "OpenUrl(https://store.example/app)");
    EXPECT_FALSE(HasLine(platform::log::Level::Warning, "无法打开地址"));

    // A device that cannot open it: the address is logged as not opened, the notice comes back.
    const JavaValue refuse[] = {std::string("OpenUrl"), false};
    m_jvm.CallStatic(kStandIn, "answerBool", "(Ljava/lang/String;Z)V", refuse);
    ASSERT_TRUE(Press());
    ASSERT_TRUE(FramesUntil([] { return DialogShowing(); }));
    EXPECT_TRUE(HasLine(platform::log::Level::Warning, "无法打开地址 : https://store.example/app"));
}

}  // namespace
