// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's texts as the user sees them. "Expot header", the caption "actright", "cariage"
// and the like are the program's own words: do not correct them. tests/app/window/golden/window_texts.txt
// holds every caption, menu and help line whole, and the window tests pin the dialogs' titles.
// (The file messages stand with the document's files: app/document/file_texts.h.)
#pragma once

#include <QString>
#include <QStringList>

#include "app/view/diagram_export.h"

namespace texts {

inline const QString kTitle = QStringLiteral("Vorlix");
inline const QString kUntitled = QStringLiteral(" - untitled");
inline const QString kTitleSeparator = QStringLiteral(" - ");

// The commands' captions, also shown by the editors' context menu.
inline const QString kOpen = QStringLiteral("Open..");
inline const QString kSave = QStringLiteral("Save..");
inline const QString kExport = QStringLiteral("Expot header");
inline const QString kHelp = QStringLiteral("Help");
inline const QString kLeft = QStringLiteral("actLeft");
inline const QString kRight = QStringLiteral("actright");
inline const QString kExit = QStringLiteral("Exit");
// The commands added to the given ones carry a mnemonic, one of its own in each menu that shows
// them: the input editor's (N, W, V, O beside the editing commands' U, R, T, C, P, D, A) and
// the diagram's (S, C, A, P, W, V, O).
inline const QString kNewFromRule = QStringLiteral("&New from rule\u2026");
inline const QString kCompare = QStringLiteral("Compare &with\u2026");
inline const QString kCompareSaved = QStringLiteral("Compare with sa&ved");
inline const QString kStopComparing = QStringLiteral("St&op comparing");
inline const QString kSaveDiagram = QStringLiteral("&Save diagram..");
inline const QString kCopyDiagram = QStringLiteral("&Copy diagram");
inline const QString kCopyValues = QStringLiteral("Copy v&alues");
inline const QString kPrintDiagram = QStringLiteral("&Print diagram..");

// The diagram's menu, and the button on the status line that opens it.
inline const QString kDiagramMenu = QStringLiteral("Diagram");
inline const QString kDiagramButtonTip = QStringLiteral("Save, copy or print the diagram");

// The menu bar's own captions.
inline const QString kMenuOpen = QStringLiteral("F3:&Open..");
inline const QString kMenuSave = QStringLiteral("F2:&Save..");
inline const QString kMenuExport = QStringLiteral("F5:&Expot header");
inline const QString kMenuLeft = QStringLiteral("F8:Marker &Left");
inline const QString kMenuRight = QStringLiteral("F9:Marker &Right");
inline const QString kMenuHelp = QStringLiteral("F1:&Help");
inline const QString kMenuExit = QStringLiteral("Esc:E&xit");

inline const QString kWarning = QStringLiteral("Warning");
inline const QString kSaveChanges = QStringLiteral("Save Changes to File?");

// The dialogs; "*" stands for the "*.*" of the filter's caption: here a name need not have a dot.
inline const QString kOpenTitle = QStringLiteral("Open File..");
inline const QString kSaveTitle = QStringLiteral("Save File As..");
inline const QString kExportTitle = QStringLiteral("Export C Header File..");
inline const QStringList kTableFilters = {QStringLiteral("Text files [*.txt] (*.txt)"),
                                          QStringLiteral("Csv files [*.csv] (*.csv)"),
                                          QStringLiteral("All files [*.*] (*)")};
inline const QStringList kHeaderFilters = {QStringLiteral("C header files [*.h] (*.h)")};
inline const QString kExportName = QStringLiteral("usertcdata");
inline const QString kCompareTitle = QStringLiteral("Compare With..");
inline const QString kSaveDiagramTitle = QStringLiteral("Save Diagram As..");
// A reference for a comparison that is no valid table or header: the path and the reason.
inline const QString kCannotCompare = QStringLiteral("Cannot compare with \"%1\": %2");

// The status line's notes after a command; %1 is a file's path.
inline const QString kTableSaved = QStringLiteral("Table saved to %1");
inline const QString kHeaderExported = QStringLiteral("Header exported to %1");
inline const QString kDiagramSaved = QStringLiteral("Diagram saved to %1");
inline const QString kDiagramCopied = QStringLiteral("Diagram copied");
inline const QString kValuesCopied = QStringLiteral("Values copied");
inline const QString kDiagramSentToPrinter = QStringLiteral("Diagram sent to the printer");
inline const QString kDiagramPrinted = QStringLiteral("Diagram printed to %1");
inline const QString kCannotPrint = QStringLiteral("Cannot print the diagram");
// While a write waits, and why; %1 is the file's path.
inline const QString kWaitingForLock = QStringLiteral("waiting for another program's lock on %1");
inline const QString kWaitingForReader = QStringLiteral("waiting for a program to read %1");
// An export, a diagram or a PDF aimed at the open table's file: the cause in its box.
inline const QString kOpenTableFile = QStringLiteral("It is the open table's own file");

// The help box's lines of the commands added since the given ones, each led by the command's
// key (WindowCommands::Rows holds each beside its command, and a test that they agree).
inline const QString kHelpNewFromRule = QStringLiteral("Ctrl+N: New from rule\u2026 drafts a table from a battery datasheet's temperature "
                                                       "compensation rule.");
// The types this build saves: Qt for Windows has no SVG.
inline const QString kHelpSaveDiagram =
    kDiagramSvgAvailable ? QStringLiteral("F6: save the diagram as a PNG picture, an SVG drawing or a PDF document.")
                         : QStringLiteral("F6: save the diagram as a PNG picture or a PDF document.");
inline const QString kHelpCopyDiagram = QStringLiteral("Ctrl+Shift+C: copy the diagram to the clipboard.");
inline const QString kHelpPrintDiagram = QStringLiteral("Ctrl+P: print the diagram, or print it to a PDF file.");
inline const QString kHelpCompare =
    QStringLiteral("F7: Compare with\u2026 draws another table's or header's curves dashed under the current ones; "
                   "Ctrl+K compares with the saved file, Ctrl+Shift+K stops comparing.");

// Print where the print dialog would not open: a PDF is saved without any printer.
inline const QString kNoPrinter =
    QStringLiteral("No printer is installed.\nF6 (Save diagram..) saves the diagram as a PDF document");

// The help box, one entry a line; %1 is the point limit.
inline const QStringList kHelpLines = {
    QStringLiteral("Temperature correction factor definition generator (C Header) for ORVE lead acid battery "
                   "charger with ATTiny13 microcontroller."),
    QString(),
    QStringLiteral("Syntax line of input editor or input text file:"),
    QString::fromLatin1("Temperature [\xB0 C]; Voltage threshold for switching on the charge [V]; Voltage "
                        "threshold for switching off the charge [V]<CR>"),
    QString(),
    QStringLiteral("Line data format:"),
    QString::fromLatin1("%\xB1" "2d;%.3f;%.3f<CR>"),
    QString(),
    QStringLiteral("Example:"),
    QStringLiteral("-30;14.5;15.9<CR>"),
    QStringLiteral("-20;14.2;;<CR>"),
    QStringLiteral("  0;;14.5<CR>"),
    QStringLiteral(" 50;13.4;13.5<CR>"),
    QString(),
    QStringLiteral("Rules:"),
    QStringLiteral("The colon is a separator of the value fields."),
    QStringLiteral("More than one temperature point with different values is required."),
    QStringLiteral("At least two temperature points of different values are required."),
    QStringLiteral("Temperature values must be ordered in ascending order."),
    QStringLiteral("The maximum number of temperature points must be equal to or less than %1."),
    QStringLiteral("Filling all value fields in the first line is required."),
    QStringLiteral("Voltage values in next lines is optional."),
    QStringLiteral("The cariage return character <CR> is a line terminator."),
    // After the given lines, one for each command added since; none of them holds a "%".
    kHelpNewFromRule,
    kHelpSaveDiagram,
    kHelpCopyDiagram,
    kHelpPrintDiagram,
    kHelpCompare,
    // And the keys the window reads itself, which no command holds.
    QStringLiteral("Ctrl+Tab, Ctrl+Shift+Tab: move the keyboard focus on, back: input editor, output editor, "
                   "diagram, Diagram button (Tab stays the editors')."),
    QStringLiteral("Left, Right, Home, End in the focused diagram (it shows a blue frame): move the marker one "
                   "degree left, right, to the first, the last degree."),
    QStringLiteral("Menu, Shift+F10: an editor's menu at the caret; over the diagram or in the focused diagram, "
                   "the diagram's menu."),
};

}  // namespace texts
