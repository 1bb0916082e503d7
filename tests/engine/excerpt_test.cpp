// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "engine/excerpt.h"
#include "engine/recover.h"

namespace {

TEST(ExcerptForMessage, CutsOnlyWhatNoLineOfOursHas) {
    const std::string exact(80, 'x');
    EXPECT_EQ(vorlix::ExcerptForMessage(""), "");
    EXPECT_EQ(vorlix::ExcerptForMessage(exact), exact);
    EXPECT_EQ(vorlix::ExcerptForMessage(exact + "y"), exact + "...");
    EXPECT_EQ(vorlix::ExcerptForMessage(std::string(1'000'000, 'z')), std::string(80, 'z') + "...");
}

// A header line of a megabyte is named by its start, not quoted whole.
TEST(ExcerptForMessage, RecoverQuotesAnExcerpt) {
    const std::string header = "#define ZERO_OFFSET 30\r\n#define DATA_NO " + std::string(1'000'000, '8') + "\r\n";
    const auto recovered = vorlix::RecoverTable(header);
    ASSERT_FALSE(recovered.ok);
    EXPECT_LT(recovered.reason.size(), 300u) << recovered.reason.substr(0, 300);
}

}  // namespace
