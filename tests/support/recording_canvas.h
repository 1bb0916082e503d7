// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A Canvas that remembers every drawing call, for comparing a paint with its coordinates.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/canvas.h"

namespace vorlix::test {

// Every character is this wide, so widths are easy to reckon with.
inline constexpr int kCharWidth = 10;

struct Op {
    enum Kind { Move, Line, Text } kind;
    int x = 0, y = 0;
    std::string text;  // Text only
    Colour colour{};   // the pen's colour for a Move or a Line, the font's for a Text
    PenStyle style = PenStyle::Solid;  // the pen's style for a Move or a Line

    // A Move equals any Move to the same point, whatever the pen.
    friend bool operator==(const Op& a, const Op& b) {
        if (a.kind != b.kind || a.x != b.x || a.y != b.y) return false;
        if (a.kind == Text) return a.text == b.text && a.colour == b.colour;
        if (a.kind == Line) return a.colour == b.colour && a.style == b.style;
        return true;
    }
    friend std::ostream& operator<<(std::ostream& out, const Op& op) {
        static const char* const names[] = {"Move", "Line", "Text"};
        out << names[op.kind] << '(' << op.x << ", " << op.y;
        if (op.kind == Text) out << ", \"" << op.text << '"';
        if (op.kind != Move)
            out << ", rgb " << int(op.colour.r) << '/' << int(op.colour.g) << '/' << int(op.colour.b);
        if (op.kind == Line && op.style == PenStyle::Dotted) out << ", dotted";
        if (op.kind == Line && op.style == PenStyle::Dashed) out << ", dashed";
        return out << ')';
    }
};

inline Op MoveOp(int x, int y) { return {Op::Move, x, y, {}, {}, PenStyle::Solid}; }
inline Op LineOp(int x, int y, Colour c, PenStyle s = PenStyle::Solid) { return {Op::Line, x, y, {}, c, s}; }
inline Op TextOp(int x, int y, std::string text, Colour c) { return {Op::Text, x, y, std::move(text), c, {}}; }

class RecordingCanvas final : public Canvas {
public:
    std::vector<Op> ops;
    std::string fontName;
    int fontSize = 0;
    int penWidth = 0;
    std::vector<std::string> fontsAtText;  // "courier 12" per text, to see the font is set

    void SetFontName(std::string_view name) override { fontName = name; }
    void SetFontSize(int points) override { fontSize = points; }
    void SetFontColour(Colour colour) override { fontColour_ = colour; }
    void SetPenWidth(int pixels) override { penWidth = pixels; }
    void SetPenColour(Colour colour) override { penColour_ = colour; }
    void SetPenStyle(PenStyle style) override { penStyle_ = style; }
    void MoveTo(int x, int y) override { ops.push_back({Op::Move, x, y, {}, penColour_, penStyle_}); }
    void LineTo(int x, int y) override { ops.push_back(LineOp(x, y, penColour_, penStyle_)); }
    void TextOut(int x, int y, std::string_view text) override {
        ops.push_back(TextOp(x, y, std::string(text), fontColour_));
        fontsAtText.push_back(fontName + ' ' + std::to_string(fontSize));
    }
    int TextWidth(std::string_view text) override { return kCharWidth * static_cast<int>(text.size()); }

    std::vector<Op> Texts() const {
        std::vector<Op> out;
        for (const Op& op : ops)
            if (op.kind == Op::Text) out.push_back(op);
        return out;
    }

private:
    Colour fontColour_{};
    Colour penColour_{};
    PenStyle penStyle_ = PenStyle::Solid;
};

// True when `part` occurs in `ops` as one unbroken run.
inline bool ContainsRun(const std::vector<Op>& ops, const std::vector<Op>& part) {
    if (part.empty()) return true;
    for (std::size_t i = 0; i + part.size() <= ops.size(); ++i) {
        bool all = true;
        for (std::size_t j = 0; j < part.size() && all; ++j) all = ops[i + j] == part[j];
        if (all) return true;
    }
    return false;
}

}  // namespace vorlix::test
