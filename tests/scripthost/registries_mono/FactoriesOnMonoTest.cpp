#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "platform/clr/Domain.h"
#include "platform/clr/ManagedThrow.h"
#include "platform/clr/Runtime.h"
#include "scripthost/LoadRegistrations.h"
#include "scripthost/ScriptRegistries.h"
#include "scripthost/delegates/HostDelegateTypes.h"
#include "scripthost/delegates/ManagedDelegates.h"

namespace {

using platform::clr::Domain;
using platform::clr::ManagedThrow;
using platform::clr::MethodHandle;
using platform::clr::Value;
namespace w = IL::words;
namespace d = IL::delegates;

// The runtime and the fixture, once per process, with the registries of a load in place.
Domain& LoadedRegistries() {
    static Domain& domain = [&]() -> Domain& {
        Domain& started = platform::clr::Runtime::Start();
        std::ifstream in(std::filesystem::path(GAMEHOST_MANAGED_DIR) / "DllRegistries.dll", std::ios::binary);
        std::vector<std::uint8_t> image{std::istreambuf_iterator<char>(in), {}};
        auto loaded = started.LoadAssembly("DllRegistries.dll", image, std::nullopt);
        if (!loaded) throw std::runtime_error(loaded.error().Text());
        IL::RegisterCrossBindingAdaptors(started);
        IL::RegisterDelegateSignatures(started);
        IL::RegisterDelegateConvertors(started);
        return started;
    }();
    return domain;
}

class FactoriesOnMono : public ::testing::Test {
protected:
    Domain& domain = LoadedRegistries();
    platform::clr::TypeHandle callbacks = domain.FindType("REG.Callbacks");

    MethodHandle Method(std::string_view r_name, int r_parameters) {
        MethodHandle method = domain.FindMethod(callbacks, r_name, r_parameters);
        EXPECT_TRUE(method) << r_name;
        return method;
    }
    Value Call(std::string_view r_name, std::vector<Value> r_args = {}) {
        auto result = domain.Invoke(Method(r_name, static_cast<int>(r_args.size())), {}, r_args);
        EXPECT_TRUE(result.ok()) << result.error().Text();
        return result.ok() ? result.value() : Value();
    }
};

TEST_F(FactoriesOnMono, ActionsOfNoneToFourArgumentsRunTheInterpretedMethod) {
    auto tick = IL::MakeDelegate<IL::Action<>>(domain, Method("Tick", 0));
    ASSERT_TRUE(tick.ok()) << tick.error().Text();
    std::int32_t before = *Call("Calls").TryGet<std::int32_t>();
    tick.value()();
    EXPECT_EQ(Call("Calls"), Value(before + 1));

    auto flag = IL::MakeDelegate<IL::Action<w::Bool, w::Text>>(domain, Method("Flag", 2));
    ASSERT_TRUE(flag.ok()) << flag.error().Text();
    flag.value()(true, "two");
    EXPECT_EQ(Call("Last"), Value("on two"));

    auto packet = IL::MakeDelegate<IL::Action<w::Int, w::Int, w::ByteArray, w::Int>>(domain, Method("Packet", 4));
    ASSERT_TRUE(packet.ok()) << packet.error().Text();
    const std::uint8_t bytes[] = {1, 2, 3};
    packet.value()(9, 1, Value(domain.NewBytes(bytes)), 2);
    EXPECT_EQ(Call("Last"), Value("9/1/3/2"));

    auto wrong = IL::MakeDelegate<IL::Action<w::Int, w::Text>>(domain, Method("Flag", 2));
    EXPECT_EQ(wrong.error().type, "System.NotSupportedException") << "action(int, text) is not registered";
}

TEST_F(FactoriesOnMono, FunctionsReturnTheirResultsWholeAndManagedFailuresReachTheCaller) {
    auto compare = IL::MakeDelegate<IL::Func<w::Int, w::Int, w::Int>>(domain, Method("Compare", 2));
    ASSERT_TRUE(compare.ok()) << compare.error().Text();
    EXPECT_EQ(compare.value()(10, 3), 7);

    auto getter = IL::MakeHostDelegate<d::TweenGetter<w::Vector3>>(domain, Method("Position", 0));
    ASSERT_TRUE(getter.ok()) << getter.error().Text();
    Value position = getter.value()();
    EXPECT_EQ(Call("Show", {position}), Value("1.5,-2,3.25")) << "all three components";

    auto throws = IL::MakeHostDelegate<d::EngineAction>(domain, Method("Throws", 0));
    ASSERT_TRUE(throws.ok());
    try {
        throws.value()();
        FAIL() << "the interpreted exception must reach the invoker";
    } catch (const ManagedThrow& r_error) {
        EXPECT_EQ(r_error.type(), "System.InvalidOperationException");
        EXPECT_EQ(r_error.message(), "interpreted failure");
    }
}

TEST_F(FactoriesOnMono, ConvertedDelegatesRunOnTheMainThreadAndOnForeignThreads) {
    auto comparison = IL::MakeHostDelegate<d::Comparison<w::Int>>(domain, Method("Compare", 2));
    ASSERT_TRUE(comparison.ok()) << comparison.error().Text();
    auto start = IL::MakeHostDelegate<d::ThreadStart>(domain, Method("Tick", 0));
    ASSERT_TRUE(start.ok());
    EXPECT_EQ(comparison.value()(2, 5), -3);

    std::int32_t before = *Call("Calls").TryGet<std::int32_t>();
    int fromWorker = 0;
    bool attachedBefore = true, attachedAfter = true;
    std::thread worker([&] {
        attachedBefore = domain.IsCurrentThreadAttached();
        fromWorker = comparison.value()(40, 2);
        start.value()();
        attachedAfter = domain.IsCurrentThreadAttached();
    });
    worker.join();
    std::thread(start.value().callable()).join();  // as the thread's own start routine
    EXPECT_FALSE(attachedBefore);
    EXPECT_FALSE(attachedAfter) << "attached for the calls only";
    EXPECT_EQ(fromWorker, 38);
    EXPECT_EQ(Call("Calls"), Value(before + 3));
}

TEST_F(FactoriesOnMono, ADelegateManagedCodeMadeIsWrappedAndAMisshapenOneFailsOnEachCall) {
    Value recorder = Call("MakeRecorder");
    ASSERT_NE(recorder.TryObject(), nullptr);
    auto record = IL::WrapDelegate<IL::Action<w::Text>>(domain, *recorder.TryObject());
    record("this");
    EXPECT_EQ(Call("Last"), Value("recorded this"));

    auto position = IL::ConvertDelegate<d::SetPositionCallback>(domain, *recorder.TryObject());
    for (int attempt = 0; attempt < 2; ++attempt) EXPECT_THROW(position(4), ManagedThrow);
    EXPECT_EQ(Call("Last"), Value("recorded this"));
}

}  // namespace
