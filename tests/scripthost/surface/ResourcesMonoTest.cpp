// Interpreted code on the embedded Mono loading assets through the resource manager
// (managed/fixtures/Resources.cs): the blocking forms with generic and typed filters, the built-in
// resources, scenes and the unsupported operations; the asynchronous forms completing on the main
// thread across frames, an awaiting routine resuming inside the completing call; unloading as the
// managed null test sees it. One process per case (CTest).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "scripthost/ClrController.h"
#include "tests/clr/support/ClrFixtures.h"
#include "tests/content/ResFixture.h"

namespace {

using IL::ClrController;
using platform::clr::Value;
using platform::engine::BundleWriter;
using VORODE::ResManager;

constexpr const char* kDemo = "GAME.ResourcesDemo";
constexpr const char* kKey = "content-key-1234";

class ResourcesOnMono : public contenttest::ResTest {
protected:
    ResourcesOnMono() {
        platform::device::Current().settings().Set("resources_path", m_resources.path());
        testsupport::WriteFile(m_resources / "Other/Common/DllGameMain.dll.bytes", "from resources");
        GAME::InterClassHelper::OnInitialize();
        WriteManifest({{"other/common_ab", {"ui/main_ab"}}, {"ui/main_ab", {}}, {"scenes/loading_ab", {}}}, kKey);
        Write("other/common_ab", BundleWriter("other/common_ab").AddText("DllGameMain.dll", "from bundle"), kKey);
        Write("ui/main_ab",
              BundleWriter("ui/main_ab").AddText("ui/main_ab.txt", "main").AddManifest("deps", {}).AddText("b", "b"),
              kKey);
        Write("scenes/loading_ab", BundleWriter("scenes/loading_ab").AddScene("Loading"), kKey);
        ResManager::OnInitialize();
        ResManager::SetAssetBundleEnctryptKey(kKey);
        auto open = ResManager::OnInitializeAssetBundleAsync();
        EXPECT_TRUE(Await(open));
        ClrController::Load(std::make_shared<std::vector<std::uint8_t>>(clrtest::ReadManaged("DllHostServices.dll")),
                            nullptr);
    }

    static std::string Call(const char* r_method) {
        Value result = ClrController::CallFunction(kDemo, r_method, {}, {});
        return result.TryText() ? *result.TryText() : "<none>";
    }
    static std::string Result(const std::string& r_name) {
        const Value args[] = {Value(r_name)};
        Value result = ClrController::CallFunction(kDemo, "Result", {}, args);
        return result.TryText() ? *result.TryText() : "<none>";
    }

    testsupport::TempDir m_resources{"gamehost-resources"};
};

TEST_F(ResourcesOnMono, BlockingFormsLoadFromTheSelectedLoader) {
    EXPECT_EQ(Call("Blocking"),
              "platform=Android editor=False | generic=from bundle | typed=from bundle | wrong type=True | "
              "not an asset type=True | resources=from resources | bytes=11 | all=3 | all typed=2 | "
              "missing=True True | scene=True False | unsupported=Resources不支持LoadScene");
}

TEST_F(ResourcesOnMono, AsynchronousFormsCompleteOnTheMainThreadInFrames) {
    Call("Start");
    EXPECT_EQ(Result("task"), "");  // nothing completes inside the call that starts it
    const std::vector<std::string> names = {"task",    "all task",     "scene task", "callback",
                                            "missing", "all callback", "throwing"};
    ASSERT_TRUE(FramesUntil([&] {
        for (const auto& name : names)
            if (Result(name).empty()) return false;
        return true;
    }));
    EXPECT_EQ(Result("task"), "from bundle main inline");
    EXPECT_EQ(Result("all task"), "3 main inline");
    EXPECT_EQ(Result("scene task"), "True main inline");
    EXPECT_EQ(Result("callback"), "main main later");
    EXPECT_EQ(Result("missing"), "True main later");
    EXPECT_EQ(Result("all callback"), "2");
    // A callback that throws is reported with the interpreted failure and is not called again.
    Frames(3);
    EXPECT_EQ(Result("throwing"), "1 b");
    EXPECT_TRUE(HasError(">>>读取 Exception 失败 ui/main_ab{")) << "no exception line";
    EXPECT_TRUE(HasError("managed callback failure"));
}

TEST_F(ResourcesOnMono, UnloadedAssetsReadAsNullOnlyWhenTheirObjectsWereUnloaded) {
    EXPECT_EQ(Call("Unload"), "True main | True | True");
}

TEST_F(ResourcesOnMono, GameCodeLoadsThroughALoaderOfItsOwn) {
    Value result = ClrController::CallFunction("GAME.LoadersDemo", "Resources", {}, {});
    EXPECT_EQ(result.TryText() ? *result.TryText() : "<none>", "True|from resources|True|True|1|Mine,True");

    ClrController::CallFunction("GAME.LoadersDemo", "StartAsync", {}, {});
    auto done = [] {
        Value text = ClrController::CallFunction("GAME.LoadersDemo", "Done", {}, {});
        return text.TryText() ? *text.TryText() : "<none>";
    };
    EXPECT_EQ(done(), "all refused: Resources不支持LoadAllAsync") << "nothing completes inside the call that starts it";
    ASSERT_TRUE(FramesUntil([&] { return done().find("all task") != std::string::npos; }));
    EXPECT_EQ(done(),
              "all refused: Resources不支持LoadAllAsync;all task refused: Resources不支持LoadAllAsyncTask;callback "
              "True;task from resources")
        << "the built-in resources have no asynchronous load of everything";
}

}  // namespace
