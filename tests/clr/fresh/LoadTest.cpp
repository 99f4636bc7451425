// Each case here needs a process in which nothing was loaded yet; CTest runs every case in a
// process of its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/clr/Domain.h"
#include "platform/clr/Runtime.h"
#include "tests/clr/support/ClrFixtures.h"

namespace {

using platform::clr::Domain;
using platform::clr::Value;

std::span<const std::uint8_t> Bytes(const std::vector<std::uint8_t>& r_bytes) { return r_bytes; }

Domain& StartedWithHostSurface() {
    Domain& domain = platform::clr::Runtime::Start();
    clrtest::BindFixtureCalls(domain);
    EXPECT_TRUE(domain.LoadAssembly("HostSurface.dll", clrtest::ReadManaged("HostSurface.dll"), std::nullopt).ok());
    return domain;
}

TEST(ClrFreshProcess, BeforeAnyLoadNothingOfTheGameIsThere) {
    EXPECT_EQ(platform::clr::Runtime::Current(), nullptr);
    Domain& domain = platform::clr::Runtime::Start();
    EXPECT_EQ(&platform::clr::Runtime::Start(), &domain) << "started once";
    EXPECT_EQ(platform::clr::Runtime::Current(), &domain);
    EXPECT_TRUE(domain.Assemblies().empty());
    EXPECT_FALSE(domain.FindType("GAME.Main"));
    EXPECT_TRUE(domain.FindType("System.Object"));
}

TEST(ClrFreshProcess, WithoutSymbolsTheStackNamesNoFileEvenWhenASymbolsFileLiesBesideTheImage) {
    // The build folder holds DllGameMain.pdb next to DllGameMain.dll; the runtime must not
    // pick it up by name.
    ASSERT_EQ(chdir(GAMEHOST_MANAGED_DIR), 0);
    Domain& domain = StartedWithHostSurface();
    auto game = domain.LoadAssembly("DllGameMain.dll", clrtest::ReadManaged("DllGameMain.dll"), std::nullopt);
    ASSERT_TRUE(game.ok()) << game.error().Text();
    EXPECT_FALSE(domain.HasSymbols(game.value()));
    auto failed = domain.Invoke(clrtest::Method(domain, "GAME.Main", "Fail", 0), {}, {});
    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.error().stackText.find("GAME.Main.Fail"), std::string::npos) << failed.error().stackText;
    EXPECT_EQ(failed.error().stackText.find(clrtest::FixtureSourceName()), std::string::npos)
        << failed.error().stackText;
    auto stack = domain.Invoke(clrtest::Method(domain, "GAME.Main", "Nested", 0), {}, {});
    ASSERT_TRUE(stack.ok());
    EXPECT_EQ(stack.value().TryText()->find(clrtest::FixtureSourceName()), std::string::npos)
        << *stack.value().TryText();
}

TEST(ClrFreshProcess, UnreadableSymbolsFailTheLoadBeforeAnythingIsLoaded) {
    Domain& domain = StartedWithHostSurface();
    std::vector<std::uint8_t> image = clrtest::ReadManaged("DllGameMain.dll");
    std::vector<std::uint8_t> symbols = clrtest::ReadManaged("DllGameMain.pdb");
    std::vector<std::uint8_t> otherBuild = symbols;
    // The #Pdb stream's id follows its 4-byte-aligned "#Pdb" header name; change one id byte.
    auto stream = std::search(otherBuild.begin(), otherBuild.end(), std::begin("#Pdb"), std::end("#Pdb") - 1);
    ASSERT_NE(stream, otherBuild.end());
    std::uint32_t offset = 0;
    std::memcpy(&offset, &*(stream - 8), 4);
    otherBuild[offset] ^= 0xFF;
    std::vector<std::uint8_t> cut(symbols.begin(), symbols.begin() + 40);
    std::vector<std::uint8_t> garbage(symbols.size(), 0x5A);
    std::vector<std::uint8_t> mdb = clrtest::ReadManaged("obj/DllGameMain.dll.mdb");
    struct Case {
        const char* what;
        std::vector<std::uint8_t> symbols;
    };
    const Case cases[] = {
        {"empty", {}},      {"garbage", garbage},        {"cut short", cut}, {"another build's", otherBuild},
        {"mono .mdb", mdb}, {"an image instead", image},
    };
    std::size_t loadedBefore = domain.Assemblies().size();
    for (const Case& c : cases) {
        auto load = domain.LoadAssembly("DllGameMain.dll", image, Bytes(c.symbols));
        ASSERT_FALSE(load.ok()) << c.what;
        EXPECT_EQ(load.error().type, "System.BadImageFormatException") << c.what;
        EXPECT_NE(load.error().message.find("symbols of DllGameMain.dll unreadable"), std::string::npos)
            << c.what << ": " << load.error().message;
        EXPECT_EQ(domain.Assemblies().size(), loadedBefore) << c.what;
        EXPECT_FALSE(domain.FindType("GAME.Main")) << c.what;
    }
    // Nothing of the refused loads stands in the way of a good one.
    auto good = domain.LoadAssembly("DllGameMain.dll", image, Bytes(symbols));
    ASSERT_TRUE(good.ok()) << good.error().Text();
    EXPECT_TRUE(domain.HasSymbols(good.value()));
}

TEST(ClrFreshProcess, AnUnreadableImageFailsTheLoad) {
    Domain& domain = platform::clr::Runtime::Start();
    std::vector<std::uint8_t> image = clrtest::ReadManaged("DllGameMain.dll");
    std::vector<std::uint8_t> cut(image.begin(), image.begin() + image.size() / 3);
    const std::vector<std::uint8_t> cases[] = {{}, std::vector<std::uint8_t>(4096, 0x33), cut};
    for (const auto& bytes : cases) {
        auto load = domain.LoadAssembly("DllGameMain.dll", bytes, std::nullopt);
        ASSERT_FALSE(load.ok());
        EXPECT_EQ(load.error().type, "System.BadImageFormatException");
    }
    EXPECT_TRUE(domain.Assemblies().empty());
}

TEST(ClrFreshProcess, ASecondLoadOfTheSameAssemblyIsRefusedAndTheFirstStillServes) {
    Domain& domain = StartedWithHostSurface();
    std::vector<std::uint8_t> image = clrtest::ReadManaged("DllGameMain.dll");
    auto first = domain.LoadAssembly("DllGameMain.dll", image, std::nullopt);
    ASSERT_TRUE(first.ok());
    auto start = clrtest::Method(domain, "GAME.Main", "Start", 0);
    ASSERT_TRUE(domain.Invoke(start, {}, {}).ok());

    std::vector<std::uint8_t> symbols = clrtest::ReadManaged("DllGameMain.pdb");
    auto second = domain.LoadAssembly("DllGameMain.dll", image, Bytes(symbols));
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error().type, "System.InvalidOperationException");
    // Built after the refused image was closed: the name must not come from that image.
    EXPECT_EQ(second.error().message, "assembly DllGameMain is already loaded");
    EXPECT_EQ(domain.Assemblies().size(), 2u);
    EXPECT_EQ(domain.FindType("GAME.Main"), domain.Describe(start).declaringType);
    EXPECT_EQ(domain.Invoke(clrtest::Method(domain, "GAME.Main", "StartCount", 0), {}, {}).value(), Value(1));
}

}  // namespace
