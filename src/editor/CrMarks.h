// Paragraph-end marks: the return-arrow bitmap in the mark colour on a background, one for
// unselected and one for selected text, CharHeight pixels square, rebuilt only when the height or
// a colour changes.
#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>

namespace kolm {

class TCrMarks {
public:
    // Does nothing when the height and the colours are those of the last build.
    void Make(int charHeight, QColor mark, QColor background, QColor selBrush);
    const QPixmap& Normal() const { return FNormal; }
    const QPixmap& Selected() const { return FSelected; }
    QColor Background() const { return FBackground; }

private:
    int FHeight = -1;
    QColor FMark, FBackground, FSelBrush;
    QPixmap FNormal, FSelected;
};

} // namespace kolm
