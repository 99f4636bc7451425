#include "platform/text/LowerCase.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

using platform::text::LowerCaseInvariant;

TEST(LowerCase, EveryLetterIsLowerCasedAndTheRestStays) {
    const struct {
        const char* text;
        const char* lower;
    } cases[] = {
        {"UI/Main", "ui/main"},
        {"UI/Écran", "ui/écran"},
        {"ΑΒΓ Привет", "αβγ привет"},
        {"ＡＢＣ", "ａｂｃ"},                  // full-width letters
        {"𐐀", "𐐨"},                            // beyond the basic plane
        {"读取 123_-./\\", "读取 123_-./\\"},  // no case: unchanged
        {"INFO", "info"},                      // never the dotless Turkish i
        {"a\x80Z\xC3", "a\x80z\xC3"},          // broken UTF-8 bytes stay as they are
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LowerCaseInvariant(c.text), c.lower) << c.text;
}

TEST(LowerCase, TheProcessLanguageDoesNotChangeTheResult) {
    const char* turkish = std::setlocale(LC_ALL, "tr_TR.UTF-8");
    EXPECT_EQ(LowerCaseInvariant("ICON İ"), "icon i");
    if (turkish != nullptr) std::setlocale(LC_ALL, "C");
}

}  // namespace
