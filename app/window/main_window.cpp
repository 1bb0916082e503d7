// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one window, as its menu reads: built from its parts (the table document, the
// diagram view, the comparison, the commands, the editors, the status line), and a handler for
// each command and event that runs its short list of steps over them.
#include "app/window/main_window.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPrinter>
#include <QScreen>
#include <QSessionManager>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <algorithm>
#include <clocale>
#include <climits>
#include <memory>
#include <optional>
#include <utility>

#include "app/window/screen_fit.h"
#include "app/document/file_texts.h"
#include "app/document/table_document.h"
#include "app/document/window_files.h"
#include "app/editor/editor.h"
#include "app/platform/phase_log.h"
#include "app/platform/platform.h"
#include "app/platform/print_options.h"
#include "app/view/diagram_export.h"
#include "app/widgets/colours.h"
#include "app/widgets/focus_cycle.h"
#include "app/widgets/pictures.h"
#include "app/widgets/rule_dialog.h"
#include "app/widgets/status_line.h"
#include "app/window/accessibility.h"
#include "app/window/comparison.h"
#include "app/window/texts.h"
#include "app/window/window_commands.h"
#include "diagram/diagram.h"
#include "engine/compare.h"
#include "engine/sample.h"
#include "engine/text.h"
#include "engine/values.h"
#include "qtcanvas/faces.h"

namespace {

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
    splitter->setStyleSheet(QStringLiteral("QSplitter::handle { background: %1; }").arg(StyleColour(kSplitterColour)));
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

// The diagram's width at start, and the least width of the window, so that the menu row
// always shows whole.
constexpr int kStartClientWidth = DiagramView::kLeastWidth;
constexpr int kStartHeight = 500;  // outer, also the least height

TfrmMain::TfrmMain(Desktop& desktop, RepaintPolicy policy, QWidget* parent) : QMainWindow(parent), desktop_(desktop) {
    setObjectName(QStringLiteral("frmMain"));
    CreateLayout(policy);
    commands_ = new WindowCommands(*this, *seIn, *seOut);
    // The editors keep Tab for themselves; Ctrl+Tab goes round all four.
    setTabOrder(seOut, pbDiagram);
    setTabOrder(pbDiagram, commands_->btnDiagram);
    new FocusCycle({seIn, seOut, pbDiagram, commands_->btnDiagram}, this);
    CreateDialogs();
    FollowRepaintPolicy(policy);
    ConnectParts();
    NameControls(*this);
    if (qGuiApp) connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &TfrmMain::CommitData);
    FormCreate();
}

void TfrmMain::CreateLayout(RepaintPolicy policy) {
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

    pbDiagram = new DiagramView(table_, policy, Splitter2);
    pbDiagram->setObjectName(QStringLiteral("pbDiagram"));
    pbDiagram->setMinimumSize(DiagramView::kLeastWidth, DiagramView::kLeastHeight);
    pbDiagram->resize(DiagramView::kLeastWidth, DiagramView::kLeastHeight);
    pbDiagram->setAutoFillBackground(true);  // cleared to black before every paint
    QPalette diagram = pbDiagram->palette();
    diagram.setColor(QPalette::Window, Qt::black);
    diagram.setColor(QPalette::WindowText, Qt::white);
    diagram.setColor(QPalette::Highlight, kFocusColour);  // its focus frame
    pbDiagram->setPalette(diagram);
    pbDiagram->setFont(SansSerif());
    connect(pbDiagram, &DiagramView::Painted, this, &TfrmMain::pbDiagramPaint);
    connect(pbDiagram, &DiagramView::MouseDown, this, &TfrmMain::pbDiagramMouseDown);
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
    }
    document_ = new TableDocument(table_, *seIn, *seOut, this);
    comparison_ = new Comparison(table_, this);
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

// Each command to its handler, and each part's changes to what follows them.
void TfrmMain::ConnectParts() {
    const std::pair<QAction*, void (TfrmMain::*)()> handlers[] = {
        {commands_->actOpen, &TfrmMain::actOpenExecute},
        {commands_->actExport, &TfrmMain::actExportExecute},
        {commands_->actHelp, &TfrmMain::actHelpExecute},
        {commands_->actLeft, &TfrmMain::actLeftExecute},
        {commands_->actRight, &TfrmMain::actRightExecute},
        {commands_->actExit, &TfrmMain::actExitExecute},
        {commands_->actNewFromRule, &TfrmMain::actNewFromRuleExecute},
        {commands_->actSaveDiagram, &TfrmMain::actSaveDiagramExecute},
        {commands_->actCopyDiagram, &TfrmMain::actCopyDiagramExecute},
        {commands_->actCopyValues, &TfrmMain::actCopyValuesExecute},
        {commands_->actPrintDiagram, &TfrmMain::actPrintDiagramExecute},
        {commands_->actCompare, &TfrmMain::actCompareExecute},
        {commands_->actCompareSaved, &TfrmMain::actCompareSavedExecute},
        {commands_->actStopComparing, &TfrmMain::actStopComparingExecute},
    };
    for (const auto& [command, handler] : handlers) connect(command, &QAction::triggered, this, handler);
    connect(commands_->actSave, &QAction::triggered, this, [this] { actSaveExecute(); });

    // A recompute: the comparison of the new table, and with it the diagram and the status
    // line; the header or the report follows them (seInChange).
    connect(document_, &TableDocument::Recomputed, comparison_, &Comparison::Follow);
    connect(comparison_, &Comparison::Changed, this, &TfrmMain::ShowComparison);
    connect(document_, &TableDocument::Changed, this, &TfrmMain::ShowCaption);
    commands_->Follow(*document_, *pbDiagram, *comparison_);
}

// The one place the repaint policy is read (besides the view, which is given it).
void TfrmMain::FollowRepaintPolicy(RepaintPolicy policy) {
    if (policy == RepaintPolicy::Touched) {
        // Only the lines that differ are written again.
        showHeader_ = [this](const vorlix::RecomputeResult& result) { seOut->ShowText(result.output); };
        return;
    }
    showHeader_ = [this](const vorlix::RecomputeResult& result) {
        seOut->Clear();
        if (result.ok()) seOut->ReplaceText(result.output);
        else seOut->AppendLine(result.output);
    };
    const auto whole = [this] { update(); };
    connect(pbDiagram, &DiagramView::MarkerMoved, this, whole);
    connect(comparison_, &Comparison::Changed, this, whole);
    for (Editor* editor : {seIn, seOut}) {
        connect(editor, &Editor::KeyDown, this, [this] {
            update();
            pbDiagram->Changed();
        });
    }
}

void TfrmMain::CreateDialogs() {
    // Open also takes a header, to get its table back.
    dOpen = {FileDialog::Kind::Open, texts::kOpenTitle, texts::kTableFilters + texts::kHeaderFilters,
             QStringLiteral("txt"), QString()};
    dSave = {FileDialog::Kind::Save, texts::kSaveTitle, texts::kTableFilters, QStringLiteral("txt"), QString()};
    dExport = {FileDialog::Kind::Save, texts::kExportTitle, texts::kHeaderFilters, QStringLiteral("h"),
               texts::kExportName};
    dDiagram = {FileDialog::Kind::Save, texts::kSaveDiagramTitle, DiagramFilters(), QStringLiteral("png"), QString(),
                true};
    dCompare = {FileDialog::Kind::Open, texts::kCompareTitle, texts::kTableFilters + texts::kHeaderFilters,
                QStringLiteral("txt"), QString()};
}

int TfrmMain::OuterHeight() const {
    return frameGeometry().height();
}

// ---- start-up, layout and the recompute cycle

void TfrmMain::FormCreate() {
    QCoreApplication::setApplicationName(texts::kTitle);
    ShowCaption();
    // Every number read or written, the C library's included, uses '.', whatever the locale.
    std::setlocale(LC_NUMERIC, "C");
    pbDiagram->ResetMarker();  // actLeft disabled, as the commands' Update works out
    HeightRatio = 4;
    SetDiagramHeight();
    seInChange();
}

void TfrmMain::FormResize() {
    SetDiagramHeight();
}

// The diagram keeps the share of the window's height it had at the last valid paint.
void TfrmMain::SetDiagramHeight() {
    const int height = std::max(DiagramView::kLeastHeight, vorlix::RoundToInt32(vorlix::Extended(OuterHeight()) / HeightRatio));
    const int total = Splitter2->height() - Splitter2->handleWidth();
    Splitter2->setSizes({height, std::max(0, total - height)});
}

void TfrmMain::seInChange() {
    phases::Mark("changed");
    // What the user typed goes to the screen first: the input editor's repaint, already asked
    // for, is served before the recompute and the diagram's repaint. The diagram, the status
    // line and the margin's mark follow, and only then is the header built and written, its pane
    // repainted at the next turn of the event loop: writing it costs about as much as the
    // diagram's paint. No event is served in between, so nothing the user does can meet the
    // new table with the old header; the picture all three end in is the same.
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
    document_->Recompute([this] { return desktop_.Now(); });
    phases::Mark("followed");
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
    showHeader_(document_->Result());
    phases::Mark("header");
}

// The comparison follows every recompute, and a reference set or dropped: the diagram draws
// it, the status line tells it.
void TfrmMain::ShowComparison() {
    pbDiagram->SetComparison(comparison_->Reference() ? &*comparison_->Reference() : nullptr,
                             comparison_->Outcome() ? &*comparison_->Outcome() : nullptr);
    ShowStatus();
    // The editors, the menus and the status line repaint by themselves what changes in them.
    pbDiagram->Changed();
}

void TfrmMain::ShowStatus() {
    const vorlix::RecomputeResult& result = document_->Findings();  // the header is written later
    // The words are about the line the margin marks, which may not be the report's.
    const vorlix::ParseOutcome::Marked marked = result.outcome.Mark(result.errorLine);
    lblStatus->Show(result, marked.reason, comparison_->Outcome() ? &*comparison_->Outcome() : nullptr, seIn->Head(4));
    seIn->MarkLine(static_cast<int>(std::min<std::size_t>(marked.line, INT_MAX)));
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
    if (!document_->Modified()) return true;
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

// What Open does with the file its dialog chose: a table, or a header to get its table back.
void TfrmMain::OpenChosenFile(const QString& path) {
    if (const QString error = document_->Open(path); !error.isEmpty()) {
        ShowError(error);
        return;
    }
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
    if (const QString error = document_->LoadTable(path); !error.isEmpty()) {
        ShowError(error);
        return false;
    }
    return true;
}

bool TfrmMain::actSaveExecute() {
    // The table's own file is the first guess of where it goes.
    if (!document_->Path().isEmpty()) dSave.fileName = document_->Path();
    const QString path = ChooseTarget(dSave, document_->Path());
    if (path.isEmpty()) return false;
    if (const QString error = document_->SaveTable(path, Waits(path)); !error.isEmpty()) {
        if (!ending_) ShowError(error);  // a signal while it waited has rescued the table
        return false;
    }
    lblStatus->Flash(texts::kTableSaved.arg(QDir::toNativeSeparators(path)));
    return true;
}

void TfrmMain::actExportExecute() {
    const QString path = ChooseTarget(dExport, dExport.written);
    if (path.isEmpty() || RefusedAsTheTable(path)) return;
    if (const QString error = document_->ExportHeader(path, Waits(path)); !error.isEmpty()) {
        if (!ending_) ShowError(error);
        return;
    }
    dExport.written = path;
    lblStatus->Flash(texts::kHeaderExported.arg(QDir::toNativeSeparators(path)));
}

void TfrmMain::seOutChange() {
    document_->HeaderEdited();
}

QString TfrmMain::RunDialog(FileDialog& dialog) {
    const QString path = desktop_.ChooseFile(this, dialog);
    if (!path.isEmpty()) dialog.fileName = path;
    return path;
}

QString TfrmMain::ChooseTarget(FileDialog& dialog, const QString& own, int* filter) {
    for (;;) {
        const QString path = desktop_.ChooseFile(this, dialog, filter);
        if (path.isEmpty()) return {};
        dialog.fileName = path;
        // A device or a FIFO is written, not replaced; the table's own file (or the command's
        // last) is the everyday case that asks nothing.
        if (!RegularFileAt(path) || SameWindowFile(path, own) || desktop_.ConfirmReplace(this, path)) return path;
    }
}

bool TfrmMain::RefusedAsTheTable(const QString& path) {
    if (!SameWindowFile(path, document_->Path())) return false;
    ShowError(texts::CannotCreate(path, texts::kOpenTableFile));
    return true;
}

vorlix::WriteWaits TfrmMain::Waits(const QString& path) {
    vorlix::WriteWaits waits;
    waits.lockMilliseconds = 10000;
    waits.readerMilliseconds = 10000;
    auto shown = std::make_shared<std::optional<vorlix::WaitFor>>();
    auto steps = std::make_shared<int>(0);
    waits.waiting = [this, path, shown, steps](vorlix::WaitFor what) {
        if (ending_) return false;
        // Said once, and again before the five seconds of a flash run out.
        if (*shown != what || ++*steps % 60 == 0) {
            *shown = what;
            *steps = 0;
            const QString name = QDir::toNativeSeparators(path);
            lblStatus->Flash((what == vorlix::WaitFor::Lock ? texts::kWaitingForLock : texts::kWaitingForReader).arg(name));
        }
        // Painting, timers and the signals' notifier go on; keys and clicks wait, so no second
        // command starts in the middle of this one.
        waiting_ = true;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        waiting_ = false;
        return !ending_;
    };
    return waits;
}

// No path: the table is untitled, so nothing is named after, or rescued beside, an older file.
void TfrmMain::ShowCaption() {
    const QString& path = document_->Path();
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
    document_->TakeDraft(dialog.Draft().table);
}

void TfrmMain::FormKeyDown(int key, Qt::KeyboardModifiers /*modifiers*/) {
    if (key == Qt::Key_Escape && AskSaveChanges()) desktop_.Terminate();
    // A key by itself changes nothing the diagram draws (what it changes, the recompute and the
    // marker commands repaint), so painting it again here would only hold up the key's echo.
}

void TfrmMain::actExitExecute() {
    if (AskSaveChanges()) desktop_.Terminate();
}

void TfrmMain::FormClose(QCloseEvent* event) {
    if (waiting_ || !AskSaveChanges()) {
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
    if (document_->Modified()) document_->RescueTable();
    desktop_.Terminate();
}

void TfrmMain::DisplayLost() {
    if (ending_) return;
    ending_ = true;
    if (document_->Modified()) document_->RescueTable();
}

void TfrmMain::CommitData(QSessionManager& manager) {
    if (!document_->Modified()) return;
    if (!manager.allowsInteraction()) {
        // No question may be asked: keep the table where the user will find it.
        document_->RescueTable();
        return;
    }
    const bool goOn = AskSaveChanges();
    manager.release();
    if (!goOn) manager.cancel();
}

// ---- the diagram out of the window

QString TfrmMain::TableName() const {
    return document_->Path().isEmpty() ? QStringLiteral("untitled") : QFileInfo(document_->Path()).fileName();
}

// The name proposed is the table's with the picture's extension, beside the table.
void TfrmMain::actSaveDiagramExecute() {
    if (!document_->Path().isEmpty()) {
        const QFileInfo source(document_->Path());
        dDiagram.fileName = source.dir().filePath(source.completeBaseName() + QStringLiteral(".png"));
    } else if (dDiagram.fileName.isEmpty()) {
        dDiagram.fileName = QStringLiteral("diagram.png");
    }
    int filter = 0;
    const QString path = ChooseTarget(dDiagram, dDiagram.written, &filter);
    if (path.isEmpty() || RefusedAsTheTable(path)) return;
    const QByteArray bytes =
        DiagramFile(pbDiagram->Picture(), DiagramFormatFor(path, filter), DiagramCaption(TableName(), table_));
    if (const QString error = WriteWindowFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                              Waits(path));
        !error.isEmpty()) {
        if (!ending_) ShowError(error);
        return;
    }
    dDiagram.written = path;
    lblStatus->Flash(texts::kDiagramSaved.arg(QDir::toNativeSeparators(path)));
}

void TfrmMain::actCopyDiagramExecute() {
    QGuiApplication::clipboard()->setMimeData(DiagramMimeData(pbDiagram->Picture()));
    lblStatus->Flash(texts::kDiagramCopied);
}

// The thresholds the firmware reads, degree by degree, as vorlix-header --values writes them:
// as text, which a spreadsheet splits at the commas, and as text/csv for programs that ask.
void TfrmMain::actCopyValuesExecute() {
    const std::string csv = vorlix::ValuesText(vorlix::FirmwareReading(table_), vorlix::ValuesFormat::Csv);
    const QByteArray bytes(csv.data(), static_cast<qsizetype>(csv.size()));
    auto* data = new QMimeData;
    data->setText(QString::fromLatin1(bytes));
    data->setData(QStringLiteral("text/csv"), bytes);
    QGuiApplication::clipboard()->setMimeData(data);
    lblStatus->Flash(texts::kValuesCopied);
}

void TfrmMain::actPrintDiagramExecute() {
    if (!desktop_.CanPrint()) {
        ShowError(texts::kNoPrinter);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // The print dialog names its PDF after the document: charger-12v.pdf.
    printer.setDocName(QFileInfo(TableName()).completeBaseName());
    PrintOptions options;  // paper's colours, unless chosen otherwise
    if (!desktop_.ChoosePrinter(this, printer, options)) return;
    if (!printer.outputFileName().isEmpty() && RefusedAsTheTable(printer.outputFileName())) return;
    if (PrintDiagram(printer, pbDiagram->Picture(), DiagramCaption(TableName(), table_), options.screenColours)) {
        lblStatus->Flash(printer.outputFileName().isEmpty()
                               ? texts::kDiagramSentToPrinter
                               : texts::kDiagramPrinted.arg(QDir::toNativeSeparators(printer.outputFileName())));
        return;
    }
    if (printer.outputFileName().isEmpty())
        ShowError(texts::kCannotPrint);
    else
        ShowError(texts::CannotCreate(printer.outputFileName()));
}

// ---- comparing

void TfrmMain::actCompareExecute() {
    const QString path = RunDialog(dCompare);
    if (!path.isEmpty()) CompareWith(path);
}

void TfrmMain::actCompareSavedExecute() {
    if (!document_->Path().isEmpty()) CompareWith(document_->Path());
}

void TfrmMain::actStopComparingExecute() {
    comparison_->Stop();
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
    comparison_->Start(std::move(side.thresholds));
    return true;
}

// ---- events

// Which keys go where: a command's keys to the command (a disabled one's first key to nobody),
// the diagram's menu keys over the diagram, every other key of the window to FormKeyDown.
void TfrmMain::keyPressEvent(QKeyEvent* event) {
    if (commands_->TakeKey(*event, *pbDiagram)) return;
    FormKeyDown(event->key(), event->modifiers());
}

void TfrmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (shown_ && !framed_) TakeFrame();
    FormResize();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    FormClose(event);
}

// Qt's sizes leave the frame out. The start height and the least size are outer sizes, so the
// frame comes off them. The start width is not: it is the diagram's own 725 pixels (an outer
// 733 with a frame 4 pixels wide), whatever frame this desktop draws.
// Where the window system tells the frame before the window shows, the window is fitted then
// (FitBeforeShow). Elsewhere the frame is known only once the window is on the screen, and a
// window manager may frame it only after it showed: the frame's share of the start height and
// the fit into the screen wait for it (without one the window has no frame).
void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_) return;
    shown_ = true;
    if (FitBeforeShow()) return;
    TakeFrame();
    if (!framed_) FitIntoScreen();
}

// Qt sends the first show event before it maps the window. Where the window system tells the
// frame and the screen's area up front (an X server, with or without a window manager), the
// given place and size are fitted with that frame in the screen's own pixels there, and the
// window manager maps the window where it already fits: it has nothing to move or clamp later.
bool TfrmMain::FitBeforeShow() {
    const QPoint given = pos();  // the frame's given top left corner
    const QScreen* shown = screen();
    const std::optional<ScreenRoom> room = shown ? RoomBeforeShow(*this) : std::nullopt;
    if (!room) return false;
    const qreal ratio = shown->devicePixelRatio();
    const QPoint origin = shown->geometry().topLeft();
    const QMargins& sides = room->frame;
    // The frame's share in logical pixels.
    const QSize frame(qRound((sides.left() + sides.right()) / ratio), qRound((sides.top() + sides.bottom()) / ratio));
    const QPoint inside(qRound(sides.left() / ratio), qRound(sides.top() / ratio));
    const QRect client(given - origin + inside, QSize(kStartClientWidth, kStartHeight - frame.height()));
    const QRect fitted = FitClientInto(client, sides, room->area, ratio).translated(origin);
    framed_ = true;
    setMinimumSize((QSize(kStartClientWidth, kStartHeight) - frame).boundedTo(fitted.size()));
    setGeometry(fitted);
    return true;
}

void TfrmMain::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (shown_ && !framed_) TakeFrame();
}

void TfrmMain::TakeFrame() {
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame == QSize(0, 0)) return;
    framed_ = true;
    setMinimumSize(QSize(kStartClientWidth, kStartHeight) - frame);
    resize(kStartClientWidth, kStartHeight - frame.height());
    FitIntoScreen();
}

// The given place and size where they fit the screen's available area; else moved, and if
// need be shrunk (below the least size too), into it, so that the status line and the menu row
// stay on the screen.
void TfrmMain::FitIntoScreen() {
    const QScreen* shown = screen();
    if (!shown) return;
    const QRect frame = frameGeometry();
    const QRect fitted = FitInto(frame, shown->availableGeometry());
    if (fitted == frame) return;
    const QSize extra = frame.size() - size();
    if (fitted.size() != frame.size()) {
        setMinimumSize(minimumSize().boundedTo(fitted.size() - extra));
        resize(fitted.size() - extra);
    }
    move(fitted.topLeft());
}
