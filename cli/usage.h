// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's --help text: every option and mode, and what each exit status means.
#pragma once

#include <string_view>

namespace vorlix::cli {

std::string_view UsageText();

// The -o option's lines: what a write keeps is the platform's (one file each).
std::string_view OutputOptionText();

}  // namespace vorlix::cli
