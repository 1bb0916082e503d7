// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/header_reader.h"

#include <charconv>
#include <limits>

#include "engine/correction_table.h"
#include "engine/excerpt.h"
#include "engine/header_text.h"
#include "engine/parse.h"
#include "engine/text.h"

namespace vorlix {
namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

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

class HeaderReader {
public:
    explicit HeaderReader(std::string_view text) : lines_(HeaderLines(text)) {}

    std::optional<HeaderFailure> Read(HeaderNumbers& numbers) {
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
    std::optional<HeaderFailure> Fail(std::size_t line, std::string reason) {
        failure_ = HeaderFailure{line, std::move(reason)};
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
            return Failed(number, "expected " + QuotedExcerpt(std::string(prefix) + "..") + ", found " + QuotedExcerpt(Current()));
        }
        std::string_view rest = lines_[at_].substr(prefix.size());
        if (!TakeInt(rest, value)) {
            return Failed(number, "not a whole number after " + QuotedExcerpt(prefix) + ": " + QuotedExcerpt(lines_[at_]));
        }
        if (!rest.starts_with(suffix)) {
            return Failed(number, "the number after " + QuotedExcerpt(prefix) + " lacks its " + QuotedExcerpt(suffix) + ": " +
                                      QuotedExcerpt(lines_[at_]));
        }
        if (!more && !SkipBlanks(rest).empty()) {
            return Failed(number, "something follows the number after " + QuotedExcerpt(prefix) + ": " + QuotedExcerpt(lines_[at_]));
        }
        ++at_;
        return true;
    }

    std::string_view Current() const { return at_ < lines_.size() ? lines_[at_] : std::string_view("(end of file)"); }

    bool Expect(std::string_view line) {
        if (at_ >= lines_.size() || lines_[at_] != line) {
            return Failed(at_ + 1, "expected " + QuotedExcerpt(line) + ", found " + QuotedExcerpt(Current()));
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
                return Failed(number, "a row of " + std::string(what) + " without its degree comment: " + QuotedExcerpt(text));
            }
            text = text.substr(0, comment);
            const int expected = row < rows - 1 ? 10 : dataNo - 10 * (rows - 1);
            int count = 0;
            while (!SkipBlanks(text).empty()) {
                std::int64_t value = 0;
                if (!TakeInt(text, value)) {
                    return Failed(number, "a row of " + std::string(what) + " holds something that is not a number: " +
                                              QuotedExcerpt(lines_[at_]));
                }
                values.push_back(value);
                ++count;
                text = SkipBlanks(text);
                if (!text.empty() && text.front() == ',') text.remove_prefix(1);
                else if (!text.empty()) {
                    return Failed(number, "a row of " + std::string(what) + " holds something that is not a number: " +
                                              QuotedExcerpt(lines_[at_]));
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
    std::optional<HeaderFailure> failure_;
};

// The comment rows must be the base plus the differences, and every threshold one that a
// walk can reach (0 to 2^31 - 1).
std::optional<HeaderFailure> CheckSums(const HeaderNumbers& numbers, const SideNumbers& side, std::string_view macro) {
    std::int64_t sum = side.base;
    for (int k = 0; k < numbers.dataNo; ++k) {
        const std::size_t line = side.rowsLine + static_cast<std::size_t>(k / 10);
        const std::int64_t degree = std::int64_t{numbers.minTemp} + 1 + k;
        const std::int64_t difference = side.differences[static_cast<std::size_t>(k)];
        const std::int64_t listed = side.thresholds[static_cast<std::size_t>(k)];
        // Thresholds lie between 0 and 2^31 - 1, so no difference of a table is larger.
        if (difference < -kInt32Max || difference > kInt32Max) {
            return HeaderFailure{side.differencesLine + static_cast<std::size_t>(k / 10),
                                 "no table gives the difference " + FormatInt(difference) + " at " + DegreesText(degree)};
        }
        sum += difference;
        if (sum != listed) {
            return HeaderFailure{line, "the comment row disagrees with " + std::string(macro) + " and the differences: they give " +
                                           FormatInt(sum) + " at " + DegreesText(degree) + ", the row says " + FormatInt(listed)};
        }
        if (listed < 0 || listed > kInt32Max) {
            return HeaderFailure{line, "no table gives the threshold " + FormatInt(listed) + " at " + DegreesText(degree)};
        }
    }
    return std::nullopt;
}

}  // namespace

std::string HeaderFailure::Located() const {
    return line == 0 ? reason : "line " + FormatInt(static_cast<std::int64_t>(line)) + ": " + reason;
}

std::optional<HeaderFailure> ReadHeaderNumbers(std::string_view header, HeaderNumbers& numbers) {
    if (auto failure = HeaderReader(header).Read(numbers)) return failure;
    if (auto failure = CheckSums(numbers, numbers.on, "VBASE_ON")) return failure;
    return CheckSums(numbers, numbers.off, "VBASE_OFF");
}

SingleByteHeader::SingleByteHeader(std::string_view given) : given_(given), converted_(Latin1FromUtf8(given)) {}

HeaderThresholds ReadHeaderThresholds(std::string_view given) {
    const SingleByteHeader singleByte(given);
    const std::string_view header = singleByte.Text();
    HeaderThresholds result;
    HeaderNumbers numbers;
    if (const auto failure = ReadHeaderNumbers(header, numbers)) {
        result.reason = failure->Located();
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

}  // namespace vorlix
