// Colour values of the control (TColor: 0x00BBGGRR, or a system colour by index) resolved for
// drawing against the widget's palette.
#pragma once

#include <editor/core/Types.h>

#include <QColor>
#include <QPalette>

namespace kolm {

inline bool IsSystemColor(TColor c) {
    return c < 0;
}

// The colour as drawn: system colours come from the palette, plain values are 0x00BBGGRR.
QColor ResolveColor(TColor c, const QPalette& pal);

// A resolved colour as a plain value, for the arithmetic some rules do on colour values.
inline TColor PlainColor(const QColor& q) {
    return TColor(q.red() | (q.green() << 8) | (q.blue() << 16));
}
inline QColor FromPlain(TColor c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The colour of tab, space and indent marks and of the wrap line: the window colour made darker by
// 0x40 in every channel (white gives 0xBFBFBF). A channel too dark for that is lightened instead,
// so the marks stay visible on dark backgrounds.
TColor MarkColorFor(TColor windowPlain);

} // namespace kolm
