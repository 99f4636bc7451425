// The engine's asset-bundle store over bundles written by BundleWriter: lookups by name and type,
// damaged data refused, one live copy per bundle, what closing does to taken assets, and
// asynchronous operations completing from the next frame's tick.
#include "platform/engine/Bundle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/BundleManifest.h"
#include "platform/engine/BundleWriter.h"
#include "platform/engine/TextAsset.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace {

using platform::engine::As;
using platform::engine::Bundle;
using platform::engine::BundleManifest;
using platform::engine::BundleWriter;
using platform::engine::TextAsset;

using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// Takes the vector by value and moves it into shared, read-only storage, so every call has a
// buffer of its own and a bundle can keep a share of it.
Bytes Share(std::vector<std::uint8_t> r_bytes) {
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(r_bytes));
}

// Four entries go in, but one has a type the engine does not know, which is why the tests count
// three assets, two of them text. The ten-character bundle name also fixes a byte offset used by
// the damaged-data test.
BundleWriter Sample() {
    BundleWriter writer("ui/main_ab");
    writer.AddText("Config", "hello")
        .AddText("other", "second")
        .AddManifest("AssetBundleManifest", {{"ui/main_ab", {"shared_ab"}}})
        .AddAsset("future", "SomethingNew", {1, 2, 3});
    return writer;
}

class BundleTest : public testsupport::EngineTest {
protected:
    testsupport::TempDir m_dir{"gamehost-bundles"};
};

TEST_F(BundleTest, AssetsAreFoundByNameAndTypeFromFileAndMemory) {
    const std::string path = m_dir / "ui/main_ab";
    Sample().WriteFile(path);
    for (bool fromFile : {true, false}) {
        SCOPED_TRACE(fromFile ? "file" : "memory");
        auto bundle = fromFile ? Bundle::OpenFile(path) : Bundle::OpenMemory(Share(Sample().Bytes()));
        ASSERT_TRUE(bundle);
        EXPECT_EQ(bundle->name(), "ui/main_ab");
        EXPECT_FALSE(bundle->holdsScenes());

        auto config = As<TextAsset>(bundle->GetAsset("config"));  // names match without ASCII case
        ASSERT_TRUE(config);
        EXPECT_EQ(config->text(), "hello");
        EXPECT_EQ(bundle->GetAsset("Config", &TextAsset::StaticType()), config);  // the same object while it lives
        EXPECT_FALSE(bundle->GetAsset("Config", &BundleManifest::StaticType()));
        EXPECT_FALSE(bundle->GetAsset("missing"));
        EXPECT_FALSE(bundle->GetAsset("future"));  // unknown types are not listed

        auto manifest = As<BundleManifest>(bundle->GetAsset("AssetBundleManifest", &BundleManifest::StaticType()));
        ASSERT_TRUE(manifest);
        EXPECT_EQ(manifest->Dependencies("ui/main_ab"), std::vector<std::string>{"shared_ab"});
        // A bundle the manifest does not list has an empty dependency list, which callers cannot
        // tell from a listed bundle without dependencies.
        EXPECT_TRUE(manifest->Dependencies("unknown").empty());

        EXPECT_EQ(bundle->GetAllAssets().size(), 3u);
        EXPECT_EQ(bundle->GetAllAssets(&TextAsset::StaticType()).size(), 2u);
        // Both passes open the same bundle, and it may be open only once, so the file pass has to
        // close its copy before the memory pass opens another.
        bundle->Close(false);
    }
}

// A bundle's index is read with its header when it is short; a long one is read whole too.
TEST_F(BundleTest, ALongIndexIsReadWhole) {
    BundleWriter writer("many_ab");
    // Each name has 41 characters before its number, so 300 of them put more than 12,000 bytes of
    // names into the index. The entry added last is then read back, which a cut-off index would
    // not allow.
    for (int i = 0; i < 300; ++i)
        writer.AddText("an asset with a rather long name, number " + std::to_string(i), "#" + std::to_string(i));
    const std::string path = m_dir / "many_ab";
    writer.WriteFile(path);
    auto bundle = Bundle::OpenFile(path);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->GetAllAssets().size(), 300u);
    auto last = As<TextAsset>(bundle->GetAsset("an asset with a rather long name, number 299"));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->text(), "#299");
    bundle->Close(false);
}

// Taken from memory, a large asset that is most of its bundle shares the bundle's bytes, and a
// small one gets bytes of its own (so that it does not keep the whole buffer alive); both outlive
// the bundle and the bytes it was opened from.
TEST_F(BundleTest, AssetsTakenFromMemoryOutliveTheBundleAndItsBytes) {
    std::vector<std::uint8_t> large(3 * 1024 * 1024);
    // The first term repeats every 256 bytes; the second adds one for each 4096-byte block, so
    // byte 0 is 0 and byte 4096 is 1. A block copied from the wrong place would thus not compare
    // equal.
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i * 31 + (i >> 12));
    Bytes bytes = Share(BundleWriter("large_ab").AddBytes("large", large).AddText("small", "tiny").Bytes());
    auto bundle = Bundle::OpenMemory(bytes);
    ASSERT_TRUE(bundle);
    auto big = As<TextAsset>(bundle->GetAsset("large"));
    auto small = As<TextAsset>(bundle->GetAsset("small"));
    ASSERT_TRUE(big && small);
    // Tells whether an address lies within the buffer the bundle was opened from. It reads bytes
    // by reference, so it can be used only before bytes is reset below.
    auto inside = [&](const std::uint8_t* r_at) {
        return r_at >= bytes->data() && r_at < bytes->data() + bytes->size();
    };
    EXPECT_TRUE(inside(big->bytes().data()));
    EXPECT_FALSE(inside(small->bytes().data()));
    // The test's own share goes first, then the bundle is closed and its object released. From
    // here on only the assets can keep their contents alive, and large remains as the separate
    // copy to compare with.
    bytes.reset();
    bundle->Close(false);
    bundle.reset();
    EXPECT_TRUE(std::equal(big->bytes().begin(), big->bytes().end(), large.begin(), large.end()));
    EXPECT_EQ(small->text(), "tiny");
}

TEST_F(BundleTest, ABundleFileReplacedOnDiskStillGivesTheOpenBundlesAssets) {
    const std::string path = m_dir / "ui/main_ab";
    Sample().WriteFile(path);
    auto bundle = Bundle::OpenFile(path);
    ASSERT_TRUE(bundle);
    // The new file is written beside the old one and then renamed over it, so the old contents are
    // replaced as a whole and not overwritten in place. Config is first asked for after the
    // rename, so the open bundle must not go back to the path to find it.
    BundleWriter("ui/main_ab").AddText("Config", "a newer and longer text").WriteFile(path + ".new");
    std::filesystem::rename(path + ".new", path);
    EXPECT_EQ(As<TextAsset>(bundle->GetAsset("Config"))->text(), "hello");
    bundle->Close(false);
    // The first bundle is closed before this, as the new file carries the same bundle name and
    // would otherwise be refused.
    auto reopened = Bundle::OpenFile(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(As<TextAsset>(reopened->GetAsset("Config"))->text(), "a newer and longer text");
}

TEST_F(BundleTest, DamagedOrForeignDataIsNoBundle) {
    const std::vector<std::uint8_t> good = Sample().Bytes();
    // The trace prints the index of a failing case: 0 to 4 are the ones listed here, 5 is the
    // changed version and 6 the changed scene count.
    std::vector<std::vector<std::uint8_t>> cases = {
        {},
        std::vector<std::uint8_t>(good.begin(), good.begin() + 10),  // inside the header
        std::vector<std::uint8_t>(good.begin(), good.begin() + 40),  // inside the index
        std::vector<std::uint8_t>(good.begin(), good.end() - 1),     // a blob runs past the end
        std::vector<std::uint8_t>(good.size(), 0x5A),                // not ours
    };
    auto badVersion = good;
    // Only this byte differs from the good data, so nothing but the version can cause the refusal.
    badVersion[8] = 2;
    cases.push_back(badVersion);
    auto hugeCount = good;
    // The sum is byte 31, where 10 is the length of the bundle name; another name in Sample would
    // move the count and this test would damage something else.
    hugeCount[16 + 4 + 10 + 1] = 0xFF;  // the scene count after the name "ui/main_ab" and the flags
    cases.push_back(hugeCount);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(Bundle::OpenMemory(Share(cases[i])));
    }
    // Missing data is refused in the same way as damaged data, with a null bundle.
    EXPECT_FALSE(Bundle::OpenMemory(nullptr));
    EXPECT_FALSE(Bundle::OpenFile(m_dir / "absent"));
    EXPECT_TRUE(log().Contains("Unable to open archive file: " + (m_dir / "absent")));
}

TEST_F(BundleTest, ABundleIsOpenOnceUntilClosed) {
    auto first = Bundle::OpenMemory(Share(Sample().Bytes()));
    ASSERT_TRUE(first);
    // The second call brings a freshly built buffer, so the open bundle is recognised by what the
    // data holds and not by its address.
    EXPECT_FALSE(Bundle::OpenMemory(Share(Sample().Bytes())));
    EXPECT_TRUE(log().Contains("can't be loaded because another AssetBundle with the same files is already loaded"));
    first->Close(false);
    auto second = Bundle::OpenMemory(Share(Sample().Bytes()));
    EXPECT_TRUE(second);
    second.reset();  // let go without Close: closed too
    EXPECT_TRUE(Bundle::OpenMemory(Share(Sample().Bytes())));
}

TEST_F(BundleTest, ClosingKeepsOrDestroysTheAssetsTaken) {
    for (bool unloadAll : {false, true}) {
        auto bundle = Bundle::OpenMemory(Share(Sample().Bytes()));
        ASSERT_TRUE(bundle);
        auto config = bundle->GetAsset("Config");
        // The flag decides only what happens to assets already taken: false leaves config alive,
        // true destroys it while the test still holds it. In both cases the closed bundle can
        // still be called and gives nothing more.
        bundle->Close(unloadAll);
        EXPECT_EQ(platform::engine::Alive(config), !unloadAll);
        EXPECT_FALSE(bundle->GetAsset("Config"));
        EXPECT_TRUE(bundle->GetAllAssets().empty());
    }
}

TEST_F(BundleTest, SceneBundlesMakeTheirScenesAvailable) {
    auto scenes = Bundle::OpenMemory(Share(BundleWriter("scenes/loading_ab").AddScene("Loading").Bytes()));
    ASSERT_TRUE(scenes);
    EXPECT_TRUE(scenes->holdsScenes());
    EXPECT_TRUE(Bundle::SceneAvailable("Loading"));
    // Scenes go with the bundle even when taken assets are kept, so a scene can be found only
    // while its bundle is open.
    scenes->Close(false);
    EXPECT_FALSE(Bundle::SceneAvailable("Loading"));
}

TEST_F(BundleTest, AsynchronousOperationsCompleteFromTheNextFrame) {
    const std::string path = m_dir / "ui/main_ab";
    Sample().WriteFile(path);
    auto open = Bundle::OpenFileAsync(path);
    EXPECT_FALSE(open->isDone());
    Frame();
    ASSERT_TRUE(open->isDone());
    auto bundle = open->assetBundle();
    ASSERT_TRUE(bundle);

    auto one = bundle->GetAssetAsync("Config", &TextAsset::StaticType());
    auto all = bundle->GetAllAssetsAsync(&TextAsset::StaticType());
    // A bundle without assets is still a valid one. It needs a name other than that of the bundle
    // opened above, which is still open.
    auto memory = Bundle::OpenMemoryAsync(Share(BundleWriter("other_ab").Bytes()));
    EXPECT_FALSE(one->isDone() || all->isDone() || memory->isDone());
    Frame();
    ASSERT_TRUE(one->isDone() && all->isDone() && memory->isDone());
    EXPECT_EQ(As<TextAsset>(one->asset())->text(), "hello");
    // The result is a pointer to the list, and it has to be checked before use, as the closed case
    // below shows.
    ASSERT_TRUE(all->allAssets());
    EXPECT_EQ(all->allAssets()->size(), 2u);
    EXPECT_TRUE(memory->assetBundle());

    // Closed before the load runs: no array at all.
    auto late = bundle->GetAllAssetsAsync();
    // The request outlives the close and is completed by the next frame with a null list. This
    // differs from GetAllAssets on a closed bundle, which returns an empty one.
    bundle->Close(false);
    Frame();
    EXPECT_FALSE(late->allAssets());
}

}  // namespace
