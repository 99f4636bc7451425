#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "boot/Splash.h"
#include "boot/SplashSkeletonTemplate.h"
#include "boot/SplashVideoTemplate.h"
#include "boot/SystemLanguage.h"
#include "boot/services/NativeConfig.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/SkeletonAnimation.h"
#include "platform/engine/VideoPlayer.h"
#include "tests/boot/BootFixture.h"
#include "tests/content/ResFixture.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::engine::BundleWriter;
using platform::engine::SceneObject;
using platform::log::Level;
using PROGRAM::Splash;

// A splash whose Run throws, or answers as told: a template a test can make fail in any way.
class ScriptedSplash final : public PROGRAM::SplashTemplate {
public:
    static inline int runs = 0;
    std::string mode;  // "throw", "false" or "true"
    bool Run(SceneObject*) override {
        ++runs;
        if (mode == "throw") throw std::runtime_error("template broke");
        return mode == "true";
    }
    void Clear() override {}
};
const bool g_scripted = (platform::engine::Prefab::RegisterComponent(
                             "test.ScriptedSplash",
                             [](const platform::engine::PrefabFields& r_fields, const platform::engine::Prefab&) {
                                 auto splash = std::make_shared<ScriptedSplash>();
                                 splash->mode = r_fields.Text("mode");
                                 return splash;
                             }),
                         true);

// The object a skeleton splash places: named after what it shows, so a test sees which one ran.
std::string Body(const std::string& r_name) {
    return R"({"name":")" + r_name +
           R"(","active":false,"position":[1,2,3],"scale":[2,2,2],)"
           R"("anchoredPosition":[4,5,6],"sizeDelta":[300,200],)"
           R"("components":[{"type":"SkeletonAnimation","animations":"enter:1.5,end:0.5"}]})";
}
std::string SkeletonSplash(const std::string& r_body, float r_duration = 2.0f) {
    return R"({"name":"splash","components":[{"type":"PROGRAM.SplashSkeletonTemplate","template":")" + r_body +
           R"(","skeleton_enter":"enter","skeleton_duration":)" + std::to_string(r_duration) +
           R"(,"skeleton_end":"end"}]})";
}
std::string Scripted(const std::string& r_mode) {
    return R"({"name":"scripted","components":[{"type":"test.ScriptedSplash","mode":")" + r_mode + R"("}]})";
}

class SplashTest : public contenttest::ResTest {
public:
    SplashTest() {
        platform::device::Current().settings().Set("resources_path", m_resources.path());
        platform::device::Current().settings().Set("system_language", "ChineseTraditional");
        ResManager::OnInitialize();
        ScriptedSplash::runs = 0;
        // Frames of half a second and more are played whole.
        player().SetMaximumDeltaTime(1.0f);
        m_canvas = &player().CreateObject("canvas");
        m_host = &player().CreateObject("Main");
        m_splash = &m_host->AddComponent<Splash>();
    }

    using ResManager = VORODE::ResManager;

    void Resource(const std::string& r_path, const std::string& r_text) {
        testsupport::WriteFile(m_resources.path() + "/" + r_path, r_text);
    }
    // A built-in source: "configures" and a skeleton splash per entry showing "<folder>:<entry>".
    void BuiltinSource(const std::string& r_configures, const std::vector<std::string>& r_templates) {
        Resource("Splash/Configures/configures.txt", r_configures);
        for (const auto& name : r_templates) {
            Resource("Splash/Configures/" + name + ".prefab", SkeletonSplash("body-" + name));
            Resource("Splash/Configures/body-" + name + ".prefab", Body("builtin:" + name));
        }
    }
    void DefaultSplash() {
        Resource("Splash/default.prefab", SkeletonSplash("default-body", 1.0f));
        Resource("Splash/default-body.prefab", Body("default"));
    }
    // The downloaded source: one bundle for the build's prefix, in the manifest.
    std::string BundleFolder() const { return "Other/Splash/Configures/" + GAME::NativeConfig::instance().prefix(); }
    void BundleSource(const std::string& r_configures, const std::vector<std::string>& r_templates) {
        std::string bundle = BundleFolder() + "_ab";
        for (char& c : bundle) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        BundleWriter writer(bundle);
        writer.AddText("configures", r_configures);
        for (const auto& name : r_templates)
            writer.AddPrefab(name, SkeletonSplash("body-" + name)).AddPrefab("body-" + name, Body("bundle:" + name));
        Write(bundle, writer);
        WriteManifest({{bundle, {}}});
    }

    void Run() {
        m_splash->Run(m_canvas, [this] { ++m_completions; });
    }
    // What the canvas shows: the names of the objects placed under it that are not destroyed.
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (SceneObject* child : m_canvas->children())
            if (!child->destroyRequested()) names.push_back(child->name());
        return names;
    }
    // Root objects left in the scene besides the test's own.
    std::vector<std::string> LooseRoots() const {
        std::vector<std::string> names;
        for (SceneObject* object : const_cast<SplashTest*>(this)->player().Objects())
            if (object->parent() == nullptr && !object->persistent() && object != m_canvas && object != m_host &&
                !object->destroyRequested())
                names.push_back(object->name());
        return names;
    }
    platform::engine::SkeletonAnimation* ShownAnimation() const {
        for (SceneObject* child : m_canvas->children())
            if (!child->destroyRequested())
                if (auto* animation = child->GetComponent<platform::engine::SkeletonAnimation>()) return animation;
        return nullptr;
    }
    std::string Playing() const {
        auto* animation = ShownAnimation();
        auto* entry = animation != nullptr ? animation->GetCurrent(0) : nullptr;
        return entry != nullptr ? entry->animation : "<none>";
    }

    testsupport::TempDir m_resources{"gamehost-resources"};
    SceneObject* m_canvas = nullptr;
    SceneObject* m_host = nullptr;
    Splash* m_splash = nullptr;
    int m_completions = 0;
};

struct LanguageCase {
    const char* what;
    std::optional<std::string> languageJson;
    const char* device;
    const char* configures;
    std::vector<std::string> templates;
    const char* shown;
};

TEST_F(SplashTest, TheSourcesListOrderPicksTheFirstWantedLanguageAndUnknownStandsForNone) {
    const std::vector<LanguageCase> cases = {
        {"device language",
         std::nullopt,
         "ChineseTraditional",
         "English,ChineseTraditional",
         {"English", "ChineseTraditional"},
         "builtin:ChineseTraditional"},
        {"the list decides, not the file",
         R"({"language":"10,41"})",
         "Japanese",
         "ChineseTraditional,English",
         {"English", "ChineseTraditional"},
         "builtin:ChineseTraditional"},
        {"nothing wanted is listed",
         R"({"language":"10"})",
         "English",
         "Japanese",
         {"Japanese", "Unknown"},
         "builtin:Unknown"},
        {"a number entry is looked up as written",
         R"({"language":"41"})",
         "English",
         "English,41",
         {"English", "41"},
         "builtin:41"},
        {"the file's pieces that are no number are skipped",
         R"({"language":"x, 10 "})",
         "Japanese",
         "Japanese,English",
         {"Japanese", "English"},
         "builtin:English"},
        {"a file without the member wants the device language",
         R"({"lang":"10"})",
         "Japanese",
         "English,Japanese",
         {"English", "Japanese"},
         "builtin:Japanese"},
        {"names match in their own case only",
         std::nullopt,
         "English",
         "english,English",
         {"english", "English"},
         "builtin:English"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_resources.path() + "/Splash");
        std::filesystem::remove(DataPath() + "/language.json");
        platform::engine::BuiltinResources::ResetForTesting();
        if (c.languageJson) testsupport::WriteFile(DataPath() + "/language.json", *c.languageJson);
        platform::device::Current().settings().Set("system_language", c.device);
        BuiltinSource(c.configures, c.templates);
        SceneObject& host = player().CreateObject("host");
        Splash& splash = host.AddComponent<Splash>();
        int completions = 0;
        splash.Run(m_canvas, [&] { ++completions; });
        EXPECT_EQ(Shown(), std::vector<std::string>{c.shown});
        EXPECT_EQ(completions, 0);
        player().Destroy(host);
        Frame();
        EXPECT_TRUE(Shown().empty()) << "destroying the splash clears it";
    }
}

TEST_F(SplashTest, AnUnreadableLanguageFileIsLoggedAndTheDeviceLanguageServes) {
    testsupport::WriteFile(DataPath() + "/language.json", "{\"language\":\"10");
    BuiltinSource("English,ChineseTraditional", {"English", "ChineseTraditional"});
    Run();
    EXPECT_TRUE(HasError("splash error = "));
    EXPECT_EQ(Shown(), std::vector<std::string>{"builtin:ChineseTraditional"});
}

TEST_F(SplashTest, ASkeletonSplashEndsWhenItsEndAnimationStartsAndKeepsItsPlacement) {
    BuiltinSource("ChineseTraditional", {"ChineseTraditional"});
    Run();
    ASSERT_EQ(Shown().size(), 1u);
    SceneObject* shown = m_canvas->children().front();
    EXPECT_TRUE(shown->activeSelf()) << "the placed object is shown";
    EXPECT_EQ(shown->transform.localPosition, (platform::engine::Vector3{1, 2, 3}));
    EXPECT_EQ(shown->transform.localScale, (platform::engine::Vector3{2, 2, 2}));
    EXPECT_EQ(shown->transform.anchoredPosition3D, (platform::engine::Vector3{4, 5, 6}));
    EXPECT_EQ(shown->transform.sizeDelta, (platform::engine::Vector2{300, 200}));
    EXPECT_EQ(Playing(), "<none>") << "the sequence starts with the next frame";

    Frame(0.5f);
    EXPECT_EQ(Playing(), "enter");
    EXPECT_FALSE(ShownAnimation()->GetCurrent(0)->loop);
    Frames(3, 0.5f);
    EXPECT_EQ(Playing(), "enter");
    EXPECT_EQ(m_completions, 0) << "1.5 s after the entry animation started";
    Frame(0.5f);
    EXPECT_EQ(Playing(), "end");
    EXPECT_EQ(m_completions, 1) << "2 s after the entry animation started";
    Frames(10, 0.5f);
    EXPECT_EQ(m_completions, 1);
    EXPECT_EQ(Playing(), "end") << "the end animation holds its pose until the splash goes";
    EXPECT_TRUE(ShownAnimation()->GetCurrent(0)->completed);
}

TEST_F(SplashTest, TheDownloadedBundleComesFirstAndIsReleasedForTheSharedLoader) {
    BundleSource("English,ChineseTraditional", {"English", "ChineseTraditional"});
    BuiltinSource("ChineseTraditional", {"ChineseTraditional"});
    Run();
    EXPECT_EQ(Shown(), std::vector<std::string>{"bundle:ChineseTraditional"});
    // The splash's loader let the bundle go, so the shared one may open it.
    ResManager::OnInitialize();
    auto open = ResManager::OnInitializeAssetBundleAsync();
    ASSERT_TRUE(Await(open));
    EXPECT_EQ(contenttest::TextOf(ResManager::Load(BundleFolder(), "configures", VORODE::EABLoadType::AB)),
              "English,ChineseTraditional");
    Frames(5, 0.5f);
    EXPECT_EQ(m_completions, 1) << "the templates taken from the bundle outlive its loader";
}

TEST_F(SplashTest, MissingContentFallsThroughTheSourcesToTheDefaultAndThenToAnImmediateCompletion) {
    struct Case {
        const char* what;
        std::function<void(SplashTest&)> content;
        std::vector<std::string> shown;
        std::vector<std::string> roots = {"host"};  // a source's splash object stays beside the host
    };
    const std::vector<Case> cases = {
        {"no bundle, no built-in list", [](SplashTest& t) { t.DefaultSplash(); }, {"default"}},
        {"an empty built-in list",
         [](SplashTest& t) {
             t.Resource("Splash/Configures/configures.txt", "");
             t.DefaultSplash();
         },
         {"default"}},
        {"the chosen template is missing",
         [](SplashTest& t) {
             t.BuiltinSource("Japanese", {"Japanese"});
             t.DefaultSplash();
         },
         {"default"}},
        {"a bundle list whose templates are missing falls to the built-in folder",
         [](SplashTest& t) {
             t.BundleSource("ChineseTraditional", {});
             t.BuiltinSource("ChineseTraditional", {"ChineseTraditional"});
         },
         {"builtin:ChineseTraditional"},
         {"host", "splash"}},
        {"nothing at all", [](SplashTest&) {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_resources.path() + "/Splash");
        std::filesystem::remove_all(DataPath() + "/other");
        std::filesystem::remove(DataPath() + "/Android");
        platform::engine::BuiltinResources::ResetForTesting();
        c.content(*this);
        SceneObject& host = player().CreateObject("host");
        int completions = 0;
        host.AddComponent<Splash>().Run(m_canvas, [&] { ++completions; });
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(LooseRoots(), c.roots);
        EXPECT_EQ(completions, c.shown.empty() ? 1 : 0) << "with no splash the boot goes on at once";
        player().Destroy(host);
        Frame();
    }
}

TEST_F(SplashTest, TheDefaultsComponentRunsOnTheAssetAndItsTemplateIsUnloadedWithTheSplash) {
    DefaultSplash();
    Run();
    EXPECT_EQ(Shown(), std::vector<std::string>{"default"});
    EXPECT_TRUE(LooseRoots().empty()) << "the default template is not instantiated itself";
    auto asset = platform::engine::BuiltinResources::Load("Splash/default");
    std::weak_ptr<platform::engine::Object> weak = asset;
    asset.reset();
    Frames(3, 0.5f);
    EXPECT_EQ(m_completions, 1);

    player().Destroy(*m_host);
    Frames(2);
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(weak.expired() || !weak.lock()->alive()) << "the template asset is unloaded";
}

// A template that fails after it was placed leaves nothing behind, a throw anywhere falls back to
// the default once, and the completion comes exactly once whatever happens.
TEST_F(SplashTest, FailingTemplatesLeaveNothingAndTheCompletionComesExactlyOnce) {
    struct Case {
        const char* what;
        std::string source;    // the built-in "ChineseTraditional" template
        std::string fallback;  // "Splash/default"; empty for none, "skeleton" for a skeleton splash
        std::vector<std::string> shown;
        int completions;         // right after Run
        int runs;                // of scripted templates
        bool logged;             // "splash error : "
        const char* error = "";  // another error line the case must log
    };
    const std::vector<Case> cases = {
        {"a skeleton splash without its placed template",
         SkeletonSplash("missing"),
         Scripted("false"),
         {},
         1,
         1,
         false},
        {"a source that throws runs the default", Scripted("throw"), "skeleton", {"default"}, 0, 1, true},
        {"a default that throws does not run twice", "", Scripted("throw"), {}, 1, 1, true},
        {"a default that answers false completes once", "", Scripted("false"), {}, 1, 1, false},
        {"a source throwing and then its default throwing", Scripted("throw"), Scripted("throw"), {}, 1, 2, true},
        {"a template without a splash component", Body("plain"), Scripted("true"), {}, 0, 1, false},
        {"a placed object without a skeletal animation",
         SkeletonSplash("bare"),
         Scripted("false"),
         {},
         1,
         1,
         false,
         "splash -> animation为空"},
        {"a placed object without a video player",
         R"({"name":"splash","components":[{"type":"PROGRAM.SplashVideoTemplate","template":"bare"}]})",
         Scripted("false"),
         {},
         1,
         1,
         false,
         "splash -> video为空"},
        {"a skeleton splash naming no template",
         SkeletonSplash(""),
         Scripted("false"),
         {},
         1,
         1,
         false,
         "splash -> template为空"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_resources.path() + "/Splash");
        platform::engine::BuiltinResources::ResetForTesting();
        log().Clear();
        ScriptedSplash::runs = 0;
        if (!c.source.empty()) {
            Resource("Splash/Configures/configures.txt", "ChineseTraditional");
            Resource("Splash/Configures/ChineseTraditional.prefab", c.source);
            Resource("Splash/Configures/bare.prefab", R"({"name":"bare"})");
        }
        if (c.fallback == "skeleton")
            DefaultSplash();
        else if (!c.fallback.empty())
            Resource("Splash/default.prefab", c.fallback);
        SceneObject& host = player().CreateObject("host");
        int completions = 0;
        host.AddComponent<Splash>().Run(m_canvas, [&] { ++completions; });
        Frame();
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(LooseRoots(), std::vector<std::string>{"host"});
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(ScriptedSplash::runs, c.runs);
        EXPECT_EQ(HasError("splash error : template broke"), c.logged);
        EXPECT_TRUE(*c.error == '\0' || HasError(c.error)) << c.error;
        Frames(8, 0.5f);
        EXPECT_LE(completions, 1);
        if (!c.shown.empty()) {
            EXPECT_EQ(completions, 1);
        }
        player().Destroy(host);
        Frame();
    }
}

TEST_F(SplashTest, AVideoSplashPlaysTheRootsPlayerWithoutAStartChildAndReportsItsFirstLoopPointOnly) {
    Resource("Splash/Configures/configures.txt", "ChineseTraditional");
    Resource("Splash/Configures/ChineseTraditional.prefab",
             R"({"name":"splash","components":[{"type":"PROGRAM.SplashVideoTemplate","template":"movie"}]})");
    Resource(
        "Splash/Configures/movie.prefab",
        R"({"name":"movie","components":[{"type":"VideoPlayer","clip":"intro","clipLength":1.0,"isLooping":true}],)"
        R"("children":[{"name":"end","components":[{"type":"VideoPlayer","clip":"outro","clipLength":3}]}]})");
    Run();
    ASSERT_EQ(Shown(), std::vector<std::string>{"movie"});
    SceneObject* movie = m_canvas->children().front();
    auto* start = movie->GetComponent<platform::engine::VideoPlayer>();
    SceneObject* end = movie->FindChild("end");
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(start->isPlaying());
    EXPECT_FALSE(end->activeSelf());
    Frame(0.5f);
    EXPECT_EQ(m_completions, 0);
    Frame(0.6f);
    EXPECT_EQ(m_completions, 1);
    EXPECT_TRUE(end->activeSelf());
    EXPECT_TRUE(end->GetComponent<platform::engine::VideoPlayer>()->isPlaying());
    // The end part stops; the start clip's next turn shows it again.
    auto* outro = end->GetComponent<platform::engine::VideoPlayer>();
    outro->Stop();
    end->SetActive(false);
    Frames(2, 0.5f);
    EXPECT_TRUE(end->activeSelf()) << "the second loop point shows the end part again";
    EXPECT_TRUE(outro->isPlaying());
    Frames(4, 0.5f);
    EXPECT_EQ(m_completions, 1) << "the looping start clip reports nothing more";
}

TEST_F(SplashTest, AVideoSplashPrefersItsStartChildAndAPlayerWithoutAClipFailsTheSource) {
    Resource("Splash/Configures/configures.txt", "ChineseTraditional");
    Resource("Splash/Configures/ChineseTraditional.prefab",
             R"({"name":"splash","components":[{"type":"PROGRAM.SplashVideoTemplate","template":"movie"}]})");
    Resource("Splash/Configures/movie.prefab",
             R"({"name":"movie","components":[{"type":"VideoPlayer","clip":"root","clipLength":9}],)"
             R"("children":[{"name":"start","active":false,"components":[{"type":"VideoPlayer","clipLength":1}]}]})");
    DefaultSplash();
    Run();
    EXPECT_TRUE(HasError("splash -> video.clip为空"));
    EXPECT_EQ(Shown(), std::vector<std::string>{"default"}) << "the start child's player is chosen, and has no clip";
}

TEST_F(SplashTest, AHotfixSplashRunsTheSplashOfTheTemplateItNames) {
    Resource("Splash/Configures/configures.txt", "ChineseTraditional");
    Resource("Splash/Configures/ChineseTraditional.prefab",
             R"({"name":"hotfix","components":[{"type":"PROGRAM.SplashTemplateHotfix","template":"inner"}]})");
    Resource("Splash/Configures/inner.prefab", SkeletonSplash("inner-body", 1.0f));
    Resource("Splash/Configures/inner-body.prefab", Body("inner"));
    Run();
    EXPECT_EQ(Shown(), std::vector<std::string>{"inner"});
    Frames(3, 0.5f);
    EXPECT_EQ(m_completions, 1);
    player().Destroy(*m_host);
    Frames(2);
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(LooseRoots().empty()) << ::testing::PrintToString(LooseRoots());
}

// The splash's completion on the entry behaviour's object arms the step machine; the first step
// starts in the frame after.
class MainSplashTest : public boottest::BootTest {};

TEST_F(MainSplashTest, TheSplashOnMainsObjectRunsUnderTheCanvasAndItsCompletionArmsTheFirstStep) {
    testsupport::TempDir resources{"gamehost-resources"};
    platform::device::Current().settings().Set("resources_path", resources.path());
    platform::device::Current().settings().Set("system_language", "English");
    testsupport::WriteFile(resources.path() + "/Splash/Configures/configures.txt", "English");
    testsupport::WriteFile(resources.path() + "/Splash/Configures/English.prefab", SkeletonSplash("body", 1.0f));
    testsupport::WriteFile(resources.path() + "/Splash/Configures/body.prefab", Body("logo"));
    SceneObject& canvas = player().CreateObject("canvas");
    SceneObject& object = player().CreateObject("Main");
    object.AddComponent<Splash>();
    PROGRAM::Main& main = object.AddComponent<PROGRAM::Main>();
    main.SetCanvas(canvas);
    auto& bar = player().CreateObject("bar").AddComponent<platform::engine::SkeletonAnimation>();
    bar.AddAnimation("animation", 4.0f);
    main.SetProgressAnimation(bar);
    Frame(0.25f);  // Start: the splash runs
    ASSERT_NE(bar.GetCurrent(0), nullptr);
    EXPECT_FLOAT_EQ(bar.GetCurrent(0)->animationStart, 4.0f) << "the progress display shows its full end pose";
    EXPECT_FLOAT_EQ(bar.GetCurrent(0)->animationEnd, 4.0f);
    ASSERT_EQ(canvas.children().size(), 1u);
    EXPECT_EQ(canvas.children().front()->name(), "logo");
    EXPECT_FALSE(HasLine(Level::Error, "splash为空"));
    // The entry animation starts with the next frame; a second later the completion comes from the
    // frame's engine work, and Main's tick in that frame starts the first step.
    for (int frame = 2; frame <= 5; ++frame) {
        Frame(0.25f);
        EXPECT_EQ(main.stepNext(), PROGRAM::Main::Step::NONE) << "frame " << frame;
        EXPECT_EQ(main.screen().version.text, "") << "the label is written when the splash is over";
    }
    Frame(0.25f);
    EXPECT_EQ(main.stepCur(), PROGRAM::Main::Step::UNZIP_ASSETSTREAM);
    EXPECT_EQ(main.screen().version.text.substr(0, 9), "release1.");
    platform::engine::BuiltinResources::ResetForTesting();
}

TEST(SystemLanguageText, NamesInTheirOwnCaseAndThirtyTwoBitNumbersRead) {
    using PROGRAM::SystemLanguageText;
    EXPECT_EQ(SystemLanguageText::Parse("ChineseTraditional"), 41);
    EXPECT_EQ(SystemLanguageText::Parse(" English"), 10);
    EXPECT_EQ(SystemLanguageText::Parse("english"), std::nullopt);
    EXPECT_EQ(SystemLanguageText::Parse("+10"), 10);
    EXPECT_EQ(SystemLanguageText::Parse("99"), 99);
    EXPECT_EQ(SystemLanguageText::Parse("4294967296"), std::nullopt);
    EXPECT_EQ(SystemLanguageText::Parse(""), std::nullopt);
    EXPECT_EQ(SystemLanguageText::ParseNumber("English"), std::nullopt);
    EXPECT_EQ(SystemLanguageText::NameOf(42), "Unknown");
}

}  // namespace

namespace {

class ProgressAnimationTest : public testsupport::EngineTest {};

TEST_F(ProgressAnimationTest, ASliceCutsTheNamedAnimationOnTrackZeroAndHoldsItsLastPose) {
    auto& animation = player().CreateObject("bar").AddComponent<platform::engine::SkeletonAnimation>();
    animation.AddAnimation("animation", 10.0f);
    PROGRAM::Main::SetAnimation(animation, "animation", 0.3f, 0.4f, 2.0f);
    platform::engine::TrackEntry* entry = animation.GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->loop);
    EXPECT_FLOAT_EQ(entry->animationStart, 3.0f);
    EXPECT_FLOAT_EQ(entry->animationEnd, 4.0f);
    int completions = 0;
    entry->Complete = [&](platform::engine::TrackEntry&) { ++completions; };
    Frame(0.25f);
    EXPECT_FLOAT_EQ(entry->AnimationTime(), 3.5f) << "played at twice the speed";
    EXPECT_EQ(completions, 0);
    Frame(0.25f);
    Frame(0.25f);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(entry->AnimationTime(), 4.0f) << "the last pose of the stretch holds";

    // An animation the skeleton lacks changes nothing.
    PROGRAM::Main::SetAnimation(animation, "missing", 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(animation.GetCurrent(0), entry);
    EXPECT_EQ(log().Texts(platform::log::Level::Error), std::vector<std::string>{"Animation not found: missing"});
}

}  // namespace
