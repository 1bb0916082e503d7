// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// --table-from: a table that gives the header again, for a header whose table was lost.
#include <string>

#include "cli/files.h"
#include "cli/messages.h"
#include "cli/modes.h"
#include "engine/recover.h"
#include "fileio/safe_write.h"

namespace vorlix::cli {

int TableFromMode(const Options& options) {
    const std::string& path = options.tableFrom;
    if (!options.output.empty() && SameFile(path, options.output))
        return RefuseSameFile(options.output, "the header being read");
    if (options.output.empty() && StandardOutputIs(path)) return RefuseStandardOutput("the header being read");
    std::string header;
    if (!ReadHeaderFile(path, header)) return kFailure;
    const RecoveredTable recovered = RecoverTable(header);
    if (!recovered.ok) {
        SystemMessage(path + ": " + Latin1ToUtf8(recovered.reason));
        return kTableError;
    }
    const std::string table = recovered.Text();
    return Emit(table, options.output, Encoding::Latin1);
}

}  // namespace vorlix::cli
