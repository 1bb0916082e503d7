// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text.h"
#include "engine/utf8.h"

namespace vorlix {
namespace {

using Lines = std::vector<std::string>;

Lines Split(std::string_view text, FinalLineEnd mode) {
    const auto views = SplitLines(text, mode);
    return {views.begin(), views.end()};
}

TEST(SplitLines, AsALoadedFile) {
    const std::pair<std::string_view, Lines> cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b", ""}},
        {"a\rb\r", {"a", "b", ""}},
        {"a\r\n", {"a", ""}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\n", {"", ""}},
        {"a\r\r\nb", {"a", "", "b"}},
    };
    for (const auto& [text, lines] : cases) EXPECT_EQ(Split(text, FinalLineEnd::AddsEmptyLine), lines) << text;
}

TEST(SplitLines, AsTextGivenToAnEditor) {
    EXPECT_EQ(Split("a\rb\r", FinalLineEnd::AddsNothing), (Lines{"a", "b"}));
    EXPECT_EQ(Split("a\rb", FinalLineEnd::AddsNothing), (Lines{"a", "b"}));
    EXPECT_EQ(Split("a\r\r", FinalLineEnd::AddsNothing), (Lines{"a", ""}));
}

TEST(DetectLineEnd, RemembersTheFilesForm) {
    EXPECT_EQ(DetectLineEnd("a\rb"), "\r");
    EXPECT_EQ(DetectLineEnd("a\nb"), "\n");
    EXPECT_EQ(DetectLineEnd("a\r\nb"), "\r\n");
    EXPECT_EQ(DetectLineEnd("a\rb\nc"), "\r\n");
    EXPECT_EQ(DetectLineEnd("a"), "\r\n");
}

TEST(JoinLines, NoLineEndAfterTheLast) {
    EXPECT_EQ(JoinLines(Lines{"a", "b", ""}, "\r\n"), "a\r\nb\r\n");
    EXPECT_EQ(JoinLines(Lines{}, "\r\n"), "");
    EXPECT_EQ(JoinLines(Lines{"x"}, "\n"), "x");
}

TEST(FormatInt, WidthsLikePrintf) {
    EXPECT_EQ(FormatInt(-5, 3), " -5");
    EXPECT_EQ(FormatInt(0, 3), "  0");
    EXPECT_EQ(FormatInt(2000, 3), "2000");
    EXPECT_EQ(FormatInt(-30, 2), "-30");
    EXPECT_EQ(FormatInt(1, 2), " 1");
    EXPECT_EQ(FormatInt(-2147483648LL), "-2147483648");
}

TEST(Latin1FromUtf8, OnlyUtf8WithinLatin1) {
    const struct {
        std::string_view text;
        std::optional<std::string> latin1;
    } cases[] = {
        {"// @ -30\xC2\xB0" "C", "// @ -30\xB0" "C"},            // the degree sign as an editor re-saves it
        {"\xC3\xA9t\xC3\xA9 \xC2\xB1", "\xE9t\xE9 \xB1"},       // both bytes C2 and C3 lead
        {"// @ -30\xB0" "C", std::nullopt},                    // single-byte already
        {"plain ASCII", std::nullopt},                          // nothing to convert
        {"\xE2\x88\x92" "3", std::nullopt},                    // U+2212 lies beyond Latin-1
        {"\xC2", std::nullopt},                                 // cut short
        {"\xC2\xB0 and \xB0", std::nullopt},                    // a mixture is no UTF-8
    };
    for (const auto& c : cases) EXPECT_EQ(Latin1FromUtf8(c.text), c.latin1) << c.text;
}

// The shortest forms only: each boundary of the ranges, and the forms just past them.
TEST(DecodeUtf8, StrictForms) {
    const struct {
        std::string_view text;
        std::size_t length;
        char32_t code;
    } cases[] = {
        {"A", 1, U'A'},
        {"\x7F", 1, 0x7F},
        {"\xC2\x80", 2, 0x80},
        {"\xC3\xBF", 2, 0xFF},
        {"\xDF\xBF", 2, 0x7FF},
        {"\xE0\xA0\x80", 3, 0x800},
        {"\xED\x9F\xBF", 3, 0xD7FF},
        {"\xEE\x80\x80", 3, 0xE000},
        {"\xEF\xBF\xBF", 3, 0xFFFF},
        {"\xF0\x90\x80\x80", 4, 0x10000},
        {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
        {"\xC0\x80", 0, 0},          // overlong NUL
        {"\xC1\xBF", 0, 0},          // overlong
        {"\xE0\x9F\xBF", 0, 0},      // overlong three-byte form
        {"\xF0\x8F\xBF\xBF", 0, 0},  // overlong four-byte form
        {"\xED\xA0\x80", 0, 0},      // a surrogate
        {"\xF4\x90\x80\x80", 0, 0},  // beyond U+10FFFF
        {"\xF5\x80\x80\x80", 0, 0},
        {"\x80", 0, 0},              // a continuation byte alone
        {"\xC3", 0, 0},              // cut short by the end
        {"\xE2\x88", 0, 0},
        {"\xC3(", 0, 0},             // a byte out of place
        {"\xE2\x88(", 0, 0},
    };
    for (const auto& c : cases) {
        const Utf8Char character = DecodeUtf8(c.text, 0);
        EXPECT_EQ(character.length, c.length) << testing::PrintToString(std::string(c.text));
        if (c.length != 0) {
            EXPECT_EQ(character.code, c.code) << testing::PrintToString(std::string(c.text));
        }
    }
}

TEST(FormatScaled, FixedPointWhateverTheLocale) {
    EXPECT_EQ(FormatScaled(13950, 3), "13.950");
    EXPECT_EQ(FormatScaled(-150, 3), "-0.150");
    EXPECT_EQ(FormatScaled(7, 3), "0.007");
    EXPECT_EQ(FormatScaled(-3300, 3), "-3.300");
    EXPECT_EQ(FormatScaled(25, 0), "25");
}

TEST(DegreesText, NumberBlankAndDegreeSign) {
    EXPECT_EQ(DegreesText(-20), "-20 \xB0" "C");
    EXPECT_EQ(DegreesText(999), "999 \xB0" "C");
}

}  // namespace
}  // namespace vorlix
