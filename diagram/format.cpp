// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/format.h"

#include <algorithm>

namespace vorlix {

std::string FormatFixed(const Extended& value, int decimals, int width) {
    if (!value.IsFinite()) return std::string(static_cast<std::size_t>(width), ' ');  // never drawn
    // 18 significant digits, to the nearest.
    const SignificantDigits significant = ToSignificantDigits(value, 18);
    const std::string& digits = significant.digits;
    const int exponent = significant.exponent;

    // Place the digits around the decimal point: whole part, then at least decimals + 1
    // fractional digits so that the first dropped one is at hand.
    std::string whole, fraction;
    if (exponent >= 0) {
        const std::size_t wholeDigits = static_cast<std::size_t>(exponent) + 1;
        whole = digits.substr(0, std::min(wholeDigits, digits.size()));
        whole.append(wholeDigits > digits.size() ? wholeDigits - digits.size() : 0, '0');
        if (wholeDigits < digits.size()) fraction = digits.substr(wholeDigits);
    } else {
        whole.assign(1, '0');
        fraction.assign(static_cast<std::size_t>(-exponent - 1), '0');
        fraction += digits;
    }
    const std::size_t kept = static_cast<std::size_t>(decimals);
    fraction.resize(std::max(fraction.size(), kept + 1), '0');
    const bool roundUp = fraction[kept] >= '5';
    fraction.resize(kept);

    std::string number = whole + fraction;
    if (roundUp) {
        std::size_t i = number.size();
        while (i > 0 && number[i - 1] == '9') number[--i] = '0';
        if (i == 0)
            number.insert(number.begin(), '1');
        else
            ++number[i - 1];
    }
    std::string out;
    if (value < 0) out += '-';
    out.append(number, 0, number.size() - kept);
    if (kept > 0) {
        out += '.';
        out.append(number, number.size() - kept, kept);
    }
    if (out.size() < static_cast<std::size_t>(width)) out.insert(0, static_cast<std::size_t>(width) - out.size(), ' ');
    return out;
}

}  // namespace vorlix
