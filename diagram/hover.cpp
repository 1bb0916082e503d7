#include "diagram/hover.h"

#include <cstdint>

#include "diagram/diagram.h"
#include "diagram/texts.h"
#include "engine/text.h"

namespace vorlix {
namespace {

// The readout's text without the blanks that separate it from the next one.
std::string Readout(std::int32_t voltage, std::int32_t difference, std::int32_t factor) {
    std::string text = ReadoutText({.voltage = voltage, .difference = difference, .factor = factor, .voltFactor = 0});
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

std::string HoverText(const CorrectionTable& table, int column) {
    const int m = column;
    // The same values as the marker's readouts: the base thresholds belong to MinTemp itself.
    const std::int32_t onVoltage = m > 0 ? table.VOnTable[m - 1] : table.VBaseOn;
    const std::int32_t onDifference = m > 0 ? table.DvOn[m - 1] : 0;
    const std::int32_t offVoltage = m > 0 ? table.VOffTable[m - 1] : table.VBaseOff;
    const std::int32_t offDifference = m > 0 ? table.DvOff[m - 1] : 0;

    std::string text(kTemperatureCaption);
    AppendInt(text, std::int64_t{m} - table.IndexBias - 1, 3);
    text += kDegrees;
    const auto battery = [&](std::int32_t factor) {
        text += '\n';
        AppendInt(text, 12 / factor);
        text += "V: vOff ";
        text += Readout(offVoltage, offDifference, factor);
        text += ", vOn ";
        text += Readout(onVoltage, onDifference, factor);
    };
    battery(1);
    if (table.VoltFactor != 1) battery(table.VoltFactor);
    return text;
}

}  // namespace vorlix
