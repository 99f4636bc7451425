#include <gtest/gtest.h>

#include <thread>
#include <unordered_set>

#include "platform/clr/Domain.h"
#include "platform/clr/Runtime.h"
#include "platform/clr/ThreadAttachment.h"
#include "tests/clr/support/ClrFixtures.h"

namespace {

using platform::clr::Domain;
using platform::clr::ManagedRef;
using platform::clr::Value;

class ClrThreadsAndCollector : public ::testing::Test {
protected:
    Domain& domain = clrtest::LoadedGame().domain;
};

TEST_F(ClrThreadsAndCollector, AForeignThreadCallsManagedCodeInsideAnAttachment) {
    auto add = clrtest::Method(domain, "GAME.Main", "Add", 2);
    auto sum = clrtest::Method(domain, "GAME.Main", "SumThroughHost", 1);
    auto counter = domain.NewObject(domain.FindType("GAME.Counter"), {});
    ASSERT_TRUE(counter.ok());
    auto bump = clrtest::Method(domain, "GAME.Counter", "Bump", 1);
    Value result, viaHost, bumped;
    bool attachedBefore = true, attachedInside = false, attachedAfter = true, attachedHere = false;
    bool forGoodInside = true;
    std::thread worker([&] {
        attachedBefore = domain.IsCurrentThreadAttached();
        {
            platform::clr::ThreadAttachment attachment(domain);
            attachedHere = attachment.attachedHere();
            attachedInside = domain.IsCurrentThreadAttached();
            forGoodInside = domain.AttachedForGood();  // a scoped attachment ends with its scope
            result = domain.Invoke(add, {}, std::vector<Value>{Value(20), Value(22)}).value();
            viaHost = domain.Invoke(sum, {}, std::vector<Value>{Value(50)}).value();
            bumped = domain.Invoke(bump, Value(counter.value()), std::vector<Value>{Value(3)}).value();
        }
        attachedAfter = domain.IsCurrentThreadAttached();
    });
    worker.join();
    EXPECT_FALSE(attachedBefore);
    EXPECT_TRUE(attachedHere);
    EXPECT_TRUE(attachedInside);
    EXPECT_FALSE(forGoodInside);
    EXPECT_FALSE(attachedAfter);
    EXPECT_EQ(result, Value(42));
    EXPECT_EQ(viaHost, Value(50));
    EXPECT_EQ(bumped, Value(3));
    EXPECT_EQ(domain.Invoke(bump, Value(counter.value()), std::vector<Value>{Value(1)}).value(), Value(4))
        << "the object made on the main thread kept the worker's change";
}

TEST_F(ClrThreadsAndCollector, ThreadsTheHostStartsAttachThroughTheHookOrOnFirstUse) {
    auto add = clrtest::Method(domain, "GAME.Main", "Add", 2);
    bool hooked = false, insideAttachment = true, forGood = false, firstUseForGood = false;
    Value unhooked;
    std::thread([&] {
        platform::clr::Runtime::OnThreadStart();
        hooked = domain.IsCurrentThreadAttached();
        forGood = domain.AttachedForGood();
        platform::clr::ThreadAttachment nested(domain);
        insideAttachment = nested.attachedHere();
    }).join();
    std::thread([&] {
        unhooked = domain.Invoke(add, {}, std::vector<Value>{Value(1), Value(1)}).value();
        firstUseForGood = domain.AttachedForGood();
    }).join();
    EXPECT_TRUE(hooked);
    EXPECT_TRUE(forGood);
    EXPECT_TRUE(firstUseForGood);
    EXPECT_TRUE(domain.AttachedForGood()) << "the thread that started the runtime";
    EXPECT_FALSE(insideAttachment) << "an attached thread is not attached again";
    EXPECT_EQ(unhooked, Value(2)) << "a thread nobody attached is attached on its first call";
}

TEST_F(ClrThreadsAndCollector, ReferencesKeepObjectsAcrossAForcedCollectionThatMovesThem) {
    auto derivedType = domain.FindType("GAME.Derived");
    auto value = domain.FindMethod(derivedType, "Value", 0);
    auto churn = clrtest::Method(domain, "GAME.Main", "GarbageRoundTrip", 1);
    std::vector<ManagedRef> kept;
    for (int i = 0; i < 100; ++i) kept.push_back(domain.NewObject(derivedType, std::vector<Value>{Value(i)}).value());
    std::vector<std::int32_t> hashes;
    for (const ManagedRef& ref : kept) hashes.push_back(ref.IdentityHash());
    std::int64_t live = domain.LiveReferences();

    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(domain.Invoke(churn, {}, std::vector<Value>{Value(20000)}).ok());
        domain.CollectGarbage();
    }
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(domain.Invoke(value, Value(kept[i]), {}).value(), Value(i));
        EXPECT_EQ(kept[i].IdentityHash(), hashes[i]) << "identity survives a move";
    }
    EXPECT_EQ(domain.LiveReferences(), live);
}

TEST_F(ClrThreadsAndCollector, ReferencesCompareAndHashByObjectIdentity) {
    auto first = domain.NewObject(domain.FindType("GAME.Counter"), {}).value();
    auto second = domain.NewObject(domain.FindType("GAME.Counter"), {}).value();
    std::int64_t live = domain.LiveReferences();
    {
        ManagedRef copy = first;
        EXPECT_EQ(domain.LiveReferences(), live + 1) << "a copy holds a handle of its own";
        EXPECT_EQ(copy, first);
        EXPECT_NE(copy, second);
        std::unordered_set<ManagedRef> set{first, copy, second};
        EXPECT_EQ(set.size(), 2u);
        ManagedRef moved = std::move(copy);
        EXPECT_TRUE(copy.IsNull());
        EXPECT_EQ(moved, first);
    }
    EXPECT_EQ(domain.LiveReferences(), live);
    EXPECT_EQ(ManagedRef(), ManagedRef());
    EXPECT_NE(ManagedRef(), first);
}

TEST_F(ClrThreadsAndCollector, AReferenceMayBeDroppedOnAnotherThread) {
    std::int64_t live = domain.LiveReferences();
    ManagedRef object = domain.NewString("dropped elsewhere");
    std::thread([moved = std::move(object)]() mutable { moved.Reset(); }).join();
    EXPECT_EQ(domain.LiveReferences(), live);
}

}  // namespace
