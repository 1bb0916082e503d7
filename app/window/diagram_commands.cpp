// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The diagram's commands: save it as a picture, copy it, print it.
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>

#include "app/window/main_window.h"
#include "app/window/texts.h"
#include "app/view/print_options.h"
#include "app/widgets/status_line.h"
#include "app/document/window_files.h"

// Sets up the three diagram commands and carries them out. Each one gives up while the table is in
// error, takes the drawing from pbDiagram->Picture() and confirms success with a flash in the
// status line. Save and print also ask for a target through desktop_, where a cancel ends the
// command without a message, add a caption made from TableName() and the table, and report
// failures through ShowError.
void TfrmMain::CreateDiagramCommands() {
    actSaveDiagram = Command("actSaveDiagram", QStringLiteral("Save diagram.."), "save-diagram", {Qt::Key_F6},
                             &TfrmMain::actSaveDiagramExecute);
    actCopyDiagram = Command("actCopyDiagram", QStringLiteral("Copy diagram"), "copy-diagram",
                             {Qt::CTRL | Qt::SHIFT | Qt::Key_C}, &TfrmMain::actCopyDiagramExecute);
    actPrintDiagram = Command("actPrintDiagram", QStringLiteral("Print diagram.."), "print-diagram",
                              {Qt::CTRL | Qt::Key_P}, &TfrmMain::actPrintDiagramExecute);
}

// Keeps the extension: /tables/pack.txt gives pack.txt. Callers that need the bare name strip it
// themselves.
QString TfrmMain::TableName() const {
    return document->Path().isEmpty() ? QStringLiteral("untitled") : QFileInfo(document->Path()).fileName();
}

// The name proposed is the table's with the picture's extension, beside the table.
void TfrmMain::actSaveDiagramExecute() {
    if (table.ErrorLine != 0) return;
    if (!document->Path().isEmpty()) {
        const QFileInfo source(document->Path());
        // Only the last extension is replaced, so pack.v2.txt proposes pack.v2.png. This is worked
        // out again at each save, so a picture name chosen earlier is proposed again only while
        // the table is untitled.
        dDiagram.fileName = source.dir().filePath(source.completeBaseName() + QStringLiteral(".png"));
    } else if (dDiagram.fileName.isEmpty()) {
        dDiagram.fileName = QStringLiteral("diagram.png");
    }
    int filter = 0;
    const QString path = desktop_.ChooseFileAndFilter(this, dDiagram, filter);
    if (path.isEmpty()) return;
    dDiagram.fileName = path;
    const QByteArray bytes =
        DiagramFile(pbDiagram->Picture(), DiagramFormatFor(path, filter), DiagramCaption(TableName(), table));
    // An empty string means the file was written. The view carries its length because picture data
    // may contain zero bytes, and it points into bytes, which must outlive the call.
    if (const QString error = WriteWindowFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        !error.isEmpty()) {
        ShowError(error);
        return;
    }
    lblStatus->Flash(QStringLiteral("Diagram saved to %1").arg(QDir::toNativeSeparators(path)));
}

void TfrmMain::actCopyDiagramExecute() {
    if (table.ErrorLine != 0) return;
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(DiagramMimeData(pbDiagram->Picture()));
    lblStatus->Flash(QStringLiteral("Diagram copied"));
}

void TfrmMain::actPrintDiagramExecute() {
    if (table.ErrorLine != 0) return;
    if (!desktop_.CanPrint()) {
        ShowError(texts::kNoPrinter);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // The print dialog names its PDF after the document: charger-12v.pdf.
    printer.setDocName(QFileInfo(TableName()).completeBaseName());
    PrintOptions options;  // paper's colours, unless chosen otherwise
    if (!desktop_.ChoosePrinter(this, printer, options)) return;
    if (PrintDiagram(printer, pbDiagram->Picture(), DiagramCaption(TableName(), table), options.screenColours)) {
        // An output file name is set when the job prints to a file, and is empty for a real
        // printer; the error messages below are chosen by the same test.
        lblStatus->Flash(printer.outputFileName().isEmpty()
                               ? QStringLiteral("Diagram sent to the printer")
                               : QStringLiteral("Diagram printed to %1").arg(QDir::toNativeSeparators(printer.outputFileName())));
        return;
    }
    if (printer.outputFileName().isEmpty())
        ShowError(QStringLiteral("Cannot print the diagram"));
    else
        ShowError(QStringLiteral("Cannot create file \"%1\"").arg(QDir::toNativeSeparators(printer.outputFileName())));
}
