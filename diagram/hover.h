// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the pointer reads over the plot: the degree of the column under it and both thresholds
// there, for a 12 V battery and, when the table is for another one, for that battery too.
#pragma once

#include <string>

#include "engine/correction_table.h"

namespace vorlix {

// Lines separated by LF, single-byte text (the degree sign is 0xB0). `column` is a degree
// above MinTemp of a valid table; outside 0 ... DataNo (a degree only a compared reference
// has) the table has no thresholds, and the text is the temperature alone.
std::string HoverText(const CorrectionTable& table, int column);

}  // namespace vorlix
