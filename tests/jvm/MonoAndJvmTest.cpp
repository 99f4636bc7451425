// The CIL runtime and the JVM in one process, started in the host's order (Mono first): each still
// turns its own trapped null accesses into its own exceptions, before and after the other ran.
#include <gtest/gtest.h>

#include <string>

#include "platform/clr/Value.h"
#include "platform/jvm/JvmRuntime.h"
#include "tests/clr/support/ClrFixtures.h"

namespace {

using platform::clr::Value;

TEST(MonoAndJvm, BothRuntimesKeepTheirOwnNullFaults) {
    clrtest::Loaded& loaded = clrtest::LoadedGame();  // starts Mono first
    platform::java::JavaBridge& java = platform::jvm::JvmRuntime::Start({.classPath = {GAMEHOST_JVM_TEST_CLASSES}});
    auto lengthOf = clrtest::Method(loaded.domain, "GAME.Main", "LengthOf", 1);
    for (int round = 0; round < 3; ++round) {
        const Value none[] = {Value()};
        auto managed = loaded.domain.Invoke(lengthOf, {}, none);
        ASSERT_FALSE(managed.ok());
        EXPECT_EQ(managed.error().type, "System.NullReferenceException");
        const Value text[] = {Value("four")};
        EXPECT_EQ(*loaded.domain.Invoke(lengthOf, {}, text).value().TryGet<std::int32_t>(), 4);

        const platform::java::JavaValue nothing[] = {platform::java::JavaValue()};
        try {
            java.CallStatic("gamehost.test.Probe", "lengthOf", "(Ljava/lang/String;)I", nothing);
            ADD_FAILURE() << "no Java exception";
        } catch (const platform::java::JavaException& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with("java.lang.NullPointerException")) << e.what();
        }
    }
}

}  // namespace
