// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The search for a table with the fewest points whose per-degree thresholds are a header's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/header_reader.h"

namespace vorlix {

// What the walk records over a stretch of n degrees that climbs by dy, relative to its start
// value: entry k for the stretch's k-th degree, entry 0 for its first degree, where a steep
// stretch overwrites what the stretch before it left (0 when it does not). Only n and dy
// matter, so stretches are walked once per (n, dy), and one cache serves every factor.
class Stretches {
public:
    const std::vector<std::int64_t>& Walk(int n, std::int64_t dy);

private:
    std::unordered_map<std::uint64_t, std::vector<std::int64_t>> cache_;
};

// The fewest table lines ("T;on;off", an empty field where a column needs no point) that read
// with the factor `vf` give the header's thresholds, each stretch between two points checked
// by the engine's own interpolation; none when no such table exists.
std::optional<std::vector<std::string>> FewestLines(const HeaderNumbers& numbers, std::int32_t vf, Stretches& stretches);

}  // namespace vorlix
