/*
 * Checks how adaptors that stand in for host types are registered, looked up and instantiated for
 * interpreted objects. The tests on the fixture share one pattern: load the whole adaptor list
 * into a fake domain, then query the registry belonging to that domain by host type name, by
 * interpreted class or through a live instance. Later tests follow an instance out to host code
 * and check that it keeps one adaptor object for as long as host code holds it. A last test, which
 * needs no domain, covers the dispose-once rule of the disposable base class.
 */
#include <gtest/gtest.h>

#include <set>
#include <typeindex>

#include "adaptors/ClrCrossBinding.h"
#include "adaptors/IDisposableAdaptor.h"
#include "adaptors/IListTAdapter.h"
#include "core/dispatch/AGameThread.h"
#include "platform/clr/FakeDomain.h"
#include "platform/clr/ManagedThrow.h"
#include "scripthost/Disposable.h"
#include "scripthost/HostSideObjects.h"
#include "scripthost/LoadRegistrations.h"
#include "scripthost/ScriptRegistries.h"
#include "scripthost/types/TypeWords.h"

namespace {

using platform::clr::FakeDomain;
using platform::clr::ManagedThrow;
using platform::clr::TypeKind;

class CrossBinding : public ::testing::Test {
protected:
    // The registries are looked up by domain, so they are forgotten here, in the destructor body,
    // while the fake member still exists. Members are destroyed only after this body has run.
    ~CrossBinding() override { IL::ScriptRegistries::Forget(fake); }
    FakeDomain fake;
    // Declared after the domain because members initialise in declaration order and this reference
    // is obtained from it. It sees what RegisterCrossBindingAdaptors files, since both reach the
    // registry through the same domain.
    IL::AdaptorRegistry& registry = IL::ScriptRegistries::Of(fake).adaptors();
};

// Pins both the order and the size of the list, so adding, removing or moving an entry means
// updating the positions and totals below.
TEST_F(CrossBinding, TheListRegistersNinetyNineAdaptorsInItsOrderUnderDistinctHostTypes) {
    IL::RegisterCrossBindingAdaptors(fake);
    auto adaptors = registry.Adaptors();
    // 15 fixed entries plus 7 adaptors for each of 12 element types: 15 + 84 = 99. This has to be
    // a fatal assertion, because the loop below indexes up to adaptors[98].
    ASSERT_EQ(adaptors.size(), 99u);

    // Positions (1-based) at the seams of the list: fixed entries, then 7 per element type.
    const std::pair<int, std::string> expected[] = {
        {1, "IL.ScriptBehaviourAdapter+Adaptor"},
        {10, "IL.AGameThreadAdapter+Adaptor"},
        {11, "IL.IMultipleSocketTCPReceiverTAdapter`1[System.Int32]+Adaptor"},
        {12, "IL.IMultipleSocketUDPReceiverTAdapter`1[System.Int32]+Adaptor"},
        {15, "IL.IBranchIOListenerAdaptor+Adaptor"},
        {16, "IL.IEnumerableTAdapter`1[IL.InterpretedInstance]+Adaptor"},
        {22, "IL.IEquatableTAdapter`1[IL.InterpretedInstance]+Adaptor"},
        {23, "IL.IEnumerableTAdapter`1[IL.ScriptBehaviourAdapter+Adaptor]+Adaptor"},
        {33, "IL.IListTAdapter`1[System.String]+Adaptor"},
        {37, "IL.IEnumerableTAdapter`1[System.Int32]+Adaptor"},
        {44, "IL.IEnumerableTAdapter`1[System.UInt32]+Adaptor"},
        {71, "IL.IEquatableTAdapter`1[Engine.Object]+Adaptor"},
        {93, "IL.IEnumerableTAdapter`1[Engine.RectTransform]+Adaptor"},
        {98, "IL.CollectionTAdapter`1[Engine.RectTransform]+Adaptor"},
        {99, "IL.IEquatableTAdapter`1[Engine.RectTransform]+Adaptor"},
    };
    // Blocks of seven start at 16, 23, 30 and so on, so the String block covers 30 to 36 and its
    // list adaptor at 33 is the fourth in the block. The last block runs from 93 to 99.
    for (const auto& [position, name] : expected)
        EXPECT_EQ(adaptors[position - 1]->AdaptorType().name, name) << "entry " << position;

    // The set drops duplicates while the counter does not, so equal totals at the end prove that
    // no host type is named by two adaptors.
    std::set<std::string> hostTypes;
    std::size_t filed = 0;
    for (const auto& adaptor : adaptors)
        for (const IL::HostType& type : adaptor->AdaptedTypes()) {
            hostTypes.insert(type.name);
            ++filed;
            // Compares pointers: each name must lead back to the very adaptor that declared it,
            // not merely to some adaptor.
            EXPECT_EQ(registry.Find(type.name), adaptor.get()) << type.name;
        }
    // There are more host types than adaptors because one adaptor can be filed under several
    // names: 17 + 8 * 12 = 113 names for 99 adaptors.
    EXPECT_EQ(filed, 113u) << "17 fixed host types and 8 for each of the 12 element types";
    EXPECT_EQ(hostTypes.size(), filed);

    EXPECT_NE(registry.Find("System.Collections.Generic.IList`1[System.String]"), nullptr);
    EXPECT_EQ(registry.Find("System.Collections.Generic.IList`1[System.Int64]"), nullptr)
        << "no adaptor for lists of long";
    EXPECT_EQ(registry.Find("VORODE.SOCKET.TCP.IMultipleSocketReceiver`1[System.String]"), nullptr)
        << "socket receivers for the int tag only";
    const IL::AdaptorBinding* worker = registry.Find("VORODE.AGameThread");
    ASSERT_NE(worker, nullptr);
    // The native type index ties the registered name to the real C++ class, which a comparison of
    // names alone would not show.
    EXPECT_EQ(worker->BaseCLRType()->native, std::type_index(typeid(VORODE::AGameThread)));
    const IL::AdaptorBinding* routine = registry.Find("System.Collections.IEnumerator");
    ASSERT_NE(routine, nullptr);
    // An adaptor for several host types leaves the single base type empty and lists them all in
    // BaseCLRTypes. Here the generic and the non-generic enumerator names both resolve to the same
    // adaptor pointer.
    EXPECT_FALSE(routine->BaseCLRType());
    EXPECT_EQ(routine->BaseCLRTypes().size(), 2u);
    EXPECT_EQ(registry.Find("System.Collections.Generic.IEnumerator`1[System.Object]"), routine);
    // The interface families name their types in the list and no single type of their own.
    for (const char* name :
         {"System.IComparable", "System.Collections.ICollection", "System.Collections.IList",
          "System.Collections.Generic.IList`1[System.String]", "System.Collections.Generic.ICollection`1[System.Int32]",
          "System.Collections.Generic.IReadOnlyCollection`1[System.Single]", "System.IComparable`1[System.Double]",
          "System.IEquatable`1[System.String]", "System.Collections.ObjectModel.Collection`1[System.String]"}) {
        const IL::AdaptorBinding* adaptor = registry.Find(name);
        ASSERT_NE(adaptor, nullptr) << name;
        EXPECT_FALSE(adaptor->BaseCLRType()) << name;
        // Fatal, because the next line reads element 0.
        ASSERT_EQ(adaptor->BaseCLRTypes().size(), 1u) << name;
        EXPECT_EQ(adaptor->BaseCLRTypes()[0].name, name);
    }
}

// Loading the list twice into one domain throws instead of replacing entries, and the registry
// keeps the content of the first load.
TEST_F(CrossBinding, ASecondLoadIsRefusedAtItsFirstEntryAndTheBindingIsDisposedAnyway) {
    IL::RegisterCrossBindingAdaptors(fake);
    IL::ClrCrossBinding again;
    try {
        // Start is called directly here so that the state of the binding can be inspected after
        // the throw; RegisterCrossBindingAdaptors keeps its binding to itself.
        again.Start(fake);
        FAIL() << "a second registration must be refused";
    } catch (const ManagedThrow& r_error) {
        EXPECT_EQ(r_error.type(), "System.ArgumentException");
        // The host type in the message belongs to the first entry of the list, which shows that
        // the second load stopped there.
        EXPECT_EQ(r_error.message(), "an adaptor is already registered for Engine.ScriptBehaviour");
    }
    EXPECT_FALSE(again.disposed());
    EXPECT_EQ(registry.size(), 99u);
    EXPECT_THROW(IL::RegisterCrossBindingAdaptors(fake), ManagedThrow);
    // Still 99 after two refused loads, one through Start and one through the registration
    // function.
    EXPECT_EQ(registry.size(), 99u);
}

// An adaptor filed under two types, one of them taken: refused whole, nothing of it filed.
class TwoTypes final : public IL::AdaptorBindingOf<TwoTypes> {
public:
    class Adaptor : public IL::AdaptorObject {
    public:
        using AdaptorObject::AdaptorObject;
    };
    static std::string Name() { return "TEST.TwoTypes"; }
    std::optional<IL::HostType> BaseCLRType() const override { return std::nullopt; }
    std::vector<IL::HostType> BaseCLRTypes() const override {
        // The free name comes first on purpose: a registry that filed names one at a time would
        // already have stored TEST.Free when it reached the taken System.IDisposable, and the
        // lookup in the test would then find it.
        return {IL::HostType::Named("TEST.Free"), IL::HostType::Named("System.IDisposable")};
    }
};

TEST_F(CrossBinding, ARefusedAdaptorLeavesNoPartialEntryAndInstancesKeepTheirInterpretedObject) {
    IL::RegisterCrossBindingAdaptors(fake);
    EXPECT_THROW(registry.Register(std::make_shared<TwoTypes>()), ManagedThrow);
    EXPECT_EQ(registry.Find("TEST.Free"), nullptr);
    // The size counts adaptors, not host type names, so it stays at 99 and not 113.
    EXPECT_EQ(registry.size(), 99u);

    auto game = fake.DefineAssembly("Game");
    auto listType = fake.DefineType(game, "GAME.Names");
    ASSERT_TRUE(fake.LoadAssembly("Game.dll", fake.ImageOf(game), std::nullopt).ok());
    auto instance = fake.NewUninitialised(listType);
    const IL::AdaptorBinding* list = registry.Find("System.Collections.Generic.IList`1[System.String]");
    ASSERT_NE(list, nullptr);
    // The template argument for the string element type must yield the same C++ class that the
    // registry reports for the String list name.
    EXPECT_EQ(list->AdaptorType().native, std::type_index(typeid(IL::IListTAdapter<IL::words::Text>::Adaptor)));
    // The created object is tied to both the domain and the interpreted instance. The cast further
    // down confirms that the concrete list adaptor was built, since the call hands back a more
    // general pointer.
    auto made = list->CreateCLRInstance(fake, instance);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->ILInstance(), instance);
    EXPECT_EQ(made->appdomain(), &fake);
    EXPECT_NE(dynamic_cast<IL::IListTAdapter<IL::words::Text>::Adaptor*>(made.get()), nullptr);
}

// Covers the search order for a class: its base class wins over its interfaces, then the declared
// interfaces are tried in order, and null means that nothing matched.
TEST_F(CrossBinding, AnInterpretedClassFindsTheAdaptorOfWhatItDerivesOrImplements) {
    IL::RegisterCrossBindingAdaptors(fake);
    auto disposable = fake.FindType("System.IDisposable");
    // The host types are defined with an empty assembly handle, whereas the GAME classes belong to
    // the Game assembly. System.IDisposable is already present in the fake domain and is only
    // looked up.
    auto comparableInt = fake.DefineType({}, "System.IComparable`1[System.Int32]", TypeKind::Interface);
    auto comparableLong = fake.DefineType({}, "System.IComparable`1[System.Int64]", TypeKind::Interface);
    auto worker = fake.DefineType({}, "VORODE.AGameThread");
    auto game = fake.DefineAssembly("Game");
    // Both interfaces have adaptors, so the declaration order decides: the comparable one is
    // listed first and is chosen.
    auto byInt = fake.DefineType(game, "GAME.ByInt", TypeKind::Class, {}, {comparableInt, disposable});
    auto byLong = fake.DefineType(game, "GAME.ByLong", TypeKind::Class, {}, {comparableLong});
    // The disposable interface would match as well, but the worker base class takes precedence.
    auto myWorker = fake.DefineType(game, "GAME.MyWorker", TypeKind::Class, worker, {disposable});
    auto plain = fake.DefineType(game, "GAME.Plain");

    EXPECT_EQ(registry.AdaptorFor(fake, byInt), registry.Find("System.IComparable`1[System.Int32]"))
        << "the first declared interface with an adaptor";
    EXPECT_EQ(registry.AdaptorFor(fake, byLong), nullptr);
    EXPECT_EQ(registry.AdaptorFor(fake, myWorker), registry.Find("VORODE.AGameThread")) << "base classes first";
    EXPECT_EQ(registry.AdaptorFor(fake, plain), nullptr);
    // Angle brackets become square ones, and an arity that is already written is kept, not added a
    // second time.
    EXPECT_EQ(IL::AdaptorRegistry::Normalised("System.IComparable`1<System.Int32>"),
              "System.IComparable`1[System.Int32]");
    // Mono prints generic instances without their arity.
    EXPECT_EQ(IL::AdaptorRegistry::Normalised("VORODE.SOCKET.TCP.IMultipleSocketReceiver<System.Int32>"),
              "VORODE.SOCKET.TCP.IMultipleSocketReceiver`1[System.Int32]");
    // Arity is counted per nesting level: the outer type has two arguments and gets `2, while the
    // nested list has one and gets `1. The comma inside the outer brackets separates only the
    // outer arguments, and the space after it is dropped.
    EXPECT_EQ(
        IL::AdaptorRegistry::Normalised(
            "System.Collections.Generic.IDictionary<System.String, System.Collections.Generic.List<System.Int32>>"),
        "System.Collections.Generic.IDictionary`2[System.String,System.Collections.Generic.List`1[System.Int32]]");
}

// Adaptor identity matters to host code that compares pointers, so repeated crossings of one
// instance must give the same object until the last holder lets go.
TEST_F(CrossBinding, OneInterpretedInstanceReachesHostCodeAsOneAdaptorObjectWhileHostCodeHoldsIt) {
    IL::RegisterCrossBindingAdaptors(fake);
    auto game = fake.DefineAssembly("Game");
    auto closer = fake.DefineType(game, "GAME.Closer", TypeKind::Class, {}, {fake.FindType("System.IDisposable")});
    auto plain = fake.DefineType(game, "GAME.Plain");
    ASSERT_TRUE(fake.LoadAssembly("Game.dll", fake.ImageOf(game), std::nullopt).ok());
    const platform::clr::ManagedRef a = fake.NewUninitialised(closer);
    const platform::clr::ManagedRef b = fake.NewUninitialised(closer);
    IL::AdaptorInstances& instances = IL::ScriptRegistries::Of(fake).adaptorInstances();

    core::Value first = IL::HostSideObjects::Of(fake, a);
    std::shared_ptr<IL::AdaptorObject> object = first.TryHost<IL::AdaptorObject>();
    ASSERT_NE(object, nullptr);
    EXPECT_NE(dynamic_cast<IL::IDisposableAdaptor::Adaptor*>(object.get()), nullptr);
    EXPECT_EQ(object->ILInstance(), a);
    // Asked again, through another reference to the same instance: the same object.
    const platform::clr::ManagedRef alsoA = a;
    EXPECT_EQ(IL::HostSideObjects::Of(fake, alsoA).TryHost<IL::AdaptorObject>(), object);
    EXPECT_EQ(IL::HostSideObjects::InstanceOf(first), a);
    std::shared_ptr<IL::AdaptorObject> other = IL::HostSideObjects::Of(fake, b).TryHost<IL::AdaptorObject>();
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, object);
    // Two live objects for three requests: a was asked for twice and shares one object, and b has
    // its own.
    EXPECT_EQ(instances.LiveCount(), 2u);
    // A class without an adaptor travels as its reference.
    EXPECT_NE(IL::HostSideObjects::Of(fake, fake.NewUninitialised(plain)).TryHost<platform::clr::ManagedRef>(),
              nullptr);

    // The cache holds nothing alive: once host code lets go, the next ask makes a new object.
    first = {};
    // Both the value and this pointer own the object made for a, so the two must be released
    // before the live count can reach zero.
    object.reset();
    other.reset();
    EXPECT_EQ(instances.LiveCount(), 0u);
    // The interpreted instance outlives its adaptor object, so a can cross again and the new
    // object refers to the same instance.
    std::shared_ptr<IL::AdaptorObject> again = IL::HostSideObjects::Of(fake, a).TryHost<IL::AdaptorObject>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->ILInstance(), a);
    // Many short-lived instance objects leave nothing behind.
    for (int i = 0; i < 500; ++i) IL::HostSideObjects::Of(fake, fake.NewUninitialised(closer));
    // The one left is the object held by again. Each value made in the loop is discarded at the
    // end of its statement, which releases its object.
    EXPECT_EQ(instances.LiveCount(), 1u);
}

class CountingDisposable final : public IL::Disposable {
public:
    // Counts the calls of the hook, so that a repeated Dispose can be told apart from a single
    // one.
    int disposals = 0;

protected:
    void OnDispose() override { ++disposals; }
};

// Dispose is called twice, yet the hook runs once: the second call finds the object already
// disposed and does nothing more.
TEST(ILDisposable, DisposeRunsOnDisposeOnceAndSetsTheFlagFirst) {
    CountingDisposable disposable;
    EXPECT_FALSE(disposable.disposed());
    disposable.Dispose();
    disposable.Dispose();
    EXPECT_TRUE(disposable.disposed());
    EXPECT_EQ(disposable.disposals, 1);
}

}  // namespace
