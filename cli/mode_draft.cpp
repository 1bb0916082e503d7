// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// --draft: the table drafted from a battery's compensation rule, as a text file with its own
// LF line ends; --list-presets: the rules it starts from.
#include <string>

#include "cli/files.h"
#include "cli/messages.h"
#include "cli/modes.h"
#include "engine/draft.h"

namespace vorlix::cli {

int DraftMode(const Options& options) {
    CompensationRule rule;
    std::string reason = ParseRule(options.rule, rule);
    DraftResult draft;
    if (reason.empty()) {
        draft = DraftTable(rule);
        reason = draft.reason;
    }
    if (!reason.empty()) {
        SystemMessage("--draft: " + QuotingArgumentToUtf8(reason));
        return kTableError;
    }
    return Emit(draft.table, options.output, Encoding::Latin1);
}

// One preset a line, its fields apart by tabs: name, battery, rule, source.
int ListPresetsMode(const Options&) {
    std::string text;
    for (const Preset& preset : Presets()) {
        for (const std::string_view field : {preset.name, preset.battery, preset.rule}) {
            text += Latin1ToUtf8(field);
            text += '\t';
        }
        text += Latin1ToUtf8(preset.source);
        text += '\n';
    }
    return Emit(text, "", Encoding::Utf8);
}

}  // namespace vorlix::cli
