// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Comparing in the window: the commands and their keys, the reference's curves in the diagram
// (dashed, under the current ones, in the plot, in the exports too), the tooltip and the status
// line; without a reference the diagram is exactly as ever.
#include <QDir>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/view/diagram_export.h"
#include "app/window/main_window.h"
#include "tests/support/window_fixture.h"
#include "diagram/reference.h"
#include "engine/sample.h"
#include "engine/text.h"
#include "tests/support/fake_desktop.h"

namespace {

QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

const QRgb kGreen = qRgb(0, 128, 0);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kReferenceGreen = qRgb(vorlix::kReferenceGreen.r, vorlix::kReferenceGreen.g, vorlix::kReferenceGreen.b);
const QRgb kReferenceRed = qRgb(vorlix::kReferenceRed.r, vorlix::kReferenceRed.g, vorlix::kReferenceRed.b);
bool IsReference(QRgb c) { return c == kReferenceGreen || c == kReferenceRed; }

QString Sample() { return QString::fromLatin1(vorlix::JoinLines(vorlix::kSampleTable, "\r\n")); }
// The sample with its switch-on point at 20 °C raised by 50 mV.
QString Moved() { return Sample().replace(QStringLiteral(" 20;13.6\r"), QStringLiteral(" 20;13.65\r")); }

}  // namespace

class CompareTest : public QObject, WindowFixture {
    Q_OBJECT

    QString Write(const QString& name, const QString& text) {
        QFile file(Path(name));
        if (!file.open(QIODevice::WriteOnly)) return {};
        file.write(text.toLatin1());
        return Path(name);
    }
    void Load(const QString& text) {
        ui->seIn->ReplaceText(text.toStdString());
        window->seInChange();
    }
    QImage Shown() const { return Rgb(ui->pbDiagram->grab().toImage()); }
    // Chooses `path` in the dialog of Compare with….
    void CompareWith(const QString& path) {
        desktop->files = {path};
        ui->commands.actCompare->trigger();
    }

    // A new window that repaints by `policy`, shown, its marker off the curves' first pixels.
    void Open(RepaintPolicy policy) {
        StartWindow(policy);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTRY_COMPARE(ui->pbDiagram->size(), QSize(725, 200));
        ui->commands.actRight->trigger();
        ui->commands.actRight->trigger();
    }

private slots:
    void init() {
        StartDesktop();
        QVERIFY(dir->isValid());
        Open(RepaintPolicy::Touched);
    }
    void cleanup() {
        EndWindow();
        dir.reset();
    }

    // Taking the reference's pixels away leaves today's picture: every pixel that changed is
    // the reference's, the current curves keep every pixel of theirs, and the dashes leave gaps.
    void referenceIsDashedUnderTheCurves() {
        Load(Moved());
        const QImage plain = Shown();
        CompareWith(Write(QStringLiteral("sample.txt"), Sample()));
        QVERIFY(desktop->messages.isEmpty());
        const QImage compared = Shown();
        int changed = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                const QRgb before = plain.pixel(x, y), after = compared.pixel(x, y);
                if (before == kGreen || before == kRed) QCOMPARE(after, before);
                if (before == after) continue;
                ++changed;
                QVERIFY2(IsReference(after), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                QVERIFY2(x >= 25 && x <= 665 && y >= 40 && y <= 170, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        QVERIFY(changed > 100);
        // From -29 °C to 19 °C the old switch-on curve lies a few pixels below the new one: its
        // columns there are dashed, three pixels on and three off.
        int columns = 0, lit = 0;
        for (int x = 120; x < 420; ++x) {
            ++columns;
            bool any = false;
            for (int y = 40; y <= 170; ++y) any = any || compared.pixel(x, y) == kReferenceGreen;
            lit += any;
        }
        QVERIFY2(lit > columns / 3 && lit < 2 * columns / 3, qPrintable(QStringLiteral("%1 of %2").arg(lit).arg(columns)));
        // Where both start, the current curve's pixel shows.
        QCOMPARE(compared.pixel(25, 118), kGreen);
        QCOMPARE(compared.pixel(25, 44), kRed);

        ui->commands.actStopComparing->trigger();
        QCOMPARE(Shown(), plain);
        Open(RepaintPolicy::Whole);
        Load(Moved());
        CompareWith(Path(QStringLiteral("sample.txt")));
        QCOMPARE(Shown(), compared);  // the whole way round paints the same
    }

    // The plot, where no text's smoothed edge can take a reference's colour.
    void noReferenceNoPixelOfIt() {
        const QImage shown = Shown();
        for (int y = 40; y <= 170; ++y)
            for (int x = 25; x <= 665; ++x) QVERIFY(!IsReference(shown.pixel(x, y)));
        QVERIFY(!ui->reference);
        QVERIFY(!ui->commands.actStopComparing->isEnabled());
    }

    // A reference reaching beyond the voltage axis stays inside the plot; stopping brings the
    // table's own picture back.
    void referenceIsClippedToThePlot() {
        Load(QStringLiteral("0;13.600;14.000\r\n40;13.400;13.800"));
        const QImage plain = Shown();
        CompareWith(Write(QStringLiteral("wide.txt"), QStringLiteral("-20;14.400;15.900\n20;13.500;13.900\n60;12.000;13.000\n")));
        const QImage shown = Shown();
        int reference = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                if (!IsReference(shown.pixel(x, y))) continue;
                ++reference;
                QVERIFY2(x >= 25 && x <= 665 && y >= 40 && y <= 170, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        QVERIFY(reference > 50);
        ui->commands.actStopComparing->trigger();
        QCOMPARE(Shown(), plain);
    }

    // Degrees only the reference has are drawn: a -20..50 table against a -30..50 reference
    // runs its axis from -30, 8 pixels a degree, so that the table's -20 stands at x = 105 and
    // the reference's -30..-21 lies left of it. The marker keeps to the table's degrees; the
    // pointer there reads what the reference had. The exports show the same.
    void plotSpansBothRanges() {
        Load(QStringLiteral("-20;14.400;16.000\r\n20;13.600;14.700\r\n50;13.400;13.800"));
        const QImage plain = Shown();
        CompareWith(Write(QStringLiteral("older.txt"), QStringLiteral("-30;14.500;16.000\n20;13.600;14.700\n50;13.400;13.800\n")));
        QVERIFY(desktop->messages.isEmpty());
        QVERIFY2(ui->lblStatus->text().contains(QStringLiteral(" of 81 degrees differ")), qPrintable(ui->lblStatus->text()));
        const QImage shown = Shown();
        const auto count = [](const QImage& image, int from, int to, auto is) {
            int n = 0;
            for (int y = 40; y <= 170; ++y)
                for (int x = from; x <= to; ++x) n += is(image.pixel(x, y));
            return n;
        };
        const auto current = [](QRgb c) { return c == kGreen || c == kRed; };
        QVERIFY(count(plain, 25, 30, current) > 0);  // alone, the table starts at the left edge
        QVERIFY2(count(shown, 25, 104, IsReference) > 40, "the reference's -30..-21");
        QCOMPARE(count(shown, 25, 103, current), 0);
        QVERIFY(count(shown, 104, 110, current) > 0);

        ui->pbDiagram->repaint();
        QCOMPARE(ui->pbDiagram->HoverText(25, 100),
                 QString::fromLatin1("Temp:-30\xB0" "C\nvOff -, was 16.000 V\nvOn -, was 14.500 V"));
        QVERIFY(ui->pbDiagram->HoverText(24, 100).isEmpty());
        for (int i = 0; i < 5; ++i) ui->commands.actLeft->trigger();
        QCOMPARE(ui->pbDiagram->MarkedDegree(), QVariant(-20));
        QVERIFY(!ui->commands.actLeft->isEnabled());
        ui->pbDiagram->ClickMarker(30);
        QCOMPARE(ui->pbDiagram->MarkedDegree(), QVariant(-20));
        const QImage marked = Shown();
        QCOMPARE(marked.pixel(105, 100), qRgb(255, 255, 255));  // the marker's stem at -20

        QCOMPARE(Rgb(DiagramImage(ui->pbDiagram->Picture(), 1)), marked);
        Open(RepaintPolicy::Whole);
        Load(QStringLiteral("-20;14.400;16.000\r\n20;13.600;14.700\r\n50;13.400;13.800"));
        CompareWith(Path(QStringLiteral("older.txt")));
        for (int i = 0; i < 5; ++i) ui->commands.actLeft->trigger();
        QCOMPARE(Shown(), marked);  // the whole way round paints the same
        ui->commands.actStopComparing->trigger();
        for (int i = 0; i < 2; ++i) ui->commands.actRight->trigger();
        QCOMPARE(Shown(), plain);
    }

    // "was" is the reference, the current table is the new one.
    void tooltipAndStatusLine() {
        Load(Moved());
        CompareWith(Write(QStringLiteral("sample.txt"), Sample()));
        const QString summary = QString::fromLatin1("54 of 81 degrees differ; largest change +50 mV (switch-on at 20 \xB0" "C)");
        QCOMPARE(ui->lblStatus->text(), summary);
        ui->pbDiagram->repaint();
        QCOMPARE(ui->pbDiagram->HoverText(425, 100),
                 QString::fromLatin1("Temp: 20\xB0" "C\n12V: vOff 14.700V -30.0mV/\xB0" "C, vOn 13.650V -17.0mV/\xB0" "C\n"
                                     "vOff 14.700 V, was 14.700 V (+0 mV)\nvOn 13.650 V, was 13.600 V (+50 mV)"));

        // Every recompute compares again; a table in error shows its error instead.
        Load(Sample());
        QCOMPARE(ui->lblStatus->text(), QStringLiteral("0 of 81 degrees differ"));
        Load(QStringLiteral("x"));
        QVERIFY(!ui->comparison);
        QCOMPARE(ui->lblStatus->text(), QStringLiteral("line 1: temperature is not a whole number"));
        Load(Moved());
        QCOMPARE(ui->lblStatus->text(), summary);  // the reference outlives the error

        ui->commands.actStopComparing->trigger();
        QCOMPARE(ui->lblStatus->text(), QString());
        QVERIFY(!ui->pbDiagram->HoverText(425, 100).contains(QStringLiteral("was")));
    }

    // The saved file is the reference of Ctrl+K; F7 asks for one, Ctrl+Shift+K ends it, all
    // with the input editor's focus; none of them enters the menu row.
    void keysAndCommands() {
        QCOMPARE(ui->commands.actCompare->text(), QString::fromUtf8("Compare &with\u2026"));
        QCOMPARE(ui->commands.actCompare->shortcut(), QKeySequence(Qt::Key_F7));
        QCOMPARE(ui->commands.actCompareSaved->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
        QCOMPARE(ui->commands.actStopComparing->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
        QCOMPARE(window->menuBar()->actions().size(), 7);
        QVERIFY2(!ui->commands.actCompareSaved->isEnabled(), "untitled: nothing saved");

        const QString table = Write(QStringLiteral("table.txt"), Sample());
        window->OpenAtStart(table);
        QVERIFY(ui->commands.actCompareSaved->isEnabled());
        ui->seIn->setFocus();
        QTest::keyClick(ui->seIn, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(ui->seIn, Qt::Key_Space);  // an edit that leaves the thresholds as they were
        QTest::keyClick(ui->seIn, Qt::Key_K, Qt::ControlModifier);
        QVERIFY(ui->reference);
        QCOMPARE(ui->lblStatus->text(), QStringLiteral("0 of 81 degrees differ"));
        QVERIFY(ui->seIn->Modified());
        QTest::keyClick(ui->seIn, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!ui->reference);

        desktop->files = {QString()};  // cancelled
        QTest::keyClick(ui->seIn, Qt::Key_F7);
        QCOMPARE(desktop->dialogs.size(), 1);
        QCOMPARE(desktop->dialogs[0].title, QStringLiteral("Compare With.."));
        QVERIFY(desktop->dialogs[0].filters.contains(QStringLiteral("C header files [*.h] (*.h)")));
        QVERIFY(!ui->reference);
        QCOMPARE(ui->seIn->text(7), QStringLiteral(" 50;13.4;13.800 "));  // no key reached the editor
    }

    // A header serves as the reference straight from its numbers; what is neither a valid
    // table nor a valid header is refused with its reason, the reference kept.
    void headersAndRefusals() {
        desktop->files = {Path(QStringLiteral("usertcdata.h"))};
        ui->commands.actExport->trigger();
        QVERIFY(desktop->messages.isEmpty());
        CompareWith(Path(QStringLiteral("usertcdata.h")));
        QVERIFY(desktop->messages.isEmpty());
        QCOMPARE(ui->lblStatus->text(), QStringLiteral("0 of 81 degrees differ"));

        const QString bad = Write(QStringLiteral("bad.txt"), QStringLiteral("20;13.5\n"));
        CompareWith(bad);
        QCOMPARE(desktop->messages.size(), 1);
        QCOMPARE(desktop->messages[0].text, QStringLiteral("Cannot compare with \"%1\": line 1: fewer than two points.")
                                                 .arg(QDir::toNativeSeparators(bad)));  // backslashes on Windows
        QVERIFY2(ui->reference, "the header stays the reference");
        CompareWith(Path(QStringLiteral("missing.txt")));
        QCOMPARE(desktop->messages.size(), 2);
        QVERIFY(ui->reference);
        // Nine lines from -35 to 50 °C: the reason names lines 1 and 9, as the status line
        // would, not the line 11 that the report gives.
        const QString span = Write(QStringLiteral("span9.txt"),
                                   QStringLiteral("-35;14.6\n-25;14.4\n-15;14.3\n-5;14.1\n5;14\n15;13.8\n25;13.6\n35;13.5\n50;13.3\n"));
        CompareWith(span);
        QCOMPARE(desktop->messages.size(), 3);
        QCOMPARE(desktop->messages[2].text,
                 QStringLiteral("Cannot compare with \"%1\": lines 1 and 9: temperatures -35 and 50 span more than 80 degrees.")
                     .arg(QDir::toNativeSeparators(span)));
    }

    // Saved, copied and printed pictures show what the screen shows.
    void exportsDrawTheReference() {
        Load(Moved());
        CompareWith(Write(QStringLiteral("sample.txt"), Sample()));
        const QImage shown = Shown();
        QCOMPARE(Rgb(DiagramImage(ui->pbDiagram->Picture(), 1)), shown);
        desktop->files = {Path(QStringLiteral("diagram.png"))};
        desktop->filters = {0};
        ui->commands.actSaveDiagram->trigger();
        QCOMPARE(Rgb(QImage(Path(QStringLiteral("diagram.png")))), shown);
    }
};

QTEST_MAIN(CompareTest)
#include "test_compare.moc"
