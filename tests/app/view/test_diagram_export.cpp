// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The diagram out of the window: saved as PNG and SVG, copied, printed to PDF, its menu and
// keys, and the tooltip over the plot. Each picture is compared with what the window paints.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "app/window/main_window.h"
#include "tests/support/window_access.h"
#include "tests/support/fake_desktop.h"

namespace {

// The save dialog's filters: PNG, PNG at twice the size, SVG, PDF.
constexpr int kPdfFilter = 3;

QString Texts(const QList<Message>& messages) {
    QStringList texts;
    for (const Message& message : messages) texts << message.text;
    return texts.join(u'\n');
}

QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

// The curves' colours, pure in the window's picture (no antialiasing), near it in a rendered SVG.
const QRgb kGreen = qRgb(0, 128, 0);
const QRgb kRed = qRgb(255, 0, 0);
bool Greenish(QRgb c) { return qGreen(c) > 48 && qRed(c) < 40 && qBlue(c) < 40; }
bool Reddish(QRgb c) { return qRed(c) > 96 && qGreen(c) < 40 && qBlue(c) < 40; }

// Some pixel within one pixel of (x, y) passes `test`.
template <typename Test>
bool Near(const QImage& image, int x, int y, Test test) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.valid(x + dx, y + dy) && test(image.pixel(x + dx, y + dy))) return true;
    return false;
}

// The output of a poppler tool, or a failure when it is not installed: a check never passes
// without checking.
QString Run(const QString& tool, const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) return QStringLiteral("<%1 is not installed (poppler-utils)>").arg(tool);
    // fork and exec rather than QProcess, whose way of starting qemu-user cannot emulate when
    // a cross build's test runs there.
    std::vector<std::string> words{program.toStdString()};
    for (const QString& argument : arguments) words.push_back(argument.toStdString());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) return QStringLiteral("<%1 failed>").arg(tool);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    QByteArray output;
    char buffer[4096];
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        output.append(buffer, got);
    }
    ::close(out[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("<%1 failed>").arg(tool);
    return QString::fromUtf8(output);
}

}  // namespace

class DiagramExportTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeDesktop> desktop;
    std::unique_ptr<TfrmMain> window;
    std::unique_ptr<WindowAccess> ui;  // its parts
    std::unique_ptr<QTemporaryDir> folder;

    QImage Shown() const { return Rgb(ui->pbDiagram->grab().toImage()); }
    QString Path(const QString& name) const { return folder->filePath(name); }
    void Load(const QString& text) {
        ui->seIn->ReplaceText(text.toStdString());
        window->seInChange();
    }
    void Save(const QString& name, int filter) {
        desktop->files = {Path(name)};
        desktop->filters = {filter};
        ui->commands.actSaveDiagram->trigger();
    }

private slots:
    void init() {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        desktop = std::make_unique<FakeDesktop>();
        window = std::make_unique<TfrmMain>(*desktop);
        ui = std::make_unique<WindowAccess>(*window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_COMPARE(ui->pbDiagram->size(), QSize(725, 200));
        ui->commands.actRight->trigger();  // the marker off the plot's edge, so that it shows in the pictures
        ui->commands.actRight->trigger();
    }
    void cleanup() {
        ui.reset();
        window.reset();
        desktop.reset();
        folder.reset();
    }

    void pngIsThePaintPixelForPixel() {
        const QImage shown = Shown();
        Save(QStringLiteral("diagram.png"), 0);
        QVERIFY2(desktop->messages.isEmpty(), qPrintable(Texts(desktop->messages)));
        const QImage saved(Path(QStringLiteral("diagram.png")));
        QCOMPARE(saved.size(), QSize(725, 200));
        QCOMPARE(Rgb(saved), shown);
        QCOMPARE(ui->view.MarkerIndex, std::uint8_t{2});  // an export leaves the view alone
    }

    // "As shown" is the screen's pixels, at whatever ratio the screen has (run again at 2x).
    void pngAsShownIsTheScreensPixels() {
        const QImage shown = Shown();
        Save(QStringLiteral("diagram.png"), 0);
        const QImage saved(Path(QStringLiteral("diagram.png")));
        QCOMPARE(saved.size(), ui->pbDiagram->size() * ui->pbDiagram->devicePixelRatioF());
        QImage pixels = Rgb(saved);
        pixels.setDevicePixelRatio(shown.devicePixelRatio());  // a file keeps no ratio, only the pixels
        QCOMPARE(pixels, shown);
        Save(QStringLiteral("diagram@2x.png"), 1);
        QCOMPARE(QImage(Path(QStringLiteral("diagram@2x.png"))).size(), 2 * saved.size());
    }

    void png2xHasTheCurvesAtTwiceTheCoordinates() {
        const QImage shown = Shown();
        Save(QStringLiteral("diagram@2x.png"), 1);
        const QImage saved = Rgb(QImage(Path(QStringLiteral("diagram@2x.png"))));
        QCOMPARE(saved.size(), QSize(1450, 400));
        // The curves' first vertices and pixels along them (the sample's; the interior
        // vertices lie under their crosses).
        struct Spot { int x, y; QRgb colour; };
        for (const Spot spot : {Spot{25, 118, kGreen}, Spot{225, 138, kGreen}, Spot{600, 165, kGreen},
                                Spot{25, 44, kRed}, Spot{345, 96, kRed}}) {
            QCOMPARE(shown.pixel(spot.x, spot.y), spot.colour);
            for (int d = 0; d < 4; ++d)
                QCOMPARE(saved.pixel(2 * spot.x + d % 2, 2 * spot.y + d / 2), spot.colour);
        }
        // Every curve pixel of the plot, doubled.
        int curve = 0;
        for (int y = 40; y <= 170; ++y)
            for (int x = 25; x <= 665; ++x) {
                const QRgb c = shown.pixel(x, y);
                if (c != kGreen && c != kRed) continue;
                ++curve;
                QCOMPARE(saved.pixel(2 * x, 2 * y), c);
                QCOMPARE(saved.pixel(2 * x + 1, 2 * y + 1), c);
            }
        QVERIFY(curve > 1000);
    }

    void svgRendersBackOntoThePaint() {
        const QImage shown = Shown();
        Save(QStringLiteral("diagram.svg"), 2);
        const QString path = Path(QStringLiteral("diagram.svg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray svg = file.readAll();
        QVERIFY(svg.startsWith("<?xml"));
        QVERIFY(!svg.contains("<image"));  // a drawing, no picture inside
        for (const char* text : {"vOff: ", "vOn:  ", "Cell*6=12V", "Temp:-28\xC2\xB0" "C"})
            QVERIFY2(svg.contains(QByteArray(">") + text), text);
        // Another machine draws the texts in the face the program brought, which it names.
        QVERIFY2(svg.contains("font-family=\"Liberation Mono\""), svg.left(2000).constData());
        QVERIFY2(!svg.contains("font-family=\"courier\""), "the program's own name of the face");

        QSvgRenderer renderer(path);
        QVERIFY(renderer.isValid());
        QCOMPARE(renderer.viewBox(), QRect(0, 0, 725, 200));
        QImage rendered(725, 200, QImage::Format_RGB32);
        rendered.fill(Qt::white);
        {
            QPainter painter(&rendered);
            renderer.render(&painter, QRectF(0, 0, 725, 200));
        }
        QCOMPARE(rendered.pixel(700, 190), qRgb(0, 0, 0));  // the black background is part of it
        // Both ways: each curve pixel of the paint has a curve pixel of the rendering within
        // 1 px, and the other way round.
        int curve = 0;
        for (int y = 40; y <= 170; ++y)
            for (int x = 25; x <= 665; ++x) {
                const QRgb painted = shown.pixel(x, y);
                if (painted == kGreen) QVERIFY2(Near(rendered, x, y, Greenish), qPrintable(QString("green %1,%2").arg(x).arg(y)));
                if (painted == kRed) QVERIFY2(Near(rendered, x, y, Reddish), qPrintable(QString("red %1,%2").arg(x).arg(y)));
                const QRgb back = rendered.pixel(x, y);
                if (Greenish(back)) {
                    ++curve;
                    QVERIFY2(Near(shown, x, y, [](QRgb c) { return c == kGreen; }), qPrintable(QString("green back %1,%2").arg(x).arg(y)));
                }
                if (Reddish(back)) QVERIFY2(Near(shown, x, y, [](QRgb c) { return c == kRed; }), qPrintable(QString("red back %1,%2").arg(x).arg(y)));
            }
        QVERIFY(curve > 500);
    }

    // The drawing is the diagram's size, in pixels a renderer takes as they stand, and nothing
    // of it (a readout's box at the right edge) lies beyond.
    void svgIsExactlyTheDiagramsSize() {
        Save(QStringLiteral("diagram.svg"), 2);
        QFile file(Path(QStringLiteral("diagram.svg")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString svg = QString::fromUtf8(file.readAll());
        QVERIFY2(svg.contains(QStringLiteral("<svg width=\"725\" height=\"200\"")), qPrintable(svg.left(200)));
        const QRegularExpression rect(QStringLiteral("<rect x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
        int rects = 0;
        for (auto match = rect.globalMatch(svg); match.hasNext(); ++rects) {
            const auto m = match.next();
            const QRectF box(m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble());
            QVERIFY2(QRectF(0, 0, 725, 200).contains(box), qPrintable(m.captured(0)));
        }
        QVERIFY(rects > 10);
    }

    // Paper's colours by default, the screen's when the print dialog's options ask for them:
    // the share of the page printed dark, read back from the PDF.
    void printUsesPaperColoursUnlessAsked_data() {
        QTest::addColumn<bool>("screenColours");
        QTest::addColumn<bool>("saved");  // saved as a PDF document with F6, not printed
        QTest::newRow("paper: dark on white") << false << false;
        QTest::newRow("colours as on screen") << true << false;
        QTest::newRow("saved as a PDF document: paper's colours") << false << true;
    }
    void printUsesPaperColoursUnlessAsked() {
        QFETCH(bool, screenColours);
        QFETCH(bool, saved);
        desktop->printTo = Path(QStringLiteral("diagram.pdf"));
        desktop->screenColours = screenColours;
        if (saved) Save(QStringLiteral("diagram.pdf"), kPdfFilter);
        else ui->commands.actPrintDiagram->trigger();
        QVERIFY2(desktop->messages.isEmpty(), qPrintable(Texts(desktop->messages)));
        QVERIFY(!desktop->printOptions.screenColours);  // the dialog offers paper's colours first
        const QString page = Path(QStringLiteral("page"));
        const QString ran = Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"),
                                                             QStringLiteral("-singlefile"), desktop->printTo, page});
        QVERIFY2(!ran.startsWith(u'<'), qPrintable(ran));
        const QImage image = Rgb(QImage(page + QStringLiteral(".png")));
        QVERIFY(!image.isNull());
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 64;
        const double share = double(dark) / (image.width() * image.height());
        // The diagram takes the page's width at 725:200, about a fifth of an A4 or Letter page.
        if (screenColours) QVERIFY2(share > 0.15, qPrintable(QString::number(share)));
        else QVERIFY2(share < 0.03, qPrintable(QString::number(share)));
    }

    void saveProposesTheTablesNameAndReportsFailures() {
        const QString table = Path(QStringLiteral("charger-12v.txt"));
        QVERIFY(ui->document->SaveTable(table).isEmpty());
        window->seInDropFiles({table});
        ui->commands.actSaveDiagram->trigger();
        QCOMPARE(desktop->dialogs.size(), 1);
        QCOMPARE(desktop->dialogs[0].fileName, Path(QStringLiteral("charger-12v.png")));
        QCOMPARE(desktop->dialogs[0].filters.size(), 4);
        QCOMPARE(desktop->dialogs[0].filters[kPdfFilter], QStringLiteral("PDF document [*.pdf] (*.pdf)"));

        Save(QStringLiteral("no-such-folder/diagram.png"), 0);
        QCOMPARE(desktop->messages.size(), 1);
        QVERIFY2(desktop->messages[0].text.startsWith(QStringLiteral("Cannot create file \"")), qPrintable(desktop->messages[0].text));
    }

    // A table recovered from a header is untitled: nothing is named after the file before it.
    void anUntitledTableNamesNoOlderFile() {
        const QString table = Path(QStringLiteral("charger-12v.txt"));
        QVERIFY(ui->document->SaveTable(table).isEmpty());
        window->seInDropFiles({table});
        desktop->files = {Path(QStringLiteral("charger-12v.h"))};
        ui->commands.actExport->trigger();
        desktop->files = {Path(QStringLiteral("charger-12v.h"))};
        ui->commands.actOpen->trigger();
        QVERIFY2(desktop->messages.isEmpty(), qPrintable(Texts(desktop->messages)));
        QCOMPARE(window->windowTitle(), QStringLiteral("Vorlix - untitled"));
        ui->commands.actSaveDiagram->trigger();
        QCOMPARE(desktop->dialogs.last().fileName, QStringLiteral("diagram.png"));
        desktop->printTo = Path(QStringLiteral("diagram.pdf"));
        ui->commands.actPrintDiagram->trigger();
        const QString text = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), desktop->printTo, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("untitled: ")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("charger-12v")), qPrintable(text));
    }

    void captionKeepsAPercentInTheTablesName() {
        QCOMPARE(DiagramCaption(QStringLiteral("a%1b%3.txt"), ui->table),
                 QStringLiteral("a%1b%3.txt: -30\u00B0C to 50\u00B0C"));
    }

    void formatFollowsTheNameThenTheFilter_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("format");
        QTest::newRow("png, first filter") << "a.png" << 0 << int(DiagramFormat::Png);
        QTest::newRow("png, twice the size") << "a.png" << 1 << int(DiagramFormat::Png2x);
        QTest::newRow("svg typed under a png filter") << "a.SVG" << 0 << int(DiagramFormat::Svg);
        QTest::newRow("png typed under the svg filter") << "a.png" << 2 << int(DiagramFormat::Png);
        QTest::newRow("no extension, svg filter") << "a" << 2 << int(DiagramFormat::Svg);
        QTest::newRow("other extension, 2x filter") << "a.pic" << 1 << int(DiagramFormat::Png2x);
        QTest::newRow("pdf typed under a png filter") << "a.Pdf" << 1 << int(DiagramFormat::Pdf);
        QTest::newRow("png typed under the pdf filter") << "a.png" << kPdfFilter << int(DiagramFormat::Png);
        QTest::newRow("svg typed under the pdf filter") << "a.svg" << kPdfFilter << int(DiagramFormat::Svg);
        QTest::newRow("no extension, pdf filter") << "a" << kPdfFilter << int(DiagramFormat::Pdf);
    }
    void formatFollowsTheNameThenTheFilter() {
        QFETCH(QString, name);
        QFETCH(int, filter);
        QFETCH(int, format);
        QCOMPARE(int(DiagramFormatFor(name, filter)), format);
    }

    // Printed to a PDF file, or saved as a PDF document with F6 (A4, no printer needed): one page.
    void printedPdfHasOnePageWithLegendAndCaption_data() {
        QTest::addColumn<bool>("saved");
        QTest::newRow("printed") << false;
        QTest::newRow("saved as a PDF document") << true;
    }
    void printedPdfHasOnePageWithLegendAndCaption() {
        QFETCH(bool, saved);
        desktop->printTo = Path(QStringLiteral("diagram.pdf"));
        if (saved) Save(QStringLiteral("diagram.pdf"), kPdfFilter);
        else ui->commands.actPrintDiagram->trigger();
        QCOMPARE(desktop->printDialogs, saved ? 0 : 1);
        QVERIFY2(desktop->messages.isEmpty(), qPrintable(Texts(desktop->messages)));
        const QString info = Run(QStringLiteral("pdfinfo"), {desktop->printTo});
        QVERIFY2(QRegularExpression(QStringLiteral("(?m)^Pages:\\s+1$")).match(info).hasMatch(), qPrintable(info));
        if (saved)
            QVERIFY2(QRegularExpression(QStringLiteral("(?m)^Page size:.*\\(A4\\)$")).match(info).hasMatch(), qPrintable(info));
        const QString text = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), desktop->printTo, QStringLiteral("-")});
        for (const QString& expected : {QStringLiteral("untitled: -30\u00B0C to 50\u00B0C"), QStringLiteral("vOff:"),
                                        QStringLiteral("vOn:"), QStringLiteral("Cell*6=12V"),
                                        QStringLiteral("Temp:-28\u00B0C"), QStringLiteral("16.140V")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + text));
        // The page carries the program's faces with it: embedded, so any reader shows them.
        const QStringList fonts = Run(QStringLiteral("pdffonts"), {desktop->printTo}).split(u'\n');
        for (const QString& face : {QStringLiteral("LiberationMono"), QStringLiteral("LiberationSans")}) {
            const auto line = std::find_if(fonts.begin(), fonts.end(), [&](const QString& l) {
                return l.section(u' ', 0, 0).endsWith(face);  // a subset's name: ABCDEF+LiberationMono
            });
            QVERIFY2(line != fonts.end(), qPrintable(face + QStringLiteral(" not in:\n") + fonts.join(u'\n')));
            // name, type (two words), encoding, then emb sub uni
            QVERIFY2(line->simplified().split(u' ').value(4) == QLatin1String("yes"), qPrintable(*line));
        }
        QCOMPARE(std::count_if(fonts.begin() + 2, fonts.end(), [](const QString& l) { return !l.isEmpty(); }), 2);
    }

    // Where the print dialog has no printer to offer (Windows without one), the window says so
    // and where a PDF comes from, rather than nothing at all.
    void printWithoutAPrinterSaysSo() {
        desktop->canPrint = false;
        ui->commands.actPrintDiagram->trigger();
        QCOMPARE(desktop->printDialogs, 0);
        QCOMPARE(Texts(desktop->messages),
                 QStringLiteral("No printer is installed.\nF6 (Save diagram..) saves the diagram as a PDF document."));
    }

    void printToAFileThatCannotBeCreatedSaysSo() {
        desktop->printTo = Path(QStringLiteral("no-such-folder/diagram.pdf"));
        ui->commands.actPrintDiagram->trigger();
        QCOMPARE(desktop->messages.size(), 1);
        QVERIFY2(desktop->messages[0].text.contains(desktop->printTo), qPrintable(desktop->messages[0].text));
    }

    void copyPutsThePictureAndTheDrawingOnTheClipboard() {
        const QImage shown = Shown();
        QGuiApplication::clipboard()->clear();
        const std::string before(ui->seIn->Text());
        ui->seIn->setFocus();
        QTest::keyClick(ui->seIn, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data && data->hasImage());
        QCOMPARE(Rgb(qvariant_cast<QImage>(data->imageData())), shown);
        QVERIFY(data->data(QStringLiteral("image/svg+xml")).contains(">vOff: "));
        QCOMPARE(std::string(ui->seIn->Text()), before);  // the key went to the command, not the editor
        QVERIFY(!ui->seIn->Modified());
    }

    // The firmware's thresholds per degree, as vorlix-header --values writes them: a step the
    // int8_t cannot hold shows as the firmware reads it.
    void copyValuesPutsTheCsvOnTheClipboard() {
        Load(QStringLiteral("10;13.000;14.000\r\n12;13.400;14.002"));
        QGuiApplication::clipboard()->clear();
        ui->commands.actCopyValues->trigger();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data != nullptr);
        const QString csv = QStringLiteral("degree_c,switch_on_mv,switch_off_mv\n10,13000,14000\n11,12944,14001\n"
                                           "12,12888,14002\n");
        QCOMPARE(data->text(), csv);
        QCOMPARE(data->data(QStringLiteral("text/csv")), csv.toLatin1());
        QVERIFY2(ui->lblStatus->text().contains(QStringLiteral("Values copied")), qPrintable(ui->lblStatus->text()));
    }

    // The keys reach the commands from the editor, and a table in error disables all three.
    void keysAndTheErrorState() {
        ui->seIn->setFocus();
        QTest::keyClick(ui->seIn, Qt::Key_F6);
        QCOMPARE(desktop->dialogs.size(), 1);
        QTest::keyClick(ui->seIn, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(desktop->printDialogs, 1);
        QVERIFY(!ui->seIn->Modified());

        Load(QStringLiteral("x"));
        for (const QAction* command : {ui->commands.actSaveDiagram, ui->commands.actCopyDiagram, ui->commands.actCopyValues,
                                        ui->commands.actPrintDiagram})
            QVERIFY2(!command->isEnabled(), qPrintable(command->objectName()));
        QTest::keyClick(ui->seIn, Qt::Key_F6);
        QTest::keyClick(ui->seIn, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(desktop->dialogs.size(), 1);
        QCOMPARE(desktop->printDialogs, 1);

        Load(QStringLiteral("-30;14.5;16.2\r\n50;13.4;13.8"));
        for (const QAction* command : {ui->commands.actSaveDiagram, ui->commands.actCopyDiagram, ui->commands.actCopyValues,
                                        ui->commands.actPrintDiagram})
            QVERIFY2(command->isEnabled(), qPrintable(command->objectName()));
    }

    // The diagram's menu opens from the Diagram button on the status line (what it holds is
    // the golden texts' [pDiagramMenu]).
    void diagramMenuOpensFromTheStatusLine() {
        QCOMPARE(ui->commands.btnDiagram->menu(), ui->commands.pDiagramMenu);
        QVERIFY(ui->commands.btnDiagram->isVisible());
        // The button runs the menu in a loop of its own; it is looked at and closed from there.
        bool shown = false;
        QTimer::singleShot(100, ui->commands.pDiagramMenu, [&] {
            shown = ui->commands.pDiagramMenu->isVisible();
            ui->commands.pDiagramMenu->close();
        });
        QTest::mouseClick(ui->commands.btnDiagram, Qt::LeftButton);
        QTRY_VERIFY(shown);
    }

    // Over the diagram the Menu key and Shift+F10 open its menu; elsewhere they stay the
    // editor's. A right-click still moves the marker and opens nothing.
    void diagramMenuByKeyOnly() {
        ui->seIn->setFocus();
        QCursor::setPos(ui->pbDiagram->mapToGlobal(QPoint(300, 100)));
        for (const QKeyCombination key : {QKeyCombination(Qt::Key_Menu), QKeyCombination(Qt::ShiftModifier, Qt::Key_F10)}) {
            QTest::keyClick(ui->seIn, key.key(), key.keyboardModifiers());
            QTRY_VERIFY(ui->commands.pDiagramMenu->isVisible());
            ui->commands.pDiagramMenu->close();
            QTRY_VERIFY(!ui->commands.pDiagramMenu->isVisible());
        }
        // Elsewhere the editor's own menu opens, at its caret.
        QCursor::setPos(ui->seIn->mapToGlobal(QPoint(50, 50)));
        QWidget* shown = nullptr;
        QTimer::singleShot(50, window.get(), [&] {
            shown = QApplication::activePopupWidget();
            if (shown) shown->close();
        });
        QTest::keyClick(ui->seIn, Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(shown, ui->commands.pMenuIn);
        QVERIFY(!ui->commands.pDiagramMenu->isVisible());

        QTest::mouseClick(ui->pbDiagram, Qt::RightButton, {}, QPoint(104, 100));
        QCOMPARE(ui->view.MarkerIndex, std::uint8_t{10});
        QTest::qWait(50);
        QVERIFY(!ui->commands.pDiagramMenu->isVisible());
    }

    void hover_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("tip");  // empty: none
        const QString sample;
        const QString sixVolt = QStringLiteral("-30;7.250;8.100\r\n  0;7.000\r\n 25;6.800\r\n 50;6.700;6.900");
        QTest::newRow("first column, 12 V table")
            << sample << QPoint(25, 100)
            << QStringLiteral("Temp:-30\u00B0C\n12V: vOff 16.200V   0.0mV/\u00B0C, vOn 14.500V   0.0mV/\u00B0C");
        QTest::newRow("nearest column: -29")
            << sample << QPoint(36, 60)
            << QStringLiteral("Temp:-29\u00B0C\n12V: vOff 16.170V -30.0mV/\u00B0C, vOn 14.482V -18.0mV/\u00B0C");
        QTest::newRow("halfway goes left") << sample << QPoint(29, 150)
                                           << QStringLiteral("Temp:-30\u00B0C\n12V: vOff 16.200V   0.0mV/\u00B0C, vOn 14.500V   0.0mV/\u00B0C");
        QTest::newRow("last column")
            << sample << QPoint(664, 169)
            << QStringLiteral("Temp: 50\u00B0C\n12V: vOff 13.800V -30.0mV/\u00B0C, vOn 13.400V  -1.0mV/\u00B0C");
        QTest::newRow("6 V table: both batteries")
            << sixVolt << QPoint(26, 41)
            << QStringLiteral("Temp:-30\u00B0C\n12V: vOff 16.200V   0.0mV/\u00B0C, vOn 14.500V   0.0mV/\u00B0C\n"
                              "6V: vOff 8.100V   0.0mV/\u00B0C, vOn 7.250V   0.0mV/\u00B0C");
        QTest::newRow("left of the plot") << sample << QPoint(24, 100) << QString();
        QTest::newRow("right of the plot") << sample << QPoint(666, 100) << QString();
        QTest::newRow("over the legend") << sample << QPoint(300, 20) << QString();
        QTest::newRow("below the plot") << sample << QPoint(300, 171) << QString();
        QTest::newRow("table in error") << QStringLiteral("x") << QPoint(300, 100) << QString();
    }
    void hover() {
        QFETCH(QString, table);
        QFETCH(QPoint, at);
        QFETCH(QString, tip);
        if (!table.isEmpty()) Load(table);
        ui->pbDiagram->repaint();
        const std::uint8_t marker = ui->view.MarkerIndex;
        QCOMPARE(ui->pbDiagram->HoverText(at.x(), at.y()), tip);
        QHelpEvent event(QEvent::ToolTip, at, ui->pbDiagram->mapToGlobal(at));
        QCoreApplication::sendEvent(ui->pbDiagram, &event);
        if (tip.isEmpty())
            QTRY_VERIFY(!QToolTip::isVisible());
        else
            QTRY_COMPARE(QToolTip::text(), tip);
        QToolTip::hideText();
        QCOMPARE(ui->view.MarkerIndex, marker);  // a hover never moves the marker
    }
};

QTEST_MAIN(DiagramExportTest)
#include "test_diagram_export.moc"
