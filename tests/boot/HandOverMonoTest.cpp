// The whole boot on the embedded Mono: from a fresh storage root to the update assembly's
// "GAME.Main" / "Start". One process per case (the assembly loads once per process).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "scripthost/ClrController.h"
#include "scripthost/ScriptException.h"
#include "tests/boot/BootFixture.h"
#include "tests/clr/support/ClrFixtures.h"

namespace {

using boottest::BootTest;
using PROGRAM::Main;
using Step = PROGRAM::Main::Step;

// Every row of the installed table except the script host's: the boot's own fallback loads and
// calls the assembly.
class WithoutScriptHostRows final : public GAME::InterClassHelper::IAdaptor {
public:
    GAME::InterClassHelper::Result RunMethod(std::string_view r_class_name, std::string_view r_method_name,
                                             const core::Value& r_instance,
                                             std::span<const core::Value> r_params) override {
        if (r_class_name == "IL.ClrController") return {};
        if (r_class_name == "VORODE.Encrypter") {
            if (r_method_name == "IsDecrypt") return {true, core::Value(true)};
            if (r_method_name == "Decrypt")
                return {true,
                        core::Value(VORODE::Encrypter::Decrypt(r_params[0].CastBytes(), *r_params[1].CastText()))};
        }
        (void)r_instance;
        return {};
    }
};

class HandOverOnMono : public BootTest {
protected:
    HandOverOnMono() { clrtest::BindFixtureCalls(IL::ClrController::appDomain()); }
    static core::Value StartCount() {
        return GAME::InterClassHelper::RunMethod(
                   "IL.ClrController", "CallFunction", {},
                   {core::Value("GAME.Main"), core::Value("StartCount"), core::Value(), core::Value()})
            .result;
    }
};

TEST_F(HandOverOnMono, AFreshStorageRootEndsInTheAssemblysMainStart) {
    ServeAssembly(clrtest::ReadManaged("DllGameMain.dll"));
    Main& main = Boot();
    ASSERT_TRUE(UntilDialogOrHandOver()) << Caption();
    EXPECT_EQ(main.stepCur(), Step::INITIALIZE) << Caption();
    EXPECT_FALSE(DialogShowing());
    EXPECT_EQ(StartCount(), core::Value(1));
    EXPECT_FALSE(main.screen().process.active) << "the progress group is hidden at hand-over";
    EXPECT_FLOAT_EQ(main.processValueTo(), 1.0f);
    // Nothing starts after the last step; the tick goes on.
    Frames(5);
    EXPECT_EQ(main.stepCur(), Step::INITIALIZE);
    EXPECT_EQ(StartCount(), core::Value(1));
}

TEST_F(HandOverOnMono, WithoutTheScriptHostRowsTheAssemblyLoaderLoadsAndStartsIt) {
    ServeAssembly(clrtest::ReadManaged("DllGameMain.dll"));
    Main& main = Boot();
    Frame();  // started: the table is installed; replace it
    GAME::InterClassHelper::SetAdaptor(std::make_shared<WithoutScriptHostRows>());
    ASSERT_TRUE(UntilDialogOrHandOver()) << Caption();
    EXPECT_EQ(main.stepCur(), Step::INITIALIZE) << Caption();
    ASSERT_TRUE(GAME::AssemblyLoader::loaded());
    std::optional<platform::clr::Value> count = GAME::AssemblyLoader::CallFunction("GAME.Main", "StartCount", {}, {});
    ASSERT_TRUE(count.has_value());
    ASSERT_NE(count->TryGet<std::int32_t>(), nullptr);
    EXPECT_EQ(*count->TryGet<std::int32_t>(), 1);
    EXPECT_FALSE(GAME::AssemblyLoader::CallFunction("GAME.Nothing", "Start", {}, {}).has_value());
}

TEST_F(HandOverOnMono, AStartThatThrowsThroughTheAssemblyLoaderShowsTheRetryDialog) {
    ::setenv("GAMEHOST_FIXTURE_FAIL_START", "1", 1);
    ServeAssembly(clrtest::ReadManaged("DllGameMain.dll"));
    Main& main = Boot();
    Frame();
    GAME::InterClassHelper::SetAdaptor(std::make_shared<WithoutScriptHostRows>());
    ASSERT_TRUE(FramesUntil([&] { return DialogShowing(); }));
    EXPECT_EQ(main.stepCur(), Step::INITIALIZE);
    EXPECT_EQ(Caption(), ErrorCaption(0));
    EXPECT_TRUE(HasLine(platform::log::Level::Error, "step INITIALIZE 异常 : start failed"));
    // The method's exception reaches the caller as the managed one.
    try {
        GAME::AssemblyLoader::CallFunction("GAME.Main", "Fail", {}, {});
        ADD_FAILURE() << "no exception";
    } catch (const IL::ScriptException& e) {
        EXPECT_EQ(e.TypeName(), "System.InvalidOperationException");
        EXPECT_STREQ(e.what(), "fixture failure");
    }
    ::unsetenv("GAMEHOST_FIXTURE_FAIL_START");
}

TEST_F(HandOverOnMono, AnAssemblyBundleThatIsNotTheRecordedOneIsNeverLoaded) {
    ServeAssembly(clrtest::ReadManaged("DllGameMain.dll"));
    Main& main = Boot();
    ASSERT_TRUE(FramesUntil([&] { return main.stepCur() == Step::INITIALIZE_RESOURCE; }));
    // Swapped on disk after it was checked and recorded.
    testsupport::WriteFile(Root() + "/other/common_ab", m_bundles["ui/a_ab"]);
    ASSERT_TRUE(UntilDialogOrHandOver());
    EXPECT_EQ(Caption(), ErrorCaption(12));
    EXPECT_TRUE(HasLine(platform::log::Level::Error, "校验other/common_ab失败 , md5不一致"));
    EXPECT_EQ(StartCount(), core::Value()) << "no GAME.Main is loaded";
}

TEST_F(HandOverOnMono, AMaskedAssemblyAndItsSymbolsAreUnmaskedAndLoadedTogether) {
    constexpr std::uint8_t kMask = 0x5A;
    WriteBuildValues(false, kMask, true);
    std::vector<std::uint8_t> dll = clrtest::ReadManaged("DllGameMain.dll");
    std::vector<std::uint8_t> pdb = clrtest::ReadManaged("DllGameMain.pdb");
    for (std::uint8_t& b : dll) b ^= kMask;
    for (std::uint8_t& b : pdb) b ^= kMask;
    ServeAssembly(dll, &pdb);
    Main& main = Boot();
    ASSERT_TRUE(UntilDialogOrHandOver()) << Caption();
    EXPECT_EQ(main.stepCur(), Step::INITIALIZE) << Caption();
    EXPECT_EQ(StartCount(), core::Value(1));
    platform::clr::Domain& domain = IL::ClrController::appDomain();
    EXPECT_TRUE(domain.HasSymbols(domain.AssemblyOf(IL::ClrController::GetIType("GAME.Main"))));
}

TEST(AssemblyLoaderBeforeALoad, CallFunctionAnswersNothing) {
    GAME::AssemblyLoader::ResetForTesting();
    EXPECT_FALSE(GAME::AssemblyLoader::CallFunction("GAME.Main", "Start", {}, {}).has_value());
    EXPECT_FALSE(GAME::AssemblyLoader::Contains({}));
}

}  // namespace
