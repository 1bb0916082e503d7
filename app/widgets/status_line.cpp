// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/status_line.h"

#include <QColor>
#include <QPalette>
#include <QStringList>

#include "app/platform/screen_reader.h"
#include "app/widgets/colours.h"
#include "app/widgets/status_flash.h"
#include "fileio/table_file.h"

namespace {

const QColor kWarningColour(255, 170, 0);
const QColor kErrorColour(255, 110, 110);

// The warnings as the tooltip lists them, a run of degrees on one line (a steep column gives
// dozens of differences out of range, a line each made the tooltip as tall as the screen).
QStringList WarningList(const vorlix::RecomputeResult& result) {
    QStringList lines;
    for (const std::string& line : vorlix::WarningLines(result.warnings)) lines << QString::fromLatin1(line);
    return lines;
}

}  // namespace

StatusLine::StatusLine(QWidget* parent)
    : QLabel(parent), flash_(new StatusFlash(*this, kLightGrey, this)) {
    setObjectName(QStringLiteral("lblStatus"));
    setTextFormat(Qt::PlainText);
    setContentsMargins(4, 0, 4, 0);
}

void StatusLine::Show(const vorlix::RecomputeResult& result, std::string_view reason,
                      const vorlix::Comparison* comparison, std::string_view head) {
    QString text;
    QString details;
    QColor colour = kWarningColour;
    if (!result.ok()) {
        text = QString::fromLatin1(vorlix::TableErrorReason(head, result.errorLine, reason));
        details = text;
        colour = kErrorColour;
    } else if (comparison) {
        // While comparing, the summary; the warnings stay in its tooltip.
        text = QString::fromLatin1(comparison->summary);
        details = (QStringList{text} + WarningList(result)).join(u'\n');
        colour = kLightGrey;
    } else if (!result.warnings.empty()) {
        const QStringList all = WarningList(result);
        text = all.front();
        if (all.size() > 1) text += QStringLiteral(" (+%1 more)").arg(all.size() - 1);
        details = all.join(u'\n');
    }
    setText(text);
    setToolTip(details);
    // Most keys leave the colour as it was, and setting even an equal palette costs as much as
    // the rest of the status line.
    const QPalette& now = palette();
    bool same = true;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        same = same && now.isBrushSet(group, QPalette::WindowText) && now.color(group, QPalette::WindowText) == colour;
    if (!same) {
        QPalette colours = palette();
        colours.setColor(QPalette::WindowText, colour);
        setPalette(colours);
    }
    AnnounceStatus(*this);
    flash_->Settled();
}

void StatusLine::Flash(const QString& text) { flash_->Flash(text); }

bool StatusLine::Flashing() const { return flash_->Flashing(); }
