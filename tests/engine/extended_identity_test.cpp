// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Extended against the x87's own `long double`, bit for bit, on the values the system computes:
// every voltage text a generator reaches, the diagram's scales, products and quotients, the
// readouts' quotients and their 18-digit texts. Built on x86-64 Linux only, where the hardware
// reference exists. Without --full it walks a fixed share of each space, in a few seconds.
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/extended.h"
#include "engine/parse.h"

// Works out values twice, once in Extended and once in long double, and compares the results,
// mostly down to the sign-exponent word and the 64-bit significand. Hardware and FromHardware
// carry values across as raw bytes, so nothing rounds on the way. The tests hand their pairs to a
// Tally, which counts quietly and reports to GoogleTest when it goes out of scope. Voltage texts
// take a longer path: HardwareVoltage rebuilds the expected fault and millivolts, and CheckVoltage
// holds ParseVoltage and FromDecimal against them. The tests take their strides from full, so main
// has to set it first.
static_assert(LDBL_MANT_DIG == 64, "the reference is the x87's 80-bit long double");

namespace vorlix {
namespace {

bool full = false;  // --full: every case, not a share

// An x87 value lies in memory as eight bytes of significand followed by two of sign and exponent;
// what is left of the long double is padding. 1.0 is 0x8000000000000000 followed by 0x3FFF.
long double Hardware(const Extended& z) {
    long double x = 0;
    const std::uint64_t significand = z.Significand();
    const std::uint16_t signExponent = z.SignExponent();
    std::memcpy(&x, &significand, 8);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &signExponent, 2);
    return x;
}

// The inverse of Hardware. It reads just the ten bytes that carry the value, so stray padding
// can't show up as a difference.
Extended FromHardware(long double x) {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;
    std::memcpy(&significand, &x, 8);
    std::memcpy(&signExponent, reinterpret_cast<const char*>(&x) + 8, 2);
    return Extended::FromBits(signExponent, significand);
}

// Counts the cases and keeps the first few differences for the report.
struct Tally {
    const char* what;
    std::size_t cases = 0, differences = 0;
    std::vector<std::string> first = {};

    // Compares bits rather than using ==, so a +0 where the hardware gives -0 counts as a
    // difference, and infinities and NaNs have to match in both words too.
    void Check(const Extended& mine, long double reference, const std::string& name) {
        const Extended expected = FromHardware(reference);
        // Subnormal results lie outside the type's range (and far from every value the system
        // computes).
        if ((expected.SignExponent() & 0x7FFF) == 0 && expected.Significand() != 0) return;
        // Counted only after the subnormal skip, so the total in the report is of pairs really
        // compared. A zero has a zero significand and so is not skipped.
        ++cases;
        if (mine.SignExponent() == expected.SignExponent() && mine.Significand() == expected.Significand()) return;
        ++differences;
        if (first.size() < 5) first.push_back(name);
    }
    // For results that are not an Extended, such as a rounded column or a string of digits: the
    // caller compares and passes the verdict.
    void Check(bool same, const std::string& name) {
        ++cases;
        if (same) return;
        ++differences;
        if (first.size() < 5) first.push_back(name);
    }
    // The verdict falls here, once per Tally, so a Tally is passed by reference; a copy would
    // report a second time. Having no cases at all also fails, so a loop that never ran can't pass
    // for agreement.
    ~Tally() {
        std::string names;
        for (const auto& name : first) names += " [" + name + "]";
        EXPECT_EQ(differences, 0u) << what << ": " << differences << " of " << cases << " differ, e.g." << names;
        EXPECT_GT(cases, 0u) << what;
    }
};

// The reference conversion the parser used to make with the x87: the nearest long double of
// the text (the C library's from_chars is correctly rounded here), times 1000, halves to even.
struct Reference {
    ParseFault fault = ParseFault::None;
    std::int32_t millivolts = 0;
};

// Gives the fault and millivolts to expect for a text. volts is filled only if the text has digits
// and they convert, and it then holds the value before the sign is applied.
Reference HardwareVoltage(std::string_view field, std::optional<long double>* volts) {
    // The syntax is the parser's own; only the numbers come from the hardware.
    std::int32_t unused = 0;
    Reference r;
    r.fault = ParseVoltage(field, unused);
    // Limits on length and on the dot's place are rules of the parser, not of arithmetic, so its
    // own answer is taken over. Leaving here on an empty text also keeps field[i] below within
    // bounds.
    if (r.fault == ParseFault::VoltageTooLong || r.fault == ParseFault::VoltageDotTooLate || field.empty()) {
        r.millivolts = unused;
        return r;
    }
    std::size_t i = 0;
    bool negative = false;
    if (field[i] == '+' || field[i] == '-') negative = field[i++] == '-';
    std::string whole, fraction, exponent;
    char exponentSign = '+';
    while (i < field.size() && std::isdigit(static_cast<unsigned char>(field[i]))) whole += field[i++];
    bool hasDot = false;
    if (i < field.size() && field[i] == '.') {
        hasDot = true;
        ++i;
        while (i < field.size() && std::isdigit(static_cast<unsigned char>(field[i]))) fraction += field[i++];
    }
    // A lone dot passes and ends as 0 mV, while a lone sign or an exponent with nothing before it
    // is not a number.
    if (whole.empty() && fraction.empty() && !hasDot) return {ParseFault::VoltageNotNumber, 0};
    if (i < field.size() && (field[i] == 'e' || field[i] == 'E')) {
        ++i;
        if (i < field.size() && (field[i] == '+' || field[i] == '-')) exponentSign = field[i++];
        while (i < field.size() && std::isdigit(static_cast<unsigned char>(field[i]))) exponent += field[i++];
    }
    // Whatever the steps above did not consume spoils the text, as the second dot in 1.2.3 does.
    if (i != field.size()) return {ParseFault::VoltageNotNumber, 0};
    long double value = 0;
    if (!whole.empty() || !fraction.empty()) {
        // Fills in the missing parts so that from_chars gets a complete number: .5 becomes 0.5e+0
        // and 1e becomes 1.0e+0. The sign stays out, since from_chars takes no leading plus.
        const std::string text = (whole.empty() ? "0" : whole) + "." + (fraction.empty() ? "0" : fraction) + "e" +
                                 exponentSign + (exponent.empty() ? "0" : exponent);
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        // A value outside long double's range fails here as well. So 9E4932 is expected to be
        // VoltageNotNumber, whereas 1E4932 still converts and overflows only in the product below,
        // which makes it VoltageTooLarge.
        if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return {ParseFault::VoltageNotNumber, 0};
        *volts = value;
    }
    if (negative) value = -value;
    // This is a second rounding, on top of the one in the conversion, and it can decide the
    // result: 0.0315 gives a product just under 31.5 and so 31 mV.
    const long double product = value * 1000.0L;
    // Tested before the sign, so an overflow in either direction counts as VoltageTooLarge.
    if (!std::isfinite(product)) return {ParseFault::VoltageTooLarge, 0};
    const long double rounded = std::nearbyint(product);
    // The sign is judged after rounding: -.0004 is -0.4 mV, rounds to -0, which is not below zero,
    // and is accepted as 0 mV.
    if (rounded < 0) return {ParseFault::VoltageNegative, 0};
    // Has to come before the cast, which is undefined for a value that does not fit: 2.1e6 V is
    // 2100000000 mV and passes, 2.2e6 V does not.
    if (rounded > 2147483647.0L) return {ParseFault::VoltageTooLarge, 0};
    return {ParseFault::None, static_cast<std::int32_t>(rounded)};
}

// The parser's own split of an accepted text into decimal digits and a power of ten.
Extended ExtendedVolts(std::string_view field) {
    // Expects a text whose syntax HardwareVoltage has accepted, as the characters are not checked
    // again. 13.445 becomes digits 13445 with three fraction digits, hence FromDecimal(13445, -3).
    std::uint64_t digits = 0;
    std::int32_t power = 0, fractionDigits = 0, sign = 1;
    std::size_t i = 0;
    // The sign is dropped because the reference value is stored without it too.
    if (field[i] == '+' || field[i] == '-') ++i;
    bool inFraction = false;
    for (; i < field.size() && field[i] != 'e' && field[i] != 'E'; ++i) {
        if (field[i] == '.') {
            inFraction = true;
            continue;
        }
        digits = digits * 10 + static_cast<std::uint64_t>(field[i] - '0');
        fractionDigits += inFraction ? 1 : 0;
    }
    if (i < field.size()) ++i;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) sign = field[i++] == '-' ? -1 : 1;
    for (; i < field.size(); ++i) power = power * 10 + (field[i] - '0');
    // Both shifts of the decimal point meet here: 1.2E-9 has digits 12, power 9, sign -1 and one
    // fraction digit, which gives 12 times ten to the -10.
    return Extended::FromDecimal(digits, sign * power - fractionDigits);
}

// Millivolts are compared only when no fault is expected. The conversion is compared whenever the
// reference made one, even if the voltage is then refused as negative or too large.
void CheckVoltage(const std::string& text, Tally& results, Tally& conversions) {
    std::optional<long double> volts;
    const Reference expected = HardwareVoltage(text, &volts);
    std::int32_t millivolts = -1;
    const ParseFault fault = ParseVoltage(text, millivolts);
    results.Check(fault == expected.fault && (fault != ParseFault::None || millivolts == expected.millivolts),
                  text);
    if (volts) conversions.Check(ExtendedVolts(text), *volts, text);
}

TEST(ExtendedIdentity, EveryShortVoltageText) {
    // All texts of 1 to 6 characters over the characters that make numbers; of the six-character
    // ones a fixed share unless --full.
    static constexpr std::string_view kAlphabet = "0123456789.e-";
    Tally results{"ParseVoltage"}, conversions{"nearest extended value"};
    std::string text;
    for (std::size_t length = 1; length <= 6; ++length) {
        std::size_t count = 1;
        for (std::size_t i = 0; i < length; ++i) count *= kAlphabet.size();
        // The alphabet has 13 characters and 7 shares no factor with 13, so the thinned walk still
        // brings each character to the first place.
        const std::size_t stride = full || length < 6 ? 1 : 7;
        for (std::size_t n = 0; n < count; n += stride) {
            text.assign(length, ' ');
            std::size_t rest = n;
            // Reads n as a number in base 13, lowest digit first. With length 2, n = 23 gives 23 %
            // 13 = 10, the dot, then 1, so the text is .1 here.
            for (std::size_t i = 0; i < length; ++i, rest /= kAlphabet.size()) text[i] = kAlphabet[rest % kAlphabet.size()];
            CheckVoltage(text, results, conversions);
        }
    }
    // Signs, capital exponents and the cases the other tests already know.
    std::mt19937_64 random(11);
    static constexpr std::string_view kMore = "0123456789.eE+-";
    // The seed is fixed, so a text that differs turns up again on the next run.
    for (int n = 0; n < (full ? 3000000 : 200000); ++n) {
        text.assign(1 + random() % 6, ' ');
        for (char& c : text) c = kMore[random() % kMore.size()];
        CheckVoltage(text, results, conversions);
    }
    for (const char* known : {"13.445", "1.2345", "9.9995", "0.0315", "0.0005", "-.0004", "1E500", "1e-999",
                              "9E4932", "1E4932", "1.2E-9", "1e9", "2.1e6", "5e-4", "1e", ".", "-.", "+1.5"})
        CheckVoltage(known, results, conversions);
}

TEST(ExtendedIdentity, DiagramScalesAndColumns) {
    Tally scales{"ScaleX"}, products{"k * ScaleX"}, columns{"rnd(k * ScaleX)"}, crosses{"rnd(d +- 2, 3)"};
    const int stride = full ? 1 : 5;
    // Widths below 85 give negative scales and 85 itself gives zero, which the stride of 5 also
    // meets. Column 0 of a negative scale is -0, so the sign of zero is compared as well.
    for (int width = 0; width <= 4096; width += stride) {
        for (int dataNo = 1; dataNo <= 80; ++dataNo) {
            const Extended scale = Extended(width - 85) / dataNo;
            // The cast comes before the division, which would otherwise be done in integers. Both
            // operands are exact, so the quotient is rounded just once.
            const long double hardScale = static_cast<long double>(width - 85) / dataNo;
            scales.Check(scale, hardScale, std::to_string(width) + "/" + std::to_string(dataNo));
            for (int k = 0; k <= dataNo; ++k) {
                const Extended d = k * scale;
                const long double hardD = k * hardScale;
                const std::string name = std::to_string(width) + "/" + std::to_string(dataNo) + " k " + std::to_string(k);
                products.Check(d, hardD, name);
                // nearbyint follows the current rounding mode, by default to nearest with ties to
                // even, and this is what RoundToInt32 has to match.
                columns.Check(RoundToInt32(d) == static_cast<std::int32_t>(std::nearbyint(hardD)), name);
                if (k % 7 == 0)
                    crosses.Check(RoundToInt32(d + 2) == static_cast<std::int32_t>(std::nearbyint(hardD + 2)) &&
                                      RoundToInt32(d - 3) == static_cast<std::int32_t>(std::nearbyint(hardD - 3)),
                                  name);
            }
        }
    }
}

// The spans the parser can give: multiples of its rounding step in the step's range (a
// superset), and from 10.5 V on multiples of 500 mV without end.
std::vector<std::int32_t> VoltageSpans(std::int32_t upTo) {
    // The last row overlaps the finer ones, so 1000 and 1500, for example, come up twice; that
    // only repeats cases. The spans listed here start at 40, so they can serve as divisors.
    std::vector<std::int32_t> spans;
    const struct { std::int32_t step, from, to; } rows[] = {
        {20, 40, 1000}, {50, 1050, 2000}, {100, 2100, 5000}, {200, 5200, 10000}, {500, 1000, upTo}};
    for (const auto& row : rows)
        for (std::int32_t span = row.from; span <= row.to; span += row.step) spans.push_back(span);
    return spans;
}

TEST(ExtendedIdentity, DiagramRows) {
    Tally scales{"ScaleY"}, rows{"(MaxVoltage - v) * ScaleY"}, rounded{"rnd of a row"};
    const int stride = full ? 1 : 9;
    std::mt19937_64 random(2);
    std::vector<std::int32_t> spans = VoltageSpans(full ? 200000 : 30000);
    for (int n = 0; n < 2000; ++n) spans.push_back(static_cast<std::int32_t>(random() % 4294967 + 21) * 500);
    for (const std::int32_t span : spans) {
        for (int height = 0; height <= 4096; height += stride) {
            const Extended scale = Extended(height - 70) / span;
            const long double hardScale = static_cast<long double>(height - 70) / span;
            scales.Check(scale, hardScale, std::to_string(height) + "/" + std::to_string(span));
            // A grid line, and a marker threshold of the 12 V system over VoltFactor 2 and 6.
            const std::int32_t maxVoltage = 13000 + span;
            // Steps down from maxVoltage in multiples of 20, by no more than the span: for a span
            // of 130 the offset is one of 0, 20, up to 120.
            const std::int64_t line = maxVoltage - static_cast<std::int64_t>(random() % (span / 20 + 1)) * 20;
            const std::int32_t threshold = static_cast<std::int32_t>(random() % 200000);
            const std::int32_t factor = random() % 2 == 0 ? 2 : 6;
            const Extended v = Extended(threshold) / factor;
            const long double hardV = static_cast<long double>(threshold) / factor;
            // Both sides must subtract first and multiply second. Each step rounds, so another
            // grouping could change the last bits without any error in Extended. The line's
            // difference is exact, while v may already be rounded by the division by 6.
            const Extended a = (Extended(maxVoltage) - line) * scale, b = (Extended(maxVoltage) - v) * scale;
            const long double hardA = (maxVoltage - static_cast<long double>(line)) * hardScale;
            const long double hardB = (maxVoltage - hardV) * hardScale;
            const std::string name = std::to_string(height) + "/" + std::to_string(span);
            rows.Check(a, hardA, name + " line");
            rows.Check(b, hardB, name + " threshold");
            rounded.Check(RoundToInt32(a) == static_cast<std::int32_t>(std::nearbyint(hardA)) &&
                              RoundToInt32(b) == static_cast<std::int32_t>(std::nearbyint(hardB)),
                          name);
        }
    }
}

TEST(ExtendedIdentity, HeightRatio) {
    Tally ratios{"HeightRatio"}, heights{"diagram height"};
    const int stride = full ? 1 : 17;
    for (int form = 0; form <= 4096; form += stride) {
        for (int height = 1; height <= 4096; height += stride) {
            const Extended ratio = Extended(form) / height;
            const long double hardRatio = static_cast<long double>(form) / height;
            const std::string name = std::to_string(form) + "/" + std::to_string(height);
            ratios.Check(ratio, hardRatio, name);
            // A form of 0 makes the ratio zero, which is worth comparing but can't be divided by
            // below.
            if (form == 0) continue;
            // Adds 0 to 96 to the form. Even for form 1 the resulting height stays below 400000,
            // well within the 32 bits of the cast.
            const int outer = form + height % 97;
            heights.Check(RoundToInt32(Extended(outer) / ratio) ==
                              static_cast<std::int32_t>(std::nearbyint(outer / hardRatio)),
                          name);
        }
    }
}

// The 18 significant digits the hardware's library prints for a long double.
bool SameDigits(const Extended& z, long double x) {
    char buffer[64];
    // Scientific format with precision 17 writes one digit before the point and 17 after it, 18 in
    // all. The sign is taken off because the digits are compared without it.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::scientific, 17);
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    std::string digits;
    for (const char c : text.substr(0, text.find('e')))
        if (c != '.') digits += c;
    int exponent = 0;
    std::string_view exponentText = text.substr(text.find('e') + 1);
    // from_chars refuses a leading plus but reads a minus, so only the plus is removed.
    if (exponentText.front() == '+') exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    const SignificantDigits mine = ToSignificantDigits(z, 18);
    // For zero only the digits have to agree, not the exponent.
    return ec == std::errc() && mine.digits == digits && (x == 0 || mine.exponent == exponent);
}

TEST(ExtendedIdentity, ReadoutQuotientsAndTheirDigits) {
    Tally quotients{"readout quotient"}, digits{"18 digits"};
    const int stride = full ? 1 : 13;
    for (const std::int32_t factor : {6, 2, 1}) {
        for (std::int32_t voltage = -70000; voltage <= 400000; voltage += stride) {
            const Extended z = Extended(voltage) / (factor * 1000);
            // Divides once by the combined factor; dividing by factor and then by 1000 would round
            // twice and could end in other bits.
            const long double x = static_cast<long double>(voltage) / (factor * 1000);
            quotients.Check(z, x, std::to_string(voltage) + "/" + std::to_string(factor * 1000));
            digits.Check(SameDigits(z, x), std::to_string(voltage) + "/" + std::to_string(factor * 1000));
        }
        for (std::int32_t difference = -70000; difference <= 70000; difference += full ? 1 : 3) {
            const Extended z = Extended(difference) / factor;
            const long double x = static_cast<long double>(difference) / factor;
            quotients.Check(z, x, std::to_string(difference) + "/" + std::to_string(factor));
            digits.Check(SameDigits(z, x), std::to_string(difference) + "/" + std::to_string(factor));
        }
    }
    // Both steps land on 0, which brings zero into the digit comparison even in the short run; the
    // strides of 13 and 3 above pass over it.
    for (std::int64_t label = -10000000; label <= 10000000; label += full ? 250 : 2500) {
        const Extended z = Extended(label) / 1000;
        const long double x = static_cast<long double>(label) / 1000;
        quotients.Check(z, x, std::to_string(label) + "/1000");
        digits.Check(SameDigits(z, x), std::to_string(label) + "/1000");
    }
}

// Arbitrary operands across the whole normal range, exact halves for the rounding.
TEST(ExtendedIdentity, ArithmeticOnRandomOperands) {
    Tally sums{"+"}, differences{"-"}, products{"*"}, quotients{"/"}, rounding{"RoundHalfEven"},
        digits{"18 digits of random values"};
    std::mt19937_64 random(80);
    // Biased exponents come out between 1283 and 31481, so operands are normal and finite, though
    // their products and quotients may still leave the range. Setting the top bit matters because
    // the x87 format stores the leading 1 explicitly.
    auto operand = [&] {
        const int exponent = static_cast<int>(random() % 200) - 100 + (random() % 16 == 0 ? static_cast<int>(random() % 30000) - 15000 : 0);
        const std::uint16_t sign = random() % 2 == 0 ? 0 : 0x8000;
        return Extended::FromBits(static_cast<std::uint16_t>(sign | (16383 + exponent)), random() | (std::uint64_t{1} << 63));
    };
    const int count = full ? 20000000 : 400000;
    for (int n = 0; n < count; ++n) {
        const Extended a = operand(), b = operand();
        const long double x = Hardware(a), y = Hardware(b);
        // Names the operands by their raw words, which can be put back into FromBits to repeat a
        // single case.
        const std::string name = std::to_string(a.SignExponent()) + ":" + std::to_string(a.Significand()) + " " +
                                 std::to_string(b.SignExponent()) + ":" + std::to_string(b.Significand());
        sums.Check(a + b, x + y, name);
        differences.Check(a - b, x - y, name);
        products.Check(a * b, x * y, name);
        quotients.Check(a / b, x / y, name);
        if (n % 8 == 0) digits.Check(SameDigits(a, x), name);
        // Small values and their exact halves, where the rounding decides.
        const std::int64_t whole = static_cast<std::int64_t>(random() % 2000000) - 1000000;
        // half is exactly whole + 0.5: whole 2 gives 2.5, which rounds to 2, and whole 3 gives
        // 3.5, which rounds to 4. near adds 1/2 down to 1/8, so it is a tie only when n is a
        // multiple of 7.
        const Extended half = Extended(2 * whole + 1) / 2, near = Extended(whole) + Extended(1) / (2 + n % 7);
        rounding.Check(RoundHalfEven(half), std::nearbyint(Hardware(half)), std::to_string(whole) + ".5");
        rounding.Check(RoundHalfEven(near), std::nearbyint(Hardware(near)), std::to_string(whole) + " + 1/k");
        rounding.Check(RoundHalfEven(a), std::nearbyint(x), name);
    }
}

}  // namespace
}  // namespace vorlix

// InitGoogleTest goes first and takes its own flags out of argv, leaving --full for the loop. The
// tests work out their strides as they run, so the flag must be set before RUN_ALL_TESTS.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--full") vorlix::full = true;
    return RUN_ALL_TESTS();
}
