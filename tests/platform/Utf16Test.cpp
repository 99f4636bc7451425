#include "platform/text/Utf16.h"

#include <gtest/gtest.h>

namespace {

using platform::text::Utf16;

TEST(Utf16, ValidTextRoundTripsThroughEveryEncodingLength) {
    for (std::string text : {"", "plain", "héllo", "读取失败，ex = ", "emoji 😀 and 𝄞"}) {
        EXPECT_EQ(Utf16::ToUtf8(Utf16::FromUtf8(text)), text);
    }
    EXPECT_EQ(Utf16::FromUtf8("😀"), std::u16string(u"\xD83D\xDE00"));
}

TEST(Utf16, MalformedInputBecomesReplacementCharacters) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"a\x80z", u"a\uFFFDz"},          // stray continuation byte
        {"a\xC3", u"a\uFFFD"},            // cut-off sequence
        {"\xC0\xAF", u"\uFFFD"},          // overlong
        {"\xED\xA0\x80", u"\uFFFD"},      // an encoded surrogate
        {"\xF5\x80\x80\x80", u"\uFFFD"},  // beyond U+10FFFF
        {"\xE4\xB8z", u"\uFFFDz"},        // a sequence broken by an ASCII byte
    };
    for (const Case& c : cases) EXPECT_EQ(Utf16::FromUtf8(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(Utf16::ToUtf8(std::u16string(u"x\xD800y")), "x\xEF\xBF\xBDy");
    EXPECT_EQ(Utf16::ToUtf8(std::u16string(u"\xDC00")), "\xEF\xBF\xBD");
}

}  // namespace
