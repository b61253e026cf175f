// Tool bar images.
#include "ToolIcons.h"

#include <editor/FontResolver.h>

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPixmap>

#include <cstring>

namespace kolm::window {

namespace {

// Supplies tool bar icons by name, preferring the desktop theme and falling back to a drawn tile
// with one character. ToolIcon looks the name up in its table, has the tile drawn in three sizes,
// and offers it to the theme lookup as the substitute.
QPixmap Tile(const QString& glyph, const QColor& ink, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The inset leaves room for the outline. At size 16 the box runs from 1.5 to 14.5, and half of
    // the 1.2 pen reaches 0.6 further, still inside the pixmap.
    const QRectF box(1.5, 1.5, size - 3, size - 3);
    p.setPen(QPen(ink, 1.2));
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawRoundedRect(box, size / 6.0, size / 6.0);
    QFont f(ResolveFontFamily(QStringLiteral("IPAGothic")));
    // The cast cuts the fraction: sizes 16, 24 and 32 give glyphs of 9, 14 and 19 pixels.
    f.setPixelSize(int(size * 0.62));
    f.setBold(true);
    p.setFont(f);
    p.setPen(ink);
    p.drawText(box, Qt::AlignCenter, glyph);
    return pm;
}

QIcon KanjiIcon(const QString& glyph, const QColor& ink) {
    QIcon icon;
    for (int size : {16, 24, 32})
        icon.addPixmap(Tile(glyph, ink, size));
    return icon;
}

} // namespace

// The name must match a table entry exactly, including case; otherwise the icon is null.
QIcon ToolIcon(const char* name) {
    struct TEntry {
        const char* Name;
        const char* Theme; // the icon naming of the desktop; nullptr: no standard icon says it
        const char* Glyph;
        QRgb Ink;
    };
    static const TEntry table[] = {
        {"FileExit1", "application-exit", "終", 0x8B1A1A},
        {"FileNew1", "document-new", "新", 0x1F4E79},
        {"FileOpen1", "document-open", "開", 0x1F4E79},
        {"FileSave1", "document-save", "保", 0x1F4E79},
        {"FilePrint1", "document-print", "印", 0x333333},
        {"EditCut1", "edit-cut", "切", 0x1F4E79},
        {"EditCopy1", "edit-copy", "写", 0x1F4E79},
        {"EditPaste1", "edit-paste", "貼", 0x1F4E79},
        {"EditUndo1", "edit-undo", "戻", 0x1F4E79},
        {"EditRedo1", "edit-redo", "進", 0x1F4E79},
        {"SearchFind1", "edit-find", "検", 0x385723},
        {"SearchReplace1", "edit-find-replace", "換", 0x385723},
        {"ToolSpell", "tools-check-spelling", "綴", 0x7030A0},
        // The two dictionaries would look alike with one dictionary icon.
        {"ToolEngToJap", nullptr, "英", 0x7030A0},
        {"ToolJapToEng", nullptr, "和", 0x7030A0},
        {"ToolOption1", "preferences-system", "設", 0x595959},
        {"HelpContents1", "help-contents", "？", 0x1F4E79},
    };
    for (const TEntry& e : table) {
        if (std::strcmp(e.Name, name) != 0)
            continue;
        // QColor ignores the alpha part of a QRgb, so inks written as six hex digits come out
        // opaque.
        const QIcon own = KanjiIcon(QString::fromUtf8(e.Glyph), QColor(e.Ink));
        return e.Theme ? QIcon::fromTheme(QString::fromLatin1(e.Theme), own) : own;
    }
    return QIcon();
}

} // namespace kolm::window
