#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/util/Exception.h"
#include "core/util/InvalidCastException.h"
#include "core/util/NullReferenceException.h"
#include "platform/log/Log.h"
#include "scripthost/Helper.h"

namespace {

using IL::Interpreter;
using IL::StackObject;
using platform::clr::MethodInfo;
using Types = StackObject::ObjectTypes;

struct Hero {
    std::string name;
};
using HeroRef = std::shared_ptr<Hero>;
struct Villain {};

const int g_someType = 0;

MethodInfo Method(std::string r_name, bool r_static, bool r_result, int r_parameters = 0) {
    MethodInfo info;
    info.name = std::move(r_name);
    info.isStatic = r_static;
    if (r_result) info.returnType = platform::clr::TypeHandle(&g_someType);
    info.parameterTypes.assign(static_cast<std::size_t>(r_parameters), platform::clr::TypeHandle(&g_someType));
    return info;
}

// A stack with a few slots of an earlier frame below the call, so that writes outside the call's
// slots would show.
class MethodBinders : public ::testing::Test {
protected:
    MethodBinders() {
        esp = Interpreter::PushInteger(intp.Base(), 111);
        esp = Interpreter::PushObject(esp, intp.Objects(), std::string("caller's"), true);
        intp.SetStackText("  at GAME.Battle.Hit () in Battle.cs:12");
    }

    StackObject* PushHero(const std::string& r_name) {
        hero = std::make_shared<Hero>(Hero{r_name});
        return esp = Interpreter::PushObject(esp, intp.Objects(), hero, true);
    }
    StackObject* PushAny(std::any r_value) { return esp = Interpreter::PushObject(esp, intp.Objects(), r_value, true); }
    StackObject* PushInt(int r_value) { return esp = Interpreter::PushInteger(esp, r_value); }

    // Slots and object list as they are, to tell "untouched" apart.
    std::string Snapshot() {
        std::string text = std::to_string(intp.Objects().size()) + ":";
        for (StackObject* slot = intp.Base(); slot != esp; ++slot)
            text += std::to_string(static_cast<int>(slot->type)) + "/" + std::to_string(slot->value) + "/" +
                    std::to_string(slot->wide) + ",";
        return text;
    }

    Interpreter intp;
    Interpreter::ObjectList& mStack = intp.Objects();
    StackObject* esp = nullptr;
    HeroRef hero;
    platform::log::CaptureSink log;
};

TEST_F(MethodBinders, EachBinderAcceptsOnlyItsKindAndNamesTheRightEntryPointOtherwise) {
    const MethodInfo instanceResult = Method("Add", false, true), instanceVoid = Method("Add", false, false),
                     staticResult = Method("Add", true, true), staticVoid = Method("Add", true, false);
    const MethodInfo* kinds[] = {&instanceResult, &instanceVoid, &staticResult, &staticVoid, nullptr};
    using Call = std::function<StackObject*(const MethodInfo*)>;
    struct Binder {
        const char* name;
        Call call;
        const char* texts[5];  // by kind as above; "" = accepted
    };
    const Binder binders[] = {
        {"MethodBinderPushObj",
         [&](const MethodInfo* m) {
             return IL::MethodBinderPushObj::Binding<HeroRef>(&intp, esp, mStack, m, false, nullptr);
         },
         {"", "无返回值的类函数 , 请使用Helper.MethodBindingPushVoid",
          "是有返回值的静态函数 , 请使用Helper.MethodBindingStaticPushObj",
          "是无返回值的静态函数 , 请使用Helper.MethodBindingStaticPushVoid", "传入r_method为空"}},
        {"MethodBinderPushVoid",
         [&](const MethodInfo* m) {
             return IL::MethodBinderPushVoid::Binding<HeroRef>(&intp, esp, mStack, m, false, nullptr);
         },
         {"有返回值的类函数 , 请使用Helper.MethodBindingPushObj", "",
          "是有返回值的静态函数 , 请使用Helper.MethodBindingStaticPushObj",
          "是无返回值的静态函数 , 请使用Helper.MethodBindingStaticPushVoid", "传入r_method为空"}},
        {"MethodBinderStaticPushObj",
         [&](const MethodInfo* m) {
             return IL::MethodBinderStaticPushObj::Binding<>(&intp, esp, mStack, m, false, nullptr);
         },
         {"是有返回值的类函数 , 请使用Helper.MethodBindingPushObj",
          "无返回值的类函数 , 请使用Helper.MethodBindingPushVoid", "",
          "是无返回值的静态函数 , 请使用Helper.MethodBindingStaticPushVoid", "传入r_method为空"}},
        {"MethodBinderStaticPushVoid",
         [&](const MethodInfo* m) {
             return IL::MethodBinderStaticPushVoid::Binding<>(&intp, esp, mStack, m, false, nullptr);
         },
         {"有返回值的类函数 , 请使用Helper.MethodBindingPushObj",
          "是无返回值的类函数 , 请使用Helper.MethodBindingPushVoid",
          "是有返回值的静态函数 , 请使用Helper.MethodBindingStaticPushObj", "", "传入r_method为空"}},
    };
    for (const Binder& binder : binders) {
        for (int kind = 0; kind < 5; ++kind) {
            SCOPED_TRACE(std::string(binder.name) + " kind " + std::to_string(kind));
            PushHero("arthur");
            const std::string before = Snapshot();
            const std::string advice = binder.texts[kind];
            if (advice.empty()) {
                EXPECT_NO_THROW(binder.call(kinds[kind]));
            } else {
                const std::string expected =
                    std::string(binder.name) + ".Binding失败 , " + (kinds[kind] ? "Add" : "") + advice;
                try {
                    binder.call(kinds[kind]);
                    ADD_FAILURE() << "no exception";
                } catch (const core::Exception& e) {
                    EXPECT_EQ(e.what(), expected);
                    EXPECT_EQ(e.TypeName(), "System.Exception");
                }
                EXPECT_EQ(Snapshot(), before) << "the stack is untouched";
            }
            esp = intp.Base() + 2;
            mStack.resize(1);
        }
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(MethodBinders, TheCallsSlotsLieBelowTheStackTopAndTheResultTakesTheFirstOfThem) {
    // An instance method with two arguments: the instance at esp - 3, the arguments at esp - 2 and
    // esp - 1; the new top is esp - 3.
    const MethodInfo move = Method("Move", false, false, 2);
    PushHero("arthur");
    PushInt(3);
    PushAny(std::string("north"));
    StackObject* const top = esp;
    std::string seen;
    StackObject* result = IL::MethodBinderPushVoid::Binding<HeroRef, short, std::string>(
        &intp, top, mStack, &move, true, [&](HeroRef r_self, short r_steps, std::string r_way) {
            seen = r_self->name + " " + std::to_string(r_steps) + " " + r_way;
        });
    EXPECT_EQ(seen, "arthur 3 north");
    EXPECT_EQ(result, top - 3);
    EXPECT_EQ(mStack.size(), 1u) << "every entry of the call is released; the caller's stays";
    EXPECT_EQ(intp.Base()[0].value, 111);

    // Nine arguments take ten slots; the result goes into the instance's slot and the top is above it.
    const MethodInfo sum = Method("Sum", false, true, 9);
    esp = intp.Base() + 2;
    PushHero("merlin");
    for (int i = 1; i <= 9; ++i) PushInt(i);
    StackObject* const top9 = esp;
    result = IL::MethodBinderPushObj::Binding<HeroRef, int, int, int, int, int, long, long, double, bool>(
        &intp, top9, mStack, &sum, false,
        [](HeroRef, int a, int b, int c, int d, int e, long f, long g, double h, bool i) -> std::any {
            return static_cast<std::int32_t>(a + b + c + d + e + f + g + static_cast<int>(h) + (i ? 100 : 0));
        });
    EXPECT_EQ(result, top9 - 9);
    EXPECT_EQ(top9[-10].type, Types::Integer) << "a number result is stored unboxed";
    EXPECT_EQ(top9[-10].value, 136);
    EXPECT_EQ(mStack.size(), 1u);

    // Static methods without arguments: the result goes at esp and the top is one above; without
    // result the top stays.
    const MethodInfo now = Method("Now", true, true), tick = Method("Tick", true, false);
    esp = intp.Base() + 2;
    result = IL::Helper::MethodBindingStaticPushObj<>(&intp, esp, mStack, &now, false,
                                                      [] { return std::any(std::string("noon")); });
    EXPECT_EQ(result, esp + 1);
    ASSERT_EQ(esp->type, Types::Object);
    EXPECT_EQ(std::any_cast<std::string>(mStack.at(esp->value)), "noon");
    int ticks = 0;
    mStack.resize(1);
    EXPECT_EQ(IL::Helper::MethodBindingStaticPushVoid<>(&intp, esp, mStack, &tick, false, [&] { ++ticks; }), esp);
    EXPECT_EQ(ticks, 1);

    // A static method with arguments: the first argument's slot takes the result.
    const MethodInfo join = Method("Join", true, true, 2);
    PushInt(4);
    PushAny(std::string("x"));
    result = IL::Helper::MethodBindingStaticPushObj<int, std::string>(
        &intp, esp, mStack, &join, false, [](int r_n, std::string r_s) { return std::any(std::to_string(r_n) + r_s); });
    EXPECT_EQ(result, esp - 1);
    EXPECT_EQ(std::any_cast<std::string>(mStack.at(esp[-2].value)), "4x");
    EXPECT_EQ(mStack.size(), 2u);
}

TEST_F(MethodBinders, AnInstanceSlotWithoutTheInstanceTypeIsANullReferenceAndNothingIsFreed) {
    const MethodInfo hit = Method("Hit", false, false, 1);
    const std::any notHeroes[] = {std::any(), std::any(Villain{}), std::any(HeroRef())};
    for (const std::any& value : notHeroes) {
        esp = intp.Base() + 2;
        mStack.resize(1);
        log.Clear();
        PushAny(value);
        PushAny(std::string("sword"));
        const std::string before = Snapshot();
        bool called = false;
        try {
            IL::Helper::MethodBindingPushVoid<HeroRef, std::string>(&intp, esp, mStack, &hit, false,
                                                                    [&](HeroRef, std::string) { called = true; });
            ADD_FAILURE() << "no exception";
        } catch (const core::NullReferenceException& e) {
            EXPECT_STREQ(e.what(), "Object reference not set to an instance of an object.");
        }
        EXPECT_FALSE(called);
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(log.Texts(platform::log::Level::Error),
                  std::vector<std::string>{"NullReferenceException: Object reference not set to an instance of an "
                                           "object.\n  at GAME.Battle.Hit () in Battle.cs:12"});
    }
}

TEST_F(MethodBinders, ArgumentsAreConvertedNoneReachesTheCallAsNoneAndAFailureLeavesTheStack) {
    const MethodInfo greet = Method("Greet", false, true, 2);
    PushHero("arthur");
    PushAny(HeroRef());  // none for an argument that can be none
    PushInt(65);         // an Integer slot for a char parameter
    HeroRef given = std::make_shared<Hero>();
    char16_t letter = 0;
    StackObject* result = IL::Helper::MethodBindingPushObj<HeroRef, HeroRef, char16_t>(
        &intp, esp, mStack, &greet, false, [&](HeroRef, HeroRef r_other, char16_t r_letter) {
            given = r_other;
            letter = r_letter;
            return std::any();
        });
    EXPECT_EQ(given, nullptr);
    EXPECT_EQ(letter, u'A');
    EXPECT_EQ(result, intp.Base() + 3);
    EXPECT_EQ(intp.Base()[2].type, Types::Null) << "a none result";

    // A value of another type than declared (and none where none cannot be) is an invalid cast;
    // no call is made and the stack stays as it was.
    const std::any wrong[] = {std::any(std::string("not a hero")), std::any()};
    const MethodInfo power = Method("Power", false, false, 2);
    for (const std::any& value : wrong) {
        esp = intp.Base() + 2;
        mStack.resize(1);
        PushHero("arthur");
        PushAny(value);
        PushInt(1);
        const std::string before = Snapshot();
        bool called = false;
        EXPECT_THROW((IL::MethodBinderPushVoid::Binding<HeroRef, int, int>(&intp, esp, mStack, &power, false,
                                                                           [&](HeroRef, int, int) { called = true; })),
                     core::InvalidCastException);
        EXPECT_FALSE(called);
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(MethodBinders, ANullCallableMakesNoCallAndAThrowingOnePassesUnchangedWithTheSlotsFreed) {
    const MethodInfo name = Method("get_Name", false, true);
    PushHero("arthur");
    StackObject* result = IL::MethodBinderPushObj::Binding<HeroRef>(&intp, esp, mStack, &name, false, nullptr);
    EXPECT_EQ(result, esp);
    EXPECT_EQ(esp[-1].type, Types::Null) << "a none result in the instance's slot";
    EXPECT_EQ(mStack.size(), 1u);

    const MethodInfo fail = Method("Fail", true, true, 2);
    esp = intp.Base() + 2;
    PushAny(std::string("a"));
    PushAny(std::string("b"));
    EXPECT_THROW((IL::MethodBinderStaticPushObj::Binding<std::string, std::string>(
                     &intp, esp, mStack, &fail, false,
                     [](std::string, std::string) -> std::any { throw std::out_of_range("the host's own"); })),
                 std::out_of_range);
    EXPECT_EQ(esp[-1].type, Types::Null);
    EXPECT_EQ(esp[-2].type, Types::Null);
    EXPECT_EQ(mStack.size(), 1u) << "both entries released, nothing pushed";
}

}  // namespace
