// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The diagram's own texts, "Avaiable" included: they are what the program shows, so do not
// correct them. The diagram tests compare the notice and the captions as drawn, and the pixel
// tests every readout.
#pragma once

#include <string_view>

namespace vorlix {

inline constexpr std::string_view kNoDiagram = "Diagram No Avaiable..";
inline constexpr std::string_view kTemperatureCaption = "Temp:";
inline constexpr std::string_view kBatteryCaption = "Cell*";
inline constexpr std::string_view kOffCaption = "vOff: ";
inline constexpr std::string_view kOnCaption = "vOn:  ";
inline constexpr std::string_view kFontName = "courier";
inline constexpr int kFontSize = 12;

}  // namespace vorlix
