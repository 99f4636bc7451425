#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/calltable/Value.h"
#include "core/util/InvalidCastException.h"
#include "core/util/NullReferenceException.h"

namespace {

using core::Value;

struct Base {
    virtual ~Base() = default;
};
struct Derived : Base {};

TEST(ValueTest, BoxedValuesReadBackOnlyAsTheirExactType) {
    const Value boxedInt = std::int32_t{7};
    EXPECT_EQ(boxedInt.kind(), Value::Kind::Int);
    EXPECT_EQ(boxedInt.Unbox<std::int32_t>(), 7);
    EXPECT_EQ(boxedInt.TryGet<std::int64_t>(), nullptr);
    EXPECT_THROW(boxedInt.Unbox<std::int64_t>(), core::InvalidCastException);
    EXPECT_THROW(boxedInt.Unbox<std::uint8_t>(), core::InvalidCastException);
    EXPECT_THROW(boxedInt.Unbox<bool>(), core::InvalidCastException);

    const Value boxedByte = std::uint8_t{200};
    EXPECT_EQ(boxedByte.Unbox<std::uint8_t>(), 200);
    EXPECT_THROW(boxedByte.Unbox<std::int32_t>(), core::InvalidCastException);

    const Value boxedBool = true;
    EXPECT_EQ(boxedBool.kind(), Value::Kind::Bool);
    EXPECT_TRUE(boxedBool.Unbox<bool>());

    // A boxed value must be present: none is a null reference, not a default.
    EXPECT_THROW(Value().Unbox<std::int32_t>(), core::NullReferenceException);
    EXPECT_THROW(Value().Unbox<bool>(), core::NullReferenceException);
    // A text never unboxes, not even one that reads as a number.
    EXPECT_THROW(Value("7").Unbox<std::int32_t>(), core::InvalidCastException);
}

TEST(ValueTest, ReferenceCastsTakeNoneButRefuseOtherKinds) {
    const Value none;
    EXPECT_EQ(none.CastText(), nullptr);
    EXPECT_EQ(none.CastBytes(), nullptr);
    EXPECT_EQ(none.CastObjects(), nullptr);
    EXPECT_EQ(none.CastTexts(), nullptr);
    EXPECT_EQ(none.Cast<Derived>(), nullptr);

    const Value text = "key";
    ASSERT_NE(text.CastText(), nullptr);
    EXPECT_EQ(*text.CastText(), "key");
    EXPECT_THROW(text.CastBytes(), core::InvalidCastException);
    EXPECT_THROW(text.Cast<Derived>(), core::InvalidCastException);
    EXPECT_THROW(Value(std::int32_t{1}).CastText(), core::InvalidCastException);
    EXPECT_THROW(Value(std::make_shared<std::vector<std::string>>()).CastObjects(), core::InvalidCastException);

    try {
        text.CastBytes();
        FAIL() << "expected a cast error";
    } catch (const core::InvalidCastException& e) {
        EXPECT_STREQ(e.what(), "Unable to cast object of type 'System.String' to type 'System.Byte[]'.");
    }
}

TEST(ValueTest, NullPointersAndNullTextsBecomeNone) {
    EXPECT_TRUE(Value(static_cast<const char*>(nullptr)).IsNone());
    EXPECT_TRUE(Value(core::Bytes()).IsNone());
    EXPECT_TRUE(Value(std::shared_ptr<Derived>()).IsNone());
    EXPECT_TRUE(Value(nullptr).IsNone());
    // The empty text is a text, not none.
    EXPECT_EQ(Value("").kind(), Value::Kind::Text);
}

TEST(ValueTest, CopiesShareTheArraysTheyReferTo) {
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2, 3});
    const Value original = bytes;
    const Value copy = original;
    copy.CastBytes()->push_back(4);
    EXPECT_EQ(original.CastBytes()->size(), 4u);
    EXPECT_EQ(original.CastBytes(), bytes);
    EXPECT_EQ(copy.Identity(), bytes.get());

    auto objects = std::make_shared<std::vector<Value>>(std::vector<Value>{Value(std::int32_t{1}), Value("two")});
    const Value array = objects;
    EXPECT_EQ(array.kind(), Value::Kind::Objects);
    EXPECT_EQ(array.CastObjects()->at(1), Value("two"));
}

TEST(ValueTest, HostObjectsReadBackOnlyAsTheTypeTheyWereBoxedAs) {
    auto derived = std::make_shared<Derived>();
    const Value boxed = derived;
    EXPECT_EQ(boxed.kind(), Value::Kind::Host);
    EXPECT_TRUE(boxed.IsHost<Derived>());
    EXPECT_EQ(boxed.Cast<Derived>(), derived);
    EXPECT_EQ(boxed.TryHost<Base>(), nullptr);
    EXPECT_THROW(boxed.Cast<Base>(), core::InvalidCastException);
    EXPECT_EQ(*boxed.HostType(), typeid(Derived));
    EXPECT_EQ(boxed.Identity(), derived.get());

    // Boxed through a base pointer, the object reads back as that base.
    const Value asBase = std::shared_ptr<Base>(derived);
    EXPECT_EQ(asBase.Cast<Base>().get(), derived.get());
    EXPECT_EQ(asBase.TryHost<Derived>(), nullptr);
}

TEST(ValueTest, EqualityFollowsValueForBoxesAndTextsAndIdentityForTheRest) {
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1});
    auto sameContent = std::make_shared<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1});
    auto host = std::make_shared<Derived>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Value a, b;
        bool equal;
    };
    const std::vector<Case> cases = {
        {Value(), Value(), true},
        {Value(), Value(""), false},
        {Value(std::int32_t{1}), Value(std::int32_t{1}), true},
        {Value(std::int32_t{1}), Value(std::int64_t{1}), false},
        {Value(std::int32_t{1}), Value(true), false},
        {Value(nan), Value(nan), true},
        {Value(0.5), Value(0.5f), false},
        {Value("abc"), Value(std::string("abc")), true},
        {Value("abc"), Value("ABC"), false},
        {Value(bytes), Value(bytes), true},
        {Value(bytes), Value(sameContent), false},
        {Value(host), Value(host), true},
        {Value(host), Value(std::make_shared<Derived>()), false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cases[i].a == cases[i].b, cases[i].equal) << "case " << i;
        EXPECT_EQ(cases[i].b == cases[i].a, cases[i].equal) << "case " << i << " reversed";
    }
}

}  // namespace
