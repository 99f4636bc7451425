#include "core/json/ValueTypeConvertor.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/json/JsonErrors.h"
#include "core/json/native/HostType.h"

namespace {

using JsonTree::ConvertSettings;
using JsonTree::InvalidCastError;
using JsonTree::ScalarValue;
using JsonTree::TextPrivacy;
using JsonTree::ValueTypeConvertor;
using JsonTree::ValueTypeId;
using JsonTree::NATIVE::TypeOf;

std::optional<ScalarValue> Convert(ValueTypeId r_type, std::string_view r_text, bool r_nullable = false) {
    return ValueTypeConvertor::Convert(r_type, r_nullable, r_text, ConvertSettings::Current());
}

std::string CastMessage(ValueTypeId r_type, std::string_view r_text, bool r_nullable = false,
                        TextPrivacy r_privacy = TextPrivacy::Plain) {
    try {
        ValueTypeConvertor::Convert(r_type, r_nullable, r_text, ConvertSettings::Current(), r_privacy);
    } catch (const InvalidCastError& e) {
        return e.what();
    }
    return "converted";
}

TEST(ValueTypeConvertorTest, NumbersReadWithTheSettingsStyleAndCulture) {
    EXPECT_EQ(Convert(ValueTypeId::Double, "1,234.5"), ScalarValue(1234.5));
    EXPECT_EQ(Convert(ValueTypeId::Int32, "(7)"), ScalarValue(std::int32_t{-7}));
    EXPECT_EQ(Convert(ValueTypeId::Int32, "1e3"), ScalarValue(std::int32_t{1000}));
    EXPECT_EQ(Convert(ValueTypeId::Byte, "255"), ScalarValue(std::uint8_t{255}));
    EXPECT_EQ(Convert(ValueTypeId::Single, "0.1"), ScalarValue(0.1f));
    EXPECT_EQ(CastMessage(ValueTypeId::Int32, "abc"), "转换类型出错: System.Int32, value=abc");
    EXPECT_EQ(CastMessage(ValueTypeId::Byte, "256"), "转换类型出错: System.Byte, value=256");
}

TEST(ValueTypeConvertorTest, BooleansReadIntegersFirstThenTheWords) {
    EXPECT_EQ(Convert(ValueTypeId::Boolean, "TRUE"), ScalarValue(true));
    EXPECT_EQ(Convert(ValueTypeId::Boolean, "2"), ScalarValue(true));
    EXPECT_EQ(Convert(ValueTypeId::Boolean, "0"), ScalarValue(false));
    EXPECT_EQ(Convert(ValueTypeId::Boolean, "1.0"), ScalarValue(true));
    EXPECT_EQ(Convert(ValueTypeId::Boolean, " false "), ScalarValue(false));
    EXPECT_EQ(CastMessage(ValueTypeId::Boolean, "yes"), "转换类型出错: System.Boolean, value=yes");
}

TEST(ValueTypeConvertorTest, OptionalFormsReadEmptyAndNullAsNoValue) {
    EXPECT_EQ(Convert(ValueTypeId::Int32, "", true), std::nullopt);
    EXPECT_EQ(Convert(ValueTypeId::Int32, "NULL", true), std::nullopt);
    EXPECT_EQ(Convert(ValueTypeId::Int32, "5", true), ScalarValue(std::int32_t{5}));
    EXPECT_EQ(CastMessage(ValueTypeId::Int32, "abc", true), "转换类型出错: System.Nullable`1[System.Int32], value=abc");
    EXPECT_EQ(CastMessage(ValueTypeId::Int32, "", false), "转换类型出错: System.Int32, value=");
}

TEST(ValueTypeConvertorTest, ACharIsExactlyOneUtf16Unit) {
    EXPECT_EQ(Convert(ValueTypeId::Char, "a"), ScalarValue(u'a'));
    EXPECT_EQ(Convert(ValueTypeId::Char, "\u4E2D"), ScalarValue(u'\u4E2D'));
    EXPECT_NE(CastMessage(ValueTypeId::Char, "ab"), "converted");
    EXPECT_NE(CastMessage(ValueTypeId::Char, "\U0001F600"), "converted");  // two units
    EXPECT_NE(CastMessage(ValueTypeId::Char, "\xC3"), "converted");        // broken UTF-8
    EXPECT_EQ(ValueTypeConvertor::ToString(ScalarValue(u'\u00E9'), ConvertSettings::Current()), "\u00E9");
    EXPECT_EQ(ValueTypeConvertor::ToString(ScalarValue(char16_t{0xD800}), ConvertSettings::Current()), "\uFFFD");
}

TEST(ValueTypeConvertorTest, ValuesWriteTheirTableText) {
    const ConvertSettings settings = ConvertSettings::Current();
    EXPECT_EQ(ValueTypeConvertor::ToString(ScalarValue(true), settings), "true");
    EXPECT_EQ(ValueTypeConvertor::ToString(ScalarValue(std::int64_t{-42}), settings), "-42");
    EXPECT_EQ(ValueTypeConvertor::ToString(ScalarValue(2.5), settings), "2.5");
    EXPECT_EQ(ValueTypeConvertor::ToString(ScalarValue(*core::DateTime::FromParts(2020, 1, 2, 3, 4, 5, 99)), settings),
              "2020-01-02 03:04:05");
    const std::optional<int> none;
    EXPECT_EQ(ValueTypeConvertor::ToString(TypeOf<std::optional<int>>(), &none, settings), "");
}

TEST(ValueTypeConvertorTest, SecretTextsStayOutOfTheMessages) {
    const std::string message = CastMessage(ValueTypeId::Int32, "s3cr3t", false, TextPrivacy::Secret);
    EXPECT_EQ(message, "转换类型出错: System.Int32, value=[hidden: 6 bytes]");
}

}  // namespace
