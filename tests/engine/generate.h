// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Tables as the parser would leave them, from a seeded generator, for tests that must hold on
// every kind of table.
#pragma once

#include <algorithm>
#include <random>
#include <vector>

#include "engine/battery.h"
#include "engine/correction_table.h"
#include "engine/parse.h"

namespace vorlix {

// A table as the parser would leave it, with voltages of every kind.
inline CorrectionTable Generate(std::mt19937& random) {
    auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    CorrectionTable t;
    const int span = uniform(1, 80);
    const int first = uniform(kLowestTemperature, kHighestTemperature - span);
    const int points = uniform(2, std::min(span + 1, 81));
    std::vector<int> temps(static_cast<std::size_t>(span - 1));
    for (int k = 0; k < span - 1; ++k) temps[static_cast<std::size_t>(k)] = first + 1 + k;
    std::shuffle(temps.begin(), temps.end(), random);
    temps.resize(static_cast<std::size_t>(points - 2));
    temps.push_back(first);
    temps.push_back(first + span);
    std::sort(temps.begin(), temps.end());

    const int style = uniform(0, 5);
    auto voltage = [&]() -> std::int32_t {
        if (uniform(0, 4) == 0) return 0;  // missing
        switch (style) {
            case 0: return uniform(13000, 14000);           // gentle
            case 1: return uniform(1000, 60000);            // steep
            case 2: return uniform(1900, 2400);             // a single cell
            case 3: return uniform(0, 3) == 0 ? uniform(100000, 1000000) : uniform(12000, 16000);  // huge
            case 4: return uniform(60000, 200000);          // bases cut to 16 bits
            default: return uniform(1, 20);                 // tiny, falling and rising
        }
    };
    std::int32_t highest = 0;
    t.PointCount = static_cast<std::uint8_t>(points);
    for (int i = 0; i < points; ++i) {
        t.Temps[i] = temps[static_cast<std::size_t>(i)];
        t.VOn[i] = voltage();
        t.VOff[i] = voltage();
        highest = std::max({highest, t.VOn[i], t.VOff[i]});
    }
    t.MinTemp = first;
    t.MaxTemp = first + span;
    t.DataNo = span;
    t.IndexBias = -first - 1;
    t.VoltFactor = BatteryForHighest(highest).voltFactor;
    return t;
}

}  // namespace vorlix
