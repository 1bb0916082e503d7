// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The moment of the header's date line: the locale's clock, or SOURCE_DATE_EPOCH for a
// reproducible build.
#pragma once

#include <string>

namespace vorlix::cli {

struct Stamp {
    std::string date, time;
};

// Reads the clock once, so that date and time belong to the same moment; false after saying
// why it could not.
bool ReadClock(Stamp& stamp);

}  // namespace vorlix::cli
