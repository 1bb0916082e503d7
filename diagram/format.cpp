#include "diagram/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace vorlix {

std::int32_t Rnd(long double z) {
    constexpr long double kMax = std::numeric_limits<std::int32_t>::max();
    constexpr long double kMin = std::numeric_limits<std::int32_t>::min();
    long double whole = std::floor(z);
    const long double part = z - whole;  // exact: both lie in the same binade or below
    if (part > 0.5L || (part == 0.5L && std::fmod(whole, 2.0L) != 0)) whole += 1;
    if (!(whole < kMax)) return std::numeric_limits<std::int32_t>::max();
    if (!(whole > kMin)) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(whole);
}

std::string FormatFixed(long double value, int decimals, int width) {
    // 18 significant digits, to the nearest: "d.ddddddddddddddddde+XX".
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 17);
    std::string_view text(buffer, ec == std::errc{} ? static_cast<std::size_t>(end - buffer) : 0);
    const std::size_t e = text.find('e');
    if (e == std::string_view::npos) return std::string(static_cast<std::size_t>(width), ' ');  // inf or nan: never drawn
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.') digits += c;
    std::string_view exponentText = text.substr(e + 1);  // "+02", "-05"
    if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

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
    if (std::signbit(value) && value != 0) out += '-';
    out.append(number, 0, number.size() - kept);
    if (kept > 0) {
        out += '.';
        out.append(number, number.size() - kept, kept);
    }
    if (out.size() < static_cast<std::size_t>(width)) out.insert(0, static_cast<std::size_t>(width) - out.size(), ' ');
    return out;
}

}  // namespace vorlix
