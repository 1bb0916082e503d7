// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QProxyStyle>
#include <QSessionManager>
#include <QSplitter>
#include <QStatusBar>
#include <QStyleOptionMenuItem>
#include <QToolButton>
#include <algorithm>
#include <clocale>
#include <climits>
#include <cmath>
#include <cstdio>

#include "app/accessibility.h"
#include "app/focus_cycle.h"
#include "app/rule_dialog.h"
#include "app/status_flash.h"
#include "app/texts.h"
#include "app/window_files.h"
#include "diagram/describe.h"
#include "diagram/diagram.h"
#include "diagram/hover.h"
#include "diagram/reference.h"
#include "diagram/texts.h"
#include "engine/recover.h"
#include "engine/sample.h"
#include "engine/text.h"
#include "fileio/rescue_file.h"
#include "fileio/table_file.h"
#include "qtcanvas/faces.h"
#include "qtcanvas/qt_canvas.h"

namespace {

const QColor kSplitterColour(40, 40, 40);
const QColor kWarningColour(255, 170, 0);
const QColor kErrorColour(255, 110, 110);
const QColor kCompareColour(192, 192, 192);
const QColor kFocusColour(61, 174, 233);  // the frame of the focused diagram and button

QIcon Picture(const char* name) {
    const QString path = QStringLiteral(":/icons/actions/%1.png").arg(QLatin1String(name));
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

QFont SansSerif() {
    QFont font(vorlix::FamilyFor(u"MS Sans Serif"));
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// The menu bar's items show their picture and their caption side by side; Qt's own styles
// would show the picture instead of the caption.
class MenuBarStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type != CT_MenuBarItem || !item || item->icon.isNull())
            return QProxyStyle::sizeFromContents(type, option, size, widget);
        const QSize text = item->fontMetrics.size(Qt::TextShowMnemonic, item->text);
        const QSize both(kIcon + kGap + text.width(), std::max(kIcon, text.height()));
        return QProxyStyle::sizeFromContents(type, option, both, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element != CE_MenuBarItem || !item || item->icon.isNull()) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        QStyleOptionMenuItem panel = *item;  // the item's background alone
        panel.icon = QIcon();
        panel.text.clear();
        QProxyStyle::drawControl(element, &panel, painter, widget);

        const bool enabled = item->state & State_Enabled;
        const QSize content = sizeFromContents(CT_MenuBarItem, item, QSize(), widget) -
                              QProxyStyle::sizeFromContents(CT_MenuBarItem, &panel, QSize(), widget);
        QRect area = QStyle::alignedRect(item->direction, Qt::AlignCenter, content, item->rect);
        const QPixmap pixmap = item->icon.pixmap(QSize(kIcon, kIcon), painter->device()->devicePixelRatio(),
                                                 enabled ? QIcon::Normal : QIcon::Disabled);
        painter->drawPixmap(QRect(area.left(), area.center().y() - kIcon / 2 + 1, kIcon, kIcon), pixmap);
        area.setLeft(area.left() + kIcon + kGap);
        int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine;
        if (!styleHint(SH_UnderlineShortcut, item, widget)) flags |= Qt::TextHideMnemonic;
        drawItemText(painter, area, flags, item->palette, enabled, item->text, QPalette::ButtonText);
    }

private:
    static constexpr int kIcon = 16;
    static constexpr int kGap = 4;
};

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
    auto* command = new QAction(Picture(picture), caption, this);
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
    const QIcon icon(QStringLiteral(":/icons/vorlix.png"));
    if (QFile::exists(QStringLiteral(":/icons/vorlix.png"))) setWindowIcon(icon);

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

    pbDiagram = new PaintBox(Splitter2);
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
    pbDiagram->onPaint = [this](QPainter& painter, int width, int height) { pbDiagramPaint(painter, width, height); };
    pbDiagram->onMouseDown = [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) {
        pbDiagramMouseDown(button, modifiers, x, y);
    };
    pbDiagram->onHover = [this](int x, int y) { return pbDiagramHover(x, y); };
    // Reached by Ctrl+Tab, not by a click: a click moves the marker and leaves the keyboard
    // with the editor the user types in.
    pbDiagram->setFocusPolicy(Qt::TabFocus);
    pbDiagram->onKey = [this](const QKeyEvent& key) { return pbDiagramKeyDown(key); };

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
    connect(seIn, &Editor::Changed, this, &TfrmMain::seInChange);
    connect(seOut, &Editor::Changed, this, &TfrmMain::seOutChange);
    connect(seIn, &Editor::InsertionRefused, this, &TfrmMain::ShowError);
    connect(seOut, &Editor::InsertionRefused, this, &TfrmMain::ShowError);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->setContentsMargins(4, 0, 4, 0);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->setAutoFillBackground(true);
    statusBar()->setPalette(black);
    statusBar()->addWidget(lblStatus, 1);
    statusFlash = new StatusFlash(*lblStatus, QColor(192, 192, 192), this);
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
    view.MarkerIndex = 0;  // actLeft disabled, as UpdateCommands works out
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
    if (!repaintWhole) QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
    const ClockTexts now = desktop_.Now();
    EditorLines lines(*seIn);  // read only as far as the parse goes
    recomputed_ = vorlix::Recompute(table, lines, now.date, now.time);
    const vorlix::RecomputeResult& result = recomputed_;
    if (!repaintWhole) {
        seOut->ShowText(result.output);
    } else {
        seOut->Clear();
        if (result.ok()) seOut->ReplaceText(result.output);
        else seOut->AppendLine(result.output);
    }
    outputEdited_ = false;
    outputExported_ = false;
    UpdateComparison();
    UpdateCommands();
    ShowStatus(result);
    Invalidate();
}

// Every command's enabled state, worked out afresh from the tables, the editors and the view,
// after every change of any of them; no state is kept from before the change. Open, Help,
// Exit and New from rule are always enabled.
void TfrmMain::UpdateCommands() {
    const bool valid = table.ErrorLine == 0;
    // Unsaved work can always be saved, a table in error too: it may be work in progress.
    actSave->setEnabled(seIn->Modified());
    // The header goes out while it shows a valid table, or as the user edited it; once
    // exported, not again until it changes.
    actExport->setEnabled(!outputExported_ && (valid || outputEdited_));
    for (QAction* command : {actSaveDiagram, actCopyDiagram, actPrintDiagram}) command->setEnabled(valid);
    const vorlix::MarkerSteps steps = vorlix::MarkerStepsFor(view, table);
    actLeft->setEnabled(steps.left);
    actRight->setEnabled(steps.right);
    actCompareSaved->setEnabled(!path_.isEmpty());
    actStopComparing->setEnabled(reference.has_value());
}

void TfrmMain::ShowStatus(const vorlix::RecomputeResult& result) {
    QString text;
    QString details;
    QColor colour = kWarningColour;
    // The words are about the line the margin marks, which may not be the report's.
    const vorlix::ParseOutcome::Marked marked = result.outcome.Mark(result.errorLine);
    if (!result.ok()) {
        // A byte-order mark or UTF-16 fails the first line; say why in words the user can act on.
        const std::string_view form = vorlix::TextFormReason(vorlix::DetectTextForm(seIn->Head(4)));
        text = QString::fromLatin1(form.empty() || result.errorLine != 1 ? std::string_view(marked.reason) : form);
        details = text;
        colour = kErrorColour;
    } else if (comparison) {
        // While comparing, the summary; the warnings stay in its tooltip.
        text = QString::fromLatin1(comparison->summary);
        QStringList all{text};
        for (const vorlix::Warning& warning : result.warnings) all << QString::fromLatin1(warning.text);
        details = all.join(u'\n');
        colour = kCompareColour;
    } else if (!result.warnings.empty()) {
        text = QString::fromLatin1(result.warnings.front().text);
        if (result.warnings.size() > 1) text += QStringLiteral(" (+%1 more)").arg(result.warnings.size() - 1);
        QStringList all;
        for (const vorlix::Warning& warning : result.warnings) all << QString::fromLatin1(warning.text);
        details = all.join(u'\n');
    }
    lblStatus->setText(text);
    lblStatus->setToolTip(details);
    QPalette palette = lblStatus->palette();
    palette.setColor(QPalette::WindowText, colour);
    lblStatus->setPalette(palette);
    AnnounceStatus(*lblStatus);

    seIn->MarkLine(static_cast<int>(std::min<std::size_t>(marked.line, INT_MAX)));
    statusFlash->Settled();
}

// The diagram paints everything from the table and the view state, so all of it is redrawn;
// the editors, the menus and the status line repaint by themselves what changes in them.
void TfrmMain::Invalidate() {
    if (repaintWhole) update();
    pbDiagram->update();
    DescribeDiagram(*pbDiagram, DiagramDescription());
}

// The marked degree as the readouts show it; the paint clamps the marker the same way.
QString TfrmMain::DiagramDescription() const {
    if (table.ErrorLine != 0) return QString::fromLatin1(vorlix::kNoDiagram.data(), vorlix::kNoDiagram.size());
    const int column = std::min<int>(view.MarkerIndex, table.DataNo);
    return QString::fromLatin1(vorlix::MarkerDescription(table, column));
}

// ---- the diagram (drawn by the diagram view)

void TfrmMain::pbDiagramPaint(QPainter& painter, int width, int height) {
    std::optional<int> drawn;
    if (repaintWhole) {
        vorlix::QtCanvas canvas(painter);
        drawn = vorlix::PaintDiagram(canvas, table, view, width, height, reference ? &*reference : nullptr);
    } else {
        drawn = diagramCache.Paint(painter, table, view, width, height, reference ? &*reference : nullptr);
    }
    // A valid paint sets the diagram's share of the window that a resize keeps; the notice
    // leaves the last one.
    if (drawn) HeightRatio = vorlix::Extended(OuterHeight()) / *drawn;
}

void TfrmMain::pbDiagramMouseDown(Qt::MouseButton /*button*/, Qt::KeyboardModifiers /*modifiers*/, int x,
                                  int /*y*/) {
    vorlix::ClickMarker(view, table, x, pbDiagram->width());
    UpdateCommands();
    Invalidate();
}

// Runs also while the table is in error, against the DataNo that the failed parse left.
void TfrmMain::MoveMarker(std::uint8_t step) {
    vorlix::MoveMarker(view, table, step);
    UpdateCommands();
}

void TfrmMain::actLeftExecute() {
    MoveMarker(vorlix::kStepLeft);
    Invalidate();
}

void TfrmMain::actRightExecute() {
    MoveMarker(vorlix::kStepRight);
    Invalidate();
}

// The focused diagram: the arrows step the marker as F8 and F9 do (a disabled step does
// nothing), Home and End take it to the ends.
bool TfrmMain::pbDiagramKeyDown(const QKeyEvent& key) {
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    switch (key.key()) {
    case Qt::Key_Left:
        actLeft->trigger();
        return true;
    case Qt::Key_Right:
        actRight->trigger();
        return true;
    case Qt::Key_Home:
        MarkerToEnd(vorlix::kStepLeft);
        return true;
    case Qt::Key_End:
        MarkerToEnd(vorlix::kStepRight);
        return true;
    default:
        return false;
    }
}

// Step by step, so that the ends and the enabled states are those of F8 and F9; a step that
// no longer moves the marker is the end (also while the table is in error).
void TfrmMain::MarkerToEnd(std::uint8_t step) {
    for (int steps = 0; steps < 256; ++steps) {
        const std::uint8_t before = view.MarkerIndex;
        MoveMarker(step);
        if (view.MarkerIndex == before) break;
    }
    Invalidate();
}

// ---- the diagram out of the window

void TfrmMain::CreateDiagramCommands() {
    actSaveDiagram = Command("actSaveDiagram", QStringLiteral("Save diagram.."), "save-diagram", {Qt::Key_F6},
                             &TfrmMain::actSaveDiagramExecute);
    actCopyDiagram = Command("actCopyDiagram", QStringLiteral("Copy diagram"), "copy-diagram",
                             {Qt::CTRL | Qt::SHIFT | Qt::Key_C}, &TfrmMain::actCopyDiagramExecute);
    actPrintDiagram = Command("actPrintDiagram", QStringLiteral("Print diagram.."), "print-diagram",
                              {Qt::CTRL | Qt::Key_P}, &TfrmMain::actPrintDiagramExecute);
}

DiagramPicture TfrmMain::Diagram() const {
    return {table, view, pbDiagram->size(), pbDiagram->logicalDpiY(), reference ? &*reference : nullptr,
            pbDiagram->devicePixelRatioF()};
}

QString TfrmMain::TableName() const {
    return path_.isEmpty() ? QStringLiteral("untitled") : QFileInfo(path_).fileName();
}

// The name proposed is the table's with the picture's extension, beside the table.
void TfrmMain::actSaveDiagramExecute() {
    if (table.ErrorLine != 0) return;
    if (!path_.isEmpty()) {
        const QFileInfo source(path_);
        dDiagram.fileName = source.dir().filePath(source.completeBaseName() + QStringLiteral(".png"));
    } else if (dDiagram.fileName.isEmpty()) {
        dDiagram.fileName = QStringLiteral("diagram.png");
    }
    int filter = 0;
    const QString path = desktop_.ChooseFileAndFilter(this, dDiagram, filter);
    if (path.isEmpty()) return;
    dDiagram.fileName = path;
    const QByteArray bytes = DiagramFile(Diagram(), DiagramFormatFor(path, filter));
    if (const QString error = WriteWindowFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        !error.isEmpty()) {
        ShowError(error);
        return;
    }
    statusFlash->Flash(QStringLiteral("Diagram saved to %1").arg(QDir::toNativeSeparators(path)));
}

void TfrmMain::actCopyDiagramExecute() {
    if (table.ErrorLine != 0) return;
    QGuiApplication::clipboard()->setMimeData(DiagramMimeData(Diagram()));
    statusFlash->Flash(QStringLiteral("Diagram copied"));
}

void TfrmMain::actPrintDiagramExecute() {
    if (table.ErrorLine != 0) return;
    QPrinter printer(QPrinter::HighResolution);
    // The print dialog names its PDF after the document: charger-12v.pdf.
    printer.setDocName(QFileInfo(TableName()).completeBaseName());
    PrintOptions options;  // paper's colours, unless chosen otherwise
    if (!desktop_.ChoosePrinter(this, printer, options)) return;
    if (PrintDiagram(printer, Diagram(), DiagramCaption(TableName(), table), options.screenColours)) {
        statusFlash->Flash(printer.outputFileName().isEmpty()
                               ? QStringLiteral("Diagram sent to the printer")
                               : QStringLiteral("Diagram printed to %1").arg(QDir::toNativeSeparators(printer.outputFileName())));
        return;
    }
    if (printer.outputFileName().isEmpty())
        ShowError(QStringLiteral("Cannot print the diagram"));
    else
        ShowError(QStringLiteral("Cannot create file \"%1\"").arg(printer.outputFileName()));
}

QString TfrmMain::pbDiagramHover(int x, int y) const {
    const int column = vorlix::ColumnAt(table, view, x, y, pbDiagram->height());
    if (column < 0) return {};
    std::string text = vorlix::HoverText(table, column);
    if (comparison) text += vorlix::ReferenceHoverText(*comparison, table.MinTemp + column);
    return QString::fromLatin1(text);
}

// A right-click moves the marker as every click does, so the diagram's own menu comes from
// the keyboard: the Menu key or Shift+F10 while the pointer rests over the diagram. Elsewhere
// the keys go on to the editor, as they always did.
bool TfrmMain::OpenDiagramMenu(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const bool menuKey = (event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
                         (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
    if (!menuKey) return false;
    if (PointerOverDiagram()) {
        pDiagramMenu->popup(QCursor::pos());
        return true;
    }
    // The focused diagram's menu opens at the marker's top.
    if (!pbDiagram->hasFocus()) return false;
    pDiagramMenu->popup(pbDiagram->mapToGlobal(QPoint(view.MarkerX, 40)));
    return true;
}

bool TfrmMain::PointerOverDiagram() const {
    return pbDiagram->isVisible() && pbDiagram->rect().contains(pbDiagram->mapFromGlobal(QCursor::pos()));
}

// ---- files

bool TfrmMain::AskSaveChanges() {
    if (!seIn->Modified()) return true;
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
    if (const QString error = seIn->LoadFromFile(path); !error.isEmpty()) {
        ShowError(error);
        return false;
    }
    SetCaption(path);
    return true;
}

// A header whose table was lost: the table that gives it again becomes a new, unsaved table.
bool TfrmMain::LoadTableFromHeader(const QString& path) {
    const LoadedFile file = ReadWindowFile(path);
    if (!file.error.isEmpty()) {
        ShowError(file.error);
        return false;
    }
    const auto recovered = vorlix::RecoverTable(file.bytes);
    if (!recovered.ok) {
        ShowError(texts::kNoTableGivesHeader.arg(path, QString::fromLatin1(recovered.reason)));
        return false;
    }
    seIn->ReplaceText(recovered.Text());
    seIn->MarkModified();
    SetCaption({});
    return true;
}

bool TfrmMain::actSaveExecute() {
    // The table's own file is the first guess of where it goes.
    if (!path_.isEmpty()) dSave.fileName = path_;
    const QString path = RunDialog(dSave);
    if (path.isEmpty()) return false;
    if (const QString error = seIn->SaveToFile(path); !error.isEmpty()) {
        ShowError(error);
        return false;
    }
    SetCaption(path);
    seIn->MarkNotModified();
    UpdateCommands();
    statusFlash->Flash(QStringLiteral("Table saved to %1").arg(QDir::toNativeSeparators(path)));
    return true;
}

void TfrmMain::actExportExecute() {
    const QString path = RunDialog(dExport);
    if (path.isEmpty()) return;
    if (const QString error = seOut->SaveToFile(path); !error.isEmpty()) {
        ShowError(error);
        return;
    }
    outputExported_ = true;
    UpdateCommands();
    statusFlash->Flash(QStringLiteral("Header exported to %1").arg(QDir::toNativeSeparators(path)));
}

void TfrmMain::seOutChange() {
    outputEdited_ = true;
    outputExported_ = false;
    UpdateCommands();
}

QString TfrmMain::RunDialog(FileDialog& dialog) {
    const QString path = desktop_.ChooseFile(this, dialog);
    if (!path.isEmpty()) dialog.fileName = path;
    return path;
}

// No path: the table is untitled, so nothing is named after, or rescued beside, an older file.
void TfrmMain::SetCaption(const QString& path) {
    path_ = path;
    UpdateCommands();  // Compare with saved needs a saved file
    setWindowTitle(QCoreApplication::applicationName() +
                   (path.isEmpty() ? texts::kUntitled : texts::kTitleSeparator + path));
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
    if (repaintWhole) Invalidate();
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

QString TfrmMain::WriteRescueFile() {
    const std::string table = path_.isEmpty() ? std::string() : NativeName(path_);
    const std::string written = vorlix::WriteRescueFile(
        vorlix::RescuePlaces(table, vorlix::RescueFoldersFromEnvironment()), seIn->Text());
    return written.empty() ? QString() : PathFromNative(written);
}

// An unsaved table is never lost: in a rescue file, else (every folder refused it) on
// standard error, which the desktop's log keeps; it is at most 1 MiB.
void TfrmMain::RescueTable() {
    const QString rescue = WriteRescueFile();
    if (!rescue.isEmpty()) {
        const std::string line = "vorlix: the unsaved table was written to " + NativeName(rescue) + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
        return;
    }
    constexpr std::string_view kNoFile =
        "vorlix: the unsaved table could not be written to a rescue file; it follows between the marker lines\n";
    std::fwrite(kNoFile.data(), 1, kNoFile.size(), stderr);
    vorlix::WriteRescueToStream(stderr, seIn->Text());
}

void TfrmMain::FormSignal(int /*signal*/) {
    if (ending_) return;
    ending_ = true;
    if (seIn->Modified()) RescueTable();
    desktop_.Terminate();
}

void TfrmMain::CommitData(QSessionManager& manager) {
    if (!seIn->Modified()) return;
    if (!manager.allowsInteraction()) {
        // No question may be asked: keep the table where the user will find it.
        RescueTable();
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

void TfrmMain::keyPressEvent(QKeyEvent* event) {
    if (TakenByMenus(*event) || OpenDiagramMenu(*event)) return;
    FormKeyDown(event->key(), event->modifiers());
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

// A disabled command's first key is still the menus' and goes no further; its second key
// reaches the editor like any other. The menus carry only the first key: a key a menu owns is
// the menu's even while its item is greyed, so F5 with no header to export types nothing.
bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (TakenByMenus(key) || OpenDiagramMenu(key)) return true;
    }
    // The platform's own menu event for the same key, which may follow the key itself.
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard && PointerOverDiagram()) {
        if (!pDiagramMenu->isVisible()) pDiagramMenu->popup(QCursor::pos());
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TfrmMain::TakenByMenus(const QKeyEvent& event) const {
    const QKeySequence pressed(QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key())));
    // Every command: Command() adds each to the window.
    for (const QAction* command : actions())
        if (!command->isEnabled() && !command->shortcut().isEmpty() && command->shortcut() == pressed) return true;
    return false;
}
