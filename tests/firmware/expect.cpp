// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the firmware must read back for a table: one line "T on off" per degree from one below
// the table to one above it (outside the table, the thresholds of its nearest end), then the
// CRC-16 of all of them, in the same form as the simulator readout.
//
//   firmware_expect TABLE            the engine's per-degree tables
//   firmware_expect TABLE --wrapped  what the firmware rebuilds from the header: each
//                                    difference cut to int8_t, the sums kept in 16 bits
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/recompute.h"
#include "engine/text.h"

namespace {

// avr-libc's _crc16_update (polynomial 0xA001, reflected), as its documentation gives it.
std::uint16_t Crc16Update(std::uint16_t crc, std::uint8_t byte) {
    crc ^= byte;
    for (int i = 0; i < 8; ++i) crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    return crc;
}

std::uint16_t Crc16Word(std::uint16_t crc, std::uint16_t word) {
    crc = Crc16Update(crc, static_cast<std::uint8_t>(word & 0xFF));
    return Crc16Update(crc, static_cast<std::uint8_t>(word >> 8));
}

// The firmware's reading of one header byte.
std::int8_t AsInt8(std::int32_t value) {
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) & 0xFF));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::string_view(argv[2]) != "--wrapped")) {
        std::cerr << "usage: firmware_expect TABLE [--wrapped]\n";
        return 2;
    }
    const bool wrapped = argc == 3;
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::cerr << "firmware_expect: cannot read " << argv[1] << "\n";
        return 2;
    }
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto lines = vorlix::SplitLines(text, vorlix::FinalLineEnd::AddsEmptyLine);

    vorlix::CorrectionTable table;
    const auto result = vorlix::Recompute(table, lines, "", "");
    if (!result.ok()) {
        std::cerr << "firmware_expect: " << result.output << " " << result.reason << "\n";
        return 1;
    }

    // Index 0 is the lowest temperature, index k + 1 the table's entry k.
    std::vector<std::uint16_t> on{table.VBaseOn}, off{table.VBaseOff};
    for (int k = 0; k < table.DataNo; ++k) {
        if (wrapped) {
            on.push_back(static_cast<std::uint16_t>(on.back() + AsInt8(table.DvOn[k])));
            off.push_back(static_cast<std::uint16_t>(off.back() + AsInt8(table.DvOff[k])));
        } else {
            // The firmware holds its thresholds in 16 bits; a table that leaves them is no
            // example for it.
            if (table.VOnTable[k] < 0 || table.VOnTable[k] > 0xFFFF || table.VOffTable[k] < 0 ||
                table.VOffTable[k] > 0xFFFF) {
                std::cerr << "firmware_expect: a threshold does not fit 16 bits\n";
                return 1;
            }
            on.push_back(static_cast<std::uint16_t>(table.VOnTable[k]));
            off.push_back(static_cast<std::uint16_t>(table.VOffTable[k]));
        }
    }
    std::uint16_t crc = 0xFFFF;
    std::string out;
    for (std::int32_t celsius = table.MinTemp - 1; celsius <= table.MaxTemp + 1; ++celsius) {
        const auto k = static_cast<std::size_t>(std::clamp(celsius - table.MinTemp, 0, table.DataNo));
        crc = Crc16Word(Crc16Word(crc, on[k]), off[k]);
        vorlix::AppendInt(out, celsius);
        out += ' ';
        vorlix::AppendInt(out, on[k]);
        out += ' ';
        vorlix::AppendInt(out, off[k]);
        out += '\n';
    }
    out += "crc ";
    vorlix::AppendInt(out, crc);
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
