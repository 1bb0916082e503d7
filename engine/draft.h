// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A table drafted from a battery datasheet's temperature-compensation rule: a voltage per
// cell at a reference temperature and a coefficient in mV/°C per cell for each threshold.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/correction_table.h"

namespace vorlix {

// Datasheet figures are decimals; they are kept as exact integers so that every drafted
// millivolt is the rule's value rounded once, never a binary fraction's.
struct ThresholdRule {
    std::int64_t cellMicrovolts = 0;       // per cell at the reference temperature: 2.25 V is 2250000
    std::int64_t microvoltsPerDegree = 0;  // per cell: -3 mV/°C is -3000; per battery when perBattery
    // Chargers' manuals often give the coefficient of the whole battery (-18 mV/°C for 12 V):
    // kept as given, so that a coefficient that does not divide by the cells stays exact.
    bool perBattery = false;
};

struct TemperatureWindow {
    std::int32_t low = 0;   // °C
    std::int32_t high = 0;  // °C
};

struct CompensationRule {
    int cells = 6;                       // 1 (a 2 V cell), 3 (a 6 V battery) or 6 (a 12 V battery)
    std::int32_t reference = 25;         // °C
    ThresholdRule on{2250000, -3000};    // switch the charge on
    ThresholdRule off{2420000, -5000};   // switch the charge off
    TemperatureWindow range{-20, 50};    // the table's lowest and highest temperature
    std::optional<TemperatureWindow> hold;  // outside it each threshold keeps its edge value
};

struct DraftResult {
    std::string table;   // the table's lines, each ended by LF; empty when refused
    std::string reason;  // why the rule cannot be a table, in plain words; empty when drafted
    CorrectionTable parsed;  // the table as the parse reads it, when drafted

    bool ok() const { return reason.empty(); }
};

// The table whose points are the range's ends and the hold window's edges inside the range,
// with the rule's voltages for the chosen battery rounded to the millivolt. It parses without
// error and without warnings, and with the battery's own VoltFactor; a rule that cannot give
// such a table is refused with the reason.
DraftResult DraftTable(const CompensationRule& rule);

// The rule's exact value for the whole battery at temperature t, in microvolts, after the
// hold window; `on` picks the threshold.
std::int64_t RuleMicrovolts(const CompensationRule& rule, bool on, std::int32_t t);

// VoltFactor of a battery of `cells` cells (1, 3 or 6: 6 / cells); 0 for any other count.
int CellsVoltFactor(int cells);

// Reads "cells=6,ref=25,on=2.25,on-coef=-3,off=2.42,off-coef=-5,range=-20..50,hold=0..40":
// every key but hold is required, each at most once; on-coef-battery and off-coef-battery give
// a coefficient for the whole battery instead of per cell (one form per threshold). With
// "preset=NAME" the preset's rule comes first and every key given overrides its figure, none
// being required. '.' is the decimal point whatever the locale. Yields an empty text on
// success, otherwise the reason.
std::string ParseRule(std::string_view text, CompensationRule& rule);

// A rule taken from a battery's published figures, as a starting point: a maker's figures
// are for their battery and charger, and the table is the user's to check.
struct Preset {
    std::string_view name;     // one word: "gel"
    std::string_view battery;  // what it is for and how its figures become the two thresholds
    std::string_view rule;     // in ParseRule's form, every key given
    std::string_view source;   // the kind of published document the figures come from
};

// Every preset, in the order they are listed. Texts are single-byte (the degree sign 0xB0).
std::span<const Preset> Presets();

// The preset of that name; nullptr when there is none.
const Preset* FindPreset(std::string_view name);

// The most any figure of a rule may be, in its own units: far beyond any battery, and small
// enough that no product of the draft leaves 64 bits.
inline constexpr std::int64_t kFigureLimit = 1'000'000'000;

// A decimal number ("-3.3", "2.25", "+5", ".5") as an integer in units of 10^-decimals;
// false for anything else, for more decimals than that, or beyond `limit` in magnitude.
bool ParseDecimal(std::string_view text, int decimals, std::int64_t limit, std::int64_t& value);

// The same, saying which of those it is.
enum class DecimalFault { None, NotANumber, TooManyDecimals, TooLarge };
DecimalFault ReadDecimal(std::string_view text, int decimals, std::int64_t limit, std::int64_t& value);

}  // namespace vorlix
