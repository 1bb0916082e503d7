// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The status line's colour after each recompute in turn: it changes with what the line tells
// (a warning, an error, a comparison) and stays when that stays, in every colour group.
#include <QPalette>
#include <QtTest>
#include <string>
#include <string_view>
#include <vector>

#include "app/widgets/colours.h"
#include "app/widgets/status_line.h"
#include "engine/compare.h"
#include "engine/recompute.h"

namespace {

// Builds two results from short tables, one accepted with a warning and one refused, and feeds
// them through a single StatusLine in a fixed sequence. After each step the text colour is read
// back from the palette and compared with the expected one. Because the same widget is reused,
// each step after the first also tests the change from the step before it.
vorlix::RecomputeResult ResultOf(std::vector<std::string_view> lines) {
    vorlix::CorrectionTable table;
    return vorlix::Recompute(table, lines, "d", "t");
}

class StatusLineTest : public QObject {
    Q_OBJECT

private slots:
    void ColourFollowsWhatItTells() {
        const vorlix::RecomputeResult warned = ResultOf({"20;13", "30;999999"});
        const vorlix::RecomputeResult failed = ResultOf({"20;13", "10;14"});
        // The expected colours only make sense if the first table succeeds with a warning and the
        // second fails.
        QVERIFY(warned.ok() && !warned.warnings.empty());
        QVERIFY(!failed.ok());
        vorlix::Comparison comparison;
        comparison.summary = "the same thresholds";
        struct Step {
            const char* name;
            const vorlix::RecomputeResult& result;
            const vorlix::Comparison* comparison;
            QColor colour;
        };
        const QColor warning(255, 170, 0), error(255, 110, 110);
        // Order matters: repeated steps show that an unchanged state keeps its colour, and the
        // comparison turns the same warned result grey before amber must return.
        const Step steps[] = {
            {"a warning", warned, nullptr, warning},       {"the same warning", warned, nullptr, warning},
            {"an error", failed, nullptr, error},          {"the same error", failed, nullptr, error},
            {"a comparison", warned, &comparison, kLightGrey}, {"the warning again", warned, nullptr, warning},
            {"an error again", failed, nullptr, error},
        };
        StatusLine line(nullptr);
        for (const Step& step : steps) {
            line.Show(step.result, step.result.reason, step.comparison, "20;13\n10;14");
            // A palette stores a colour for each group, so checking Active alone would miss a
            // wrong colour in an inactive or disabled window.
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                QVERIFY2(line.palette().color(group, QPalette::WindowText) == step.colour, step.name);
            QVERIFY2(!line.text().isEmpty(), step.name);
        }
    }
};

}  // namespace

QTEST_MAIN(StatusLineTest)
#include "test_status_line.moc"
