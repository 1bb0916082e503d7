// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/values.h"

#include "engine/text.h"

namespace vorlix {

// Builds the whole text in one pass over the switch-on values, the index added to minTemp giving
// the degree. The switch-off values are read at the same index, so there must be at least as many
// of them. Without entries, CSV is just its heading line and JSON an empty array.
std::string ValuesText(const FirmwareThresholds& thresholds, ValuesFormat format) {
    const bool csv = format == ValuesFormat::Csv;
    std::string out = csv ? "degree_c,switch_on_mv,switch_off_mv\n" : "[\n";
    for (std::size_t k = 0; k < thresholds.on.size(); ++k) {
        const std::int64_t t = std::int64_t{thresholds.minTemp} + static_cast<std::int64_t>(k);
        if (csv) {
            AppendInt(out, t);
            out += ',';
            AppendInt(out, thresholds.on[k]);
            out += ',';
            AppendInt(out, thresholds.off[k]);
            out += '\n';
            continue;
        }
        out += "  {\"degree_c\": ";
        AppendInt(out, t);
        out += ", \"switch_on_mv\": ";
        AppendInt(out, thresholds.on[k]);
        out += ", \"switch_off_mv\": ";
        AppendInt(out, thresholds.off[k]);
        // JSON allows no comma after the last element.
        out += k + 1 < thresholds.on.size() ? "},\n" : "}\n";
    }
    if (!csv) out += "]\n";
    return out;
}

}  // namespace vorlix
