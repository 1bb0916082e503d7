// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The recompute that runs on every keystroke: parse, both walks, the differences, the header;
// and beside it a floor: the same work, to the same bytes, written as tight as it goes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/battery.h"
#include "engine/recompute.h"
#include "engine/sample.h"

namespace {

constexpr std::string_view kDate = "22.12.2026";
constexpr std::string_view kTime = "01:34:12";

void RunRecompute(benchmark::State& state, const std::vector<std::string>& lines) {
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    vorlix::CorrectionTable table;
    for (auto _ : state) {
        auto result = vorlix::Recompute(table, views, kDate, kTime);
        if (!result.ok()) state.SkipWithError("table rejected");
        benchmark::DoNotOptimize(result);
    }
}

std::vector<std::string> Sample() { return {vorlix::kSampleTable.begin(), vorlix::kSampleTable.end()}; }
std::vector<std::string> Huge() { return {"-30;14.500;16.200", " 20;13.6", " 40;999999", " 50;13.4;13.800"}; }

void SampleTable(benchmark::State& state) { RunRecompute(state, Sample()); }

void EightyOnePoints(benchmark::State& state) {
    std::vector<std::string> lines;
    for (int t = -40; t <= 40; ++t)
        lines.push_back(std::to_string(t) + ";" + std::to_string(14.5 - 0.0125 * (t + 40)).substr(0, 6) + ";" +
                        std::to_string(16.2 - 0.03 * (t + 40)).substr(0, 6));
    RunRecompute(state, lines);
}

// 999,999,000 mV: a billion voltage steps if the walk took them one by one.
void HugeVoltage(benchmark::State& state) { RunRecompute(state, Huge()); }

// ---- the floor: plain decimal fields, the walk in closed form, the header into one buffer.
// It knows only what these tables need (decimal voltages of at most three decimals, no
// warnings), so it is no replacement for the engine, only the measure of how fast the same
// bytes can come out.

struct Floor {
    int count = 0;
    std::int32_t temps[81], on[81], off[81];
    std::int64_t onTable[81], offTable[81];
    std::int32_t factor = 1;
    char text[8192];
    std::size_t size = 0;

    static std::string_view Trim(std::string_view s) {
        while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
        while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
        return s;
    }

    static std::int32_t Millivolts(std::string_view s) {
        std::int64_t value = 0;
        int decimals = -1;
        for (char c : s) {
            if (c == '.') {
                decimals = 0;
                continue;
            }
            value = value * 10 + (c - '0');
            if (decimals >= 0) ++decimals;
        }
        for (int d = std::max(decimals, 0); d < 3; ++d) value *= 10;
        return static_cast<std::int32_t>(value);
    }

    void Parse(const std::vector<std::string_view>& lines) {
        count = 0;
        std::int32_t highest = 0;
        for (std::string_view line : lines) {
            std::string_view fields[3];
            int n = 0;
            std::string_view rest = Trim(line);
            while (!rest.empty() && n < 3) {
                const auto semicolon = rest.find(';');
                fields[n++] = Trim(rest.substr(0, semicolon));
                rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
            }
            std::int32_t t = 0;
            std::from_chars(fields[0].data(), fields[0].data() + fields[0].size(), t);
            temps[count] = t;
            on[count] = n > 1 && !fields[1].empty() ? Millivolts(fields[1]) : 0;
            off[count] = n > 2 && !fields[2].empty() ? Millivolts(fields[2]) : 0;
            highest = std::max({highest, on[count], off[count]});
            ++count;
        }
        factor = vorlix::BatteryForHighest(highest).voltFactor;
    }

    void Walk(std::int32_t* values, std::int64_t base, std::int64_t* table) {
        if (values[count - 1] == 0)
            for (int i = count - 2; i >= 0; --i)
                if (values[i] != 0) {
                    values[count - 1] = values[i];
                    break;
                }
        std::int64_t p = temps[0] * 250, v = base;
        const std::int64_t bias = -temps[0] - 1;
        for (int i = 0; i < count; ++i) {
            const std::int64_t c = temps[i] * 250, r = std::int64_t{values[i]} * factor;
            if (r <= 0) continue;
            const std::int64_t ax = c - p, ay = r >= v ? r - v : v - r, sy = r >= v ? 1 : -1;
            if (ax > ay) {
                for (std::int64_t j = 250; j <= ax; j += 250) table[(p + j) / 250 + bias] = v + sy * ((2 * ay * j + ax) / (2 * ax));
            } else {
                for (std::int64_t j = 0; j <= ax; j += 250) {
                    const std::int64_t last = ax == 0 ? ay : std::min(ay, (2 * ay * j + ay - 1) / (2 * ax));
                    const std::int64_t index = (p + j) / 250 + bias;
                    if (last >= 1 && index >= 0) table[index] = v + sy * last;
                }
            }
            p = c;
            v = r;
        }
    }

    void Put(std::string_view s) {
        std::memcpy(text + size, s.data(), s.size());
        size += s.size();
    }
    void Int(std::int64_t value, int width) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        for (auto length = end - digits; length < width; ++length) text[size++] = ' ';
        Put({digits, static_cast<std::size_t>(end - digits)});
    }
    void Rows(const std::int64_t* values, std::int64_t previous, int width, bool differences) {
        const int n = temps[count - 1] - temps[0];
        std::int32_t first = temps[0] + 1;
        Put("  ");
        for (int i = 0; i < n; ++i) {
            if (i > 0 && i % 10 == 0) {
                Put("  // "), Int(first, 3), Put(".."), Int(first + 9, 3), Put("\xB0" "C\r  ");
                first += 10;
            }
            Int(differences ? values[i] - previous : values[i], width);
            previous = values[i];
            Put(i < n - 1 ? "," : " ");
        }
        Put("  // "), Int(first, 3), Put(".."), Int(first + 9, 3), Put("\xB0" "C\r");
    }

    std::string_view Header(std::string_view date, std::string_view time) {
        static const std::string underscores = "//" + std::string(77, '_') + "\r";
        static const std::string dashes = "//" + std::string(77, '-') + "\r";
        const std::int32_t low = temps[0], high = temps[count - 1];
        const auto baseOn = static_cast<std::uint16_t>(std::int64_t{on[0]} * factor);
        const auto baseOff = static_cast<std::uint16_t>(std::int64_t{off[0]} * factor);
        Walk(on, baseOn, onTable);
        Walk(off, baseOff, offTable);
        size = 0;
        Put(underscores);
        Put("// Generated: Vorlix - "), Put(date), Put(", "), Put(time), Put(".\r");
        Put("// Voltage thresholds and temperature correction factor definitions header,\r// for battery model:\r");
        Put("// Charger operating temperature range: "), Int(low, 3), Put(".."), Int(high, 0), Put("\xB0" "C.\r");
        Put("// Comment:\r"), Put(underscores), Put(dashes);
        Put("#ifndef _USERTCDATA_H_\r#define _USERTCDATA_H_ 1\r#if defined(__cplusplus)\r  extern \"C\" {\r#endif\r");
        Put(underscores);
        Put("#define BATTERY_FULL  12000U // Voltage threshold for switching on the load.\r");
        Put("#define BATTERY_EMPTY 11000U // Voltage threshold for switching off the load.\r");
        Put("#define ZERO_OFFSET "), Int(-low, 2), Put("\r#define DATA_NO "), Int(high - low, 2), Put("\r");
        struct Side {
            std::string_view name, onOrOff;
            std::uint16_t base;
            const std::int64_t* table;
            int blanks;
        };
        for (const Side& s : {Side{"ON", "on", baseOn, onTable, 48}, Side{"OFF", "off", baseOff, offTable, 47}}) {
            Put("#define VBASE_"), Put(s.name), Put(" "), Int(s.base, 5), Put("U // @ "), Int(low, 3), Put("\xB0" "C\r");
            Put("PROGMEM const int8_t DV_"), Put(s.name), Put("_DATA[DATA_NO]={\r");
            Rows(s.table, s.base, 3, true);
            Put("};\r/*\r  Voltage threshold for switching "), Put(s.onOrOff), Put(" the charge:\r");
            Put("  VBASE_"), Put(s.name), Put("="), Int(s.base, 5);
            for (int b = 0; b < s.blanks; ++b) text[size++] = ' ';
            Put("// "), Int(low, 3), Put("\xB0" "C\r");
            Rows(s.table, 0, 5, false);
            Put("*/\r");
        }
        Put(underscores), Put("#if defined(__cplusplus)\r  }\r#endif\r"), Put(underscores);
        Put("#endif /* _USERTCDATA_H_ */\r"), Put(underscores);
        return {text, size};
    }
};

void RunFloor(benchmark::State& state, const std::vector<std::string>& lines) {
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    Floor floor;
    vorlix::CorrectionTable table;
    floor.Parse(views);
    if (floor.Header(kDate, kTime) != vorlix::Recompute(table, views, kDate, kTime).output) {
        state.SkipWithError("the floor writes other bytes than the engine");
        return;
    }
    for (auto _ : state) {
        floor.Parse(views);
        benchmark::DoNotOptimize(floor.Header(kDate, kTime));
    }
}

void SampleTableFloor(benchmark::State& state) { RunFloor(state, Sample()); }
void HugeVoltageFloor(benchmark::State& state) { RunFloor(state, Huge()); }

BENCHMARK(SampleTable);
BENCHMARK(SampleTableFloor);
BENCHMARK(EightyOnePoints);
BENCHMARK(HugeVoltage);
BENCHMARK(HugeVoltageFloor);

}  // namespace

BENCHMARK_MAIN();
