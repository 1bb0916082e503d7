// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/header_text.h"

#include <algorithm>

#include "engine/text.h"

// The header's texts all stand in this file (the degree sign in text.h, the error report in
// parse.cpp). Do not correct or reflow them, to the blank: firmware builds include the header,
// and one that changes by a character is a new header. The golden headers (tests/engine/golden)
// compare every byte.
namespace vorlix {
namespace {

constexpr char kLineEnd = '\r';

// Room for the longest header (its four tables of 80 entries of the widest numbers, about
// 1.1 KB each), so that the text is written without growing it on every keystroke.
constexpr std::size_t kHeaderReserve = 8192;

// "//" and 77 underscores, and "//" and 77 dashes: 79 characters each.
const std::string kUnderscoreRule = "//" + std::string(77, '_');
const std::string kDashRule = "//" + std::string(77, '-');

void AppendRowComment(std::string& out, std::int32_t first) {
    out += "  // ";
    AppendInt(out, first, 3);
    out += "..";
    AppendInt(out, std::int64_t{first} + 9, 3);
    out += kDegrees;
    out += kLineEnd;
}

void AppendLine(std::string& out, std::string_view line) {
    out += line;
    out += kLineEnd;
}

// The rows written straight onto the header's own text, which is reserved whole.
void AppendDataRows(std::string& out, const CorrectionTable& t, const std::int32_t (&values)[kTableEntries],
                    bool absolute) {
    const int width = absolute ? 5 : 3;
    std::int32_t first = t.Temps[0] + 1;  // the first degree of the current row
    for (int i = 0; i < t.DataNo && i < kTableEntries; ++i) {
        if (i > 0 && i % 10 == 0) {
            AppendRowComment(out, first);
            out += "  ";
            first += 10;
        }
        AppendInt(out, values[i], width);
        if (i < t.DataNo - 1) {
            out += ',';
        } else {
            // The last row's comment names ten degrees too, however few values it holds.
            out += ' ';
            AppendRowComment(out, first);
        }
    }
}

}  // namespace

std::string FormatDataRows(const CorrectionTable& t, const std::int32_t (&values)[kTableEntries], bool absolute) {
    std::string out;
    AppendDataRows(out, t, values, absolute);
    return out;
}

std::string BuildHeaderText(const CorrectionTable& t, std::string_view date, std::string_view time) {
    const std::int32_t lowest = t.Temps[0];
    const std::int32_t highest = t.Temps[t.PointCount - 1];
    auto atLowest = [&](std::string& line) {
        line += "// ";
        AppendInt(line, lowest, 3);
        line += kDegrees;
    };

    std::string out;
    out.reserve(kHeaderReserve);
    AppendLine(out, kUnderscoreRule);
    std::string line = "// Generated: ";
    line += kApplicationName;
    line += " - ";
    line += date;
    line += ", ";
    line += time;
    line += '.';
    AppendLine(out, line);
    AppendLine(out, "// Voltage thresholds and temperature correction factor definitions header,");
    AppendLine(out, "// for battery model:");
    line = "// Charger operating temperature range: ";
    AppendInt(line, lowest, 3);
    line += "..";
    AppendInt(line, highest);
    line += kDegrees;
    line += '.';
    AppendLine(out, line);
    AppendLine(out, "// Comment:");
    AppendLine(out, kUnderscoreRule);
    AppendLine(out, kDashRule);
    AppendLine(out, "#ifndef _USERTCDATA_H_");
    AppendLine(out, "#define _USERTCDATA_H_ 1");
    AppendLine(out, "#if defined(__cplusplus)");
    AppendLine(out, "  extern \"C\" {");
    AppendLine(out, "#endif");
    AppendLine(out, kUnderscoreRule);
    AppendLine(out, "#define BATTERY_FULL  12000U // Voltage threshold for switching on the load.");
    AppendLine(out, "#define BATTERY_EMPTY 11000U // Voltage threshold for switching off the load.");
    line = "#define ZERO_OFFSET ";
    AppendInt(line, std::int64_t{t.IndexBias} + 1, 2);
    AppendLine(out, line);
    line = "#define DATA_NO ";
    AppendInt(line, t.DataNo, 2);
    AppendLine(out, line);

    struct Side {
        std::string_view name, onOrOff;
        std::uint16_t base;
        const std::int32_t (&differences)[kTableEntries];
        const std::int32_t (&thresholds)[kTableEntries];
        int blanks;  // puts the comment's "//" in the 65th column, above the threshold rows
    };
    const Side sides[] = {
        {"ON", "on", t.VBaseOn, t.DvOn, t.VOnTable, 48},
        {"OFF", "off", t.VBaseOff, t.DvOff, t.VOffTable, 47},
    };
    for (const Side& side : sides) {
        line = "#define VBASE_";
        line += side.name;
        line += ' ';
        AppendInt(line, side.base, 5);
        line += "U // @ ";
        AppendInt(line, lowest, 3);
        line += kDegrees;
        AppendLine(out, line);
        line = "PROGMEM const int8_t DV_";
        line += side.name;
        line += "_DATA[DATA_NO]={";
        AppendLine(out, line);
        out += "  ";
        AppendDataRows(out, t, side.differences, false);
        AppendLine(out, "};");
        AppendLine(out, "/*");
        line = "  Voltage threshold for switching ";
        line += side.onOrOff;
        line += " the charge:";
        AppendLine(out, line);
        line = "  VBASE_";
        line += side.name;
        line += '=';
        AppendInt(line, side.base, 5);
        line.append(static_cast<std::size_t>(side.blanks), ' ');
        atLowest(line);
        AppendLine(out, line);
        out += "  ";
        AppendDataRows(out, t, side.thresholds, true);
        AppendLine(out, "*/");
    }

    AppendLine(out, kUnderscoreRule);
    AppendLine(out, "#if defined(__cplusplus)");
    AppendLine(out, "  }");
    AppendLine(out, "#endif");
    AppendLine(out, kUnderscoreRule);
    AppendLine(out, "#endif /* _USERTCDATA_H_ */");
    AppendLine(out, kUnderscoreRule);
    return out;
}

std::vector<std::string_view> HeaderLines(std::string_view text) {
    return SplitLines(text, FinalLineEnd::AddsNothing);
}

std::string ExportedHeader(const std::vector<std::string_view>& lines) { return JoinLines(lines, "\r\n"); }

std::optional<HeaderDifference> CompareHeaders(std::string_view expected, std::string_view found) {
    // The header's second line holds the clock's date and time: two builds of one table differ there.
    constexpr std::size_t kDateLine = 2;
    const auto a = HeaderLines(expected), b = HeaderLines(found);
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (i + 1 == kDateLine) continue;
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

}  // namespace vorlix
