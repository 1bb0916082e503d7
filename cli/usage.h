// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's --help text: every option and mode, and what each exit status means.
#pragma once

#include <string_view>

namespace vorlix::cli {

std::string_view UsageText();

}  // namespace vorlix::cli
