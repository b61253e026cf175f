// Tool bar images.
#include "ToolIcons.h"

#include <editor/FontResolver.h>

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <cstring>

namespace kolm::window {

namespace {

QPixmap Tile(const QString& glyph, const QColor& ink, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF box(1.5, 1.5, size - 3, size - 3);
    p.setPen(QPen(ink, 1.2));
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawRoundedRect(box, size / 6.0, size / 6.0);
    QFont f(ResolveFontFamily(QStringLiteral("IPAGothic")));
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

QIcon ToolIcon(const char* name) {
    struct TEntry {
        const char* Name;
        QStyle::StandardPixmap Std; // SP_CustomBase: none
        const char* Glyph;
        QRgb Ink;
    };
    static const TEntry table[] = {
        {"FileExit1", QStyle::SP_CustomBase, "終", 0x8B1A1A},
        {"FileNew1", QStyle::SP_FileIcon, "新", 0x1F4E79},
        {"FileOpen1", QStyle::SP_DialogOpenButton, "開", 0x1F4E79},
        {"FileSave1", QStyle::SP_DialogSaveButton, "保", 0x1F4E79},
        {"FilePrint1", QStyle::SP_CustomBase, "印", 0x333333},
        {"EditCut1", QStyle::SP_CustomBase, "切", 0x1F4E79},
        {"EditCopy1", QStyle::SP_CustomBase, "写", 0x1F4E79},
        {"EditPaste1", QStyle::SP_CustomBase, "貼", 0x1F4E79},
        {"EditUndo1", QStyle::SP_ArrowBack, "戻", 0x1F4E79},
        {"EditRedo1", QStyle::SP_ArrowForward, "進", 0x1F4E79},
        {"SearchFind1", QStyle::SP_CustomBase, "検", 0x385723},
        {"SearchReplace1", QStyle::SP_CustomBase, "換", 0x385723},
        {"ToolSpell", QStyle::SP_CustomBase, "綴", 0x7030A0},
        {"ToolEngToJap", QStyle::SP_CustomBase, "英", 0x7030A0},
        {"ToolJapToEng", QStyle::SP_CustomBase, "和", 0x7030A0},
        {"ToolOption1", QStyle::SP_CustomBase, "設", 0x595959},
        {"HelpContents1", QStyle::SP_DialogHelpButton, "？", 0x1F4E79},
    };
    for (const TEntry& e : table) {
        if (std::strcmp(e.Name, name) != 0)
            continue;
        if (e.Std != QStyle::SP_CustomBase && qApp) {
            const QIcon std = QApplication::style()->standardIcon(e.Std);
            if (!std.isNull())
                return std;
        }
        return KanjiIcon(QString::fromUtf8(e.Glyph ? e.Glyph : "？"), QColor(e.Ink));
    }
    return QIcon();
}

} // namespace kolm::window
