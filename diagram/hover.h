// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the pointer reads over the plot: the degree of the column under it and both thresholds
// there, for a 12 V battery and, when the table is for another one, for that battery too.
#pragma once

#include <string>

#include "engine/correction_table.h"

namespace vorlix {

// Lines separated by LF, single-byte text (the degree sign is 0xB0). `column` is a degree
// above MinTemp, 0 ... DataNo of a valid table.
std::string HoverText(const CorrectionTable& table, int column);

}  // namespace vorlix
