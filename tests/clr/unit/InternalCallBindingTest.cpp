#include <gtest/gtest.h>

#include "platform/clr/InternalCall.h"

namespace {

using platform::clr::BindInternalCall;
using platform::clr::ManagedThrow;
using platform::clr::Value;

int g_destroyed = 0;
struct Guard {
    ~Guard() { ++g_destroyed; }
};

std::int32_t Add(std::int32_t r_a, std::int32_t r_b) { return r_a + r_b; }
std::string Join(const std::string& r_a, std::optional<std::string> r_b, bool r_flag) {
    return r_a + "|" + (r_b ? *r_b : "null") + "|" + (r_flag ? "yes" : "no");
}
double Scale(float r_a, std::int64_t r_b, char16_t r_c) { return r_a * static_cast<double>(r_b) + r_c; }
void Refuse(std::string r_text) {
    Guard guard;
    throw ManagedThrow::InvalidOperation(r_text);
}

TEST(InternalCallBinding, TheDynamicEntryConvertsValuesBothWays) {
    EXPECT_EQ(BindInternalCall<&Add>().dynamic(std::vector<Value>{Value(2), Value(3)}), Value(5));
    EXPECT_EQ(BindInternalCall<&Join>().dynamic(std::vector<Value>{Value("a"), Value(), Value(true)}),
              Value("a|null|yes"));
    EXPECT_EQ(BindInternalCall<&Join>().dynamic(std::vector<Value>{Value(), Value("b"), Value(false)}), Value("|b|no"));
    EXPECT_EQ(BindInternalCall<&Scale>().dynamic(std::vector<Value>{Value(0.5f), Value(std::int64_t{4}), Value(u'A')}),
              Value(67.0));
    EXPECT_NE(BindInternalCall<&Add>().native, nullptr);
    EXPECT_NE(BindInternalCall<&Add>().native, BindInternalCall<&Join>().native);
}

TEST(InternalCallBinding, ArgumentsThatDoNotFitAreArgumentErrors) {
    auto add = BindInternalCall<&Add>().dynamic;
    const std::vector<Value> cases[] = {
        {Value(1)},          {Value(1), Value(2), Value(3)}, {Value(std::int64_t{1}), Value(2)}, {Value("1"), Value(2)},
        {Value(), Value(2)},
    };
    for (const auto& args : cases) {
        try {
            add(args);
            ADD_FAILURE() << "accepted " << args.size() << " arguments";
        } catch (const ManagedThrow& thrown) {
            EXPECT_TRUE(thrown.type() == "System.ArgumentException" ||
                        thrown.type() == "System.Reflection.TargetParameterCountException")
                << thrown.type();
        }
    }
}

TEST(InternalCallBinding, AHostExceptionLeavesAfterTheHostFramesUnwound) {
    g_destroyed = 0;
    try {
        BindInternalCall<&Refuse>().dynamic(std::vector<Value>{Value("no")});
        ADD_FAILURE();
    } catch (const ManagedThrow& thrown) {
        EXPECT_EQ(thrown.type(), "System.InvalidOperationException");
        EXPECT_STREQ(thrown.what(), "no");
        EXPECT_EQ(g_destroyed, 1);
    }
}

}  // namespace
