#include "PrintFont.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <cmath>

namespace kolm::print {

void TPrintFont::Build(const std::string& family, int points, int dpi) {
    const int px = std::max(1, int(std::lround(double(points) * dpi / 72.0)));
    FFont = QFont(ResolveFontFamily(QString::fromStdString(family)));
    FFont.setPixelSize(px);
    FCells.Build(FFont, 0);
    const QFontMetricsF fm(FFont);
    FLineHeight = int(std::lround(fm.lineSpacing()));
    FAverageCharWidth = int(std::lround(fm.averageCharWidth()));
    FAscent = FCells.Valid() ? FCells.Raw(0).ascent() : fm.ascent();
    FAdvances.assign(0x10000, -1.0f);
    FHalf = 0;
    const TCellFont::Entry zero = FCells.Lookup('0');
    if (FCells.Valid() && zero.kind == TCellFont::Kind::Glyph)
        FHalf = FCells.Raw(zero.font)
                    .advancesForGlyphIndexes(QList<quint32>{zero.glyph}, QRawFont::UseDesignMetrics)[0]
                    .x();
    if (FHalf <= 0) FHalf = fm.horizontalAdvance(QLatin1Char('0'));
}

double TPrintFont::Advance(unsigned code) {
    float& a = FAdvances[code & 0xFFFF];
    if (a >= 0) return a;
    const TCellFont::Entry e = FCells.Lookup(code);
    double v = (code >= 0x100 ? 2 : 1) * FHalf;
    if (e.kind == TCellFont::Kind::Glyph && FCells.Valid()) {
        const QList<QPointF> adv =
            FCells.Raw(e.font).advancesForGlyphIndexes(QList<quint32>{e.glyph}, QRawFont::UseDesignMetrics);
        if (!adv.isEmpty() && adv[0].x() > 0) v = adv[0].x();
    }
    a = float(v);
    return a;
}

void TPrintFont::DrawBytes(QPainter& p, std::string_view s, double x, double left, double right, int top) {
    struct TCell {
        TCellFont::Entry e;
        double x, w;
    };
    static thread_local std::vector<TCell> cells;
    cells.clear();
    for (std::size_t i = 0, len = 0; i < s.size(); i += len) {
        const unsigned code = CharCodeAt(s, i, len);
        const double w = Advance(code);
        if (x + w > right + 0.01) break;
        if (x >= left - 0.01) cells.push_back({FCells.Lookup(code), x, w});
        x += w;
    }
    const double base = top + FAscent;
    for (int fi = 0; fi < FCells.RawCount(); ++fi) {
        FGlyphs.clear();
        FPositions.clear();
        for (const TCell& c : cells)
            if (c.e.kind == TCellFont::Kind::Glyph && c.e.font == fi) {
                FGlyphs.push_back(c.e.glyph);
                FPositions.emplace_back(c.x, base);
            }
        if (FGlyphs.empty()) continue;
        QGlyphRun run;
        run.setRawFont(FCells.Raw(fi));
        run.setRawData(FGlyphs.data(), FPositions.data(), int(FGlyphs.size()));
        p.drawGlyphRun(QPointF(0, 0), run);
    }
    // Bytes that are no character print as boxes, as the screen shows them; a NUL's box is crossed.
    for (const TCell& c : cells) {
        if (c.e.kind != TCellFont::Kind::Box && c.e.kind != TCellFont::Kind::Nul) continue;
        const QRectF box(c.x + c.w * 0.1, top + FLineHeight * 0.15, c.w * 0.8, FLineHeight * 0.7);
        p.save();
        p.setPen(QPen(Qt::black, std::max(1.0, FHalf / 12)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
        if (c.e.kind == TCellFont::Kind::Nul) p.drawLine(box.bottomLeft(), box.topRight());
        p.restore();
    }
}

void TPrintFont::DrawBand(QPainter& p, const std::string& utf8, const TDrawItem& it) {
    QString s = QString::fromUtf8(utf8);
    for (QChar& c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QChar(0x25A1);
    const QFontMetricsF fm(FFont);
    const double width = fm.horizontalAdvance(s);
    double x = it.X;
    if (it.Align == haCenter) x = it.X + (it.W - width) / 2;
    if (it.Align == haRight) x = it.X + it.W - width;
    // Only the characters that lie inside the band.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, s);
    int first = -1, last = -1;
    double firstX = 0;
    for (int at = 0; at < s.size();) {
        int next = graphemes.toNextBoundary();
        if (next < 0) next = int(s.size());
        const double w = fm.horizontalAdvance(s.mid(at, next - at));
        if (x >= it.X - 0.5 && x + w <= it.X + it.W + 0.5) {
            if (first < 0) {
                first = at;
                firstX = x;
            }
            last = next;
        }
        x += w;
        at = next;
    }
    if (first < 0) return;
    p.save();
    p.setClipRect(QRect(it.X, it.Y, it.W, it.H));
    p.setFont(FFont);
    p.drawText(QPointF(firstX, it.Y + fm.ascent()), s.mid(first, last - first));
    p.restore();
}

void TPrintFont::DrawPage(QPainter& p, const TMetaFileList& pages, int index) {
    const TPage& page = pages.Pages(index);
    const std::vector<std::string>* lines = pages.Lines();
    p.setPen(Qt::black);
    for (const TDrawItem& it : page.Items) {
        switch (it.Kind) {
        case TDrawItem::Row:
            // Characters outside the row are left out already; the clip holds the ink of the rest.
            p.save();
            p.setClipRect(QRect(it.X - pages.StripWidth(), it.Y, it.W + pages.StripWidth(), it.H),
                          Qt::IntersectClip);
            if (lines && it.Value < lines->size()) {
                const std::string& line = (*lines)[it.Value];
                if (it.Offset <= line.size())
                    DrawBytes(p, std::string_view(line).substr(it.Offset, it.Length), it.X, it.X, it.X + it.W,
                              it.Y);
            }
            if (it.Number > 0 && pages.StripWidth() > 0) {
                const std::string s = std::to_string(it.Number) + ":";
                const double w = TextWidth(*this, s);
                DrawBytes(p, s, it.X - w, it.X - pages.StripWidth(), it.X, it.Y);
            }
            p.restore();
            break;
        case TDrawItem::Band:
            if (it.Value < page.Texts.size()) DrawBand(p, page.Texts[it.Value], it);
            break;
        }
    }
}

} // namespace kolm::print
