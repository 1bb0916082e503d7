// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/lines.h"

#include <algorithm>

#include "engine/text.h"

namespace vorlix {

std::size_t SpanLines::NextLine(std::size_t from, std::string_view& line) {
    for (std::size_t i = from; i < lines_.size(); ++i) {
        for (char c : lines_[i]) {
            if (!IsBlank(c)) {
                line = lines_[i];
                return i;
            }
        }
    }
    return kNone;
}

bool TextLines::SkipLine() {
    std::size_t i = start_;
    while (i < text_.size() && text_[i] != '\r' && text_[i] != '\n') ++i;
    if (i == text_.size()) return false;
    i += LineEndLength(text_, i);
    start_ = i;
    ++index_;
    return true;
}

std::size_t TextLines::Count() {
    if (text_.empty()) return 0;
    while (SkipLine()) {
    }
    return index_ + 1;
}

std::size_t TextLines::NextLine(std::size_t from, std::string_view& line) {
    if (from < index_) start_ = index_ = 0;  // the parser reads forwards; anything else starts over
    while (index_ < from)
        if (!SkipLine()) return kNone;
    std::size_t i = start_;
    // Blank lines pass in one run over their bytes, line ends counted on the way.
    while (i < text_.size() && IsBlank(text_[i])) {
        if (text_[i] == '\r' || text_[i] == '\n') {
            i += LineEndLength(text_, i);
            start_ = i;
            ++index_;
        } else {
            ++i;
        }
    }
    if (i == text_.size()) return kNone;
    std::size_t end = i;
    while (end < text_.size() && text_[end] != '\r' && text_[end] != '\n') ++end;
    line = text_.substr(start_, end - start_);
    return index_;
}

void BlankRuns::Inserted(std::size_t position, std::size_t length) {
    if (runs_.empty()) return;  // the usual case, on every typed character
    std::vector<std::pair<std::size_t, std::size_t>> moved;
    moved.reserve(runs_.size() + 1);
    for (auto [begin, end] : runs_) {
        if (position <= begin) {
            moved.emplace_back(begin + length, end + length);
        } else if (position < end) {
            // Whatever came in may be more than blanks: the run keeps only its own two parts.
            moved.emplace_back(begin, position);
            moved.emplace_back(position + length, end + length);
        } else {
            moved.emplace_back(begin, end);
        }
    }
    runs_ = std::move(moved);
}

void BlankRuns::Deleted(std::size_t position, std::size_t length) {
    if (runs_.empty()) return;
    auto map = [&](std::size_t x) { return x <= position ? x : x <= position + length ? position : x - length; };
    std::vector<std::pair<std::size_t, std::size_t>> kept;
    kept.reserve(runs_.size());
    for (auto [begin, end] : runs_) {
        const std::size_t b = map(begin), e = map(end);
        if (b < e) kept.emplace_back(b, e);
    }
    runs_ = std::move(kept);
    Merge();  // what stood between two runs may be gone
}

void BlankRuns::Add(std::size_t begin, std::size_t end) {
    if (begin >= end) return;
    runs_.emplace_back(begin, end);
    Merge();
    if (runs_.size() > kMaxRuns) {
        // Keep the longest: they save the most reading.
        std::size_t shortest = 0;
        for (std::size_t i = 1; i < runs_.size(); ++i)
            if (runs_[i].second - runs_[i].first < runs_[shortest].second - runs_[shortest].first) shortest = i;
        runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(shortest));
    }
}

std::size_t BlankRuns::Skip(std::size_t position) const {
    for (auto [begin, end] : runs_)
        if (begin <= position && position < end) return end;
    return position;
}

void BlankRuns::Merge() {
    std::sort(runs_.begin(), runs_.end());
    std::vector<std::pair<std::size_t, std::size_t>> merged;
    merged.reserve(runs_.size());
    for (auto run : runs_) {
        if (!merged.empty() && run.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, run.second);
        else
            merged.push_back(run);
    }
    runs_ = std::move(merged);
}

}  // namespace vorlix
