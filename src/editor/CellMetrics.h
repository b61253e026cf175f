// The cell grid: every byte takes one cell, whose width derives from the font height alone so any
// font is laid on a grid whose full-width cell is about square.
#pragma once

#include <QFont>
#include <QFontMetrics>

namespace kolm {

struct TCellMetrics {
    int CharHeight = 0; // text height of "あ"
    int RowHeight = 0;  // CharHeight + RowPich
    int HalfCell = 0;   // (CharHeight + 1) div 2
    int CharWidth = 0;  // HalfCell + CharPich
    int Ascent = 0;     // baseline offset from the top of a row

    static TCellMetrics Measure(const QFont& font, int rowPich, int charPich) {
        const QFontMetrics fm(font);
        TCellMetrics m;
        m.CharHeight = fm.height(); // the height of any one character of the font, "あ" included
        m.RowHeight = m.CharHeight + rowPich;
        m.HalfCell = (m.CharHeight + 1) / 2;
        m.CharWidth = m.HalfCell + charPich;
        if (m.CharWidth < 1) m.CharWidth = 1;
        if (m.RowHeight < 1) m.RowHeight = 1;
        m.Ascent = fm.ascent();
        return m;
    }
};

} // namespace kolm
