// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Voltages written back as a table line's field: the other way from the parse.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vorlix {

// A voltage text (volts, as a table line takes it) that reads back as exactly `millivolts`:
// three decimals below 100 V ("13.600"), whole volts from there, in the shorter of plain and
// exponent form ("2147e3"); none when no text of at most 6 characters does.
std::optional<std::string> VoltageText(std::int64_t millivolts);

}  // namespace vorlix
