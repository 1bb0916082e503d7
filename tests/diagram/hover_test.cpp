// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The column under the pointer, what the tooltip reads there, and what a screen reader hears.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/diagram.h"
#include "diagram/describe.h"
#include "diagram/hover.h"
#include "engine/recompute.h"
#include "engine/sample.h"
#include "tests/support/recording_canvas.h"

namespace vorlix {
namespace {

CorrectionTable TableOf(std::vector<std::string_view> lines) {
    CorrectionTable table;
    Recompute(table, lines, "date", "time");
    return table;
}

// The view as a paint of `width` x 200 leaves it.
ViewState PaintedView(const CorrectionTable& table, int width) {
    ViewState view;
    test::RecordingCanvas canvas;
    PaintDiagram(canvas, table, view, width, 200);
    return view;
}

TEST(ColumnAt, NearestColumnAtThePaintsOwnRounding) {
    const CorrectionTable table = TableOf({kSampleTable.begin(), kSampleTable.end()});
    const ViewState view = PaintedView(table, 745);  // ScaleX 8.25: columns 1, 2, 3 at 33, 41, 50
    ASSERT_EQ(view.ScaleX, Extended(33) / 4);
    struct Case {
        int x, y;
        std::optional<int> column;
    };
    for (const Case c : {Case{25, 100, 0}, Case{37, 100, 1} /* halfway: the left one */, Case{41, 100, 2},
                         Case{45, 100, 2}, Case{46, 100, 3}, Case{685, 100, 80}, Case{300, 40, 33},
                         Case{300, 170, 33}, Case{24, 100, {}}, Case{686, 100, {}}, Case{300, 39, {}},
                         Case{300, 171, {}}})
        EXPECT_EQ(ColumnAt(table, view, c.x, c.y, 200), c.column) << c.x << ", " << c.y;

    const CorrectionTable broken = TableOf({"x"});
    EXPECT_EQ(ColumnAt(broken, view, 300, 100, 200), std::nullopt);
}

TEST(HoverText, TheTablesOwnBatteryBesideTwelveVolts) {
    struct Case {
        const char* name;
        std::vector<std::string_view> table;
        int column;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"12 V: one line", {kSampleTable.begin(), kSampleTable.end()}, 1,
         "Temp:-29\xB0" "C\n12V: vOff 16.170V -30.0mV/\xB0" "C, vOn 14.482V -18.0mV/\xB0" "C"},
        {"6 V", {"-30;7.250;8.100", " 50;6.700;6.900"}, 0,
         "Temp:-30\xB0" "C\n12V: vOff 16.200V   0.0mV/\xB0" "C, vOn 14.500V   0.0mV/\xB0" "C\n"
         "6V: vOff 8.100V   0.0mV/\xB0" "C, vOn 7.250V   0.0mV/\xB0" "C"},
    };
    for (const Case& c : cases) {
        const CorrectionTable table = TableOf(c.table);
        ASSERT_EQ(table.ErrorLine, 0u) << c.name;
        EXPECT_EQ(HoverText(table, c.column), c.text) << c.name;
    }
    // A cell's table at its last degree: 12 V first, then the cell's own 2300 and 2230 mV.
    const CorrectionTable cell = TableOf({"-20;2.450;2.700", " 50;2.230;2.300"});
    ASSERT_EQ(cell.VoltFactor, 6);
    const std::string text = HoverText(cell, 70);
    EXPECT_EQ(text.substr(0, 29), "Temp: 50\xB0" "C\n12V: vOff 13.800V ") << text;
    EXPECT_NE(text.find("\n2V: vOff 2.300V "), std::string::npos) << text;
    EXPECT_NE(text.find(", vOn 2.230V "), std::string::npos) << text;
}

// The marked degree in words, as a screen reader reads the diagram.
TEST(MarkerDescription, ReadsAsTheReadoutsShowTheMarkedDegree) {
    const CorrectionTable sample = TableOf({kSampleTable.begin(), kSampleTable.end()});
    const CorrectionTable sixVolt = TableOf({"-30;7.250;8.100", "  0;7.000", " 25;6.800", " 50;6.700;6.900"});
    const CorrectionTable cell = TableOf({"-20;2.4;2.5", "30;2.2;2.3"});
    struct Case {
        const CorrectionTable& table;
        int column;
        std::string_view text;
    };
    for (const Case& c : {
             Case{sample, 0, "-30 \xB0" "C: switch-off 16.200 V, switch-on 14.500 V"},
             // VOnTable[0] = 14482: the lower readout's 14.482V
             Case{sample, 1, "-29 \xB0" "C: switch-off 16.170 V, switch-on 14.482 V"},
             Case{sample, 80, "50 \xB0" "C: switch-off 13.800 V, switch-on 13.400 V"},
             Case{sixVolt, 0, "-30 \xB0" "C: switch-off 16.200 V, switch-on 14.500 V; 6 V battery: switch-off 8.100 V, "
                              "switch-on 7.250 V"},
             Case{cell, 50, "30 \xB0" "C: switch-off 13.800 V, switch-on 13.200 V; 2 V battery: switch-off 2.300 V, "
                            "switch-on 2.200 V"},
         })
        EXPECT_EQ(MarkerDescription(c.table, c.column), c.text) << c.column;
}

}  // namespace
}  // namespace vorlix
