// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/recover.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <limits>
#include <unordered_map>

#include "engine/excerpt.h"
#include "engine/battery.h"
#include "engine/interpolate.h"
#include "engine/parse.h"
#include "engine/recompute.h"
#include "engine/text.h"

namespace vorlix {
namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

std::vector<std::string_view> HeaderLines(std::string_view text) {
    return SplitLines(text, FinalLineEnd::AddsNothing);
}

// ---- reading the numbers of a header

struct SideNumbers {
    std::int64_t base = 0;
    std::vector<std::int64_t> differences, thresholds;
    // 1-based: "#define VBASE_*", the array's first row, the comment's first row.
    std::size_t baseLine = 0, differencesLine = 0, rowsLine = 0;
};

struct HeaderNumbers {
    std::int32_t minTemp = 0;
    int dataNo = 0;
    SideNumbers on, off;
};

struct Failure {
    std::size_t line = 0;
    std::string reason;
};

std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

bool TakeInt(std::string_view& text, std::int64_t& value) {
    text = SkipBlanks(text);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr == text.data()) return false;
    text.remove_prefix(static_cast<std::size_t>(result.ptr - text.data()));
    return true;
}

std::string Quote(std::string_view text) { return "'" + ExcerptForMessage(text) + "'"; }

class HeaderReader {
public:
    explicit HeaderReader(std::string_view text) : lines_(HeaderLines(text)) {}

    std::optional<Failure> Read(HeaderNumbers& numbers) {
        std::int64_t zeroOffset = 0, dataNo = 0;
        if (!Seek("#define ZERO_OFFSET")) return Fail(0, "no '#define ZERO_OFFSET' line: not a header that Vorlix writes");
        const std::size_t zeroLine = at_ + 1;
        if (!Define("#define ZERO_OFFSET", zeroOffset, "", false)) return failure_;
        if (!Define("#define DATA_NO", dataNo, "", false)) return failure_;
        if (dataNo < 1 || dataNo > kMaxSpan) {
            return Fail(at_, "DATA_NO " + FormatInt(dataNo) + " is out of range (1 to 80)");
        }
        // The table's temperatures are -99 to 999.
        if (zeroOffset > -kLowestTemperature || zeroOffset < dataNo - kHighestTemperature) {
            return Fail(zeroLine, "ZERO_OFFSET " + FormatInt(zeroOffset) + " is out of range (" +
                                      FormatInt(dataNo - 999) + " to 99 with DATA_NO " + FormatInt(dataNo) + ")");
        }
        numbers.minTemp = static_cast<std::int32_t>(-zeroOffset);
        numbers.dataNo = static_cast<int>(dataNo);
        if (!Side("ON", numbers.dataNo, numbers.on)) return failure_;
        if (!Side("OFF", numbers.dataNo, numbers.off)) return failure_;
        return std::nullopt;
    }

private:
    std::optional<Failure> Fail(std::size_t line, std::string reason) {
        failure_ = Failure{line, std::move(reason)};
        return failure_;
    }
    bool Failed(std::size_t line, std::string reason) {
        Fail(line, std::move(reason));
        return false;
    }

    bool Seek(std::string_view prefix) {
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (lines_[i].starts_with(prefix)) {
                at_ = i;
                return true;
            }
        }
        return false;
    }

    // The current line must be `prefix`, a number and `suffix`, and then end unless `more`.
    bool Define(std::string_view prefix, std::int64_t& value, std::string_view suffix, bool more) {
        const std::size_t number = at_ + 1;
        if (at_ >= lines_.size() || !lines_[at_].starts_with(prefix)) {
            return Failed(number, "expected " + Quote(std::string(prefix) + "..") + ", found " + Quote(Current()));
        }
        std::string_view rest = lines_[at_].substr(prefix.size());
        if (!TakeInt(rest, value)) {
            return Failed(number, "not a whole number after " + Quote(prefix) + ": " + Quote(lines_[at_]));
        }
        if (!rest.starts_with(suffix)) {
            return Failed(number, "the number after " + Quote(prefix) + " lacks its " + Quote(suffix) + ": " +
                                      Quote(lines_[at_]));
        }
        if (!more && !SkipBlanks(rest).empty()) {
            return Failed(number, "something follows the number after " + Quote(prefix) + ": " + Quote(lines_[at_]));
        }
        ++at_;
        return true;
    }

    std::string_view Current() const { return at_ < lines_.size() ? lines_[at_] : std::string_view("(end of file)"); }

    bool Expect(std::string_view line) {
        if (at_ >= lines_.size() || lines_[at_] != line) {
            return Failed(at_ + 1, "expected " + Quote(line) + ", found " + Quote(Current()));
        }
        ++at_;
        return true;
    }

    // ceil(dataNo / 10) rows of ten values, the last one holding the rest, each closed by a comment.
    bool Rows(std::string_view what, int dataNo, std::vector<std::int64_t>& values) {
        const int rows = (dataNo + 9) / 10;
        for (int row = 0; row < rows; ++row) {
            const std::size_t number = at_ + 1;
            if (at_ >= lines_.size()) return Failed(number, std::string(what) + " ends early: the file ends");
            std::string_view text = lines_[at_];
            const auto comment = text.find("//");
            if (comment == std::string_view::npos) {
                return Failed(number, "a row of " + std::string(what) + " without its degree comment: " + Quote(text));
            }
            text = text.substr(0, comment);
            const int expected = row < rows - 1 ? 10 : dataNo - 10 * (rows - 1);
            int count = 0;
            while (!SkipBlanks(text).empty()) {
                std::int64_t value = 0;
                if (!TakeInt(text, value)) {
                    return Failed(number, "a row of " + std::string(what) + " holds something that is not a number: " +
                                              Quote(lines_[at_]));
                }
                values.push_back(value);
                ++count;
                text = SkipBlanks(text);
                if (!text.empty() && text.front() == ',') text.remove_prefix(1);
                else if (!text.empty()) {
                    return Failed(number, "a row of " + std::string(what) + " holds something that is not a number: " +
                                              Quote(lines_[at_]));
                }
            }
            if (count != expected) {
                return Failed(number, "a row of " + std::string(what) + " holds " + FormatInt(count) + " values, not " +
                                          FormatInt(expected) + " (DATA_NO " + FormatInt(dataNo) + ")");
            }
            ++at_;
        }
        return true;
    }

    bool Side(std::string_view name, int dataNo, SideNumbers& side) {
        const std::string macro = "VBASE_" + std::string(name);
        const std::string array = "DV_" + std::string(name) + "_DATA";
        if (!Seek("#define " + macro + " ")) return Failed(0, "no '#define " + macro + "' line");
        side.baseLine = at_ + 1;
        if (!Define("#define " + macro + " ", side.base, "U", true)) return false;
        if (side.base < 0 || side.base > 0xFFFF) {
            return Failed(side.baseLine, macro + " " + FormatInt(side.base) + " is out of range (0 to 65535)");
        }
        if (!Expect("PROGMEM const int8_t " + array + "[DATA_NO]={")) return false;
        side.differencesLine = at_ + 1;
        if (!Rows(array, dataNo, side.differences)) return false;
        if (!Expect("};") || !Expect("/*")) return false;
        ++at_;  // "  Voltage threshold for switching on the charge:", compared with the rest
        std::int64_t listed = 0;
        const std::size_t listedLine = at_ + 1;
        if (!Define("  " + macro + "=", listed, "", true)) return false;
        if (listed != side.base) {
            return Failed(listedLine, macro + "=" + FormatInt(listed) + " in the comment disagrees with '#define " + macro +
                                          " " + FormatInt(side.base) + "U' in line " + FormatInt(side.baseLine));
        }
        side.rowsLine = at_ + 1;
        if (!Rows(macro + "'s comment", dataNo, side.thresholds)) return false;
        return Expect("*/");
    }

    std::vector<std::string_view> lines_;
    std::size_t at_ = 0;
    std::optional<Failure> failure_;
};

// The comment rows must be the base plus the differences, and every threshold one that a
// walk can reach (0 to 2^31 - 1).
std::optional<Failure> CheckSums(const HeaderNumbers& numbers, const SideNumbers& side, std::string_view macro) {
    std::int64_t sum = side.base;
    for (int k = 0; k < numbers.dataNo; ++k) {
        const std::size_t line = side.rowsLine + static_cast<std::size_t>(k / 10);
        const std::int64_t degree = std::int64_t{numbers.minTemp} + 1 + k;
        const std::int64_t difference = side.differences[static_cast<std::size_t>(k)];
        const std::int64_t listed = side.thresholds[static_cast<std::size_t>(k)];
        // Thresholds lie between 0 and 2^31 - 1, so no difference of a table is larger.
        if (difference < -kInt32Max || difference > kInt32Max) {
            return Failure{side.differencesLine + static_cast<std::size_t>(k / 10),
                           "no table gives the difference " + FormatInt(difference) + " at " + FormatInt(degree) +
                               " " + std::string(kDegrees)};
        }
        sum += difference;
        if (sum != listed) {
            return Failure{line, "the comment row disagrees with " + std::string(macro) + " and the differences: they give " +
                                     FormatInt(sum) + " at " + FormatInt(degree) + " " + std::string(kDegrees) +
                                     ", the row says " + FormatInt(listed)};
        }
        if (listed < 0 || listed > kInt32Max) {
            return Failure{line, "no table gives the threshold " + FormatInt(listed) + " at " + FormatInt(degree) + " " +
                                     std::string(kDegrees)};
        }
    }
    return std::nullopt;
}

// ---- which stretches the walk draws exactly

// The parse takes the factor from the highest voltage of the table (battery.h). So a table
// read with a factor keeps its millivolts under its battery's ceiling and has one at or above
// the floor.
std::int64_t Ceiling(std::int32_t vf) { return BatteryOfFactor(vf).ceilingMillivolts; }
std::int64_t Floor(std::int32_t vf) { return BatteryOfFactor(vf).floorMillivolts; }

// What the walk records over a stretch of n degrees that climbs by dy, relative to its start
// value: entry k for the stretch's k-th degree, entry 0 for its first degree, where a steep
// stretch overwrites what the stretch before it left (0 when it does not). Only n and dy
// matter, so stretches are walked once per (n, dy).
class Stretches {
public:
    const std::vector<std::int64_t>& Walk(int n, std::int64_t dy) {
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

private:
    std::unordered_map<std::uint64_t, std::vector<std::int64_t>> cache_;
};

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

}  // namespace

std::optional<HeaderDifference> CompareHeaders(std::string_view expected, std::string_view found) {
    const auto a = HeaderLines(expected), b = HeaderLines(found);
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (i == 1) continue;  // the date line
        const bool haveA = i < a.size(), haveB = i < b.size();
        if (haveA && haveB && a[i] == b[i]) continue;
        HeaderDifference difference;
        difference.line = i + 1;
        if (haveA) difference.expected = a[i];
        if (haveB) difference.found = b[i];
        difference.expectedMissing = !haveA;
        difference.foundMissing = !haveB;
        return difference;
    }
    return std::nullopt;
}

std::optional<std::string> VoltageText(std::int64_t millivolts) {
    if (millivolts <= 0 || millivolts > kInt32Max) return std::nullopt;
    std::string text;
    if (millivolts < 100000) {
        text = FormatScaled(millivolts, 3);  // as tables are usually written: 13.445, 2.450
    } else if (millivolts % 1000 == 0) {
        std::int64_t volts = millivolts / 1000;
        int zeros = 0;
        while (volts % 10 == 0) volts /= 10, ++zeros;
        const std::string plain = FormatInt(millivolts / 1000);
        const std::string scientific = FormatInt(volts) + "e" + FormatInt(zeros);
        text = plain.size() <= 6 ? plain : scientific;
    } else {
        return std::nullopt;  // three whole digits leave no room for a decimal point
    }
    std::int32_t back = 0;
    if (ParseVoltage(text, back) != ParseFault::None || back != millivolts) return std::nullopt;
    return text;
}

std::string RecoveredTable::Text() const {
    std::string out;
    for (const auto& line : lines) {
        out += line;
        out += '\n';
    }
    return out;
}

namespace {

// A reason names its header line, where it has one.
std::string LocatedReason(const Failure& failure) {
    return failure.line == 0 ? failure.reason : "line " + FormatInt(static_cast<std::int64_t>(failure.line)) + ": " + failure.reason;
}

}  // namespace

HeaderThresholds ReadHeaderThresholds(std::string_view given) {
    // Re-saved as UTF-8, a header's numbers are intact and only its degree signs grew a byte.
    const std::optional<std::string> singleByte = Latin1FromUtf8(given);
    const std::string_view header = singleByte ? std::string_view(*singleByte) : given;
    HeaderThresholds result;
    HeaderNumbers numbers;
    std::optional<Failure> failure = HeaderReader(header).Read(numbers);
    if (!failure) failure = CheckSums(numbers, numbers.on, "VBASE_ON");
    if (!failure) failure = CheckSums(numbers, numbers.off, "VBASE_OFF");
    if (failure) {
        result.reason = LocatedReason(*failure);
        return result;
    }
    result.ok = true;
    result.minTemp = numbers.minTemp;
    result.dataNo = numbers.dataNo;
    result.baseOn = numbers.on.base;
    result.baseOff = numbers.off.base;
    result.dvOn = std::move(numbers.on.differences);
    result.dvOff = std::move(numbers.off.differences);
    return result;
}

RecoveredTable RecoverTable(std::string_view given) {
    // Re-saved as UTF-8, a header's numbers are intact and only its degree signs grew a byte.
    const std::optional<std::string> singleByte = Latin1FromUtf8(given);
    const std::string_view header = singleByte ? std::string_view(*singleByte) : given;
    RecoveredTable result;
    auto fail = [&](Failure failure) {
        result.ok = false;
        result.line = failure.line;
        result.reason = LocatedReason(failure);
        result.lines.clear();
        return result;
    };

    HeaderNumbers numbers;
    if (auto failure = HeaderReader(header).Read(numbers)) return fail(*failure);
    if (auto failure = CheckSums(numbers, numbers.on, "VBASE_ON")) return fail(*failure);
    if (auto failure = CheckSums(numbers, numbers.off, "VBASE_OFF")) return fail(*failure);

    // Each factor reads the header's numbers as a table of its own battery; the fewest points
    // win, the 12 V reading on a tie.
    Stretches stretches;
    std::optional<HeaderDifference> firstDifference;
    for (auto battery = kBatteries.rbegin(); battery != kBatteries.rend(); ++battery) {
        const std::int32_t vf = battery->voltFactor;
        auto lines = FewestLines(numbers, vf, stretches);
        if (!lines || (result.ok && lines->size() >= result.lines.size())) continue;
        const std::vector<std::string_view> views(lines->begin(), lines->end());
        CorrectionTable table;
        const auto again = Recompute(table, views, "", "");
        if (!again.ok()) continue;
        const auto difference = CompareHeaders(again.output, header);
        if (!difference) {
            result.ok = true;
            result.lines = std::move(*lines);
            result.voltFactor = vf;
        } else if (!firstDifference) {
            firstDifference = difference;
        }
    }
    if (result.ok) return result;
    if (firstDifference) {
        const std::string found = firstDifference->foundMissing ? "(end of file)" : Quote(firstDifference->found);
        const std::string expected = firstDifference->expectedMissing ? "the end of the file" : Quote(firstDifference->expected);
        return fail({firstDifference->line, "no table gives this line: found " + found + ", a table's header has " + expected});
    }
    return fail({numbers.on.baseLine, "no table gives these thresholds (each point a whole millivolt in the units of "
                                      "a 12 V, 6 V or 2 V table, at most 81 points)"});
}

}  // namespace vorlix
