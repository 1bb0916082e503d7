// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Comparing the table with another table or header: the reference, its commands and what
// follows from it in the diagram, the tooltip and the status line.
#include <QDir>
#include <QAction>
#include <QMenu>

#include "app/window/main_window.h"
#include "app/window/texts.h"
#include "app/document/window_files.h"
#include "engine/compare.h"

// Not in the menu row, which has no room left (see CreateMenus): the diagram's menu and the
// input editor's.
void TfrmMain::CreateCompareCommands() {
    actCompare = Command("actCompare", texts::kCompare, "compare", {Qt::Key_F7}, &TfrmMain::actCompareExecute);
    actCompareSaved = Command("actCompareSaved", texts::kCompareSaved, "", {Qt::CTRL | Qt::Key_K},
                              &TfrmMain::actCompareSavedExecute);
    actStopComparing = Command("actStopComparing", texts::kStopComparing, "", {Qt::CTRL | Qt::SHIFT | Qt::Key_K},
                               &TfrmMain::actStopComparingExecute);
    dCompare = {FileDialog::Kind::Open, texts::kCompareTitle, texts::kTableFilters + texts::kHeaderFilters,
                QStringLiteral("txt"), QString()};
}

void TfrmMain::AddCompareMenuItems() {
    const QList<QAction*> commands{actCompare, actCompareSaved, actStopComparing};
    pDiagramMenu->addSeparator();
    pDiagramMenu->addActions(commands);
    // Beside "New from rule…", above the file commands.
    QAction* before = nullptr;
    for (QAction* item : pMenuIn->actions()) {
        if (item->isSeparator()) {
            before = item;
            break;
        }
    }
    pMenuIn->insertActions(before, commands);
}

void TfrmMain::actCompareExecute() {
    const QString path = RunDialog(dCompare);
    if (!path.isEmpty()) CompareWith(path);
}

void TfrmMain::actCompareSavedExecute() {
    if (!document->Path().isEmpty()) CompareWith(document->Path());
}

void TfrmMain::actStopComparingExecute() {
    reference.reset();
    UpdateComparison();
    UpdateCommands();
    ShowStatus(document->Result());
    Invalidate();
}

bool TfrmMain::CompareWith(const QString& path) {
    const LoadedFile file = ReadWindowFile(path);
    if (!file.error.isEmpty()) {
        ShowError(file.error);
        return false;
    }
    vorlix::ComparisonSide side = vorlix::ReadComparisonSide(path.toStdString(), file.bytes);
    if (!side.ok()) {
        ShowError(texts::kCannotCompare.arg(QDir::toNativeSeparators(path), QString::fromLatin1(side.reason())));
        return false;
    }
    reference = std::move(side.thresholds);
    UpdateComparison();
    UpdateCommands();
    ShowStatus(document->Result());
    Invalidate();
    return true;
}

// The current table is NEW, the reference OLD; a table in error compares with nothing.
void TfrmMain::UpdateComparison() {
    if (reference && table.ErrorLine == 0)
        comparison = vorlix::CompareThresholds(*reference, vorlix::FirmwareReading(table));
    else
        comparison.reset();
    pbDiagram->SetComparison(reference ? &*reference : nullptr, comparison ? &*comparison : nullptr);
}
