// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The per-degree thresholds as the firmware reads them, as text a spreadsheet or a plot script
// takes: CSV or JSON, one record per whole degree from the lowest up.
#pragma once

#include <string>

#include "engine/compare.h"

namespace vorlix {

enum class ValuesFormat { Csv, Json };

// CSV: the line "degree_c,switch_on_mv,switch_off_mv", then "T,ON,OFF" per degree, plain
// integers, every line ended by LF. JSON: an array of {"degree_c": T, "switch_on_mv": ON,
// "switch_off_mv": OFF}, one object a line, ended by LF. Millivolts of the 12 V system.
std::string ValuesText(const FirmwareThresholds& thresholds, ValuesFormat format);

}  // namespace vorlix
