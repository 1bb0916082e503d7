// Arbitrary bytes as a diagram size, a run of marker moves and clicks, and a loaded table file:
// the recompute, then the paint after every move as the window repaints. Besides the
// sanitizers' findings, the marker must stay on the plot and its commands' states must follow.
//
// Input: width, height and the window's height (two bytes each, little end first), the number
// of marker steps (the low four bits of one byte), that many steps, then the table text. A step
// byte is 0 for F9 (right), 1 for F8 (left), and otherwise a click at that share of the width.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "diagram/canvas.h"
#include "diagram/diagram.h"
#include "engine/recompute.h"
#include "engine/text.h"

#include "expect.h"

using namespace vorlix;

namespace {

// Draws nothing; counts the calls and measures texts as a fixed-pitch font would.
class NullCanvas final : public Canvas {
public:
    long long calls = 0;
    void SetFontName(std::string_view) override { ++calls; }
    void SetFontSize(int) override { ++calls; }
    void SetFontColour(Colour) override { ++calls; }
    void SetPenWidth(int) override { ++calls; }
    void SetPenColour(Colour) override { ++calls; }
    void SetPenStyle(PenStyle) override { ++calls; }
    void MoveTo(int, int) override { ++calls; }
    void LineTo(int, int) override { ++calls; }
    void TextOut(int, int, std::string_view text) override {
        ++calls;
        EXPECT(text.find('\0') == std::string_view::npos);
    }
    int TextWidth(std::string_view text) override { return 10 * static_cast<int>(text.size()); }
};

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::uint8_t Byte() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    int Size() { return (Byte() | Byte() << 8) & 0x0FFF; }  // up to 4095 pixels
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in{data, size};
    const int width = in.Size();
    const int height = in.Size();
    const int formHeight = in.Size();
    const int stepCount = in.Byte() & 0x0F;
    std::uint8_t steps[15];
    for (int i = 0; i < stepCount; ++i) steps[i] = in.Byte();

    const std::string_view text(reinterpret_cast<const char*>(in.data), in.size);
    const auto lines = SplitLines(text, FinalLineEnd::AddsEmptyLine);
    CorrectionTable table;
    const RecomputeResult result = Recompute(table, lines, "22.12.2026", "03:04:05");

    NullCanvas canvas;
    ViewState view;
    PaintDiagram(canvas, table, view, width, height);
    for (int i = 0; i < stepCount; ++i) {
        if (steps[i] == 0) {
            MoveMarker(view, table, 1);
        } else if (steps[i] == 1) {
            MoveMarker(view, table, 255);
        } else {
            ClickMarker(view, table, steps[i] * width / 255, width);
        }
        if (result.ok()) {
            EXPECT(view.MarkerIndex <= table.DataNo, view.MarkerIndex, table.DataNo);
            if (steps[i] <= 1) {
                EXPECT(view.LeftEnabled == (view.MarkerIndex != 0), view.MarkerIndex);
                EXPECT(view.RightEnabled == (view.MarkerIndex != table.DataNo), view.MarkerIndex);
            }
        }
        PaintDiagram(canvas, table, view, width, height);
        if (result.ok()) EXPECT(view.MarkerIndex <= table.DataNo, view.MarkerIndex, table.DataNo);
    }
    return 0;
}
