// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The table the input editor starts with.
#pragma once

#include <array>
#include <string_view>

namespace vorlix {

inline constexpr std::array<std::string_view, 8> kSampleTable = {
    "-30;14.500;16.200", " 20;13.6", " 25;13.53 ", " 30;13.48",
    " 35;13.445 ",       " 40;13.42", " 45;13.405;", " 50;13.4;13.800",
};

}  // namespace vorlix
