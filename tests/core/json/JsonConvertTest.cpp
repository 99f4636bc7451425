/*
 * Converts sample values to JSON text with JsonConvert::ToJson, reads text back with
 * JsonConvert::FromJson, and compares the results with exact strings and values. The record types
 * in testjson name their fields through the JSON_ macros, and that list decides which fields take
 * part and in what order they are written. Many fields start at a telling constructor value, so a
 * test can see whether reading set a field or left it alone. Failures are checked by exception
 * type and often by the full message, which MessageOf extracts. Culture and number style are
 * process-wide, so the test that changes them puts them back through SettingsGuard.
 */
#include "core/json/JsonConvert.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/json/JsonErrors.h"
#include "core/json/JsonNode.h"
#include "core/json/ModelReader.h"
#include "core/json/ModelWriter.h"
#include "core/json/native/JsonValueTypeMap.h"
#include "core/util/Array.h"
#include "core/util/Dictionary.h"
#include "tests/support/UpdateStateSample.h"

namespace testjson {

// The gap in the numbering matters: Red is 0, Green 2 and Blue 3, so 1 is a value without a name,
// which the tests use to see how unnamed values are read and written.
enum class Color { Red, Green = 2, Blue };
JSON_ENUM(Color, "Test.Color", Red, Green, Blue)

enum Access : unsigned { NoAccess = 0, Read = 1, Write = 2, Execute = 4 };
// The non-zero members are single bits, so values combine: Read | Write is 3 and becomes the
// dictionary key "Read, Write", while zero has a member of its own and becomes "NoAccess".
JSON_FLAGS_ENUM(Access, "Test.Access", NoAccess, Read, Write, Execute)

struct Inner {
    // The pair 7 and "init" marks a freshly constructed Inner. Shapes starts its own Inner at 1
    // and "outer", so a test can tell a new instance from the one that was already there.
    int m_x = 7;
    std::string m_s = "init";
    JSON_RECORD(Inner, "Test.Inner", JSON_FIELD(m_x), JSON_FIELD(m_s))
};

// The shapes of the serializer's edge cases, with constructor values that show when a field is
// left alone.
class Small {
public:
    // Green rather than the zero member, so a color that reading skipped still shows as 2.
    Color m_color = Color::Green;
    int m_count = 2;
    std::string m_empty;
    std::optional<std::vector<std::string>> m_none;
    std::vector<std::string> m_items{"a", "", "b"};
    // This field and the next carry a mark in the field list. The mark keeps them out of the
    // written text and keeps their values at 5 and 6 whatever a text says.
    int m_ignored = 5;
    int m_backing = 6;
    const std::string& Secret() const { return m_private; }

private:
    std::string m_private = "p";
    // The list stands inside the class because it names a private member.
    JSON_RECORD(Small, "Test.Small", JSON_FIELD(m_color), JSON_FIELD(m_count), JSON_FIELD(m_empty), JSON_FIELD(m_none),
                JSON_FIELD(m_items), JSON_FIELD(m_ignored, JsonTree::JsonIgnore),
                JSON_FIELD(m_backing, JsonTree::CompilerGenerated), JSON_FIELD(m_private))
};

struct Shapes {
    // The list and the array start filled, so that emptying, replacing and skipping them give
    // different results.
    std::vector<int> m_list{9};
    core::Array<int> m_array{9, 9};
    core::Dictionary<std::string, int> m_map;
    Inner m_inner{1, "outer"};
    std::optional<Inner> m_maybeInner;
    std::shared_ptr<Inner> m_sharedInner;
    std::vector<Inner> m_inners;
    JSON_RECORD(Shapes, "Test.Shapes", JSON_FIELD(m_list), JSON_FIELD(m_array), JSON_FIELD(m_map), JSON_FIELD(m_inner),
                JSON_FIELD(m_maybeInner), JSON_FIELD(m_sharedInner), JSON_FIELD(m_inners))
};

// The two optionals start opposite ways, one set and one none, so a round trip shows both what an
// absent member leaves alone and what a present one sets.
struct Values {
    std::int16_t m_i16 = 0;
    std::uint16_t m_u16 = 0;
    std::int32_t m_i32 = 0;
    std::uint32_t m_u32 = 0;
    std::int64_t m_i64 = 0;
    std::uint64_t m_u64 = 0;
    std::uint8_t m_byte = 0;
    float m_single = 0;
    double m_double = 0;
    char16_t m_char = u'?';
    bool m_bool = false;
    core::DateTime m_when;
    std::optional<int> m_maybe = 1;
    std::optional<double> m_maybeNot;
    JSON_RECORD(Values, "Test.Values", JSON_FIELD(m_i16), JSON_FIELD(m_u16), JSON_FIELD(m_i32), JSON_FIELD(m_u32),
                JSON_FIELD(m_i64), JSON_FIELD(m_u64), JSON_FIELD(m_byte), JSON_FIELD(m_single), JSON_FIELD(m_double),
                JSON_FIELD(m_char), JSON_FIELD(m_bool), JSON_FIELD(m_when), JSON_FIELD(m_maybe), JSON_FIELD(m_maybeNot))
};

struct Base {
    int m_b = 1;
    std::string m_shared = "base";
    JSON_RECORD(Base, "Test.Base", JSON_FIELD(m_b), JSON_FIELD(m_shared))
};

// The second m_shared hides the one in Base, so an object carries two strings of that name while
// the JSON text has room for one.
struct Derived : Base {
    int m_d = 2;
    std::string m_shared = "derived";
    JSON_DERIVED_RECORD(Derived, Base, "Test.Derived", JSON_FIELD(m_d), JSON_FIELD(m_shared))
};

struct WithNode {
    // The starting text shows when reading skipped the field.
    JsonTree::JsonNode m_extra = JsonTree::JsonNode::Text("constructor");
    JSON_RECORD(WithNode, "Test.WithNode", JSON_FIELD(m_extra))
};

// Dictionary keys become JSON member names, so each key type needs a text form: member names for
// the enumerations, decimal digits for int. The optionals inside containers serve the failing
// writes, because none has no form there.
struct Keyed {
    core::Dictionary<Color, int> m_byColor;
    core::Dictionary<Access, std::string> m_byAccess;
    core::Dictionary<int, int> m_byNumber;
    core::Dictionary<std::string, std::optional<int>> m_maybe;
    std::vector<std::optional<int>> m_items;
    JSON_RECORD(Keyed, "Test.Keyed", JSON_FIELD(m_byColor), JSON_FIELD(m_byAccess), JSON_FIELD(m_byNumber),
                JSON_FIELD(m_maybe), JSON_FIELD(m_items))
};

// The shape of the build configuration: written by tooling with bare numbers and truth values.
struct Config {
    std::string m_seedUrl;
    std::string m_secret;
    int m_version_android = 0;
    // Starts true, so a false that comes from the text can be seen.
    bool m_usePdb = true;
    Color m_color = Color::Red;
    core::Dictionary<int, int> m_map;
    JSON_RECORD(Config, "NativeConfig+Data", JSON_FIELD(m_seedUrl), JSON_FIELD(m_secret), JSON_FIELD(m_version_android),
                JSON_FIELD(m_usePdb), JSON_FIELD(m_color), JSON_FIELD(m_map))
};

}  // namespace testjson

namespace {

using JsonTree::JsonConvert;
using JsonTree::JsonNode;
using JsonTree::JsonValueType;
using JsonTree::TextPrivacy;
using namespace testjson;

// Runs the call and returns the message of the Error it throws. An exception of an unrelated type
// is not caught here and fails the test. A call that throws nothing gives "no error", which
// matches none of the expected messages.
template <class Error, class F>
std::string MessageOf(F&& r_call) {
    try {
        r_call();
    } catch (const Error& e) {
        return e.what();
    }
    return "no error";
}

// Copies the entries out in the order ForEach visits them. Comparing two results therefore
// compares order as well as content.
template <class K, class V>
std::vector<std::pair<K, V>> Entries(const core::SlotMap<K, V, core::DefaultComparer<K>>& r_map) {
    std::vector<std::pair<K, V>> entries;
    // The cast lets ForEach be called on a const map. The callback takes key and value by const
    // reference and only copies them.
    const_cast<core::SlotMap<K, V, core::DefaultComparer<K>>&>(r_map).ForEach(
        [&](const K& r_key, const V& r_value) { entries.emplace_back(r_key, r_value); });
    return entries;
}

// None of any kind is written as an empty object. A number, a text or an enumeration has no root
// form and throws, with the type's full name at the end of the message: int is reported as
// System.Int32, Color by the name given to JSON_ENUM.
TEST(JsonConvertTest, NoneWritesAnEmptyObjectAndSingleValuesCannotBeRoots) {
    EXPECT_EQ(JsonConvert::ToJson(nullptr), "{}");
    EXPECT_EQ(JsonConvert::ToJson(std::optional<Inner>()), "{}");
    EXPECT_EQ(JsonConvert::ToJson(std::shared_ptr<Inner>()), "{}");
    EXPECT_EQ(JsonConvert::ToJson(JsonNode()), "{}");
    EXPECT_EQ(MessageOf<JsonTree::NotSupportedError>([] { JsonConvert::ToJson(5); }), "不支持的转换类型System.Int32");
    EXPECT_EQ(MessageOf<JsonTree::NotSupportedError>([] { JsonConvert::ToJson(std::string("x")); }),
              "不支持的转换类型System.String");
    EXPECT_EQ(MessageOf<JsonTree::NotSupportedError>([] { JsonConvert::ToJson(Color::Blue); }),
              "不支持的转换类型Test.Color");
}

TEST(JsonConvertTest, FieldsAreWrittenInOrderLeavingOutNoneEmptyAndMarkedOnes) {
    // The enumeration is a bare integer, the int a quoted text; the empty text and the none list are
    // not written, nor is the empty item of the list; marked fields never appear.
    EXPECT_EQ(JsonConvert::ToJson(Small()), R"({"m_color":2,"m_count":"2","m_items":["a","b"],"m_private":"p"})");
}

TEST(JsonConvertTest, FieldsReadBackAndMarkedFieldsAreNeverRead) {
    // The color comes bare and the count quoted, the same forms that writing produces. m_none
    // starts as none and gets a list because its member is present.
    const auto read = JsonConvert::FromJson<Small>(
        R"({"m_color":3,"m_count":"4","m_empty":"e","m_none":["x"],"m_ignored":"9","m_backing":"9","m_private":"q"})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->m_color, Color::Blue);
    EXPECT_EQ(read->m_count, 4);
    EXPECT_EQ(read->m_empty, "e");
    EXPECT_EQ(read->m_none, std::vector<std::string>{"x"});
    // The text offers 9 for both marked fields, so 5 and 6 can only be the constructor values.
    EXPECT_EQ(read->m_ignored, 5);
    EXPECT_EQ(read->m_backing, 6);
    EXPECT_EQ(read->Secret(), "q");

    const Small written;
    const auto back = JsonConvert::FromJson<Small>(JsonConvert::ToJson(written));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_color, Color::Green);
    EXPECT_EQ(back->m_count, 2);
    EXPECT_EQ(back->m_items, (std::vector<std::string>{"a", "b"}));  // the empty text does not survive
}

TEST(JsonConvertTest, EnumerationsReadFromIntegersAndNames) {
    // Digits are accepted without a matching member, so "1" gives the unnamed value 1, and blanks
    // around them are ignored. An empty text leaves the constructor's Green. Names separated by
    // commas are combined bit by bit, although Color is not declared as a flags enumeration: "Red,
    // Blue" is 0 | 3 = 3.
    const struct {
        const char* text;
        Color color;
    } cases[] = {
        {R"({"m_color":"2"})", Color::Green},  {R"({"m_color":"Blue"})", Color::Blue},
        {R"({"m_color":" 3 "})", Color::Blue}, {R"({"m_color":"1"})", static_cast<Color>(1)},
        {R"({"m_color":""})", Color::Green},   {R"({"m_color":"Red, Blue"})", static_cast<Color>(3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JsonConvert::FromJson<Small>(c.text)->m_color, c.color);
    }
    // Names are matched by case. The unknown name surfaces as ArgumentError, not as the
    // InvalidCastError that a bad number gives.
    EXPECT_EQ(MessageOf<JsonTree::ArgumentError>([] { JsonConvert::FromJson<Small>(R"({"m_color":"blue"})"); }),
              "Requested value 'blue' was not found.");
}

TEST(JsonConvertTest, WrongValuesFailWithTheCastMessageAndEmptyOnesAreSkipped) {
    // The message nests: the outer part names the target type and the JSON text of the value, and
    // after "ex =" comes the message of the inner conversion error.
    EXPECT_EQ(MessageOf<JsonTree::InvalidCastError>([] { JsonConvert::FromJson<Small>(R"({"m_count":"abc"})"); }),
              "类型转换出错：type = System.Int32 , json = abc , ex = 转换类型出错: System.Int32, value=abc");
    // An object has no number form, so its whole JSON text is reported as the failing value.
    EXPECT_EQ(
        MessageOf<JsonTree::InvalidCastError>([] { JsonConvert::FromJson<Small>(R"({"m_count":{"a":1}})"); }),
        "类型转换出错：type = System.Int32 , json = {\"a\":1} , ex = 转换类型出错: System.Int32, value={\"a\":1}");
    // An empty text and null both count as no value: the field keeps its 2 and nothing is thrown.
    EXPECT_EQ(JsonConvert::FromJson<Small>(R"({"m_count":""})")->m_count, 2);
    EXPECT_EQ(JsonConvert::FromJson<Small>(R"({"m_count":null})")->m_count, 2);
}

TEST(JsonConvertTest, WrongShapesLeaveFieldsAtTheirConstructorValues) {
    // Each member has a shape that does not fit its field. None of them throws, but what remains
    // differs: the lists and the dictionary end up empty, the array is kept as it was, and the
    // nested object is replaced by a new instance.
    const auto shapes = JsonConvert::FromJson<Shapes>(
        R"({"m_list":{"a":"1"},"m_array":{"a":"1"},"m_map":["1"],"m_inner":["1"],"m_inners":"x"})");
    ASSERT_TRUE(shapes);
    EXPECT_TRUE(shapes->m_list.empty());                   // a list from an object is empty
    EXPECT_EQ(shapes->m_array, (core::Array<int>{9, 9}));  // an array only reads from an array
    EXPECT_EQ(shapes->m_map.size(), 0u);                   // a dictionary from an array is empty
    EXPECT_EQ(shapes->m_inner.m_x, 7);                     // an object from an array: a fresh one
    EXPECT_EQ(shapes->m_inner.m_s, "init");
    EXPECT_TRUE(shapes->m_inners.empty());

    // The same holds at the root: an array read as an object gives a default instance, not none.
    const auto fromArray = JsonConvert::FromJson<Inner>(R"(["3","x"])");
    ASSERT_TRUE(fromArray);
    EXPECT_EQ(fromArray->m_x, 7);
    EXPECT_EQ(fromArray->m_s, "init");
}

TEST(JsonConvertTest, ArraysKeepTheirLengthWhileListsDropItemsThatFail) {
    // The empty middle text gives no int. The list skips it and ends with two items. The array has
    // one slot for each JSON item, so slot 1 holds 0 and the 3 stays at index 2.
    const auto shapes = JsonConvert::FromJson<Shapes>(R"({"m_list":["1","","3"],"m_array":["1","","3"]})");
    ASSERT_TRUE(shapes);
    EXPECT_EQ(shapes->m_list, (std::vector<int>{1, 3}));
    EXPECT_EQ(shapes->m_array, (core::Array<int>{1, 0, 3}));
}

TEST(JsonConvertTest, NestedObjectsAreReadIntoNewInstances) {
    // An empty object is still a value: {} creates the shared Inner and counts as the second item
    // of m_inners.
    const auto shapes = JsonConvert::FromJson<Shapes>(
        R"({"m_inner":{"m_x":"3"},"m_maybeInner":{"m_s":"m"},"m_sharedInner":{},"m_inners":[{"m_x":"1"},{}]})");
    ASSERT_TRUE(shapes);
    EXPECT_EQ(shapes->m_inner.m_x, 3);
    EXPECT_EQ(shapes->m_inner.m_s, "init");  // the new instance's value, not "outer"
    ASSERT_TRUE(shapes->m_maybeInner);
    EXPECT_EQ(shapes->m_maybeInner->m_s, "m");
    ASSERT_TRUE(shapes->m_sharedInner);
    EXPECT_EQ(shapes->m_sharedInner->m_x, 7);
    ASSERT_EQ(shapes->m_inners.size(), 2u);
    EXPECT_EQ(shapes->m_inners[0].m_x, 1);

    // With no members in the text nothing is replaced, so m_inner keeps "outer" here, unlike
    // above, where the member was present.
    const auto untouched = JsonConvert::FromJson<Shapes>("{}");
    ASSERT_TRUE(untouched);
    EXPECT_EQ(untouched->m_inner.m_s, "outer");
    EXPECT_FALSE(untouched->m_maybeInner);
    // The none optional and the null shared pointer are left out, while the empty dictionary and
    // the empty list are written as {} and [].
    EXPECT_EQ(JsonConvert::ToJson(*untouched),
              R"({"m_list":["9"],"m_array":["9","9"],"m_map":{},"m_inner":{"m_x":"1","m_s":"outer"},"m_inners":[]})");
}

TEST(JsonConvertTest, EveryValueTypeRoundTrips) {
    Values values;
    // Most of the integers below sit at an end of their range, so a conversion through a narrower
    // or differently signed type would change the text.
    values.m_i16 = -32768;
    values.m_u16 = 65535;
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so negating it would
    // not give an int constant.
    values.m_i32 = -2147483647 - 1;
    values.m_u32 = 4294967295u;
    values.m_i64 = INT64_MIN;
    values.m_u64 = UINT64_MAX;
    values.m_byte = 255;
    // The float next above 1. Rounding its text to fewer digits than 1.0000001 would read back as
    // 1.
    values.m_single = 1.00000012f;
    // The sum is not the double nearest to 0.3, so it takes 17 significant digits to keep it:
    // 0.30000000000000004.
    values.m_double = 0.1 + 0.2;
    values.m_char = u'\u4E2D';
    values.m_bool = true;
    values.m_when = *core::DateTime::FromParts(2024, 12, 31, 23, 59, 58, 1234567);
    // Both optionals leave their starting state: m_maybe goes from 1 to none, m_maybeNot from none
    // to a number.
    values.m_maybe = std::nullopt;
    values.m_maybeNot = -1e300;
    const std::string text = JsonConvert::ToJson(values);
    // m_maybe is absent between m_when and m_maybeNot. Every value is quoted, the bool included,
    // and the exponent is written with a capital E and an explicit sign.
    EXPECT_EQ(text,
              "{\"m_i16\":\"-32768\",\"m_u16\":\"65535\",\"m_i32\":\"-2147483648\",\"m_u32\":\"4294967295\","
              "\"m_i64\":\"-9223372036854775808\",\"m_u64\":\"18446744073709551615\",\"m_byte\":\"255\","
              "\"m_single\":\"1.0000001\",\"m_double\":\"0.30000000000000004\",\"m_char\":\"\u4E2D\","
              "\"m_bool\":\"true\",\"m_when\":\"2024-12-31 23:59:58\",\"m_maybeNot\":\"-1E+300\"}");
    const auto back = JsonConvert::FromJson<Values>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_i16, values.m_i16);
    EXPECT_EQ(back->m_u16, values.m_u16);
    EXPECT_EQ(back->m_i32, values.m_i32);
    EXPECT_EQ(back->m_u32, values.m_u32);
    EXPECT_EQ(back->m_i64, values.m_i64);
    EXPECT_EQ(back->m_u64, values.m_u64);
    EXPECT_EQ(back->m_byte, values.m_byte);
    // Exact comparison holds for the float and the double because the text carries enough digits
    // to restore the same value.
    EXPECT_EQ(back->m_single, values.m_single);
    EXPECT_EQ(back->m_double, values.m_double);
    EXPECT_EQ(back->m_char, values.m_char);
    EXPECT_EQ(back->m_bool, values.m_bool);
    EXPECT_EQ(back->m_when, *core::DateTime::FromParts(2024, 12, 31, 23, 59, 58));  // no fraction is written
    EXPECT_EQ(back->m_maybe, 1);  // none is not written, so the constructor value stays
    EXPECT_EQ(back->m_maybeNot, -1e300);
    // The quoted word null sets the optional to none, which an absent member cannot do.
    EXPECT_EQ(JsonConvert::FromJson<Values>(R"({"m_maybe":"null"})")->m_maybe, std::nullopt);
}

TEST(JsonConvertTest, BaseClassFieldsFollowTheClassOwnAndAreHiddenByThem) {
    Derived derived;
    // A text of its own, so the base field would be noticed if it were written.
    derived.Base::m_shared = "hidden";
    // The fields of Derived come first, then those of Base that Derived does not hide, so m_b is
    // last.
    EXPECT_EQ(JsonConvert::ToJson(derived), R"({"m_d":"2","m_shared":"derived","m_b":"1"})");
    // The members stand in another order than writing uses: they are matched by name, and m_shared
    // reaches the field of Derived alone.
    const auto back = JsonConvert::FromJson<Derived>(R"({"m_shared":"x","m_b":"5","m_d":"6"})");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_shared, "x");
    EXPECT_EQ(back->Base::m_shared, "base");
    EXPECT_EQ(back->m_b, 5);
    EXPECT_EQ(back->m_d, 6);
}

TEST(JsonConvertTest, DictionariesKeyedByEnumerationsUseMemberNames) {
    Keyed keyed;
    keyed.m_byColor.TryAdd(Color::Blue, 1);
    keyed.m_byColor.TryAdd(Color::Red, 2);
    // No member of Color has the value 1, so the key falls back to its digits, and reading turns
    // "1" into the same value again.
    keyed.m_byColor.TryAdd(static_cast<Color>(1), 3);
    keyed.m_byAccess.TryAdd(static_cast<Access>(Read | Write), "rw");
    keyed.m_byAccess.TryAdd(NoAccess, "none");
    keyed.m_byNumber.TryAdd(-4, 16);
    const std::string text = JsonConvert::ToJson(keyed);
    EXPECT_EQ(text,
              R"({"m_byColor":{"Blue":"1","Red":"2","1":"3"},"m_byAccess":{"Read, Write":"rw","NoAccess":"none"},)"
              R"("m_byNumber":{"-4":"16"},"m_maybe":{},"m_items":[]})");
    const auto back = JsonConvert::FromJson<Keyed>(text);
    ASSERT_TRUE(back);
    // Entries compares the order too, so Blue must still come before Red, as they were added.
    EXPECT_EQ(Entries(back->m_byColor), Entries(keyed.m_byColor));
    EXPECT_EQ(Entries(back->m_byAccess), Entries(keyed.m_byAccess));
    EXPECT_EQ(Entries(back->m_byNumber), Entries(keyed.m_byNumber));
}

TEST(JsonConvertTest, ANoneItemOrDictionaryValueFailsTheWholeWrite) {
    Keyed items;
    // A none field is simply left out, but a none inside a list or a dictionary throws, and the
    // caller gets no text at all, not even for the fields that could be written. The last check
    // shows the same for a list at the root.
    items.m_items = {1, std::nullopt};
    EXPECT_THROW(JsonConvert::ToJson(items), JsonTree::NullReferenceError);
    Keyed values;
    values.m_maybe.TryAdd("k", std::nullopt);
    EXPECT_THROW(JsonConvert::ToJson(values), JsonTree::NullReferenceError);
    EXPECT_THROW(JsonConvert::ToJson(std::vector<std::optional<int>>{std::nullopt}), JsonTree::NullReferenceError);
}

TEST(JsonConvertTest, DictionaryEntriesThatFailAreSkippedAndDuplicateKeysAreErrors) {
    // The second entry has an empty key and the third an empty value. Both are dropped without an
    // error, which leaves 1 to 2.
    const auto keyed = JsonConvert::FromJson<Keyed>(R"({"m_byNumber":{"1":"2","":"3","4":""}})");
    ASSERT_TRUE(keyed);
    EXPECT_EQ(Entries(keyed->m_byNumber), (std::vector<std::pair<int, int>>{{1, 2}}));
    // Keys are compared after conversion: "1" and "01" are both the int 1. The message gives the
    // key as it stands in the text, not as converted.
    EXPECT_EQ(MessageOf<JsonTree::ArgumentError>(
                  [] { JsonConvert::FromJson<Keyed>(R"({"m_byNumber":{"1":"2","01":"3"}})"); }),
              "An item with the same key has already been added. Key: 01");
    // A key that is there but does not convert is an error, not a skipped entry.
    EXPECT_THROW(JsonConvert::FromJson<Keyed>(R"({"m_byNumber":{"x":"1"}})"), JsonTree::InvalidCastError);
}

TEST(JsonConvertTest, RootListsAndDictionariesWriteAndRead) {
    EXPECT_EQ(JsonConvert::ToJson(std::vector<int>{1, 2}), R"(["1","2"])");
    // In a list the enumeration is quoted, unlike in a field, where Small writes a bare 2. Reading
    // takes both forms as well as names, as the mixed list below shows.
    EXPECT_EQ(JsonConvert::ToJson(std::vector<Color>{Color::Green}), R"(["2"])");
    EXPECT_EQ(JsonConvert::ToJson(std::vector<std::vector<Color>>{{Color::Green}}), R"([["2"]])");
    EXPECT_EQ(JsonConvert::FromJson<std::vector<std::vector<Color>>>(R"([["2"],[3]])"),
              (std::vector<std::vector<Color>>{{Color::Green}, {Color::Blue}}));
    EXPECT_EQ(JsonConvert::FromJson<std::vector<Color>>(R"(["2",3,"Red"])"),
              (std::vector<Color>{Color::Green, Color::Blue, Color::Red}));
    core::Dictionary<std::string, int> map;
    // Added out of alphabetical order, so the text shows that entries are written as added and not
    // sorted.
    map.TryAdd("b", 1);
    map.TryAdd("a", 2);
    EXPECT_EQ(JsonConvert::ToJson(map), R"({"b":"1","a":"2"})");
    EXPECT_EQ(Entries(*JsonConvert::FromJson<core::Dictionary<std::string, int>>(R"({"b":"1","a":"2"})")),
              Entries(map));
}

TEST(JsonConvertTest, EmptyTextsGiveNoneAndParseFailuresNameTheText) {
    // An empty text and a root that is a single value give none without throwing, so a caller has
    // to test the result before using it.
    EXPECT_FALSE(JsonConvert::FromJson<Small>(""));
    EXPECT_FALSE(JsonConvert::FromJson<Small>("5"));
    // Text that does not parse throws instead. The message starts with the whole source text, then
    // names the target type and ends with the parser's reason.
    EXPECT_EQ(MessageOf<core::Exception>([] { JsonConvert::FromJson<Small>("[1]]"); }),
              "[1]]转换成Test.Small失败 , JsonNode.Parse失败 , ex = JSON Parse: Too many closing brackets: [1]]");
    EXPECT_EQ(
        MessageOf<core::Exception>([] { JsonConvert::FromJson<Small>(R"({"a":")"); }),
        "{\"a\":\"转换成Test.Small失败 , JsonNode.Parse失败 , ex = JSON Parse: Quotation marks seems to be messed up.");
}

TEST(JsonConvertTest, ConfigurationTextsReadNumbersAndTruthValuesBareOrQuoted) {
    // The member called unknown matches no field and is ignored.
    const auto config = JsonConvert::FromJson<Config>(
        R"({"m_seedUrl":"https://cdn.example/seed","m_version_android":12,"m_usePdb":false,"unknown":1})");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->m_seedUrl, "https://cdn.example/seed");
    EXPECT_EQ(config->m_version_android, 12);
    EXPECT_FALSE(config->m_usePdb);
    // "0" reads as false, as the next line confirms, and the line after it shows the constructor's
    // true when the member is absent.
    EXPECT_EQ(JsonConvert::FromJson<Config>(R"({"m_version_android":"13","m_usePdb":"0"})")->m_version_android, 13);
    EXPECT_FALSE(JsonConvert::FromJson<Config>(R"({"m_usePdb":"0"})")->m_usePdb);
    EXPECT_TRUE(JsonConvert::FromJson<Config>("{}")->m_usePdb);
}

// Safe form: a text read as secret never reaches an error message, whatever fails.
TEST(JsonConvertTest, ASecretTextNeverReachesAnErrorMessage) {
    // The check below looks for the beginning of this text rather than all of it, so a message
    // that quotes only the first part is caught too.
    const char* secretKey = "seed-key-0xC0FFEE";
    // Each text fails in another way: a closing bracket too many, a quotation mark left open, a
    // value that is no number, an unknown enumeration name, and a repeated dictionary key ("01"
    // after "1") in a text that holds the secret elsewhere.
    const std::string texts[] = {
        std::string(R"({"m_secret":")") + secretKey + R"("}})",
        std::string(R"({"m_secret":")") + secretKey,
        std::string(R"({"m_version_android":")") + secretKey + R"("})",
        std::string(R"({"m_color":")") + secretKey + R"("})",
        std::string(R"({"m_map":{"1":"2","01":"3"},"m_secret":")") + secretKey + R"("})",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const std::string plain =
            MessageOf<core::Exception>([&] { JsonConvert::FromJson<Config>(text, TextPrivacy::Plain); });
        const std::string secret =
            MessageOf<core::Exception>([&] { JsonConvert::FromJson<Config>(text, TextPrivacy::Secret); });
        // Shows that the conversion did fail; otherwise the search for the secret would pass
        // without having tested anything.
        EXPECT_NE(secret, "no error");
        EXPECT_THAT(secret, ::testing::Not(::testing::HasSubstr("seed-key")));
        EXPECT_THAT(secret, ::testing::HasSubstr("[hidden: "));
        // The same failure reads differently under Plain, so the hiding follows from the privacy
        // argument.
        EXPECT_NE(plain, secret);
    }
}

// A field of the JSON kind reads back the node that was written (read from the text leaf).
TEST(JsonConvertTest, NodeFieldsReadBackWhatWasWritten) {
    // The object covers a nested array, a null and an empty member name; the second source covers
    // an array inside an array.
    const char* nodes[] = {R"({"k":[1,"x",true],"n":null,"":{}})", R"([1,[2]])"};
    for (const char* source : nodes) {
        SCOPED_TRACE(source);
        WithNode withNode;
        withNode.m_extra = JsonNode::Parse(source);
        const std::string text = JsonConvert::ToJson(withNode);
        // Writing twice must give the same text, which would not hold if the first write changed
        // the node.
        EXPECT_EQ(text, JsonConvert::ToJson(withNode));
        const auto back = JsonConvert::FromJson<WithNode>(text);
        ASSERT_TRUE(back);
        // A root array's own text quotes its leaves, so only their texts come back for arrays.
        EXPECT_TRUE(JsonNode::Equivalent(back->m_extra, withNode.m_extra, withNode.m_extra.IsObject()))
            << back->m_extra.ToString();
    }
    WithNode leaf;
    leaf.m_extra = JsonNode::Text("plain \"text\"");
    // The node is written as a text that holds its JSON form, so the inner quotes are escaped
    // twice: once for the leaf itself and once more for the member value around it.
    EXPECT_EQ(JsonConvert::ToJson(leaf), R"({"m_extra":"\"plain \\\"text\\\"\""})");
    EXPECT_TRUE(
        JsonNode::Equivalent(JsonConvert::FromJson<WithNode>(JsonConvert::ToJson(leaf))->m_extra, leaf.m_extra));

    // A member written as an object or array is taken as it is; a missing or empty one is skipped.
    EXPECT_EQ(JsonConvert::FromJson<WithNode>(R"({"m_extra":{"a":1}})")->m_extra.ToString(), R"({"a":1})");
    EXPECT_EQ(JsonConvert::FromJson<WithNode>(R"({})")->m_extra.Value(), "constructor");
    EXPECT_EQ(JsonConvert::FromJson<WithNode>(R"({"m_extra":""})")->m_extra.Value(), "constructor");
    // A none node is left out like other none fields.
    EXPECT_EQ(JsonConvert::ToJson(WithNode{JsonNode()}), "{}");
}

// A quoted empty member name stays the empty name, so a dictionary with the key "" round-trips.
TEST(JsonConvertTest, TheEmptyKeyOfADictionaryRoundTrips) {
    // Two levels, so the empty name is tried both at the root and inside a nested dictionary.
    core::Dictionary<std::string, core::Dictionary<std::string, std::string>> nested;
    core::Dictionary<std::string, std::string> inner;
    inner.TryAdd("", "x");
    inner.TryAdd("a", "y");
    nested.TryAdd("", inner);
    nested.TryAdd("b", inner);
    const std::string text = JsonConvert::ToJson(nested);
    EXPECT_EQ(text, R"({"":{"":"x","a":"y"},"b":{"":"x","a":"y"}})");
    const auto back =
        JsonConvert::FromJson<core::Dictionary<std::string, core::Dictionary<std::string, std::string>>>(text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    // Find gives a null pointer for a missing key, so this is asserted before the dereference
    // below.
    ASSERT_NE(back->Find(""), nullptr);
    EXPECT_EQ(Entries(*back->Find("")), Entries(inner));
    EXPECT_EQ(Entries(*back->Find("b")), Entries(inner));
}

// Whatever the host twin can write it can read: types that could only be written do not
// compile, and a value type without conversions (an interpreted structure, say) is refused when
// written instead of producing a file that never reads back.
TEST(JsonConvertTest, OnlyTypesThatReadBackCanBeWritten) {
    using JsonTree::NATIVE::JsonValueTypeMap;
    // These checks run at compile time, so a type that changes its kind stops the build. An
    // optional number counts as a value type while an optional enumeration is unknown, and a
    // unique_ptr to a record has the kind of the record, OBJECT.
    static_assert(JsonValueTypeMap::TypeToJsonValueType<std::int8_t>() == JsonValueType::UNKNOW);
    static_assert(JsonValueTypeMap::TypeToJsonValueType<char>() == JsonValueType::UNKNOW);
    static_assert(JsonValueTypeMap::TypeToJsonValueType<std::optional<Color>>() == JsonValueType::UNKNOW);
    static_assert(JsonValueTypeMap::TypeToJsonValueType<std::optional<int>>() == JsonValueType::VALUETYPE);
    static_assert(JsonValueTypeMap::TypeToJsonValueType<core::Array<int>>() == JsonValueType::ARRAY);
    static_assert(JsonValueTypeMap::TypeToJsonValueType<std::vector<Inner>>() == JsonValueType::LIST);
    static_assert(JsonValueTypeMap::TypeToJsonValueType<core::Dictionary<int, int>>() == JsonValueType::DICTIONARY);
    static_assert(JsonValueTypeMap::TypeToJsonValueType<std::unique_ptr<Inner>>() == JsonValueType::OBJECT);
    static_assert(JsonValueTypeMap::TypeToJsonValueType<Color>() == JsonValueType::ENUM);
    static_assert(JsonValueTypeMap::TypeToJsonValueType<JsonNode>() == JsonValueType::JSON);
    static_assert(JsonValueTypeMap::TypeToJsonValueType<std::string>() == JsonValueType::STRING);

    // A value type the conversion table does not know, as an interpreted structure would be, and a
    // list of them; neither holds real values.
    class InertModel : public JsonTree::TypeModel {
    public:
        // The kind and the name are free to choose, so one class can pose as a value type and,
        // through ListOfOne, as a list.
        InertModel(JsonValueType r_kind, std::string r_name) : m_kind(r_kind), m_name(std::move(r_name)) {}
        JsonValueType Kind() const override { return m_kind; }
        std::string FullName() const override { return m_name; }
        std::size_t SlotSize() const override { return 1; }
        std::size_t SlotAlign() const override { return 1; }
        // A slot holds nothing that needs building or freeing, so these do nothing and a single
        // char can serve as the slot.
        void Construct(void*) const override {}
        void Destroy(void*) const override {}
        void MoveAssign(void*, void*) const override {}
        // Never none, so the writer goes on to the value and meets the missing conversion instead
        // of treating the slot as empty.
        bool IsNone(const void*) const override { return false; }

    private:
        JsonValueType m_kind;
        std::string m_name;
    };
    class ListOfOne final : public InertModel {
    public:
        // Keeps a reference to the element model, so that model has to outlive the list; below,
        // structure is declared first.
        explicit ListOfOne(const TypeModel& r_element)
            : InertModel(JsonValueType::LIST, "System.Collections.Generic.List`1[GAME.Point3]"), m_element(r_element) {}
        const TypeModel& ElementType() const override { return m_element; }
        // Hands on the list's own slot as its single item, which makes the writer handle the slot
        // with the element model.
        void ForEachItem(const void* r_slot, core::FunctionRef<void(const void*)> r_visit) const override {
            r_visit(r_slot);
        }

    private:
        const TypeModel& m_element;
    };
    const InertModel structure(JsonValueType::VALUETYPE, "GAME.Point3");
    const char slot = 0;
    const ListOfOne list(structure);
    // The list itself is a supported kind. The refusal comes from its item, so the message names
    // GAME.Point3 and not the list type.
    EXPECT_EQ(MessageOf<JsonTree::NotSupportedError>([&] { JsonTree::ModelWriter::DeSerialize(list, &slot); }),
              "不支持的转换类型: GAME.Point3, value=");
    char readSlot = 0;
    const JsonNode leaf = JsonNode::Text("(1.0, 2.0, 3.0)");
    // Reading the same type is refused with InvalidCastError, where writing gives
    // NotSupportedError. The leaf's text appears in the message because it is read as Plain.
    EXPECT_THAT(MessageOf<JsonTree::InvalidCastError>([&] {
                    JsonTree::ModelReader::Read(structure, &leaf, &readSlot, JsonTree::ConvertSettings::Current(),
                                                TextPrivacy::Plain);
                }),
                ::testing::HasSubstr("不支持的转换类型: GAME.Point3, value=(1.0, 2.0, 3.0)"));
}

// Restores the process-wide settings a test changes.
class SettingsGuard {
public:
    // Stores the settings in force at construction, so the guard has to be created before the
    // first change.
    SettingsGuard() : m_culture(JsonConvert::cultureInfo()), m_styles(JsonConvert::numberStyles()) {}
    // Runs on every way out of the test, including a failed ASSERT or an exception, so later tests
    // see the old settings.
    ~SettingsGuard() {
        JsonConvert::SetCultureInfo(m_culture);
        JsonConvert::SetNumberStyles(m_styles);
    }

private:
    // Held by value, so a later SetCultureInfo does not alter what will be restored.
    JsonTree::CultureInfo m_culture;
    JsonTree::NumberStyles m_styles;
};

TEST(JsonConvertTest, TheCultureAndNumberStyleSettingsHoldForLaterConversions) {
    SettingsGuard guard;
    EXPECT_EQ(JsonConvert::cultureInfo().name, "en-US");
    EXPECT_EQ(JsonConvert::numberStyles(), JsonTree::NumberStyles::Any);
    // Starts from the en-US settings and swaps the separators for numbers and for currency alike,
    // so the comma is the decimal sign in both and no longer separates groups.
    JsonTree::CultureInfo german = JsonTree::CultureInfo::EnUs();
    german.name = "de-DE";
    german.numberDecimalSeparator = ",";
    german.numberGroupSeparator = ".";
    german.currencyDecimalSeparator = ",";
    german.currencyGroupSeparator = ".";
    JsonConvert::SetCultureInfo(german);
    Values values;
    values.m_double = 1.5;
    const std::string text = JsonConvert::ToJson(values);
    EXPECT_THAT(text, ::testing::HasSubstr(R"("m_double":"1,5")"));
    // Reading uses the culture too: "1,5" comes back as 1.5 only because the comma is still the
    // decimal sign.
    EXPECT_EQ(JsonConvert::FromJson<Values>(text)->m_double, 1.5);

    // The Integer style admits neither a group nor a decimal separator, so "1,000" fails whichever
    // of the two the comma stands for.
    JsonConvert::SetNumberStyles(JsonTree::NumberStyles::Integer);
    EXPECT_THROW(JsonConvert::FromJson<Small>(R"({"m_count":"1,000"})"), JsonTree::InvalidCastError);
}

using UpdateState = testsupport::UpdateStateSample;
using testsupport::Md5Text;

TEST(JsonConvertTest, TheUpdateStateIsWrittenAsTheBootPipelineStoresIt) {
    UpdateState state;
    state.abVersions.TryAdd("ui/main_ab", Md5Text(1));
    state.abVersions.TryAdd("audio/bgm_ab", Md5Text(2));
    state.abVersions.TryAdd("pending_ab", "");  // an empty MD5 text is not written
    state.unZipAssetStreamKey = "pkg-7";
    state.abFolder = "ab_v3";
    state.subver = "12";
    state.m_version = 3;
    state.m_names = {"a\"b", "\u8D44\u6E90"};
    // Entries come out in the order they were added. qpVersionKey is not set above and does not
    // appear, while the empty dictionary and list do. In m_names the quotation mark is escaped but
    // the Chinese characters are written as they are.
    EXPECT_EQ(JsonConvert::ToJson(state),
              "{\"abVersions\":{\"ui/main_ab\":\"" + Md5Text(1) + "\",\"audio/bgm_ab\":\"" + Md5Text(2) +
                  "\"},\"unZipAssetStreamKey\":\"pkg-7\",\"abFolder\":\"ab_v3\",\"subver\":\"12\","
                  "\"qpVersions\":{},\"m_version\":\"3\",\"m_names\":[\"a\\\"b\",\"\u8D44\u6E90\"],\"m_sizes\":[]}");
}

TEST(JsonConvertTest, ALargeUpdateStateRoundTripsInDictionaryOrder) {
    UpdateState state;
    for (int i = 0; i < 2000; ++i) state.abVersions.TryAdd("bundles/pack_" + std::to_string(i) + "_ab", Md5Text(i));
    // Removes every seventh entry, 0 to 1995, which is 286 of the 2000, so the dictionary has gaps
    // when it is written.
    for (int i = 0; i < 2000; i += 7) state.abVersions.Remove("bundles/pack_" + std::to_string(i) + "_ab");
    state.abVersions.TryAdd("reused/slot_ab", Md5Text(-1));  // takes the most recently freed slot
    // The key mixes characters outside ASCII with a slash, quotation marks and a backslash, so
    // escaping has to work in member names as well as in values.
    state.abVersions.TryAdd("\u4E2D\u6587/\"quoted\"\\path_ab", Md5Text(-2));
    state.qpVersions.TryAdd("pack1.zip", Md5Text(5));
    state.qpVersionKey = "qp-1";
    state.m_version = -17;
    state.m_names = {"x", "y"};
    state.m_sizes = {1, 22, 333};

    const std::string text = JsonConvert::ToJson(state);
    const auto back = JsonConvert::FromJson<UpdateState>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(Entries(back->abVersions), Entries(state.abVersions));
    EXPECT_EQ(Entries(back->qpVersions), Entries(state.qpVersions));
    EXPECT_EQ(back->qpVersionKey, "qp-1");
    EXPECT_EQ(back->m_version, -17);
    EXPECT_EQ(back->m_names, state.m_names);
    EXPECT_EQ(back->m_sizes, state.m_sizes);
    // Writing the state that was read gives the same text, so neither the order nor any entry is
    // lost on the way.
    EXPECT_EQ(JsonConvert::ToJson(*back), text);
}

TEST(JsonConvertTest, TypesKnownOnlyAtRunTimeUseTheSameRules) {
    // The model replaces the template argument: value and target are passed as plain addresses, so
    // the object behind them has to be of the type the model describes.
    const JsonTree::TypeModel& type = JsonTree::NATIVE::TypeOf<Inner>();
    EXPECT_EQ(type.FullName(), "Test.Inner");
    const Inner inner{3, "s"};
    const std::string text = JsonConvert::ToJson(type, &inner);
    EXPECT_EQ(text, JsonConvert::ToJson(inner));
    Inner read{0, ""};
    // This form reports success by its result and fills the caller's object. An empty text gives
    // false, where the typed form gives none.
    ASSERT_TRUE(JsonConvert::FromJson(type, text, &read));
    EXPECT_EQ(read.m_x, 3);
    EXPECT_FALSE(JsonConvert::FromJson(type, "", &read));
}

TEST(JsonConvertTest, ATextFieldReadingAnArrayGetsItsRootFormText) {
    // An array read into a text field is stored as JSON text in which leaves directly in arrays
    // are quoted, nested arrays included: [[2],"x"] becomes [["2"],"x"]. Inside an object the
    // numbers stay bare, even in an array below it.
    const struct {
        const char* text;
        const char* value;
    } cases[] = {
        {R"({"m_s":[1,true]})", R"(["1","true"])"},
        {R"({"m_s":[[2],"x"]})", R"([["2"],"x"])"},
        {R"({"m_s":[{"e":2,"a":[3]}]})", R"([{"e":2,"a":[3]}])"},
    };
    for (const auto& c : cases) {
        const auto inner = JsonConvert::FromJson<Inner>(c.text);
        ASSERT_TRUE(inner) << c.text;
        EXPECT_EQ(inner->m_s, c.value) << c.text;
    }
}

TEST(JsonConvertTest, NodesAreRootsOnlyWhenRead) {
    const auto node = JsonConvert::FromJson<JsonNode>(R"({"a":[1]})");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->ToString(), R"({"a":[1]})");
    // Only a none node can be written as a root, as "{}"; this one has content and throws.
    EXPECT_THROW(JsonConvert::ToJson(*node), JsonTree::NotSupportedError);
}

}  // namespace
