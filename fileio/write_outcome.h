// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The outcomes both platforms' writers give, in one place.
#pragma once

#include <string>

#include "fileio/safe_write.h"

namespace vorlix::outcome {

inline WriteOutcome Failure(WriteStep step, int error, const std::string& file = {}) {
    WriteOutcome outcome;
    outcome.failed = step;
    outcome.error = error;
    outcome.cause = SystemErrorText(error);
    outcome.file = file;
    return outcome;
}

inline WriteOutcome Written(const std::string& file) {
    WriteOutcome outcome;
    outcome.file = file;
    return outcome;
}

}  // namespace vorlix::outcome
