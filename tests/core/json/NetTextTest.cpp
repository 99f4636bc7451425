#include "core/json/NetText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "core/json/JsonErrors.h"

namespace {

using JsonTree::CultureInfo;
using JsonTree::NetText;
using JsonTree::NumberStyles;

const CultureInfo& EnUs() { return CultureInfo::EnUs(); }

template <class T>
std::optional<T> ParseInt(std::string_view r_text, NumberStyles r_styles = NumberStyles::Any) {
    T value{};
    if (!NetText::TryParseInteger(r_text, r_styles, EnUs(), value)) return std::nullopt;
    return value;
}

std::optional<double> ParseDouble(std::string_view r_text, NumberStyles r_styles = NumberStyles::Any) {
    double value = 0;
    if (!NetText::TryParseDouble(r_text, r_styles, EnUs(), value)) return std::nullopt;
    return value;
}

struct IntCase {
    const char* text;
    std::optional<std::int32_t> expected;
};

// NumberStyles.Any under en-US, as the platform's class library reads these texts.
TEST(NetTextTest, Int32UnderAnyStyleFollowsThePlatformGrammar) {
    const IntCase cases[] = {
        {"7", 7},
        {"1.0", 1},
        {"1.5", {}},
        {"1.5e1", 15},
        {"1e3", 1000},
        {"1e-1", {}},
        {"1,2,3", 123},
        {"1,000,000", 1000000},
        {"5,", 5},
        {",5", {}},
        {"(7)", -7},
        {"(7", {}},
        {"7)", {}},
        {"5-", -5},
        {"+5", 5},
        {"-5", -5},
        {"$5", 5},
        {"-$5", -5},
        {"$-5", -5},
        {"5$", 5},
        {" 5 ", 5},
        {"\t5\n", 5},
        {"- 5", {}},
        {"0x10", {}},
        {"", {}},
        {" ", {}},
        {"-", {}},
        {"1e", {}},
        {"1e+", {}},
        {"00012", 12},
        {"1.0.0", {}},
        {"2147483647", 2147483647},
        {"2147483648", {}},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"-2147483649", {}},
        {"21474836470e-1", 2147483647},
        {"0.0", 0},
        {"-0", 0},
        {"5\0\0", 5},
        {"1 2", {}},
        {"++5", {}},
        {"5e1000", {}},
        {"0e1000", 0},
        {"1E2", 100},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string_view text(c.text, std::strcmp(c.text, "5") == 0 ? 1 : std::strlen(c.text));
        EXPECT_EQ(ParseInt<std::int32_t>(text), c.expected);
    }
    // Trailing NUL characters are allowed (the literal above stops at the first one).
    EXPECT_EQ(ParseInt<std::int32_t>(std::string_view("5\0\0", 3)), 5);
}

TEST(NetTextTest, IntegerWidthsCheckTheirRanges) {
    EXPECT_EQ(ParseInt<std::uint8_t>("255"), 255);
    EXPECT_EQ(ParseInt<std::uint8_t>("256"), std::nullopt);
    EXPECT_EQ(ParseInt<std::uint8_t>("-1"), std::nullopt);
    EXPECT_EQ(ParseInt<std::uint8_t>("-0"), 0);
    EXPECT_EQ(ParseInt<std::int16_t>("-32768"), -32768);
    EXPECT_EQ(ParseInt<std::int16_t>("32768"), std::nullopt);
    EXPECT_EQ(ParseInt<std::uint16_t>("65535"), 65535);
    EXPECT_EQ(ParseInt<std::uint16_t>("65536"), std::nullopt);
    EXPECT_EQ(ParseInt<std::uint32_t>("4294967295"), 4294967295u);
    EXPECT_EQ(ParseInt<std::uint32_t>("-1"), std::nullopt);
    EXPECT_EQ(ParseInt<std::int64_t>("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(ParseInt<std::int64_t>("9223372036854775808"), std::nullopt);
    EXPECT_EQ(ParseInt<std::uint64_t>("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(ParseInt<std::uint64_t>("18446744073709551616"), std::nullopt);
    EXPECT_EQ(ParseInt<std::uint64_t>("1,8446,744,073,709,551,615.000"), std::numeric_limits<std::uint64_t>::max());
}

TEST(NetTextTest, StylesRestrictWhatAnIntegerTextMayHold) {
    EXPECT_EQ(ParseInt<std::int32_t>(" -5 ", NumberStyles::Integer), -5);
    EXPECT_EQ(ParseInt<std::int32_t>("1,000", NumberStyles::Integer), std::nullopt);
    EXPECT_EQ(ParseInt<std::int32_t>("5-", NumberStyles::Integer), std::nullopt);
    EXPECT_EQ(ParseInt<std::int32_t>("1.0", NumberStyles::Integer), std::nullopt);
    EXPECT_EQ(ParseInt<std::int32_t>("1,000", NumberStyles::Number), 1000);
    EXPECT_EQ(ParseInt<std::int32_t>("$5", NumberStyles::Number), std::nullopt);
    EXPECT_EQ(ParseInt<std::int32_t>("FF", NumberStyles::HexNumber), 255);
    EXPECT_EQ(ParseInt<std::int32_t>(" ffffffff ", NumberStyles::HexNumber), -1);
    EXPECT_EQ(ParseInt<std::int32_t>("100000000", NumberStyles::HexNumber), std::nullopt);
    EXPECT_EQ(ParseInt<std::int16_t>("FFFF", NumberStyles::HexNumber), -1);
    EXPECT_THROW(ParseInt<std::int32_t>("5", NumberStyles::HexNumber | NumberStyles::AllowLeadingSign),
                 JsonTree::ArgumentError);
    EXPECT_THROW(ParseDouble("5", NumberStyles::HexNumber), JsonTree::ArgumentError);
}

TEST(NetTextTest, DoubleParsingKeepsThePlatformSymbolsAndRefusesOverflow) {
    EXPECT_EQ(ParseDouble("1,234.5"), 1234.5);
    EXPECT_EQ(ParseDouble("(1.5)"), -1.5);
    EXPECT_EQ(ParseDouble("1.5e-3"), 0.0015);
    EXPECT_EQ(ParseDouble(".5"), 0.5);
    EXPECT_EQ(ParseDouble("5."), 5.0);
    EXPECT_EQ(ParseDouble("$1,000.25"), 1000.25);
    EXPECT_EQ(ParseDouble("0.1"), 0.1);
    EXPECT_EQ(ParseDouble("1.7976931348623157E+308"), std::numeric_limits<double>::max());
    EXPECT_EQ(ParseDouble("4.9406564584124654E-324"), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(ParseDouble("1e400"), std::nullopt);
    EXPECT_EQ(ParseDouble("1e-400"), 0.0);
    EXPECT_TRUE(std::signbit(*ParseDouble("-0.0")));
    EXPECT_TRUE(std::isnan(*ParseDouble("NaN")));
    EXPECT_TRUE(std::isnan(*ParseDouble(" NaN ")));
    EXPECT_EQ(ParseDouble("Infinity"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseDouble("-Infinity"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseDouble("nan"), std::nullopt);
    EXPECT_EQ(ParseDouble("inf"), std::nullopt);
    EXPECT_EQ(ParseDouble("infinity"), std::nullopt);
    EXPECT_EQ(ParseDouble("1.5f"), std::nullopt);
    // More digits than a double needs still round correctly (the last digit decides here).
    EXPECT_EQ(ParseDouble("9007199254740993.00000000000000000000000000000000000000001"), 9007199254740994.0);
    EXPECT_EQ(ParseDouble("9007199254740993"), 9007199254740992.0);

    float single = 0;
    EXPECT_TRUE(NetText::TryParseSingle("3.4028235E+38", NumberStyles::Any, EnUs(), single));
    EXPECT_EQ(single, std::numeric_limits<float>::max());
    EXPECT_FALSE(NetText::TryParseSingle("3.5E+38", NumberStyles::Any, EnUs(), single));
}

struct FormatCase {
    double value;
    const char* text;
};

// The general format with round-trip digits: fixed notation unless the exponent is below -5 or
// beyond max(digits, 17).
TEST(NetTextTest, DoublesAreWrittenWithTheShortestRoundTripDigits) {
    const FormatCase cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.5, "1.5"},
        {-60.0, "-60"},
        {100.0, "100"},
        {0.1, "0.1"},
        {0.30000000000000004, "0.30000000000000004"},
        {1.0 / 3.0, "0.3333333333333333"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1e15, "1000000000000000"},
        {1e16, "10000000000000000"},
        {1e17, "1E+17"},
        {9007199254740992.0, "9007199254740992"},
        {9.223372036854776E+18, "9.223372036854776E+18"},
        // 1.23e22 lies exactly halfway between two doubles and reads as the even one; the platform
        // excludes such halfway candidates and writes "1.2300000000000001E+22". Both read back alike.
        {std::bit_cast<double>(std::uint64_t{0x4484D64651FE74C6}), "1.23E+22"},
        {1.7976931348623157e308, "1.7976931348623157E+308"},
        {5e-324, "5E-324"},
        {-1.5e-7, "-1.5E-07"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(NetText::FormatDouble(c.value, EnUs()), c.text);
}

TEST(NetTextTest, FloatsAreWrittenWithTheirOwnShortestDigits) {
    EXPECT_EQ(NetText::FormatSingle(1.00000012f, EnUs()), "1.0000001");
    EXPECT_EQ(NetText::FormatSingle(0.1f, EnUs()), "0.1");
    EXPECT_EQ(NetText::FormatSingle(1e7f, EnUs()), "10000000");
    EXPECT_EQ(NetText::FormatSingle(1e9f, EnUs()), "1E+09");
    EXPECT_EQ(NetText::FormatSingle(123456789.0f, EnUs()), "123456790");
    EXPECT_EQ(NetText::FormatSingle(16777216.0f, EnUs()), "16777216");
    EXPECT_EQ(NetText::FormatSingle(std::numeric_limits<float>::max(), EnUs()), "3.4028235E+38");
}

TEST(NetTextTest, EveryWrittenFloatingPointValueReadsBackExactly) {
    std::mt19937_64 random(12345);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof(value));
        if (!std::isfinite(value)) continue;
        const std::string text = NetText::FormatDouble(value, EnUs());
        double back = 0;
        ASSERT_TRUE(NetText::TryParseDouble(text, NumberStyles::Any, EnUs(), back)) << text;
        ASSERT_EQ(std::memcmp(&back, &value, sizeof(value)), 0) << text;

        float single;
        const auto singleBits = static_cast<std::uint32_t>(bits);
        std::memcpy(&single, &singleBits, sizeof(single));
        if (!std::isfinite(single)) continue;
        float singleBack = 0;
        const std::string singleText = NetText::FormatSingle(single, EnUs());
        ASSERT_TRUE(NetText::TryParseSingle(singleText, NumberStyles::Any, EnUs(), singleBack)) << singleText;
        ASSERT_EQ(std::memcmp(&singleBack, &single, sizeof(single)), 0) << singleText;
    }
}

TEST(NetTextTest, AnotherCultureChangesSeparatorsAndSigns) {
    CultureInfo german;
    german.name = "de-DE";
    german.numberDecimalSeparator = ",";
    german.numberGroupSeparator = ".";
    german.currencyDecimalSeparator = ",";
    german.currencyGroupSeparator = ".";
    german.currencySymbol = "\u20AC";
    EXPECT_EQ(NetText::FormatDouble(1234.5, german), "1234,5");
    double value = 0;
    ASSERT_TRUE(NetText::TryParseDouble("1.234,5 \u20AC", NumberStyles::Any, german, value));
    EXPECT_EQ(value, 1234.5);

    // A no-break space as group separator also matches a typed space.
    CultureInfo french = german;
    french.numberGroupSeparator = "\u00A0";
    french.currencyGroupSeparator = "\u00A0";
    ASSERT_TRUE(NetText::TryParseDouble("1 234,5", NumberStyles::Any, french, value));
    EXPECT_EQ(value, 1234.5);
}

TEST(NetTextTest, DecimalsKeepTheirScaleAndRoundHalfToEvenBeyondTheirDigits) {
    const struct {
        const char* text;
        std::optional<std::string> written;  // none: the text does not read
    } cases[] = {
        {"1.50", "1.50"},
        {"-0.001", "-0.001"},
        {"(12)", "-12"},
        {" 1,234.5 ", "1234.5"},
        {"1e3", "1000"},
        {"1.5e-3", "0.0015"},
        {"100", "100"},
        {"0.00", "0"},
        {"-0", "0"},
        {"$7.25", "7.25"},
        {"79228162514264337593543950335", "79228162514264337593543950335"},
        {"79228162514264337593543950336", std::nullopt},
        {"1e29", std::nullopt},
        // 29 significant digits and more: the ones left over round half to even.
        {"0.12345678901234567890123456789", "0.1234567890123456789012345679"},
        {"2.50000000000000000000000000005", "2.5000000000000000000000000000"},
        {"2.50000000000000000000000000015", "2.5000000000000000000000000002"},
        {"7922816251426433759354395033.55", "7922816251426433759354395034"},
        {"1e-28", "0.0000000000000000000000000001"},
        {"1e-29", "0.0000000000000000000000000000"},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"1.2.3", std::nullopt},
    };
    for (const auto& c : cases) {
        core::Decimal value;
        const bool read = NetText::TryParseDecimal(c.text, NumberStyles::Any, EnUs(), value);
        ASSERT_EQ(read, c.written.has_value()) << c.text;
        if (read) {
            EXPECT_EQ(NetText::FormatDecimal(value, EnUs()), *c.written) << c.text;
        }
    }
    CultureInfo german;
    german.numberDecimalSeparator = ",";
    german.numberGroupSeparator = ".";
    german.currencyDecimalSeparator = ",";
    german.currencyGroupSeparator = ".";
    core::Decimal value;
    ASSERT_TRUE(NetText::TryParseDecimal("-1.234,50", NumberStyles::Any, german, value));
    EXPECT_EQ(NetText::FormatDecimal(value, german), "-1234,50");
    EXPECT_EQ(NetText::FormatDecimal(value, EnUs()), "-1234.50");
    EXPECT_EQ(value.Flags(), 0x80020000u);
}

TEST(NetTextTest, BooleansReadInAnyLetterCaseWithSpaceAround) {
    bool value = false;
    EXPECT_TRUE(NetText::TryParseBoolean("TRUE", value) && value);
    EXPECT_TRUE(NetText::TryParseBoolean(" fAlSe \t", value) && !value);
    EXPECT_TRUE(NetText::TryParseBoolean(std::string_view("true\0", 5), value) && value);
    EXPECT_FALSE(NetText::TryParseBoolean("yes", value));
    EXPECT_FALSE(NetText::TryParseBoolean("1", value));
    EXPECT_FALSE(NetText::TryParseBoolean("", value));
}

TEST(NetTextTest, DatesAreWrittenWithoutFractionAndReadInYearFirstForms) {
    const core::DateTime value = *core::DateTime::FromParts(2024, 2, 29, 23, 5, 9, 1234567);
    EXPECT_EQ(NetText::FormatDateTime(value), "2024-02-29 23:05:09");
    EXPECT_EQ(NetText::FormatDateTime(core::DateTime()), "0001-01-01 00:00:00");

    const struct {
        const char* text;
        std::optional<core::DateTime> expected;
    } cases[] = {
        {"2024-02-29 23:05:09", core::DateTime::FromParts(2024, 2, 29, 23, 5, 9)},
        {" 2024-2-9 3:05:09 ", core::DateTime::FromParts(2024, 2, 9, 3, 5, 9)},
        {"2024/02/29 23:05", core::DateTime::FromParts(2024, 2, 29, 23, 5)},
        {"2024-02-29T23:05:09.1234567", value},
        {"2024-02-29T23:05:09.5", core::DateTime::FromParts(2024, 2, 29, 23, 5, 9, 5000000)},
        {"2024-02-29", core::DateTime::FromParts(2024, 2, 29)},
        {"9999-12-31 23:59:59", core::DateTime::FromParts(9999, 12, 31, 23, 59, 59)},
        {"2023-02-29", std::nullopt},
        {"2024-13-01", std::nullopt},
        {"2024-01-01 24:00:00", std::nullopt},
        {"2024-01/01", std::nullopt},
        {"02/29/2024", std::nullopt},
        {"2024-02-29 23:05:09Z", std::nullopt},
        {"2024-02-29 23:05:09.12345678", std::nullopt},
        {"yesterday", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        core::DateTime parsed;
        const bool ok = NetText::TryParseDateTime(c.text, parsed);
        EXPECT_EQ(ok, c.expected.has_value());
        if (ok && c.expected) {
            EXPECT_EQ(parsed, *c.expected);
        }
    }
}

TEST(NetTextTest, CalendarArithmeticHoldsAcrossTheWholeRange) {
    for (const int year : {1, 4, 100, 400, 1600, 1900, 1970, 2000, 2024, 9999}) {
        for (int month = 1; month <= 12; ++month) {
            const auto date = core::DateTime::FromParts(year, month, 28, 13, 14, 15);
            ASSERT_TRUE(date.has_value());
            EXPECT_EQ(date->Year(), year);
            EXPECT_EQ(date->Month(), month);
            EXPECT_EQ(date->Day(), 28);
            EXPECT_EQ(date->Hour(), 13);
        }
    }
    EXPECT_EQ(core::DateTime::FromParts(1970, 1, 1)->Ticks(), 621355968000000000);
    EXPECT_EQ(core::DateTime::FromParts(9999, 12, 31, 23, 59, 59, 9999999)->Ticks(), core::DateTime::MaxTicks);
}

TEST(NetTextTest, TrimmingKnowsUnicodeWhiteSpace) {
    EXPECT_EQ(NetText::TrimWhiteSpace("\u3000\u00A0 a b\u2003\t"), "a b");
    EXPECT_EQ(NetText::TrimWhiteSpace("\u4E2D"), "\u4E2D");
    EXPECT_EQ(NetText::TrimWhiteSpace(" \u200B "), "\u200B");  // zero-width space is not white space
}

}  // namespace
