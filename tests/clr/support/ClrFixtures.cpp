#include "tests/clr/support/ClrFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/clr/InternalCallTable.h"
#include "platform/clr/ManagedThrow.h"
#include "platform/clr/Runtime.h"

namespace clrtest {
namespace {

std::atomic<int> g_destroyedGuards{0};

struct Guard {
    ~Guard() { g_destroyedGuards.fetch_add(1); }
};

std::int32_t NativeAdd(std::int32_t r_a, std::int32_t r_b) { return r_a + r_b; }

void NativeFail(std::string r_text) {
    Guard guard;
    throw platform::clr::ManagedThrow::Argument("host refused " + r_text);
}

std::string NativeStack() { return platform::clr::Runtime::Current()->CurrentStackText(); }

// Calls back into managed code; a managed failure goes on to the managed caller unchanged.
std::int32_t NativeApply(platform::clr::ManagedRef r_op, std::int32_t r_a, std::int32_t r_b) {
    platform::clr::Domain& domain = *platform::clr::Runtime::Current();
    const platform::clr::Value args[] = {platform::clr::Value(r_a), platform::clr::Value(r_b)};
    auto result = domain.InvokeDelegate(r_op, args);
    if (!result) throw platform::clr::ManagedThrow(result.error());
    return *result.value().TryGet<std::int32_t>();
}

}  // namespace

std::vector<std::uint8_t> ReadManaged(std::string_view r_file) {
    std::filesystem::path path = std::filesystem::path(GAMEHOST_MANAGED_DIR) / r_file;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("missing " + path.string());
    return {std::istreambuf_iterator<char>(in), {}};
}

int FixtureLine(std::string_view r_marker) {
    std::ifstream in(GAMEHOST_FIXTURE_SOURCE);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
        if (line.find(r_marker) != std::string::npos) return number;
    throw std::runtime_error("marker not in the fixture");
}

std::string FixtureSourceName() { return std::filesystem::path(GAMEHOST_FIXTURE_SOURCE).filename().string(); }

void BindFixtureCalls(platform::clr::Domain& r_domain) {
    using platform::clr::BindInternalCall;
    r_domain.AddInternalCall("GAME.Native::Add", BindInternalCall<&NativeAdd>());
    r_domain.AddInternalCall("GAME.Native::Fail", BindInternalCall<&NativeFail>());
    r_domain.AddInternalCall("GAME.Native::Stack", BindInternalCall<&NativeStack>());
    r_domain.AddInternalCall("GAME.Native::Apply", BindInternalCall<&NativeApply>());
}

int DestroyedGuards() { return g_destroyedGuards.load(); }

Loaded& LoadedGame() {
    static Loaded loaded = [] {
        platform::clr::Domain& domain = platform::clr::Runtime::Start();
        platform::clr::InternalCallTable::InstallAll(domain);
        BindFixtureCalls(domain);
        auto surface = domain.LoadAssembly("HostSurface.dll", ReadManaged("HostSurface.dll"), std::nullopt);
        if (!surface) throw std::runtime_error(surface.error().Text());
        std::vector<std::uint8_t> image = ReadManaged("DllGameMain.dll");
        std::vector<std::uint8_t> symbols = ReadManaged("DllGameMain.pdb");
        auto game = domain.LoadAssembly("DllGameMain.dll", image, std::span<const std::uint8_t>(symbols));
        if (!game) throw std::runtime_error(game.error().Text());
        return Loaded{domain, surface.value(), game.value()};
    }();
    return loaded;
}

platform::clr::MethodHandle Method(platform::clr::Domain& r_domain, std::string_view r_type, std::string_view r_name,
                                   int r_parameterCount) {
    platform::clr::TypeHandle type = r_domain.FindType(r_type);
    EXPECT_TRUE(type) << r_type;
    platform::clr::MethodHandle method = r_domain.FindMethod(type, r_name, r_parameterCount);
    EXPECT_TRUE(method) << r_type << "::" << r_name;
    return method;
}

}  // namespace clrtest
