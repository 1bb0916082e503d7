// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The marked degree in words, for a screen reader: what the readouts show, without the layout.
#pragma once

#include <string>

#include "engine/correction_table.h"

namespace vorlix {

// "-30 °C: switch-off 16.200 V, switch-on 14.500 V" (single-byte text, the degree sign 0xB0),
// the 12 V system first and, for a table of another battery, that battery's thresholds after
// it. `column` is a degree above MinTemp, 0 ... DataNo of a valid table.
std::string MarkerDescription(const CorrectionTable& table, int column);

}  // namespace vorlix
