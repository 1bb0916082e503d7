// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one window: the diagram above the input and output editors, laid out, and a
// handler for each of its commands and events. What the handlers work on are parts of their
// own: the table document (its files and the recompute), the diagram view, the comparison,
// the commands with their menus, the status line.
#pragma once

#include <QMainWindow>
#include <functional>

#include "app/platform/desktop.h"
#include "app/view/diagram_view.h"
#include "engine/correction_table.h"
#include "engine/extended.h"
#include "engine/recompute.h"
#include "fileio/safe_write.h"

class Comparison;
class Editor;
class QFrame;
class QKeyEvent;
class QSessionManager;
class QSplitter;
class StatusLine;
class TableDocument;
class WindowCommands;

class TfrmMain : public QMainWindow {
    Q_OBJECT

public:
    // The program repaints only what a change touched; tests may ask for the whole window.
    explicit TfrmMain(Desktop& desktop, RepaintPolicy policy = RepaintPolicy::Touched, QWidget* parent = nullptr);

    // The window's height with its frame, caption and menu bar, as the diagram's share is kept.
    int OuterHeight() const;
    static QString HelpText();

    // Handlers, named after the component and its event.
    void FormCreate();
    void FormResize();
    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void FormClose(QCloseEvent* event);
    void seInChange();
    void seOutChange();
    void seInDropFiles(const QStringList& paths);
    void actOpenExecute();
    bool actSaveExecute();  // true when the table was saved
    void actExportExecute();
    void actHelpExecute();
    void actLeftExecute();
    void actRightExecute();
    void actExitExecute();
    void actNewFromRuleExecute();
    void pbDiagramPaint(int plotHeight);
    void pbDiagramMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    bool AskSaveChanges();
    void actSaveDiagramExecute();
    void actCopyDiagramExecute();
    void actCopyValuesExecute();
    void actPrintDiagramExecute();
    void actCompareExecute();
    void actCompareSavedExecute();
    void actStopComparingExecute();
    // Takes the table or header at `path` as the reference: false (and an error box) when it
    // cannot be read or is not valid, the reference then as it was.
    bool CompareWith(const QString& path);
    // A table named on the command line: opened as if chosen in the open dialog.
    void OpenAtStart(const QString& path);

    // SIGTERM, SIGHUP, SIGINT: an unsaved table goes to a rescue file first, then the program ends.
    void FormSignal(int signal);
    // The display went away and Qt is ending the program (through exit()): an unsaved table is
    // rescued as on SIGHUP.
    void DisplayLost();
    // A desktop log-out asks about unsaved changes as Exit does.
    void CommitData(QSessionManager& manager);
    // Loads a table file into the input editor as Open and a drop do: false (and an error box)
    // when it cannot be read, the editor then untouched.
    bool LoadTable(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    friend struct WindowAccess;  // the tests' and the benchmarks' way in
    friend void NameControls(TfrmMain& window);

    // Components, top to bottom.
    DiagramView* pbDiagram = nullptr;
    QSplitter* Splitter2 = nullptr;  // between the diagram and pOut
    QFrame* pOut = nullptr;
    QSplitter* Splitter1 = nullptr;  // between seIn and seOut
    Editor* seIn = nullptr;
    Editor* seOut = nullptr;
    StatusLine* lblStatus = nullptr;
    WindowCommands* commands_ = nullptr;  // every command, its menus and the Diagram button

    FileDialog dOpen;
    FileDialog dSave;
    FileDialog dExport;
    FileDialog dDiagram;
    FileDialog dCompare;

    vorlix::CorrectionTable table_;
    TableDocument* document_ = nullptr;  // the table's file, its header and their states
    Comparison* comparison_ = nullptr;   // the reference, while one is set
    // The window's outer height over the diagram's height at the last valid paint: the share of
    // the window the diagram keeps on a resize.
    vorlix::Extended HeightRatio = 4;

    void CreateLayout(RepaintPolicy policy);
    void CreateDialogs();
    void ConnectParts();
    void FollowRepaintPolicy(RepaintPolicy policy);
    // The recompute's header or report into the output editor, as the repaint policy writes it.
    std::function<void(const vorlix::RecomputeResult&)> showHeader_;

    void ShowComparison();
    void ShowCaption();
    void ShowStatus();
    void SetDiagramHeight();
    bool FitBeforeShow();
    void FitIntoScreen();
    void TakeFrame();
    void OpenChosenFile(const QString& path);
    QString RunDialog(FileDialog& dialog);
    // A save dialog's choice of a file to write; an existing file other than `own` (the table's
    // file for Save, else the file the command last wrote) is replaced only once the user says
    // so, No opening the dialog again. Empty when cancelled.
    QString ChooseTarget(FileDialog& dialog, const QString& own, int* filter = nullptr);
    // An export, a diagram or a PDF aimed at the open table's own file: refused with a box.
    bool RefusedAsTheTable(const QString& path);
    // How the window's writes wait: a bounded time, painting and serving signals meanwhile,
    // the status line saying what is waited for.
    vorlix::WriteWaits Waits(const QString& path);
    void ShowError(QString text);
    QString TableName() const;

    Desktop& desktop_;
    bool ending_ = false;  // a signal has ended the program; a second one rescues nothing more
    bool shown_ = false;   // the window has been on the screen
    bool waiting_ = false;  // a write waits for a lock or a reader: the window is not closed meanwhile
    bool framed_ = false;  // the outer size has been set once the frame was known
};
