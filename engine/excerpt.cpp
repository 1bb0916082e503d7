// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/excerpt.h"

namespace vorlix {

std::string ExcerptForMessage(std::string_view text) {
    if (text.size() <= kExcerptLength) return std::string(text);
    return std::string(text.substr(0, kExcerptLength)) + "...";
}

std::string QuotedExcerpt(std::string_view text) { return "'" + ExcerptForMessage(text) + "'"; }

}  // namespace vorlix
