// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window must look the same whatever fonts the machine has: a user compares what they see
// with a colleague's screenshot or printout. The start-up window, the diagram of a typed table
// and the menu row are drawn under each font set below, each in a process of its own (fontconfig
// reads its configuration once per process) given a FONTCONFIG_FILE written here; every set must
// give the pixels of the first, and the diagram's given coordinates must hold in each.
//
// The font packages are read from FONT_SET_ROOT (default /): a folder into which they were
// unpacked with dpkg -x serves as well, for a machine where they are not installed.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/window/main_window.h"
#include "tests/support/window_access.h"
#include "diagram/diagram.h"
#include "qtcanvas/faces.h"
#include "qtcanvas/qt_canvas.h"
#include "tests/support/fake_desktop.h"

namespace {

struct FontSet {
    const char* name;
    const char* packages;            // for the message when one is missing
    std::vector<const char*> dirs;   // font folders under the root
    std::vector<const char*> rules;  // fontconfig rules of the packages, as the package enables them
};

// The first set is the one the others must match. Every set has the machine's own rules
// (/etc/fonts/conf.d) as a user has them; the packages' own rules are added in case they are
// unpacked rather than installed.
const std::vector<FontSet>& FontSets() {
    static const std::vector<FontSet> sets = {
        {"the project's fonts", "fonts-liberation fonts-dejavu-core",
         {"usr/share/fonts/truetype/liberation", "usr/share/fonts/truetype/dejavu"}, {}},
        // Ghostscript's fonts, which printing and office packages bring: their rules make
        // "courier" Nimbus Mono PS, whose cell is taller than the readouts' rows.
        {"fonts-urw-base35", "fonts-liberation fonts-dejavu-core fonts-urw-base35",
         {"usr/share/fonts/truetype/liberation", "usr/share/fonts/truetype/dejavu",
          "usr/share/fonts/opentype/urw-base35"},
         {"etc/fonts/conf.d/61-urw-*.conf"}},
        // Faces with tall line gaps, and the Droid fallback preferred to everything.
        {"fonts-droid-fallback and fonts-noto-core",
         "fonts-liberation fonts-dejavu-core fonts-droid-fallback fonts-noto-core",
         {"usr/share/fonts/truetype/liberation", "usr/share/fonts/truetype/dejavu",
          "usr/share/fonts/truetype/droid", "usr/share/fonts/truetype/noto"},
         {"etc/fonts/conf.avail/30-droid-noto.conf", "etc/fonts/conf.avail/65-droid-sans-fallback.conf"}},
        // No font on the machine at all: the program's own faces are all it needs.
        {"no fonts", "", {}, {}},
    };
    return sets;
}

QString Root() {
    const QByteArray root = qgetenv("FONT_SET_ROOT");
    return root.isEmpty() ? QStringLiteral("/") : QString::fromLocal8Bit(root);
}

// A rule file that is a link into the package's own folder (conf.d -> /usr/share/...) is
// followed under the root too.
QString UnderRoot(const QString& path) {
    const QDir root(Root());
    const QString full = root.filePath(path);
    const QString target = QFile::symLinkTarget(full);
    if (target.isEmpty()) return full;
    return target.startsWith(root.absolutePath()) ? target : root.filePath(target.mid(1));
}

// The configuration of one set, or an empty string with `missing` naming the absent folder.
QByteArray FontConfig(const FontSet& set, const QString& cacheDir, QString& missing) {
    QByteArray conf = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n";
    for (const char* dir : set.dirs) {
        const QString path = QDir(Root()).filePath(QLatin1String(dir));
        if (!QFileInfo(path).isDir()) {
            missing = path;
            return {};
        }
        conf += "  <dir>" + path.toUtf8() + "</dir>\n";
    }
    conf += "  <cachedir>" + cacheDir.toUtf8() + "</cachedir>\n";
    conf += "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n";
    for (const char* rule : set.rules) {
        const QFileInfo pattern{QLatin1String(rule)};
        const QDir dir(QDir(Root()).filePath(pattern.path()));
        const QStringList found = dir.entryList({pattern.fileName()}, QDir::Files | QDir::System);
        if (found.isEmpty()) {
            missing = dir.filePath(pattern.fileName());
            return {};
        }
        for (const QString& file : found)
            conf += "  <include>" + UnderRoot(pattern.path() + u'/' + file).toUtf8() + "</include>\n";
    }
    return conf + "</fontconfig>\n";
}

// The diagram's texts as it draws them on the window's canvas: "x y text", and its widths.
class TextRecorder final : public vorlix::Canvas {
public:
    explicit TextRecorder(vorlix::Canvas& canvas) : canvas_(canvas) {}
    QStringList lines;

    void SetFontName(std::string_view name) override { canvas_.SetFontName(name); }
    void SetFontSize(int points) override { canvas_.SetFontSize(points); }
    void SetFontColour(vorlix::Colour colour) override { canvas_.SetFontColour(colour); }
    void SetPenWidth(int pixels) override { canvas_.SetPenWidth(pixels); }
    void SetPenColour(vorlix::Colour colour) override { canvas_.SetPenColour(colour); }
    void SetPenStyle(vorlix::PenStyle style) override { canvas_.SetPenStyle(style); }
    void MoveTo(int x, int y) override { canvas_.MoveTo(x, y); }
    void LineTo(int x, int y) override { canvas_.LineTo(x, y); }
    void TextOut(int x, int y, std::string_view text) override {
        lines << QStringLiteral("text %1 %2 %3").arg(x).arg(y).arg(QString::fromLatin1(text.data(), text.size()));
        canvas_.TextOut(x, y, text);
    }
    int TextWidth(std::string_view text) override {
        const int width = canvas_.TextWidth(text);
        lines << QStringLiteral("width %1 %2").arg(width).arg(QString::fromLatin1(text.data(), text.size()));
        return width;
    }

private:
    vorlix::Canvas& canvas_;
};

// The widget's pixels once they have stopped changing: the editors colour their text in idle
// time, after the first paint.
QImage Settled(QWidget& widget) {
    QImage last = widget.grab().toImage();
    for (int i = 0; i < 100; ++i) {
        QTest::qWait(20);
        QImage now = widget.grab().toImage();
        if (now == last && i >= 2) break;
        last = std::move(now);
    }
    return last;
}

bool WriteLines(const QString& path, const QStringList& lines) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(lines.join(u'\n').toUtf8() + '\n') > 0;
}

// A table with two-decimal voltage labels, typed as the user types it.
constexpr const char* kTypedTable[] = {"-10;13.80;15.25", " 15;13.6", " 40;13.45;14.65"};

// Draws everything the checks look at into `out`, as the program starts (its faces made the
// application's first): 0 when all of it was written.
int Draw(const QString& out, int argc, char* argv[]) {
    QApplication application(argc, argv);
    vorlix::UseBundledFaces();
    FakeDesktop desktop;
    TfrmMain window(desktop);
    for (Editor* editor : {WindowAccess(window).seIn, WindowAccess(window).seOut}) editor->SendScintilla(QsciScintillaBase::SCI_SETCARETPERIOD, 0UL);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    bool written = Settled(window).save(out + QStringLiteral("/window.png"));
    written = WindowAccess(window).pbDiagram->grab().toImage().save(out + QStringLiteral("/diagram.png")) && written;

    QStringList menu;
    for (QAction* item : window.menuBar()->actions()) {
        const QRect place = window.menuBar()->actionGeometry(item);
        menu << QStringLiteral("%1 %2 %3").arg(place.left()).arg(place.right()).arg(item->text());
    }
    menu << QStringLiteral("bar %1").arg(window.menuBar()->width());
    written = WriteLines(out + QStringLiteral("/menu.txt"), menu) && written;

    {
        QImage image(WindowAccess(window).pbDiagram->size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        vorlix::QtCanvas canvas(painter);
        TextRecorder recorder(canvas);
        vorlix::ViewState view = WindowAccess(window).view;
        vorlix::PaintDiagram(recorder, WindowAccess(window).table, view, image.width(), image.height());
        written = WriteLines(out + QStringLiteral("/texts.txt"), recorder.lines) && written;
    }

    WindowAccess(window).seIn->setFocus();
    WindowAccess(window).seIn->SendScintilla(QsciScintillaBase::SCI_SELECTALL);
    for (const char* line : kTypedTable) {
        if (line != kTypedTable[0]) QTest::keyClick(WindowAccess(window).seIn, Qt::Key_Return);
        QTest::keyClicks(WindowAccess(window).seIn, QString::fromLatin1(line));
    }
    const QImage typed = Settled(*WindowAccess(window).pbDiagram);
    if (WindowAccess(window).table.ErrorLine != 0) return 2;
    written = typed.save(out + QStringLiteral("/typed.png")) && written;
    return written ? 0 : 3;
}

struct Drawn {
    QString folder;  // empty when the set could not be drawn
    QString why;
};

std::vector<Drawn>& Results() {
    static std::vector<Drawn> results;
    return results;
}

// Each set in a child forked before Qt starts in this process, so that each reads its own
// configuration; fork without exec also runs under a cross build's emulator.
void DrawAll(const QString& work, int argc, char* argv[]) {
    for (std::size_t i = 0; i < FontSets().size(); ++i) {
        const FontSet& set = FontSets()[i];
        const QString folder = work + QStringLiteral("/set-%1").arg(i);
        QDir().mkpath(folder);
        QString missing;
        const QByteArray conf = FontConfig(set, folder + QStringLiteral("/cache"), missing);
        if (conf.isEmpty()) {
            Results().push_back({{}, QStringLiteral("%1 is missing: install %2 (tools/packages.txt)").arg(missing, QLatin1String(set.packages))});
            continue;
        }
        const QString confPath = folder + QStringLiteral("/fonts.conf");
        QFile file(confPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(conf) != conf.size()) {
            Results().push_back({{}, QStringLiteral("cannot write ") + confPath});
            continue;
        }
        file.close();
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            ::setenv("FONTCONFIG_FILE", confPath.toLocal8Bit().constData(), 1);
            // The user's own font folders (~/.fonts, ~/.local/share/fonts) stay out as well.
            ::setenv("HOME", folder.toLocal8Bit().constData(), 1);
            ::setenv("XDG_DATA_HOME", folder.toLocal8Bit().constData(), 1);
            const int status = Draw(folder, argc, argv);
            std::fflush(nullptr);
            ::_exit(status);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            Results().push_back({{}, QStringLiteral("drawing under %1 failed (status %2)").arg(QLatin1String(set.name)).arg(status)});
        else
            Results().push_back({folder, {}});
    }
}

QStringList ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("<unreadable %1>").arg(path)};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

QImage Picture(const Drawn& drawn, const char* name) {
    return QImage(drawn.folder + u'/' + QLatin1String(name)).convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class FontSetTest : public QObject {
    Q_OBJECT

private:
    // Every set's row of a data-driven check.
    static void SetRows() {
        QTest::addColumn<int>("set");
        for (std::size_t i = 0; i < FontSets().size(); ++i) QTest::newRow(FontSets()[i].name) << int(i);
    }
    static const Drawn& Fetched() {
        QFETCH(int, set);
        return Results()[std::size_t(set)];
    }

private slots:
    void samePixelsAsTheFirstSet_data() { SetRows(); }
    void samePixelsAsTheFirstSet() {
        const Drawn& drawn = Fetched();
        QVERIFY2(drawn.why.isEmpty(), qPrintable(drawn.why));
        const Drawn& first = Results().front();
        QVERIFY2(first.why.isEmpty(), qPrintable(first.why));
        for (const char* name : {"window.png", "typed.png"}) {
            const QImage mine = Picture(drawn, name), theirs = Picture(first, name);
            QVERIFY2(!mine.isNull(), name);
            QCOMPARE(mine.size(), theirs.size());
            int differ = 0;
            QRect where;
            for (int y = 0; y < mine.height(); ++y)
                for (int x = 0; x < mine.width(); ++x)
                    if (mine.pixel(x, y) != theirs.pixel(x, y)) {
                        ++differ;
                        where |= QRect(x, y, 1, 1);
                    }
            QVERIFY2(differ == 0, qPrintable(QStringLiteral("%1: %2 pixels differ from %3's, within (%4, %5)-(%6, %7); pictures in %8")
                                                 .arg(QLatin1String(name)).arg(differ).arg(QLatin1String(FontSets().front().name))
                                                 .arg(where.left()).arg(where.top()).arg(where.right()).arg(where.bottom())
                                                 .arg(drawn.folder)));
        }
        QCOMPARE(ReadLines(drawn.folder + QStringLiteral("/texts.txt")), ReadLines(first.folder + QStringLiteral("/texts.txt")));
    }

    // The start-up diagram (725 x 200, the sample table, marker at -30 degrees): the top border
    // from (25, 40) to (665, 40) whole under the readouts, the marker's bar over its start.
    void topBorderIsWhole_data() { SetRows(); }
    void topBorderIsWhole() {
        const Drawn& drawn = Fetched();
        QVERIFY2(drawn.why.isEmpty(), qPrintable(drawn.why));
        const QImage diagram = Picture(drawn, "diagram.png");
        QCOMPARE(diagram.size(), QSize(725, 200));
        for (int x = 20; x < 30; ++x) QCOMPARE(diagram.pixel(x, 40), qRgb(255, 255, 255));
        int gaps = 0;
        for (int x = 30; x < 665; ++x) gaps += diagram.pixel(x, 40) != qRgb(26, 26, 26);
        QVERIFY2(gaps == 0, qPrintable(QStringLiteral("%1 of the border's pixels from x = 30 to 664 are not dark gray").arg(gaps)));
        QCOMPARE(diagram.pixel(665, 40), qRgb(128, 128, 128));  // the 16.3 V line's tick begins
    }

    // The texts where the diagram's layout puts them: the voltage labels at x = 683, the
    // readouts one text width of 182 pixels apart after the legend.
    void textsStandWhereTheLayoutSays_data() { SetRows(); }
    void textsStandWhereTheLayoutSays() {
        const Drawn& drawn = Fetched();
        QVERIFY2(drawn.why.isEmpty(), qPrintable(drawn.why));
        const QStringList texts = ReadLines(drawn.folder + QStringLiteral("/texts.txt"));
        for (const char* label : {"text 683 153 13.5", "text 683 132 14.0", "text 683 110 14.5", "text 683 88 15.0",
                                  "text 683 67 15.5", "text 683 45 16.0"})
            QVERIFY2(texts.contains(QLatin1String(label)), label);
        QVERIFY(texts.contains(QStringLiteral("width 182 2.417V   0.0mV/\u00B0C  ")));
        for (const char* readout : {"text 189 20 2.417V   0.0mV/\u00B0C", "text 371 20 7.250V   0.0mV/\u00B0C",
                                    "text 553 20 14.500V   0.0mV/\u00B0C", "text 189 3 2.700V   0.0mV/\u00B0C"})
            QVERIFY2(texts.contains(QString::fromUtf8(readout)), readout);
        // The labels' pixels begin at their column: nothing of them left of x = 683.
        const QImage diagram = Picture(drawn, "diagram.png");
        int lit = 0;
        for (int y = 37; y < 37 + 18; ++y) {
            for (int x = 680; x < 683; ++x) QCOMPARE(diagram.pixel(x, y), qRgb(0, 0, 0));
            for (int x = 683; x < 725; ++x) lit += diagram.pixel(x, y) != qRgb(0, 0, 0);
        }
        QVERIFY(lit > 0);
    }

    // Every item of the menu row inside its 725 pixels, whatever sans-serif faces the machine has.
    void menuRowFits_data() { SetRows(); }
    void menuRowFits() {
        QFETCH(int, set);
        const Drawn& drawn = Results()[std::size_t(set)];
        QVERIFY2(drawn.why.isEmpty(), qPrintable(drawn.why));
        const QStringList menu = ReadLines(drawn.folder + QStringLiteral("/menu.txt"));
        QCOMPARE(menu.size(), 8);
        QCOMPARE(menu.last(), QStringLiteral("bar 725"));
        for (const QString& item : menu.mid(0, 7)) {
            const int left = item.section(u' ', 0, 0).toInt(), right = item.section(u' ', 1, 1).toInt();
            QVERIFY2(left >= 0 && right > left && right < 725, qPrintable(item));
        }
        qInfo("the row's last item under %s: %s", FontSets()[std::size_t(set)].name, qPrintable(menu.at(6)));
    }
};

int main(int argc, char* argv[]) {
    QTemporaryDir work;
    if (!work.isValid()) return 1;
    DrawAll(work.path(), argc, argv);
    QGuiApplication application(argc, argv);
    FontSetTest test;
    const int failed = QTest::qExec(&test, argc, argv);
    work.setAutoRemove(failed == 0);  // the pictures of a failure stay for a look
    return failed;
}

#include "test_font_sets.moc"
