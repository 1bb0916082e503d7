// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one window, as its menu reads: built from its parts (the table document, the
// diagram view, the editors, the status line), and a handler for each command and event that
// runs its short list of steps over them.
#include "app/window/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSessionManager>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <algorithm>
#include <clocale>
#include <climits>

#include "app/window/accessibility.h"
#include "app/widgets/focus_cycle.h"
#include "app/widgets/pictures.h"
#include "app/widgets/rule_dialog.h"
#include "app/widgets/menu_bar_style.h"
#include "app/widgets/status_line.h"
#include "app/window/texts.h"
#include "diagram/diagram.h"
#include "engine/sample.h"
#include "engine/text.h"
#include "qtcanvas/faces.h"

namespace {

const QColor kSplitterColour(40, 40, 40);
const QColor kFocusColour(61, 174, 233);  // the frame of the focused diagram and button

QFont SansSerif() {
    QFont font(vorlix::FamilyFor(u"MS Sans Serif"));
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QSplitter* Splitter(Qt::Orientation orientation, const char* name, QWidget* parent) {
    auto* splitter = new QSplitter(orientation, parent);
    splitter->setObjectName(QLatin1String(name));
    splitter->setHandleWidth(3);
    splitter->setChildrenCollapsible(false);
    splitter->setStyleSheet(QStringLiteral("QSplitter::handle { background: rgb(%1, %2, %3); }")
                                .arg(kSplitterColour.red())
                                .arg(kSplitterColour.green())
                                .arg(kSplitterColour.blue()));
    return splitter;
}

// The extension is the part from the last "." on, unless a path separator follows it.
QString Extension(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0) return {};
    const QString tail = path.mid(dot);
    if (tail.contains(u'/') || tail.contains(u'\\') || tail.contains(u':')) return {};
    return tail;
}

}  // namespace

TfrmMain::TfrmMain(Desktop& desktop, QWidget* parent) : QMainWindow(parent), desktop_(desktop) {
    setObjectName(QStringLiteral("frmMain"));
    CreateActions();
    CreateLayout();
    CreateMenus();
    CreateDialogs();
    NameControls(*this);
    if (qGuiApp) connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &TfrmMain::CommitData);
    FormCreate();
}

void TfrmMain::CreateActions() {
    actOpen = Command("actOpen", texts::kOpen, "open", {Qt::Key_F3, Qt::CTRL | Qt::Key_O}, &TfrmMain::actOpenExecute);
    actSave = Command("actSave", texts::kSave, "save", {Qt::Key_F2, Qt::CTRL | Qt::Key_S}, nullptr);
    connect(actSave, &QAction::triggered, this, [this] { actSaveExecute(); });
    actExport = Command("actExport", texts::kExport, "export", {Qt::Key_F5, Qt::CTRL | Qt::Key_E},
                        &TfrmMain::actExportExecute);
    actHelp = Command("actHelp", texts::kHelp, "help", {Qt::Key_F1}, &TfrmMain::actHelpExecute);
    actLeft = Command("actLeft", texts::kLeft, "left", {Qt::Key_F8}, &TfrmMain::actLeftExecute);
    actRight = Command("actRight", texts::kRight, "right", {Qt::Key_F9}, &TfrmMain::actRightExecute);
    actExit = Command("actExit", texts::kExit, "exit", {}, &TfrmMain::actExitExecute);
    actNewFromRule = Command("actNewFromRule", texts::kNewFromRule, "new", {Qt::CTRL | Qt::Key_N},
                             &TfrmMain::actNewFromRuleExecute);
    CreateDiagramCommands();
    CreateCompareCommands();
}

QAction* TfrmMain::Command(const char* name, const QString& caption, const char* picture,
                           const QList<QKeySequence>& keys, void (TfrmMain::*handler)()) {
    auto* command = new QAction(CommandPicture(picture), caption, this);
    command->setObjectName(QLatin1String(name));
    command->setShortcuts(keys);
    command->setShortcutContext(Qt::WindowShortcut);
    command->setIconVisibleInMenu(true);
    // Every menu that carries it shows its key, whatever the desktop's habit for menus that
    // do not drop from the menu bar (the Diagram button's, the context menus).
    command->setShortcutVisibleInContextMenu(true);
    addAction(command);  // its keys work wherever the focus is in the window
    if (handler) connect(command, &QAction::triggered, this, handler);
    return command;
}

// The diagram's width at start; its columns then lie 8 pixels apart for an 80-degree table.
// Also the least width of the window, so that the menu row always shows whole.
constexpr int kStartClientWidth = 725;
constexpr int kStartHeight = 500;       // outer, also the least height
constexpr int kMinDiagramHeight = 200;

void TfrmMain::CreateLayout() {
    setMinimumSize(kStartClientWidth, kStartHeight);
    resize(kStartClientWidth, kStartHeight);
    move(291, 214);
    setFont(SansSerif());
    if (const QIcon icon = WindowIcon(); !icon.isNull()) setWindowIcon(icon);

    auto* client = new QWidget(this);
    client->setAutoFillBackground(true);
    QPalette black = client->palette();
    black.setColor(QPalette::Window, Qt::black);
    client->setPalette(black);
    auto* clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);
    setCentralWidget(client);

    Splitter2 = Splitter(Qt::Vertical, "Splitter2", client);
    clientLayout->addWidget(Splitter2);

    pbDiagram = new DiagramView(table, Splitter2);
    pbDiagram->setObjectName(QStringLiteral("pbDiagram"));
    pbDiagram->setMinimumSize(kStartClientWidth, kMinDiagramHeight);
    pbDiagram->resize(kStartClientWidth, kMinDiagramHeight);
    pbDiagram->setAutoFillBackground(true);  // cleared to black before every paint
    QPalette diagram = pbDiagram->palette();
    diagram.setColor(QPalette::Window, Qt::black);
    diagram.setColor(QPalette::WindowText, Qt::white);
    diagram.setColor(QPalette::Highlight, kFocusColour);  // its focus frame
    pbDiagram->setPalette(diagram);
    pbDiagram->setFont(SansSerif());
    connect(pbDiagram, &DiagramView::Painted, this, &TfrmMain::pbDiagramPaint);
    connect(pbDiagram, &DiagramView::MouseDown, this, &TfrmMain::pbDiagramMouseDown);
    connect(pbDiagram, &DiagramView::MarkerMoved, this, [this] {
        UpdateCommands();
        if (pbDiagram->RepaintWhole()) update();
    });
    // Reached by Ctrl+Tab, not by a click: a click moves the marker and leaves the keyboard
    // with the editor the user types in.
    pbDiagram->setFocusPolicy(Qt::TabFocus);

    pOut = new QFrame(Splitter2);
    pOut->setObjectName(QStringLiteral("pOut"));
    pOut->setFrameShape(QFrame::NoFrame);
    pOut->setMinimumHeight(100);
    auto* outLayout = new QHBoxLayout(pOut);
    outLayout->setContentsMargins(0, 0, 0, 0);
    Splitter2->addWidget(pbDiagram);
    Splitter2->addWidget(pOut);
    Splitter2->setStretchFactor(0, 0);
    Splitter2->setStretchFactor(1, 1);
    Splitter2->handle(1)->setCursor(Qt::SizeVerCursor);

    Splitter1 = Splitter(Qt::Horizontal, "Splitter1", pOut);
    outLayout->addWidget(Splitter1);
    seIn = new Editor(Splitter1);
    seIn->setObjectName(QStringLiteral("seIn"));
    seIn->setMinimumWidth(225);
    seIn->SetCaretLineColour(QColor(0, 40, 0));
    seOut = new Editor(Splitter1);
    seOut->setObjectName(QStringLiteral("seOut"));
    seOut->setMinimumWidth(250);
    Splitter1->addWidget(seIn);
    Splitter1->addWidget(seOut);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({225, kStartClientWidth - 225 - 3});
    Splitter1->handle(1)->setCursor(Qt::SizeHorCursor);
    setTabOrder(seIn, seOut);
    seIn->setFocus();

    seIn->ReplaceText(vorlix::JoinLines(vorlix::kSampleTable, "\r\n"));
    for (Editor* editor : {seIn, seOut}) {
        connect(editor, &Editor::KeyDown, this, &TfrmMain::FormKeyDown);
        connect(editor, &Editor::FilesDropped, this, &TfrmMain::seInDropFiles);
        editor->installEventFilter(this);
    }
    document = new TableDocument(table, *seIn, *seOut, this);
    connect(document, &TableDocument::Recomputed, this, &TfrmMain::ShowRecompute);
    connect(seIn, &Editor::Changed, this, &TfrmMain::seInChange);
    connect(seOut, &Editor::Changed, this, &TfrmMain::seOutChange);
    connect(seIn, &Editor::InsertionRefused, this, &TfrmMain::ShowError);
    connect(seOut, &Editor::InsertionRefused, this, &TfrmMain::ShowError);

    lblStatus = new StatusLine(this);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->setAutoFillBackground(true);
    statusBar()->setPalette(black);
    statusBar()->addWidget(lblStatus, 1);
}

void TfrmMain::CreateMenus() {
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    auto* style = new MenuBarStyle();
    style->setParent(this);
    menuBar()->setStyle(style);
    MenuItem("miOpen", texts::kMenuOpen, actOpen);
    MenuItem("miSave", texts::kMenuSave, actSave);
    MenuItem("miExport", texts::kMenuExport, actExport);
    MenuItem("miLeft", texts::kMenuLeft, actLeft);
    MenuItem("miRight", texts::kMenuRight, actRight);
    MenuItem("miHelp", texts::kMenuHelp, actHelp);
    MenuItem("miExit", texts::kMenuExit, actExit);

    // The context menu's items are the commands themselves: caption, first key and picture.
    pMenu = new QMenu(this);
    pMenu->setObjectName(QStringLiteral("pMenu"));
    pMenu->addAction(actOpen);
    pMenu->addAction(actSave);
    pMenu->addSeparator();
    pMenu->addAction(actExport);
    pMenu->addSeparator();
    pMenu->addAction(actHelp);
    // The menu row keeps to its seven items (with their pictures, in the bundled sans-serif
    // face, they take 647 of 725 pixels); a table drafted from a rule replaces the input, so the
    // input editor's menu offers it.
    pMenuIn = new QMenu(this);
    pMenuIn->setObjectName(QStringLiteral("pMenuIn"));
    pMenuIn->addAction(actNewFromRule);
    pMenuIn->addSeparator();
    pMenuIn->addActions(pMenu->actions());
    seIn->SetContextMenu(pMenuIn);
    seOut->SetContextMenu(pMenu);

    // The menu row keeps to its seven items: they end at pixel 646 of 725, and an eighth with
    // its picture and a caption would leave the row no room to spare. So the diagram's menu opens
    // from a button at the right end of the status line, and from the keyboard over the diagram.
    pDiagramMenu = new QMenu(QStringLiteral("Diagram"), this);
    pDiagramMenu->setObjectName(QStringLiteral("pDiagramMenu"));
    pDiagramMenu->addAction(actSaveDiagram);
    pDiagramMenu->addAction(actCopyDiagram);
    pDiagramMenu->addAction(actPrintDiagram);
    btnDiagram = new QToolButton(this);
    btnDiagram->setObjectName(QStringLiteral("btnDiagram"));
    btnDiagram->setText(QStringLiteral("Diagram"));
    btnDiagram->setToolTip(QStringLiteral("Save, copy or print the diagram"));
    btnDiagram->setMenu(pDiagramMenu);
    btnDiagram->setPopupMode(QToolButton::InstantPopup);
    btnDiagram->setAutoRaise(true);
    btnDiagram->setFocusPolicy(Qt::TabFocus);  // a click leaves the keyboard with the editor
    // Light on the black status line, and the splitters' grey behind it while pointed at; a
    // frame while it has the focus, in the room its padding had.
    btnDiagram->setStyleSheet(QStringLiteral("QToolButton { color: rgb(192, 192, 192); border: 1px solid transparent;"
                                             " padding: 0px 5px; }"
                                             "QToolButton:hover, QToolButton:pressed { background: rgb(%1, %2, %3); }"
                                             "QToolButton:focus { border-color: %4; }")
                                  .arg(kSplitterColour.red())
                                  .arg(kSplitterColour.green())
                                  .arg(kSplitterColour.blue())
                                  .arg(kFocusColour.name()));
    statusBar()->addPermanentWidget(btnDiagram);
    AddCompareMenuItems();
    // The editors keep Tab for themselves; Ctrl+Tab goes round all four.
    setTabOrder(seOut, pbDiagram);
    setTabOrder(pbDiagram, btnDiagram);
    new FocusCycle({seIn, seOut, pbDiagram, btnDiagram}, this);
}

// A menu bar item carries a caption of its own, runs its command and follows its enabled state.
QAction* TfrmMain::MenuItem(const char* name, const QString& caption, QAction* command) {
    auto* item = new QAction(command->icon(), caption, this);
    item->setObjectName(QLatin1String(name));
    item->setEnabled(command->isEnabled());
    connect(command, &QAction::enabledChanged, item, &QAction::setEnabled);
    connect(item, &QAction::triggered, command, &QAction::trigger);
    menuBar()->addAction(item);
    return item;
}

void TfrmMain::CreateDialogs() {
    // Open also takes a header, to get its table back.
    dOpen = {FileDialog::Kind::Open, texts::kOpenTitle, texts::kTableFilters + texts::kHeaderFilters,
             QStringLiteral("txt"), QString()};
    dSave = {FileDialog::Kind::Save, texts::kSaveTitle, texts::kTableFilters, QStringLiteral("txt"), QString()};
    dExport = {FileDialog::Kind::Save, texts::kExportTitle, texts::kHeaderFilters, QStringLiteral("h"),
               texts::kExportName};
    dDiagram = {FileDialog::Kind::Save, QStringLiteral("Save Diagram As.."), DiagramFilters(),
                QStringLiteral("png"), QString(), true};
}

int TfrmMain::OuterHeight() const {
    return frameGeometry().height();
}

// ---- start-up, layout and the recompute cycle

void TfrmMain::FormCreate() {
    QCoreApplication::setApplicationName(texts::kTitle);
    SetCaption({});
    // Every number read or written, the C library's included, uses '.', whatever the locale.
    std::setlocale(LC_NUMERIC, "C");
    pbDiagram->ResetMarker();  // actLeft disabled, as UpdateCommands works out
    HeightRatio = 4;
    SetDiagramHeight();
    seInChange();
}

void TfrmMain::FormResize() {
    SetDiagramHeight();
}

// The diagram keeps the share of the window's height it had at the last valid paint.
void TfrmMain::SetDiagramHeight() {
    const int height = std::max(kMinDiagramHeight, vorlix::RoundToInt32(vorlix::Extended(OuterHeight()) / HeightRatio));
    const int total = Splitter2->height() - Splitter2->handleWidth();
    Splitter2->setSizes({height, std::max(0, total - height)});
}

void TfrmMain::seInChange() {
    // What the user typed goes to the screen first: the input editor's repaint, already asked
    // for, is served before the recompute and the diagram's repaint; the picture they end in is
    // the same.
    if (!pbDiagram->RepaintWhole()) QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
    document->Recompute(desktop_.Now());
}

// What a recompute gave, on the screen: the header or the report, the commands, the status line
// and the diagram.
void TfrmMain::ShowRecompute(const vorlix::RecomputeResult& result) {
    if (!pbDiagram->RepaintWhole()) {
        seOut->ShowText(result.output);
    } else {
        seOut->Clear();
        if (result.ok()) seOut->ReplaceText(result.output);
        else seOut->AppendLine(result.output);
    }
    UpdateComparison();
    UpdateCommands();
    ShowStatus(result);
    Invalidate();
}

// Every command's enabled state, worked out afresh from the table, the document and the
// diagram view, after every change of any of them; no state is kept from before the change. Open, Help,
// Exit and New from rule are always enabled.
void TfrmMain::UpdateCommands() {
    const bool valid = table.ErrorLine == 0;
    // Unsaved work can always be saved, a table in error too: it may be work in progress.
    actSave->setEnabled(document->Modified());
    // The header goes out while it shows a valid table, or as the user edited it; once
    // exported, not again until it changes.
    actExport->setEnabled(!document->HeaderExported() && (valid || document->HeaderChanged()));
    for (QAction* command : {actSaveDiagram, actCopyDiagram, actPrintDiagram}) command->setEnabled(valid);
    const vorlix::MarkerSteps steps = pbDiagram->Steps();
    actLeft->setEnabled(steps.left);
    actRight->setEnabled(steps.right);
    actCompareSaved->setEnabled(!document->Path().isEmpty());
    actStopComparing->setEnabled(reference.has_value());
}

void TfrmMain::ShowStatus(const vorlix::RecomputeResult& result) {
    // The words are about the line the margin marks, which may not be the report's.
    const vorlix::ParseOutcome::Marked marked = result.outcome.Mark(result.errorLine);
    lblStatus->Show(result, marked.reason, comparison ? &*comparison : nullptr, seIn->Head(4));
    seIn->MarkLine(static_cast<int>(std::min<std::size_t>(marked.line, INT_MAX)));
}

// The editors, the menus and the status line repaint by themselves what changes in them.
void TfrmMain::Invalidate() {
    if (pbDiagram->RepaintWhole()) update();
    pbDiagram->Changed();
}

// ---- the diagram

// A valid paint sets the diagram's share of the window that a resize keeps; the notice leaves
// the last one.
void TfrmMain::pbDiagramPaint(int plotHeight) {
    HeightRatio = vorlix::Extended(OuterHeight()) / plotHeight;
}

void TfrmMain::pbDiagramMouseDown(Qt::MouseButton /*button*/, Qt::KeyboardModifiers /*modifiers*/, int x,
                                  int /*y*/) {
    pbDiagram->ClickMarker(x);
}

void TfrmMain::actLeftExecute() {
    pbDiagram->StepMarker(vorlix::kStepLeft);
}

void TfrmMain::actRightExecute() {
    pbDiagram->StepMarker(vorlix::kStepRight);
}

// ---- files

bool TfrmMain::AskSaveChanges() {
    if (!document->Modified()) return true;
    switch (desktop_.Ask(this, texts::kWarning, texts::kSaveChanges)) {
    case Answer::Yes:
        // A save that did not happen must not let the caller go on and lose the table.
        return actSaveExecute();
    case Answer::No:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

void TfrmMain::actOpenExecute() {
    if (!AskSaveChanges()) return;
    const QString path = RunDialog(dOpen);
    if (path.isEmpty()) return;
    OpenChosenFile(path);
}

void TfrmMain::OpenAtStart(const QString& path) {
    if (!AskSaveChanges()) return;
    dOpen.fileName = path;
    OpenChosenFile(path);
}

// What Open does with the file its dialog chose.
void TfrmMain::OpenChosenFile(const QString& path) {
    const bool header = Extension(path).compare(QLatin1String(".h"), Qt::CaseInsensitive) == 0;
    if (!(header ? LoadTableFromHeader(path) : LoadTable(path))) return;
    seInChange();
}

void TfrmMain::seInDropFiles(const QStringList& paths) {
    const QString path = paths.value(0);
    const QString extension = Extension(path);
    if (extension != QLatin1String(".txt") && extension != QLatin1String(".csv")) return;
    // A drop replaces the table just as Open does, so it asks first just as Open does.
    if (!AskSaveChanges()) return;
    if (!LoadTable(path)) return;
    seInChange();
}

bool TfrmMain::LoadTable(const QString& path) {
    if (const QString error = document->LoadTable(path); !error.isEmpty()) {
        ShowError(error);
        return false;
    }
    SetCaption(path);
    return true;
}

// A header whose table was lost: the table that gives it again becomes a new, unsaved table.
bool TfrmMain::LoadTableFromHeader(const QString& path) {
    if (const QString error = document->LoadHeader(path); !error.isEmpty()) {
        ShowError(error);
        return false;
    }
    SetCaption({});
    return true;
}

bool TfrmMain::actSaveExecute() {
    // The table's own file is the first guess of where it goes.
    if (!document->Path().isEmpty()) dSave.fileName = document->Path();
    const QString path = RunDialog(dSave);
    if (path.isEmpty()) return false;
    if (const QString error = document->SaveTable(path); !error.isEmpty()) {
        ShowError(error);
        return false;
    }
    SetCaption(path);
    lblStatus->Flash(QStringLiteral("Table saved to %1").arg(QDir::toNativeSeparators(path)));
    return true;
}

void TfrmMain::actExportExecute() {
    const QString path = RunDialog(dExport);
    if (path.isEmpty()) return;
    if (const QString error = document->ExportHeader(path); !error.isEmpty()) {
        ShowError(error);
        return;
    }
    UpdateCommands();
    lblStatus->Flash(QStringLiteral("Header exported to %1").arg(QDir::toNativeSeparators(path)));
}

void TfrmMain::seOutChange() {
    document->HeaderEdited();
    UpdateCommands();
}

QString TfrmMain::RunDialog(FileDialog& dialog) {
    const QString path = desktop_.ChooseFile(this, dialog);
    if (!path.isEmpty()) dialog.fileName = path;
    return path;
}

// No path: the table is untitled, so nothing is named after, or rescued beside, an older file.
void TfrmMain::SetCaption(const QString& path) {
    document->SetPath(path);
    UpdateCommands();  // Save follows the modified flag, Compare with saved needs a saved file
    setWindowTitle(QCoreApplication::applicationName() +
                   (path.isEmpty() ? texts::kUntitled : texts::kTitleSeparator + QDir::toNativeSeparators(path)));
}

void TfrmMain::ShowError(QString text) {
    if (!text.endsWith(u'.')) text += u'.';
    desktop_.Show(this, MessageKind::Error, texts::kTitle, text);
}

// ---- help and leaving

QString TfrmMain::HelpText() { return texts::kHelpLines.join(u'\n').arg(vorlix::kMaxPoints); }

void TfrmMain::actHelpExecute() {
    desktop_.Show(this, MessageKind::Plain, texts::kTitle, HelpText());
}

// The drafted table replaces the input as one edit, so Ctrl+Z brings the old one back.
void TfrmMain::actNewFromRuleExecute() {
    RuleDialog dialog(this);
    dialog.confirm = [this] { return AskSaveChanges(); };
    if (!desktop_.RunModal(dialog)) return;
    seIn->ReplaceAsEdit(dialog.Draft().table);
    SetCaption({});
}

void TfrmMain::FormKeyDown(int key, Qt::KeyboardModifiers /*modifiers*/) {
    if (key == Qt::Key_Escape && AskSaveChanges()) desktop_.Terminate();
    // A key by itself changes nothing the diagram draws (what it changes, the recompute and the
    // marker commands repaint), so painting it again here would only hold up the key's echo.
    if (pbDiagram->RepaintWhole()) Invalidate();
}

void TfrmMain::actExitExecute() {
    if (AskSaveChanges()) desktop_.Terminate();
}

void TfrmMain::FormClose(QCloseEvent* event) {
    if (!AskSaveChanges()) {
        event->ignore();
        return;
    }
    desktop_.Terminate();
    event->accept();
}

// ---- signals and log-out

void TfrmMain::FormSignal(int /*signal*/) {
    if (ending_) return;
    ending_ = true;
    if (document->Modified()) document->RescueTable();
    desktop_.Terminate();
}

void TfrmMain::CommitData(QSessionManager& manager) {
    if (!document->Modified()) return;
    if (!manager.allowsInteraction()) {
        // No question may be asked: keep the table where the user will find it.
        document->RescueTable();
        return;
    }
    const bool goOn = AskSaveChanges();
    manager.release();
    if (!goOn) manager.cancel();
}

// ---- events

void TfrmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    FormClose(event);
}

// Qt's sizes leave the frame out. The start height and the least size are outer sizes, so the
// frame, known only once the window is on the screen, comes off them. The start width is not:
// it is the diagram's own 725 pixels (an outer 733 with a frame 4 pixels wide), whatever frame
// this desktop draws.
void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (framed_) return;
    framed_ = true;
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame == QSize(0, 0)) return;
    setMinimumSize(QSize(kStartClientWidth, kStartHeight) - frame);
    resize(kStartClientWidth, kStartHeight - frame.height());
}
