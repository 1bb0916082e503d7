// The marked degree in words, as a screen reader reads the diagram.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "diagram/describe.h"
#include "engine/recompute.h"
#include "engine/sample.h"

namespace vorlix {
namespace {

// Goes through Recompute, so the texts are checked against what the parser leaves behind. Its
// result is dropped: a line that fails to parse shows up only as a wrong text.
CorrectionTable TableOf(std::vector<std::string_view> lines) {
    CorrectionTable table;
    Recompute(table, lines, "date", "time");
    return table;
}

TEST(MarkerDescription, ReadsAsTheReadoutsShowTheMarkedDegree) {
    const CorrectionTable sample = TableOf({kSampleTable.begin(), kSampleTable.end()});
    const CorrectionTable sixVolt = TableOf({"-30;7.250;8.100", "  0;7.000", " 25;6.800", " 50;6.700;6.900"});
    // A column counts degrees from the first temperature, so column 50 here is -20 + 50 = 30
    // degrees. The 12 V figures come first: 2.2 V * 6 = 13.2 V.
    const CorrectionTable cell = TableOf({"-20;2.4;2.5", "30;2.2;2.3"});
    struct Case {
        const CorrectionTable& table;
        int column;
        std::string_view text;
    };
    for (const Case& c : {
             // The literal breaks after \xB0 because a hex escape takes in the hex digits that
             // follow it, and C is one.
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
