// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one window: the diagram above the input and output editors, the commands,
// menus and dialogs, and the recompute cycle that turns the input table into the header.
#pragma once

#include <QMainWindow>
#include <cstdint>
#include <optional>

#include "app/platform/desktop.h"
#include "app/view/diagram_export.h"
#include "app/editor/editor.h"
#include "app/view/diagram_view.h"
#include "app/widgets/status_line.h"
#include "app/document/table_document.h"
#include "diagram/view_state.h"
#include "engine/compare.h"
#include "engine/correction_table.h"
#include "engine/recompute.h"

class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QSessionManager;
class QSplitter;
class QToolButton;

class TfrmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit TfrmMain(Desktop& desktop, QWidget* parent = nullptr);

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
    void actPrintDiagramExecute();
    void actCopyValuesExecute();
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
    bool eventFilter(QObject* watched, QEvent* event) override;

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

    QAction* actOpen = nullptr;
    QAction* actSave = nullptr;
    QAction* actExport = nullptr;
    QAction* actHelp = nullptr;
    QAction* actLeft = nullptr;
    QAction* actRight = nullptr;
    QAction* actExit = nullptr;
    QAction* actNewFromRule = nullptr;
    QMenu* pMenu = nullptr;  // the editors' context menu
    QMenu* pMenuIn = nullptr;  // the input editor's: "New from rule…" above pMenu's items
    // The diagram out of the window, in the diagram's own menu.
    QAction* actSaveDiagram = nullptr;
    QAction* actCopyDiagram = nullptr;
    QAction* actPrintDiagram = nullptr;
    QAction* actCopyValues = nullptr;  // the per-degree thresholds as CSV, for a spreadsheet
    QMenu* pDiagramMenu = nullptr;
    QToolButton* btnDiagram = nullptr;  // opens pDiagramMenu from the status line
    // Comparing with another table or header, in the diagram's menu and the input editor's.
    QAction* actCompare = nullptr;
    QAction* actCompareSaved = nullptr;
    QAction* actStopComparing = nullptr;

    FileDialog dOpen;
    FileDialog dSave;
    FileDialog dExport;
    FileDialog dDiagram;
    FileDialog dCompare;

    vorlix::CorrectionTable table;
    TableDocument* document = nullptr;  // the table's file, its header and their states
    // The window's outer height over the diagram's height at the last valid paint: the share of
    // the window the diagram keeps on a resize.
    vorlix::Extended HeightRatio = 4;
    // The reference of a comparison, as the firmware reads it; kept only while the program
    // runs. The comparison of the current table with it follows every recompute.
    std::optional<vorlix::FirmwareThresholds> reference;
    std::optional<vorlix::Comparison> comparison;


    void CreateActions();
    void CreateLayout();
    void CreateMenus();
    void CreateDialogs();
    QAction* Command(const char* name, const QString& caption, const char* picture,
                     const QList<QKeySequence>& keys, void (TfrmMain::*handler)());
    QAction* MenuItem(const char* name, const QString& caption, QAction* command);

    void UpdateCommands();
    void ShowRecompute(const vorlix::RecomputeResult& result);
    void SetDiagramHeight();
    bool LoadTableFromHeader(const QString& path);
    void OpenChosenFile(const QString& path);
    QString RunDialog(FileDialog& dialog);
    void SetCaption(const QString& path);
    void ShowError(QString text);
    void ShowStatus(const vorlix::RecomputeResult& result);
    bool TakenByMenus(const QKeyEvent& event) const;
    void Invalidate();
    void CreateDiagramCommands();
    void CreateCompareCommands();
    void AddCompareMenuItems();
    void UpdateComparison();
    QString TableName() const;
    bool OpenDiagramMenu(const QKeyEvent& event);
    bool PointerOverDiagram() const;  // the mouse pointer over the shown diagram

    Desktop& desktop_;
    bool ending_ = false;  // a signal has ended the program; a second one rescues nothing more
    bool framed_ = false;  // the outer size has been set once the frame was known
};
