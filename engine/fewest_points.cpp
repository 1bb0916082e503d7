// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/fewest_points.h"

#include <algorithm>
#include <deque>
#include <limits>

#include "engine/battery.h"
#include "engine/correction_table.h"
#include "engine/interpolate.h"
#include "engine/text.h"
#include "engine/voltage_text.h"

namespace vorlix {
const std::vector<std::int64_t>& Stretches::Walk(int n, std::int64_t dy) {
    const std::uint64_t key = (static_cast<std::uint64_t>(dy + (std::int64_t{1} << 33)) << 8) | static_cast<std::uint64_t>(n);
    auto [it, added] = cache_.try_emplace(key);
    if (!added) return it->second;
    // A start that keeps every value positive, so that no point reads as missing.
    const std::int64_t start = dy < 0 ? 1 - dy : 1;
    CorrectionTable t;
    t.VoltFactor = 1;
    t.MinTemp = 0;
    t.IndexBias = -1;
    std::vector<std::int64_t>& offsets = it->second;
    offsets.assign(static_cast<std::size_t>(n) + 1, 0);
    if (n < kMaxSpan) {
        // A flat degree before the stretch shows what the stretch does to its first degree.
        t.PointCount = 3;
        t.Temps[0] = 0, t.Temps[1] = 1, t.Temps[2] = n + 1;
        t.VOn[0] = t.VOn[1] = static_cast<std::int32_t>(start);
        t.VOn[2] = static_cast<std::int32_t>(start + dy);
        t.MaxTemp = n + 1;
        t.DataNo = n + 1;
        InterpolateTable(t, t.VOn[0], t.VOn, t.VOnTable);
        for (int k = 0; k <= n; ++k) offsets[static_cast<std::size_t>(k)] = t.VOnTable[k] - start;
    } else {
        // Only from the table's first degree, whose own record is dropped anyway.
        t.PointCount = 2;
        t.Temps[0] = 0, t.Temps[1] = n;
        t.VOn[0] = static_cast<std::int32_t>(start);
        t.VOn[1] = static_cast<std::int32_t>(start + dy);
        t.MaxTemp = n;
        t.DataNo = n;
        InterpolateTable(t, t.VOn[0], t.VOn, t.VOnTable);
        for (int k = 1; k <= n; ++k) offsets[static_cast<std::size_t>(k)] = t.VOnTable[k - 1] - start;
    }
    return offsets;
}

namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// The parse takes the factor from the highest voltage of the table (battery.h). So a table
// read with a factor keeps its millivolts under its battery's ceiling and has one at or above
// the floor.
std::int64_t Ceiling(std::int32_t vf) { return BatteryOfFactor(vf).ceilingMillivolts; }
std::int64_t Floor(std::int32_t vf) { return BatteryOfFactor(vf).floorMillivolts; }

// One voltage column: the degrees where a point may stand, with the values it may have there,
// and which of them the walk joins exactly.
class ColumnPlan {
public:
    struct State {
        int degree;
        std::int64_t value;  // scaled; 0 at degree 0: the first point gives no value
    };

    // `target[d]` is the threshold at MinTemp + d (d = 1 .. dataNo); `base` is VBASE_*.
    ColumnPlan(std::vector<std::int64_t> target, std::int64_t base, std::int32_t voltFactor, Stretches& stretches)
        : target_(std::move(target)), n_(static_cast<int>(target_.size()) - 1), vf_(voltFactor), stretches_(stretches) {
        empty_ = base == 0 && std::all_of(target_.begin() + 1, target_.end(), [](std::int64_t v) { return v == 0; });
        Plan(base);
    }

    const std::vector<State>& States() const { return states_; }
    bool Empty() const { return empty_; }

    // The states a stretch from state i reaches exactly, in the order of their degrees.
    const std::vector<int>& Successors(int i) {
        auto& known = successors_[static_cast<std::size_t>(i)];
        if (known.has_value()) return *known;
        known.emplace();
        for (int j = i + 1; j < static_cast<int>(states_.size()); ++j) {
            if (states_[static_cast<std::size_t>(j)].degree <= states_[static_cast<std::size_t>(i)].degree) continue;
            if (Joins(states_[static_cast<std::size_t>(i)], states_[static_cast<std::size_t>(j)])) known->push_back(j);
        }
        return *known;
    }

private:
    bool Allowed(std::int64_t value) const {
        if (value <= 0 || value > kInt32Max || value % vf_ != 0) return false;
        const std::int64_t millivolts = value / vf_;
        if (millivolts >= Ceiling(vf_)) return false;
        // From 100 V up only whole volts fit six characters.
        if (millivolts >= 100000 && millivolts % 1000 != 0) return false;
        return VoltageText(millivolts).has_value();
    }

    // Does the walk from `from` to `to` record exactly the thresholds between them, and leave
    // `from`'s own degree as the header has it?
    bool Joins(const State& from, const State& to) const {
        const int n = to.degree - from.degree;
        const std::int64_t dy = to.value - from.value;
        const std::int64_t low = std::min(from.value, to.value), high = std::max(from.value, to.value);
        // Cheap necessary conditions first: between the ends, and near the straight line.
        const std::int64_t slack = (dy < 0 ? -dy : dy) / 250 + 2 * n;
        for (int k = 1; k < n; ++k) {
            const std::int64_t value = target_[static_cast<std::size_t>(from.degree + k)];
            if (value < low || value > high) return false;
            const std::int64_t off = n * value - (n * from.value + dy * k);
            if (off > slack || -off > slack) return false;
        }
        // Only a stretch steeper than 500 per degree rewrites its first degree.
        const bool steep = (dy < 0 ? -dy : dy) > 500 * std::int64_t{n};
        if (from.degree > 0 && !steep && from.value != target_[static_cast<std::size_t>(from.degree)]) return false;
        const auto& walked = stretches_.Walk(n, dy);
        if (from.degree > 0 && from.value + walked[0] != target_[static_cast<std::size_t>(from.degree)]) return false;
        for (int k = 1; k < n; ++k) {
            if (from.value + walked[static_cast<std::size_t>(k)] != target_[static_cast<std::size_t>(from.degree + k)]) return false;
        }
        return from.value + walked[static_cast<std::size_t>(n)] == to.value;
    }

    void Plan(std::int64_t base) {
        std::vector<std::vector<std::int64_t>> values(static_cast<std::size_t>(n_) + 1);
        if (empty_) {
            values[0] = {0};
            values[static_cast<std::size_t>(n_)] = {0};
        } else {
            // The first point: VBASE_* is its scaled value cut to 16 bits, or 0 when it has none.
            auto& first = values[0];
            if (base == 0) first.push_back(0);
            // Above 65535 only the first stretch tells its value: look along each straight line
            // from the first degree back to MinTemp. A steep stretch records each degree up to a
            // run of 1/250 degree's climb away from that line, so the look is as wide as that.
            for (std::int64_t m = 0; m <= 1; ++m) {
                if (Allowed(base + 65536 * m)) first.push_back(base + 65536 * m);
            }
            for (int d = 2; d <= n_; ++d) {
                const std::int64_t slope = (target_[static_cast<std::size_t>(d)] - target_[1]) / (d - 1);
                const std::int64_t run = (slope < 0 ? -slope : slope) / 125 + 2;
                const std::int64_t guess = target_[1] - slope;
                const std::int64_t from = std::max<std::int64_t>(0, (guess - run - base) / 65536 - 1);
                const std::int64_t to = std::min((guess + run - base) / 65536 + 1, from + 4096);
                for (std::int64_t m = from; m <= to; ++m) {
                    if (Allowed(base + 65536 * m)) first.push_back(base + 65536 * m);
                }
            }
            std::sort(first.begin(), first.end());
            first.erase(std::unique(first.begin(), first.end()), first.end());
            if (Allowed(target_[static_cast<std::size_t>(n_)])) values[static_cast<std::size_t>(n_)].push_back(target_[static_cast<std::size_t>(n_)]);
            // Between them a point normally stands at its own threshold; under a steep stretch that
            // rewrites its degree, it stands where that stretch's first steps lead to the threshold.
            for (int d = n_ - 1; d >= 1; --d) {
                auto& here = values[static_cast<std::size_t>(d)];
                const std::int64_t listed = target_[static_cast<std::size_t>(d)];
                if (Allowed(listed)) here.push_back(listed);
                int hidden = 0;
                for (int later = d + 1; later <= n_ && hidden < 8; ++later) {
                    const std::int64_t a = 500 * std::int64_t{later - d};
                    for (const std::int64_t end : values[static_cast<std::size_t>(later)]) {
                        const std::int64_t rise = end - listed;
                        const std::int64_t size = rise < 0 ? -rise : rise;
                        const std::int64_t sign = rise < 0 ? -1 : 1;
                        if (size + 1 <= a) continue;
                        // k steps stay on the degree when k = ceil((size + k - a) / a).
                        const std::int64_t from = std::max<std::int64_t>(1, (size - a) / (a - 1) - 1);
                        const std::int64_t to = size / (a - 1) + 2;
                        for (std::int64_t k = from; k <= to && hidden < 8; ++k) {
                            const std::int64_t value = listed - sign * k;
                            if (!Allowed(value) || std::find(here.begin(), here.end(), value) != here.end()) continue;
                            if (!Joins({d, value}, {later, end})) continue;
                            here.push_back(value);
                            ++hidden;
                        }
                    }
                }
            }
        }
        for (int d = 0; d <= n_; ++d) {
            for (const std::int64_t value : values[static_cast<std::size_t>(d)]) states_.push_back({d, value});
        }
        successors_.resize(states_.size());
    }

    std::vector<std::int64_t> target_;
    int n_;
    std::int32_t vf_;
    Stretches& stretches_;
    bool empty_ = false;
    std::vector<State> states_;
    std::vector<std::optional<std::vector<int>>> successors_;
};

std::vector<std::int64_t> Targets(const SideNumbers& side) {
    std::vector<std::int64_t> target{0};
    target.insert(target.end(), side.thresholds.begin(), side.thresholds.end());
    return target;
}

}  // namespace

// The fewest table lines: every line is a point of the switch-on column, of the switch-off
// column or of both, so search both columns together, breadth first by the number of lines.
std::optional<std::vector<std::string>> FewestLines(const HeaderNumbers& numbers, std::int32_t vf, Stretches& stretches) {
    ColumnPlan on(Targets(numbers.on), numbers.on.base, vf, stretches);
    ColumnPlan off(Targets(numbers.off), numbers.off.base, vf, stretches);
    const auto& onStates = on.States();
    const auto& offStates = off.States();
    const int last = numbers.dataNo;
    const std::size_t width = offStates.size();
    if (onStates.empty() || offStates.empty()) return std::nullopt;

    // A search state is a pair of column states and whether a point so far reaches the floor of
    // the factor (the parse would take another factor otherwise).
    const std::int64_t floor = Floor(vf) * vf;
    std::vector<int> parent(onStates.size() * width * 2, -2);  // -2: not reached, -1: a start
    std::deque<int> queue;
    auto reach = [&](int from, bool high, int i, int j) {
        high = high || onStates[static_cast<std::size_t>(i)].value >= floor || offStates[static_cast<std::size_t>(j)].value >= floor;
        const int key = static_cast<int>((static_cast<std::size_t>(i) * width + static_cast<std::size_t>(j)) * 2) + high;
        if (parent[static_cast<std::size_t>(key)] != -2) return;
        parent[static_cast<std::size_t>(key)] = from;
        queue.push_back(key);
    };
    for (int i = 0; i < static_cast<int>(onStates.size()) && onStates[static_cast<std::size_t>(i)].degree == 0; ++i) {
        for (int j = 0; j < static_cast<int>(width) && offStates[static_cast<std::size_t>(j)].degree == 0; ++j) {
            reach(-1, false, i, j);
        }
    }
    int goal = -1;
    while (!queue.empty() && goal < 0) {
        const int key = queue.front();
        queue.pop_front();
        const bool high = key % 2 == 1;
        const int pair = key / 2;
        const int i = pair / static_cast<int>(width), j = pair % static_cast<int>(width);
        const int onDegree = onStates[static_cast<std::size_t>(i)].degree, offDegree = offStates[static_cast<std::size_t>(j)].degree;
        if (onDegree == last && offDegree == last) {
            if (high) goal = key;
            continue;
        }
        const int front = std::max(onDegree, offDegree);
        const auto& nextOn = on.Successors(i);
        const auto& nextOff = off.Successors(j);
        for (const int a : nextOn) {
            const int d = onStates[static_cast<std::size_t>(a)].degree;
            if (d > front && d < last) reach(key, high, a, j);
        }
        for (const int b : nextOff) {
            const int d = offStates[static_cast<std::size_t>(b)].degree;
            if (d > front && d < last) reach(key, high, i, b);
        }
        // Both columns at one line: both lists run in the order of their degrees.
        std::size_t b = 0;
        for (const int a : nextOn) {
            const int d = onStates[static_cast<std::size_t>(a)].degree;
            if (d <= front) continue;
            while (b < nextOff.size() && offStates[static_cast<std::size_t>(nextOff[b])].degree < d) ++b;
            for (std::size_t k = b; k < nextOff.size() && offStates[static_cast<std::size_t>(nextOff[k])].degree == d; ++k) {
                reach(key, high, a, nextOff[k]);
            }
        }
    }
    if (goal < 0) return std::nullopt;

    std::vector<int> path;
    for (int key = goal; key >= 0; key = parent[static_cast<std::size_t>(key)]) path.push_back(key);
    std::reverse(path.begin(), path.end());
    auto field = [&](std::int64_t value) { return value == 0 ? std::string() : *VoltageText(value / vf); };
    std::vector<std::string> lines;
    int previousOn = -1, previousOff = -1;
    for (const int key : path) {
        const int i = key / 2 / static_cast<int>(width), j = key / 2 % static_cast<int>(width);
        const auto& a = onStates[static_cast<std::size_t>(i)];
        const auto& b = offStates[static_cast<std::size_t>(j)];
        const int degree = std::max(a.degree, b.degree);
        std::string onText = i != previousOn ? field(a.value) : std::string();
        std::string offText = j != previousOff ? field(b.value) : std::string();
        previousOn = i, previousOff = j;
        std::string line = FormatInt(std::int64_t{numbers.minTemp} + degree);
        if (!onText.empty() || !offText.empty()) line += ";" + onText;
        if (!offText.empty()) line += ";" + offText;
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace vorlix
