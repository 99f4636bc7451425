// The built-in resources folder: resources found by path without their extension, typed by file,
// kept until unloaded, and paths that would climb out of the folder finding nothing.
#include "platform/engine/BuiltinResources.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/device/Device.h"
#include "platform/engine/BundleManifest.h"
#include "platform/engine/TextAsset.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace {

using platform::engine::As;
using platform::engine::BuiltinResources;
using platform::engine::BundleManifest;
using platform::engine::TextAsset;

class BuiltinResourcesTest : public testsupport::EngineTest {
protected:
    // The members are declared with the folders ahead of the device, so Settings() can already
    // read m_dir's path here; a device declared first would be built from an unconstructed folder.
    BuiltinResourcesTest() : m_device(Settings()) {
        platform::device::SetCurrent(&m_device);
        testsupport::WriteFile(m_dir / "Splash/Configures/configures.json", "{\"a\":1}");
        testsupport::WriteFile(m_dir / "Splash/Configures/logo.txt", "logo");
        // Encoded manifests are bytes, not text, so the string takes a pointer and a length and
        // does not end at a zero byte. Both temporaries from Encode live until the statement ends,
        // which keeps the pointer valid during the copy.
        testsupport::WriteFile(m_dir / "Data/deps.manifest",
                               std::string(reinterpret_cast<const char*>(BundleManifest::Encode({{"a", {"b"}}}).data()),
                                           BundleManifest::Encode({{"a", {"b"}}}).size()));
        testsupport::WriteFile(m_outside / "secret.txt", "secret");
    }
    ~BuiltinResourcesTest() override {
        // The store is reached through static calls and outlasts a single test, so it is emptied
        // here; then the current device is cleared before m_device, a member, is destroyed.
        BuiltinResources::ResetForTesting();
        platform::device::SetCurrent(nullptr);
    }

    platform::device::Settings Settings() {
        platform::device::Settings settings;
        settings.Set("resources_path", m_dir.path());
        return settings;
    }

    testsupport::TempDir m_outside{"gamehost-outside"};
    testsupport::TempDir m_dir{"gamehost-resources"};
    platform::device::Device m_device;
};

TEST_F(BuiltinResourcesTest, ResourcesAreFoundByPathAndType) {
    auto configures = As<TextAsset>(BuiltinResources::Load("Splash/Configures/configures"));
    ASSERT_TRUE(configures);
    EXPECT_EQ(configures->name(), "configures");
    EXPECT_EQ(configures->text(), "{\"a\":1}");
    // Asking for the type the file has gives the very object loaded before; a type that does not
    // match gives null, even though the path exists.
    EXPECT_EQ(BuiltinResources::Load("Splash/Configures/configures", &TextAsset::StaticType()), configures);
    EXPECT_FALSE(BuiltinResources::Load("Splash/Configures/configures", &BundleManifest::StaticType()));
    auto manifest = As<BundleManifest>(BuiltinResources::Load("Data/deps"));
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->Dependencies("a"), std::vector<std::string>{"b"});

    // Subfolders count: Splash has its two files one level down, and the manifest under Data
    // brings the total to three.
    EXPECT_EQ(BuiltinResources::LoadAll("Splash").size(), 2u);
    EXPECT_EQ(BuiltinResources::LoadAll("").size(), 3u);
    EXPECT_EQ(BuiltinResources::LoadAll("", &BundleManifest::StaticType()).size(), 1u);
}

TEST_F(BuiltinResourcesTest, PathsThatLeaveTheFolderFindNothing) {
    const std::string outside = "../" + std::filesystem::path(m_outside.path()).filename().string() + "/secret";
    // The fourth path would end at a file inside the folder and is still refused, so a ".." part
    // is enough for a refusal wherever the path leads.
    for (const std::string& path : {std::string(), outside, m_outside / "secret", std::string("Splash/../Data/deps"),
                                    std::string("missing/thing")}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(BuiltinResources::Load(path));
    }
    EXPECT_TRUE(BuiltinResources::LoadAll("..").empty());
}

TEST_F(BuiltinResourcesTest, UnloadingDestroysAndUnusedAssetsGoAtTheNextFrame) {
    auto held = BuiltinResources::Load("Splash/Configures/logo");
    BuiltinResources::Load("Splash/Configures/configures");  // nothing holds it
    auto unused = BuiltinResources::UnloadUnusedAssets();
    EXPECT_FALSE(unused->isDone());
    Frame();
    EXPECT_TRUE(unused->isDone());
    EXPECT_TRUE(platform::engine::Alive(held));
    EXPECT_EQ(BuiltinResources::Load("Splash/Configures/logo"), held);

    // Unloading by hand takes effect at once, although held still refers to the asset. The next
    // Load therefore has to make a new object.
    BuiltinResources::UnloadAsset(held);
    EXPECT_FALSE(platform::engine::Alive(held));
    auto again = BuiltinResources::Load("Splash/Configures/logo");
    EXPECT_TRUE(platform::engine::Alive(again));
    EXPECT_NE(again, held);

    // Even an asset that is already loaded is delivered by a frame, and the request then gives the
    // existing object.
    auto request = BuiltinResources::LoadAsync("Splash/Configures/logo");
    EXPECT_FALSE(request->isDone());
    Frame();
    EXPECT_EQ(request->asset(), again);
}

}  // namespace
