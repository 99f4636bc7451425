#include <gtest/gtest.h>

#include <set>

#include "platform/clr/FakeDomain.h"
#include "platform/clr/ManagedThrow.h"
#include "scripthost/LoadRegistrations.h"
#include "scripthost/ScriptRegistries.h"
#include "scripthost/delegates/HostDelegateTypes.h"
#include "scripthost/delegates/ManagedDelegates.h"

namespace {

using platform::clr::FakeCall;
using platform::clr::FakeDomain;
using platform::clr::ManagedThrow;
using platform::clr::Value;
namespace w = IL::words;
namespace d = IL::delegates;

class DelegateRegistries : public ::testing::Test {
protected:
    DelegateRegistries() {
        IL::RegisterDelegateSignatures(fake);
        IL::RegisterDelegateConvertors(fake);
    }
    ~DelegateRegistries() override { IL::ScriptRegistries::Forget(fake); }

    FakeDomain fake;
    IL::DelegateRegistry& registry = IL::ScriptRegistries::Of(fake).delegates();
};

TEST_F(DelegateRegistries, TheSignatureListHas105RegistrationsOf104SignaturesAndTheFirstRepeatServes) {
    auto rows = registry.Registrations();
    ASSERT_EQ(rows.size(), 105u);
    EXPECT_EQ(registry.DistinctSignatures(), 104u);

    const std::pair<int, std::string> expected[] = {
        {1, "function(→ task of text)"},
        {2, "action(text, text, log type)"},
        {6, "function(IComparableAdapter.Adaptor, IComparableAdapter.Adaptor → int)"},
        {10, "action(int, int, byte array, int)"},
        {14, "function(interpreted instance, interpreted instance → int)"},
        {17, "action(scene object, axis event data)"},
        {24, "action(Downloader, exception)"},
        {36, "action(engine object array)"},
        {45, "action(shader array)"},
        {47, "function(text, int, character → character)"},
        {51, "action(object)"},
        {72, "action(ScriptBehaviourAdapter.Adaptor)"},
        {73, "action(2D texture)"},
        {74, "function(→ object)"},
        {95, "function(→ ScriptBehaviourAdapter.Adaptor)"},
        {97, "function(interpreted instance, interpreted instance → int)"},
        {102, "function(text, text → int)"},
        {104, "action(track entry, skeleton event)"},
        {105, "action(text, PushNotification.MessageType)"},
    };
    for (const auto& [row, text] : expected) EXPECT_EQ(rows[row - 1].Text(), text) << "row " << row;

    EXPECT_EQ(rows[96], rows[13]);
    EXPECT_EQ(registry.Serving(rows[96]), 13u) << "the first registration serves";
    for (const auto& row : rows) EXPECT_FALSE(row.IsNoArgumentAction());
    EXPECT_TRUE(registry.Accepts(IL::Action<>::Signature())) << "the no-argument action needs no registration";

    // Comparison shapes: only those of the list are accepted.
    EXPECT_TRUE(registry.Accepts(IL::Func<w::Int, w::Int, w::Int>::Signature()));
    EXPECT_TRUE(registry.Accepts(IL::Func<w::Int, w::JsonNode, w::JsonNode>::Signature()));
    EXPECT_FALSE(registry.Accepts(IL::Func<w::Int, w::UInt, w::UInt>::Signature()));
    EXPECT_FALSE(registry.Accepts(IL::Func<w::Int, w::Bool, w::Bool>::Signature()));
    EXPECT_FALSE(registry.Accepts(IL::Func<w::Int, w::Vector3, w::Vector3>::Signature()));

    // Registering again changes nothing about which one serves.
    registry.RegisterFunctionDelegate(rows[0]);
    EXPECT_EQ(registry.Serving(rows[0]), 0u);
    EXPECT_EQ(registry.DistinctSignatures(), 104u);
    EXPECT_THROW(registry.RegisterMethodDelegate(rows[0]), ManagedThrow) << "a function is no method signature";
}

TEST_F(DelegateRegistries, NinetyConvertorsInTheirOrderAndBoolGetsNoTweenTypes) {
    auto entries = registry.Convertors();
    ASSERT_EQ(entries.size(), 90u);
    std::set<std::string> names;
    for (const auto& entry : entries) names.insert(entry.type.name);
    EXPECT_EQ(names.size(), 90u);

    const std::pair<int, std::string> expected[] = {
        {1, "Engine.Application+LogCallback"},
        {5, "System.Threading.ThreadStart"},
        {7, "GAME.EventTriggerListener+PointerDelegate"},
        {8, "GAME.EventTriggerListener+AxisEventDataDelegate"},
        {16, "Skeletal.TrackEntryEventDelegate"},
        {17, "Engine.Events.Action`1[System.Object]"},  // object: no tween
        {18, "System.Comparison`1[System.Object]"},
        {19, "Tweening.Getter`1[System.Single]"},
        {20, "Tweening.Setter`1[System.Single]"},
        {21, "Engine.Events.Action`1[System.Single]"},
        {22, "System.Comparison`1[System.Single]"},
        {47, "Engine.Events.Action`1[System.Boolean]"},  // after 7 tweened types of 4
        {48, "System.Comparison`1[System.Boolean]"},
        {49, "Tweening.Getter`1[Engine.Vector2]"},
        {81, "Engine.Events.Action`1[JsonTree.JsonNode]"},
        {89, "Engine.Events.Action`1[IL.ScriptBehaviourAdapter+Adaptor]"},
        {90, "System.Comparison`1[IL.ScriptBehaviourAdapter+Adaptor]"},
    };
    for (const auto& [position, name] : expected)
        EXPECT_EQ(entries[position - 1].type.name, name) << "convertor " << position;
    EXPECT_FALSE(registry.HasConvertor("Tweening.Setter`1[System.Boolean]"));
    EXPECT_FALSE(registry.HasConvertor("Tweening.Getter`1[JsonTree.JsonNode]"));
    EXPECT_TRUE(registry.HasConvertor("System.Comparison`1[System.UInt32]"));
    EXPECT_EQ(*entries[6].type.shape, (IL::Action<w::SceneObject, w::PointerEventData>::Signature()));
}

TEST_F(DelegateRegistries, ASecondConvertorForATypeReplacesTheFirstInPlaceAndNonDelegatesAreRefused) {
    int replaced = 0;
    registry.RegisterConvertor(IL::HostDelegateType::Of<d::ThreadStart>(),
                               [&](std::shared_ptr<const IL::DelegateInvoker>) -> std::any {
                                   ++replaced;
                                   return IL::HostDelegate<d::ThreadStart>([] {});
                               });
    auto entries = registry.Convertors();
    ASSERT_EQ(entries.size(), 90u);
    EXPECT_EQ(entries[4].type.name, "System.Threading.ThreadStart");
    IL::ConvertDelegate<d::ThreadStart>(fake, std::shared_ptr<const IL::DelegateInvoker>());
    EXPECT_EQ(replaced, 1);

    try {
        registry.RegisterConvertor(IL::HostDelegateType{"GAME.Main", std::nullopt, std::nullopt}, nullptr);
        FAIL() << "a type that is no delegate type is refused";
    } catch (const ManagedThrow& r_error) {
        EXPECT_EQ(r_error.type(), "System.NotSupportedException");
    }
    EXPECT_EQ(registry.Convertors().size(), 90u);
}

// Interpreted methods of a small fake assembly, each recording what it was given.
class ConvertedDelegates : public DelegateRegistries {
protected:
    ConvertedDelegates() {
        auto game = fake.DefineAssembly("Game");
        auto callbacks = fake.DefineType(game, "GAME.Callbacks");
        auto text = fake.FindType("System.String");
        auto int32 = fake.FindType("System.Int32");
        onLog = fake.DefineMethod(callbacks, {.name = "OnLog",
                                              .parameters = {text, text, int32},
                                              .isStatic = true,
                                              .body = [this](const FakeCall& r_call) {
                                                  ++calls;
                                                  seen.assign(r_call.args.begin(), r_call.args.end());
                                                  return Value();
                                              }});
        compare = fake.DefineMethod(callbacks, {.name = "Compare",
                                                .parameters = {int32, int32},
                                                .returns = int32,
                                                .isStatic = true,
                                                .body = [this](const FakeCall&) {
                                                    ++calls;
                                                    return Value(std::int32_t{7});
                                                }});
        compareUInt = fake.DefineMethod(callbacks,
                                        {.name = "CompareUInt",
                                         .parameters = {fake.FindType("System.UInt32"), fake.FindType("System.UInt32")},
                                         .returns = int32,
                                         .isStatic = true});
        tick = fake.DefineMethod(callbacks, {.name = "Tick", .isStatic = true, .body = [this](const FakeCall&) {
                                                 ++calls;
                                                 return Value();
                                             }});
        EXPECT_TRUE(fake.LoadAssembly("Game.dll", fake.ImageOf(game), std::nullopt).ok());
    }

    platform::clr::MethodHandle onLog, compare, compareUInt, tick;
    int calls = 0;
    std::vector<Value> seen;
};

TEST_F(ConvertedDelegates, WrappersPassArgumentsInOrderAndResultsUnchanged) {
    auto log = IL::MakeHostDelegate<d::LogCallback>(fake, onLog);
    ASSERT_TRUE(log.ok()) << log.error().Text();
    log.value()("message", "stack", Value(std::int32_t{3}));
    EXPECT_EQ(seen, (std::vector<Value>{Value("message"), Value("stack"), Value(std::int32_t{3})}));

    auto comparison = IL::MakeHostDelegate<d::Comparison<w::Int>>(fake, compare);
    ASSERT_TRUE(comparison.ok()) << comparison.error().Text();
    EXPECT_EQ(comparison.value()(1, 2), 7) << "no folding to -1, 0, 1";

    auto uintComparison = IL::MakeHostDelegate<d::Comparison<w::UInt>>(fake, compareUInt);
    ASSERT_FALSE(uintComparison.ok()) << "its convertor exists, its signature is not registered";
    EXPECT_EQ(uintComparison.error().type, "System.NotSupportedException");
    EXPECT_EQ(IL::MakeDelegate<IL::Action<w::Int>>(fake, compare).error().type, "System.ArgumentException")
        << "a method of another shape";
}

TEST_F(ConvertedDelegates, TwoConversionsAreDistinctDelegatesOfOneMethodWithoutARegisteredSignature) {
    auto act = IL::MakeGenericDelegate<IL::Action<>>(fake, tick);
    ASSERT_TRUE(act.ok()) << act.error().Text();
    auto first = IL::ConvertDelegate<d::EngineAction>(fake, act.value());
    auto second = IL::ConvertDelegate<d::EngineAction>(fake, act.value());
    first();
    second();
    auto thread = IL::ConvertDelegate<d::ThreadStart>(fake, act.value());
    auto tween = IL::ConvertDelegate<d::TweenCallback>(fake, act.value());
    thread();
    tween();
    EXPECT_EQ(calls, 4);
}

TEST_F(ConvertedDelegates, AMissingOrMisshapenGenericDelegateFailsOnEveryCallNotOnConversion) {
    auto missing = IL::ConvertDelegate<d::EngineAction>(fake, std::shared_ptr<const IL::DelegateInvoker>());
    auto act = IL::MakeGenericDelegate<IL::Func<w::Int, w::Int, w::Int>>(fake, compare);
    ASSERT_TRUE(act.ok());
    auto misshapen = IL::ConvertDelegate<d::SetPositionCallback>(fake, act.value());
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            missing();
            FAIL();
        } catch (const ManagedThrow& r_error) {
            EXPECT_EQ(r_error.type(), "System.NullReferenceException");
        }
        try {
            misshapen(5);
            FAIL();
        } catch (const ManagedThrow& r_error) {
            EXPECT_EQ(r_error.type(), "System.InvalidCastException");
        }
    }
    EXPECT_EQ(calls, 0);
}

}  // namespace
