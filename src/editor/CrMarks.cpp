// Builds the paragraph-end bitmaps from the size-matched template (CRS up to 14 pixels, CR up to
// 20, CRL above): strokes take the mark colour, the ground the background.
#include "CrMarks.h"

#include "EditorResources.h"

namespace kolm {

namespace {

QImage Tinted(const QImage& mask, QColor mark, QColor ground) {
    QImage out(mask.size(), QImage::Format_RGB32);
    const QRgb m = mark.rgb(), g = ground.rgb();
    for (int y = 0; y < mask.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < mask.width(); ++x)
            dst[x] = qGreen(src[x]) < 0x80 ? m : g;
    }
    return out;
}

} // namespace

void TCrMarks::Make(int charHeight, QColor mark, QColor background, QColor selBrush) {
    if (charHeight == FHeight && mark == FMark && background == FBackground && selBrush == FSelBrush) return;
    EnsureEditorResources();
    FHeight = charHeight;
    FMark = mark;
    FBackground = background;
    FSelBrush = selBrush;
    const char* name = charHeight > 20    ? ":/editor/CRL.png"
                       : charHeight >= 15 ? ":/editor/CR.png"
                                          : ":/editor/CRS.png";
    QImage tmpl(QString::fromLatin1(name));
    if (tmpl.isNull() || charHeight <= 0) {
        FNormal = FSelected = QPixmap();
        return;
    }
    // Strokes are the pixels without green (maroon on white); stretching keeps them crisp.
    const QImage mask = tmpl.convertToFormat(QImage::Format_RGB32)
                            .scaled(charHeight, charHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    FNormal = QPixmap::fromImage(Tinted(mask, mark, background));
    FSelected = QPixmap::fromImage(Tinted(mask, mark, selBrush));
}

} // namespace kolm
