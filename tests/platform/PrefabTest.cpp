// Object templates: their JSON read into a tree, instantiated with placement and components,
// components on the asset itself, references to templates of the same bundle, and the tween
// sequence and video player the splash plays with.
#include "platform/engine/Prefab.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Bundle.h"
#include "platform/engine/BundleWriter.h"
#include "platform/engine/SkeletonAnimation.h"
#include "platform/engine/TweenSequence.h"
#include "platform/engine/VideoPlayer.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::engine::As;
using platform::engine::Bundle;
using platform::engine::BundleWriter;
using platform::engine::Prefab;
using platform::engine::SceneObject;

std::shared_ptr<Prefab> Read(const std::string& r_json) {
    return Prefab::Decode("t", std::vector<std::uint8_t>(r_json.begin(), r_json.end()));
}

class PrefabTest : public testsupport::EngineTest {};

TEST_F(PrefabTest, ATemplateBecomesAnInactiveUntilBuiltTreeWithItsComponentsAndPlacement) {
    auto prefab = Read(R"({"name":"root","position":[1,2,3],"components":[{"type":"SkeletonAnimation",)"
                       R"("animations":"a:2,b:0.5"},{"type":"NoSuchScript"}],"children":[{"name":"hidden",)"
                       R"("active":false,"children":[{"name":"leaf","components":[{"type":"VideoPlayer",)"
                       R"("clip":"c","clipLength":"1.5"}]}]}]})");
    ASSERT_TRUE(prefab);
    SceneObject& root = prefab->Instantiate(player());
    EXPECT_EQ(root.name(), "root");
    EXPECT_TRUE(root.activeSelf());
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_EQ(root.transform.localPosition, (platform::engine::Vector3{1, 2, 3}));
    EXPECT_FALSE(root.transform.isRectTransform);
    auto* animation = root.GetComponent<platform::engine::SkeletonAnimation>();
    ASSERT_NE(animation, nullptr);
    EXPECT_FLOAT_EQ(animation->Duration("a"), 2.0f);
    EXPECT_FLOAT_EQ(animation->Duration("b"), 0.5f);
    EXPECT_LT(animation->Duration("c"), 0.0f);
    EXPECT_EQ(root.components().size(), 1u) << "the unknown script is left out";
    EXPECT_EQ(log().Texts(platform::log::Level::Error),
              std::vector<std::string>{"template t: no component type NoSuchScript"});
    SceneObject* hidden = root.FindChild("hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->activeSelf());
    SceneObject* leaf = hidden->FindChild("leaf");
    ASSERT_NE(leaf, nullptr);
    EXPECT_TRUE(leaf->activeSelf());
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_FLOAT_EQ(leaf->GetComponent<platform::engine::VideoPlayer>()->clipLength, 1.5f);
    EXPECT_EQ(root.FindChild("leaf"), nullptr) << "only direct children are found";

    // A second instance is a tree of its own; the asset's components are not on any object.
    SceneObject& again = prefab->Instantiate(player());
    EXPECT_NE(&again, &root);
    EXPECT_NE(prefab->GetComponent<platform::engine::SkeletonAnimation>(), animation);
    EXPECT_EQ(prefab->GetComponent<platform::engine::SkeletonAnimation>(),
              prefab->GetComponent<platform::engine::SkeletonAnimation>());
}

TEST_F(PrefabTest, TextThatIsNoTemplateIsRefusedWithAnErrorLine) {
    for (const char* text : {"", "{", "[1]", R"({"children":[3]})"}) {
        SCOPED_TRACE(text);
        log().Clear();
        EXPECT_FALSE(Read(text));
        EXPECT_EQ(log().Texts(platform::log::Level::Error).size(), 1u);
    }
}

TEST_F(PrefabTest, ABundlesTemplatesResolveEachOtherWhileTheBundleIsOpen) {
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(
        BundleWriter("prefabs_ab").AddPrefab("a", R"({"name":"A"})").AddPrefab("b", R"({"name":"B"})").Bytes());
    auto bundle = Bundle::OpenMemory(bytes);
    ASSERT_TRUE(bundle);
    auto a = As<Prefab>(bundle->GetAsset("a", &Prefab::StaticType()));
    ASSERT_TRUE(a);
    auto b = a->Resolve("B");
    ASSERT_TRUE(b) << "names match without regard to case";
    EXPECT_EQ(b->root().name, "B");
    EXPECT_FALSE(a->Resolve("missing"));
    bundle->Close(false);
    EXPECT_FALSE(a->Resolve("b")) << "a closed bundle gives nothing";
    EXPECT_TRUE(a->alive()) << "assets already taken stay";
}

TEST_F(PrefabTest, ASequenceRunsItsCallbacksAtTheirPlacesAndAKilledOneRunsNoMore) {
    std::vector<std::string> ran;
    auto sequence = platform::engine::TweenSequence::Create();
    sequence->AppendCallback([&] { ran.push_back("start"); })
        .AppendInterval(0.5f)
        .AppendCallback([&] { ran.push_back("half"); })
        .AppendInterval(0.5f)
        .AppendCallback([&] { ran.push_back("end"); });
    sequence->Play();
    EXPECT_TRUE(ran.empty());
    Frame(0.2f);
    EXPECT_EQ(ran, std::vector<std::string>{"start"});
    Frames(2, 0.2f);
    EXPECT_EQ(ran, std::vector<std::string>{"start"});
    Frame(0.2f);
    EXPECT_EQ(ran, (std::vector<std::string>{"start", "half"}));
    sequence->Kill();
    Frames(5, 0.2f);
    EXPECT_EQ(ran.size(), 2u);
    EXPECT_FALSE(sequence->isPlaying());
    EXPECT_FALSE(sequence->isComplete());
}

TEST_F(PrefabTest, AVideoPlayerReachesItsLoopPointAtTheClipsEnd) {
    auto& video = player().CreateObject("v").AddComponent<platform::engine::VideoPlayer>();
    int loops = 0;
    video.loopPointReached.push_back([&](platform::engine::VideoPlayer&) { ++loops; });
    video.Play();
    EXPECT_FALSE(video.isPlaying()) << "nothing to play without a clip";
    video.clip = "c";
    video.clipLength = 0.5f;
    video.Play();
    Frame(0.3f);
    EXPECT_EQ(loops, 0);
    Frame(0.3f);
    EXPECT_EQ(loops, 1);
    EXPECT_FALSE(video.isPlaying());
    video.isLooping = true;
    video.Play();
    Frames(4, 0.3f);
    EXPECT_EQ(loops, 3);
    EXPECT_TRUE(video.isPlaying());
}

}  // namespace
