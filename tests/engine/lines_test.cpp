// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The lines the parser reads as it goes must be exactly the lines of the whole text cut at
// once: the same texts, the same numbers, the same count, and so the same ErrorLine.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/lines.h"
#include "engine/parse.h"
#include "engine/text.h"

namespace vorlix {
namespace {

// Texts made of line ends of every kind, blanks, control characters and table fields.
std::string RandomText(std::mt19937& random) {
    static const std::vector<std::string> pieces = {
        "\r", "\n", "\r\n", "\n\r", " ", "\t", std::string(1, '\0'), "\x1f", "20;13.5", "-30;14.5;16.2",
        ";", "x", "\xB0", "30", "40;13.4", "41;13", "99", "50;13.4;13.8"};
    std::string text;
    const int count = std::uniform_int_distribution<int>(0, 40)(random);
    for (int i = 0; i < count; ++i)
        text += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
    return text;
}

TEST(TextLines, ReadsTheLinesOfTheWholeCut) {
    std::mt19937 random(12);
    for (int n = 0; n < 5000; ++n) {
        const std::string text = RandomText(random);
        const auto cut = SplitLines(text, FinalLineEnd::AddsEmptyLine);
        std::vector<std::size_t> expected;
        for (std::size_t i = 0; i < cut.size(); ++i) {
            bool blank = true;
            for (char c : cut[i]) blank = blank && IsBlank(c);
            if (!blank) expected.push_back(i);
        }
        TextLines lines(text);
        std::vector<std::size_t> read;
        std::string_view line;
        for (std::size_t i = lines.NextLine(0, line); i != LineSource::kNone; i = lines.NextLine(i + 1, line)) {
            read.push_back(i);
            ASSERT_EQ(line, cut[i]) << n;
        }
        ASSERT_EQ(read, expected) << n;
        ASSERT_EQ(lines.Count(), cut.size()) << n;
        // A source asked again from the start, and one asked for its count first.
        TextLines again(text);
        ASSERT_EQ(again.Count(), cut.size()) << n;
        ASSERT_EQ(again.NextLine(0, line), expected.empty() ? LineSource::kNone : expected.front()) << n;
    }
}

TEST(TextLines, ParseGivesWhatTheWholeCutGives) {
    std::mt19937 random(13);
    for (int n = 0; n < 5000; ++n) {
        const std::string text = RandomText(random);
        const auto cut = SplitLines(text, FinalLineEnd::AddsEmptyLine);
        CorrectionTable whole, lazy;
        ParseOutcome wholeOutcome, lazyOutcome;
        TextLines lines(text);
        ASSERT_EQ(ParseTable(lazy, lines, &lazyOutcome), ParseTable(whole, cut, &wholeOutcome)) << n;
        ASSERT_EQ(lazyOutcome.failedLine, wholeOutcome.failedLine) << n;
        ASSERT_EQ(lazy.PointCount, whole.PointCount) << n;
        ASSERT_EQ(lazy.DataNo, whole.DataNo) << n;
    }
}

TEST(TextLines, SpanOverTheLineAfterTheLast) {
    // No failing line: the report names the line after the last one, blank lines counted.
    const std::string text = "-40;14\r\n\r\n41;13\n \n\t";
    TextLines lines(text);
    CorrectionTable t;
    EXPECT_EQ(ParseTable(t, lines), 6u);
}

// Random insertions and deletions, blank and not, with runs found between them: every run the
// bookkeeping keeps must still hold blanks only, inside the text.
TEST(BlankRuns, StayBlankThroughEveryEdit) {
    std::mt19937 random(14);
    auto uniform = [&](std::size_t low, std::size_t high) {
        return std::uniform_int_distribution<std::size_t>(low, high)(random);
    };
    for (int n = 0; n < 300; ++n) {
        std::string text(uniform(0, 200), '\n');
        BlankRuns runs;
        for (int edit = 0; edit < 60; ++edit) {
            const std::size_t position = uniform(0, text.size());
            switch (uniform(0, 3)) {
            case 0: {
                const std::string piece = uniform(0, 1) ? std::string(uniform(1, 30), ' ') : "20;13.5\r\n";
                text.insert(position, piece);
                runs.Inserted(position, piece.size());
                break;
            }
            case 1: {
                const std::size_t length = uniform(0, text.size() - position);
                text.erase(position, length);
                runs.Deleted(position, length);
                break;
            }
            default: {
                // What a reader finds: the blank stretch that begins here.
                std::size_t end = position;
                while (end < text.size() && IsBlank(text[end])) ++end;
                runs.Add(position, end);
            }
            }
            for (auto [begin, end] : runs.Runs()) {
                ASSERT_LE(end, text.size()) << n << " edit " << edit;
                for (std::size_t i = begin; i < end; ++i) ASSERT_TRUE(IsBlank(text[i])) << n << " edit " << edit;
            }
        }
    }
}

}  // namespace
}  // namespace vorlix
