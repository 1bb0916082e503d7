// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The diagram inside the window: its paint, the marker keys and a click.
#include <QAction>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <memory>

#include "app/main_window.h"
#include "diagram/diagram.h"
#include "diagram/format.h"
#include "qtcanvas/qt_canvas.h"
#include "tests/app/fake_desktop.h"

// Compares the diagram the main window shows, pixel for pixel, with one painted separately from
// the same table and view. The slots send a key or a click, then check the marker in the window's
// view, the actions beside it and the picture. Each slot gets a new desktop and window, so marker
// moves do not carry over.
class DiagramWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeDesktop> desktop;
    std::unique_ptr<TfrmMain> window;

    // The diagram as the window's table and a marker at `marker` paint it on their own.
    QImage Expected(std::uint8_t marker) const {
        // A copy, so that setting the marker for the expected picture leaves the window's own view
        // alone.
        vorlix::ViewState view = window->view;
        view.MarkerIndex = marker;
        QImage image(window->pbDiagram->size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        vorlix::QtCanvas canvas(painter);
        vorlix::PaintDiagram(canvas, window->table, view, image.width(), image.height());
        return image;
    }
    QImage Shown() const { return window->pbDiagram->grab().toImage().convertToFormat(QImage::Format_RGB32); }

private slots:
    void init() {
        desktop = std::make_unique<FakeDesktop>();
        window = std::make_unique<TfrmMain>(*desktop);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // The window was built on a reference to the desktop, so it goes first.
    void cleanup() {
        window.reset();
        desktop.reset();
    }

    void f9MovesTheReadoutsToTheNextDegree() {
        QCOMPARE(Shown(), Expected(0));
        window->seIn->setFocus();
        QTest::keyClick(window->seIn, Qt::Key_F9);
        QCOMPARE(window->view.MarkerIndex, std::uint8_t{1});
        QVERIFY(window->actLeft->isEnabled());
        QVERIFY(window->actRight->isEnabled());
        const QImage shown = Shown();
        QCOMPARE(shown, Expected(1));  // the marker and readouts of -29 degrees
        QVERIFY(shown != Expected(0));
        QCOMPARE(window->view.MarkerX, vorlix::Rnd(window->view.ScaleX) + 25);
    }

    void clickStepsTheMarkerBeyondIt() {
        Shown();
        QTest::mouseClick(window->pbDiagram, Qt::LeftButton, {}, QPoint(104, 100));
        const vorlix::ViewState& view = window->view;
        QVERIFY(view.MarkerX > 104);
        // The degree before the marker lies at or left of the click, so the marker is the nearest
        // one beyond it. At 8 pixels a degree, 25 + 72 = 97 and 25 + 80 = 105 would put it at
        // index 10.
        QVERIFY(vorlix::Rnd((view.MarkerIndex - 1) * view.ScaleX) + 25 <= 104);
        QVERIFY(window->actLeft->isEnabled());
        QCOMPARE(Shown(), Expected(view.MarkerIndex));

        QTest::mouseClick(window->pbDiagram, Qt::LeftButton, {}, QPoint(5, 100));
        QCOMPARE(window->view.MarkerIndex, std::uint8_t{0});
        QVERIFY(!window->actLeft->isEnabled());
    }
};

QTEST_MAIN(DiagramWindowTest)
#include "window_test.moc"
