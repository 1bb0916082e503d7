#include "engine/lines.h"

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
    // CR LF is one line end; LF CR makes two.
    i += (text_[i] == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n') ? 2 : 1;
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
            i += (text_[i] == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n') ? 2 : 1;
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

}  // namespace vorlix
