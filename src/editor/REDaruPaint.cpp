// Painting: the row walk that turns a row's display string into glyph runs on the cell grid with
// edit marks, keyword, dependence and per-byte colours and the selection; the left margin, the
// ruler, the wrap line, and the caret, input method text and drag line drawn over them.
#include "REDaru.h"

#include "Colors.h"

#include <cp932/ByteClass.h>
#include <cp932/Convert.h>
#include <cp932/Search.h>

#include <QGlyphRun>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <cstring>

namespace kolm {

namespace {

// Double-byte codes are kept as lead byte times 256 plus trail byte, the form in which PaintRow
// puts them together for DrawGlyphs.
constexpr unsigned kFullSpace = 0x8140;
constexpr unsigned kSpaceMark = 0x81A0; // □
constexpr unsigned kFoldMark = 0x81AB;  // ↓

// Sizes the style table that PaintRow indexes with int(TKind), so a further kind needs a larger
// count and its own entries in setupColours.
constexpr int KindCount = 5;                    // Text, Mark, LineEnd, Dependence, Keyword
constexpr std::size_t kDisplayCacheFrom = 2048; // shorter rows are expanded at every paint
constexpr std::size_t kDisplayCacheSlots = 96;  // more than a screen's rows
constexpr std::size_t kFillBlock = 256;         // tab fills are counted in blocks of columns

} // namespace

// What the walk of one row needs besides the widget: where it is, its colours, the run being
// collected (cells of equal style) and the row's glyphs. Backgrounds are filled run by run as the
// walk goes; the glyphs are drawn at the row's end, one glyph run per style, since a glyph run
// costs far more than the glyphs in it.
struct TREDaru::TRowContext {
    int row = 0;
    int y = 0;
    int clipLeft = 0;
    TStyle styles[KindCount][2]; // by kind, unselected / selected
    TStyle selText;
    QColor rowBg;
    QColor filled;    // what the row band was filled with
    int runStart = 0; // column of the run's first cell
    int runLen = 0;   // cells
    TStyle runStyle;
    std::vector<std::pair<int, unsigned>> cells; // (column, code) of the run's characters
    struct TGlyph {
        int col;
        int x;
        unsigned code;
        int style;
    };
    std::vector<TGlyph> glyphs;
    std::vector<TStyle> glyphStyles;
    // Pixel positions, with x1 just past the span; style is an index into glyphStyles, as in
    // TGlyph.
    struct TSpan {
        int x0, x1, style;
    };
    std::vector<TSpan> lines; // underline and strike-out spans
    // Finds the style in glyphStyles or adds it at the end. Nothing is removed while a row is
    // being collected, so the indices stored in glyphs and spans hold until DrawRowGlyphs clears
    // the three lists together.
    int StyleIndex(const TStyle& st) {
        for (std::size_t i = 0; i < glyphStyles.size(); ++i)
            if (glyphStyles[i] == st) return int(i);
        glyphStyles.push_back(st);
        return int(glyphStyles.size() - 1);
    }
};

QColor TREDaru::Resolve(TColor c) const {
    return ResolveColor(c, palette());
}

// Bold counts 1 and italic 2, so bold italic is font 3 of the four. A font is built when it is
// first asked for. Underline and strike-out are masked off, since they are drawn as lines and need
// no font of their own.
TCellFont& TREDaru::FontFor(TFontStyles style) {
    const int idx = ((style & fsBold) ? 1 : 0) | ((style & fsItalic) ? 2 : 0);
    if (!FFontsBuilt[std::size_t(idx)]) {
        FFonts[std::size_t(idx)].Build(FCellFontBase, TFontStyles(style & (fsBold | fsItalic)));
        FFontsBuilt[std::size_t(idx)] = true;
    }
    return FFonts[std::size_t(idx)];
}

// ASCII capitals are folded to small letters before the lookup, so an entry with a capital A to Z
// in FKeywordSet could not match. Other bytes are compared as they are.
bool TREDaru::IsKeyword(const char* s, int len) const {
    if (FKeywordSet.empty() || len <= 0) return false;
    std::string w(s, std::size_t(len));
    for (char& ch : w)
        if (ch >= 'A' && ch <= 'Z') ch = char(ch + 32);
    return FKeywordSet.count(w) != 0;
}

// ---- Drawing primitives ----

void TREDaru::DrawGlyphs(QPainter& p, int y, const TStyle& st,
                         const std::vector<std::pair<int, unsigned>>& cells, int x0, int x1) {
    // A QGlyphRun holds glyphs of one raw font, so the cells are walked once for each font in use.
    // The first pass draws font 0, collects the boxes and notes whether other fonts occur; if none
    // does, the loop ends there.
    TCellFont& f = FontFor(st.Style);
    const qreal base = y + FMetrics.Ascent;
    FBoxBuf.clear();
    bool otherFonts = false;
    p.setPen(st.Fg);
    // At least one pass is made even if the cell font has no raw font, because the boxes are
    // gathered in pass 0.
    for (int fi = 0; fi < std::max(1, f.RawCount()); ++fi) {
        if (fi > 0 && !otherFonts) break;
        FGlyphBuf.clear();
        FPosBuf.clear();
        for (const auto& [x, code] : cells) {
            const TCellFont::Entry e = f.Lookup(code);
            if (e.kind == TCellFont::Kind::Glyph) {
                if (e.font == fi) {
                    FGlyphBuf.push_back(e.glyph);
                    FPosBuf.emplace_back(qreal(x), base);
                } else if (fi == 0) {
                    otherFonts = true;
                }
            } else if ((e.kind == TCellFont::Kind::Box || e.kind == TCellFont::Kind::Nul) && fi == 0) {
                FBoxBuf.push_back({x, code >= 0x100 ? 2 : 1, e.kind == TCellFont::Kind::Nul});
            }
        }
        if (FGlyphBuf.empty() || !f.Valid()) continue;
        QGlyphRun run;
        run.setRawFont(f.Raw(fi));
        // setRawData keeps pointers to the two buffers and copies nothing, so they must stay
        // unchanged until the run has been drawn. The next pass clears them after that.
        run.setRawData(FGlyphBuf.data(), FPosBuf.data(), int(FGlyphBuf.size()));
        // The slant is made around the baseline, so the feet of the glyphs stay on their cells. A
        // point 10 pixels above the baseline moves 0.2 * 10 = 2 pixels to the right.
        if (f.FakeItalic()) {
            p.save();
            p.translate(0, base);
            p.shear(-0.2, 0);
            p.translate(0, -base);
        }
        p.drawGlyphRun(QPointF(0, 0), run);
        if (f.FakeBold()) p.drawGlyphRun(QPointF(1, 0), run);
        if (f.FakeItalic()) p.restore();
    }
    // Bytes that are no character keep their cells, each drawn as a box; a NUL's box is crossed.
    const int cw = FMetrics.CharWidth, ch = FMetrics.CharHeight;
    for (const TBox& b : FBoxBuf)
        for (int i = 0; i < b.cells; ++i) {
            // The box leaves a margin inside its cell: a cell of 8 by 16 pixels gets a rectangle 5
            // wide and 11 high, starting 1 pixel in and 2 down. Very small fonts still get a size
            // of 1.
            const QRect box(b.x + i * cw + 1, y + 2, std::max(1, cw - 3), std::max(1, ch - 5));
            p.drawRect(box);
            if (b.crossed)
                p.drawLine(box.left(), box.top() + box.height(), box.left() + box.width(), box.top());
        }
    if (st.Style & fsUnderline) p.fillRect(x0, int(base) + 1, x1 - x0, 1, st.Fg);
    if (st.Style & fsStrikeOut) p.fillRect(x0, int(base) - FMetrics.Ascent / 3, x1 - x0, 1, st.Fg);
}

// Ends the run that PaintRow has collected: the background is filled now, while the characters go
// to rc.glyphs for DrawRowGlyphs. Filling here and drawing glyphs at the row's end keeps a later
// background from covering the overhang of an earlier character.
void TREDaru::FlushRun(QPainter& p, TRowContext& rc) {
    if (rc.runLen <= 0) {
        rc.cells.clear();
        return;
    }
    const int x0 = ColX(rc.runStart), x1 = ColX(rc.runStart + rc.runLen);
    const int left = std::max(rc.clipLeft, x0);
    // The band has already been filled with rc.filled, so a run of that same background needs no
    // fill. PaintRow sets rc.filled to an invalid colour when it wants the fill made in any case.
    if (x1 > left && rc.runStyle.Bg != rc.filled)
        p.fillRect(left, rc.y, x1 - left, FMetrics.RowHeight, rc.runStyle.Bg);
    if (!rc.cells.empty()) {
        const int style = rc.StyleIndex(rc.runStyle);
        for (const auto& [col, code] : rc.cells)
            rc.glyphs.push_back({col, ColX(col), code, style});
        // A run of nothing but spaces has no cells and gets no line; within other runs the line
        // passes under the spaces too.
        if (rc.runStyle.Style & (fsUnderline | fsStrikeOut)) rc.lines.push_back({left, x1, style});
    }
    rc.cells.clear();
    rc.runStart += rc.runLen;
    rc.runLen = 0;
}

void TREDaru::DrawRowGlyphs(QPainter& p, TRowContext& rc) {
    // Glyphs of one style are gathered from the whole row, however scattered they are, and drawn
    // with one call.
    for (int s = 0; s < int(rc.glyphStyles.size()); ++s) {
        FCellBuf.clear();
        for (const auto& g : rc.glyphs)
            if (g.style == s) FCellBuf.emplace_back(g.x, g.code);
        TStyle st = rc.glyphStyles[std::size_t(s)];
        const TFontStyles lines = st.Style & (fsUnderline | fsStrikeOut);
        // The line styles are taken out before DrawGlyphs, which could draw just one span; the
        // spans that FlushRun and the keyword code recorded are drawn below instead.
        st.Style &= TFontStyles(~lines);
        if (!FCellBuf.empty()) DrawGlyphs(p, rc.y, st, FCellBuf, 0, 0);
        if (lines) {
            const int base = rc.y + FMetrics.Ascent;
            for (const auto& l : rc.lines) {
                if (l.style != s) continue;
                if (lines & fsUnderline) p.fillRect(l.x0, base + 1, l.x1 - l.x0, 1, st.Fg);
                if (lines & fsStrikeOut) p.fillRect(l.x0, base - FMetrics.Ascent / 3, l.x1 - l.x0, 1, st.Fg);
            }
        }
    }
    rc.glyphs.clear();
    rc.glyphStyles.clear();
    rc.lines.clear();
}

// ---- The row ----

void TREDaru::DisplayForm(std::string_view text, int indent, int tabSize, std::string& out) {
    // One filler byte stands for each column of the indent, so an index into the display string is
    // also a column of the row. A negative indent adds nothing.
    out.assign(std::size_t(std::max(indent, 0)), '\x01');
    bool hasTabs = false;
    AppendExpanded(out, text, tabSize, TTabForm::Display, SIZE_MAX, hasTabs);
}

void TREDaru::PaintRow(QPainter& p, int row, const QRect& paintRect) {
    if (FCore.UpdateLocked()) return;
    const int top = FCore.TopRow(), rh = FMetrics.RowHeight, cw = FMetrics.CharWidth;
    const int y = (row - top) * rh + FTextRect.Top;
    if (row < top || row > top + FCore.VisibleRowCount() + 1) return;
    const QRect band(FTextRect.Left, y, FTextRect.Right - FTextRect.Left, rh);
    // PaintRow can be asked for the margin alone: r is then empty, and a hit on the margin keeps
    // the call from ending here.
    const QRect r = band & paintRect;
    const bool marginHit =
        paintRect.left() < FTextRect.Left && paintRect.top() < y + rh && paintRect.bottom() >= y;
    if (r.isEmpty() && !marginHit) return;
    // Below the last row the empty band is filled from x = 0, so the left margin takes the text
    // background there as well.
    if (row >= FCore.RowCount()) {
        const QRect fill =
            r.isEmpty() ? QRect(0, y, FTextRect.Left, rh) : QRect(0, r.top(), r.right() + 1, r.height());
        p.fillRect(fill, Resolve(FCore.Color()));
        return;
    }
    // A record a host left unset (fold width 0) is drawn in the default look; the record stays.
    const TREDaruCore& core = FCore;
    const TRowAttr unsetLook = core.MakeRowAttr(false, 0, core.DefWrapPos());
    // The attributes are fetched anew at each call, because OnDrawLine may change them in the
    // middle of this paint.
    auto look = [&]() -> const TRowAttr& {
        const TRowAttr& a = core.RowAttr(row);
        return a.WrapPos == 0 ? unsetLook : a;
    };
    if (r.isEmpty()) {
        DrawLeftMargin(p, row, y, FormatRowNumber(FRowDspFmt, row + 1));
        return;
    }

    // The display string: indent marks, then the row with its tabs expanded.
    const std::string_view text = FCore.Rows(row);
    const int indent = std::max<int>(0, look().Indent);
    const int tabSize = FCore.TabSize();
    const bool hasTabs = std::memchr(text.data(), TAB, text.size()) != nullptr;
    // A row without CR gets an LF added to its display string. The last byte is therefore a row
    // end in both cases, and the walk below relies on that.
    const bool endsCR = EndsWithCR(text);
    const std::string* disp = &FDispBuf;
    const std::vector<int>* fillsAt = nullptr;
    if (text.size() >= kDisplayCacheFrom) {
        // Long rows keep their display string between paints, found again by their text.
        if (FDispCache.empty()) FDispCache.resize(kDisplayCacheSlots);
        // The slot is the row number modulo 96, so rows 4 and 100 share slot 4 while 96
        // neighbouring rows do not collide. The full text is compared as well, so an edited row is
        // expanded again without having to be reported here.
        TDisplayCache& e = FDispCache[std::size_t(row) % kDisplayCacheSlots];
        if (e.row != row || e.indent != indent || e.tabSize != tabSize || e.text != text) {
            e.row = row;
            e.indent = indent;
            e.tabSize = tabSize;
            e.text = text;
            DisplayForm(text, indent, tabSize, e.disp);
            if (!endsCR) e.disp.push_back(LF);
            // Entry k holds the number of tab fills before column indent + k * 256. Starting far
            // to the right then needs a count over less than one block instead of the whole row.
            e.fillsAt.assign(1, 0);
            int f = 0;
            for (std::size_t i = std::size_t(indent); i < e.disp.size(); ++i) {
                if (i > std::size_t(indent) && (i - std::size_t(indent)) % kFillBlock == 0)
                    e.fillsAt.push_back(f);
                f += e.disp[i] == TabFill;
            }
        }
        disp = &e.disp;
        fillsAt = &e.fillsAt;
    } else {
        DisplayForm(text, indent, tabSize, FDispBuf);
        if (!endsCR) FDispBuf.push_back(LF);
    }
    // The added LF is left out of the length but a CR is counted, so the selection can cover a
    // paragraph end and not a fold.
    const int lenS = int(disp->size()) - (endsCR ? 0 : 1);
    const bool showTab = FViewOpt & voTab, showIndent = FViewOpt & voIndent;
    const bool replaceTabs = hasTabs && !showTab, replaceIndent = indent > 0 && !showIndent;
    if (replaceTabs || replaceIndent) {
        // The copy changes bytes one for one, so S and D have the same columns. D is what gets
        // drawn; S keeps the fill bytes from which text positions are worked out.
        FDrawBuf = *disp;
        for (int i = 0; i < int(FDrawBuf.size()); ++i) {
            char& b = FDrawBuf[std::size_t(i)];
            if ((replaceTabs && (b == TAB || b == TabFill) && i >= indent) || (replaceIndent && i < indent))
                b = ' ';
        }
    }
    const std::string& S = *disp;
    const std::string& D = (replaceTabs || replaceIndent) ? FDrawBuf : S;
    const int len = int(D.size());

    // Selected columns: inside the character selection (not the indent, not past the display
    // string), or every column of a row in the whole-row selection.
    const TSelArea& sel = FCore.SelArea();
    const bool rowSel = sel.InRowSel(row);
    // These start values make an empty range. For a selection from (5, 2) to (3, 4), row 2 is
    // selected from column 5 to its end, row 3 from the indent to its end, and row 4 from the
    // indent up to but not including column 3.
    int selLo = INT_MAX, selHi = INT_MIN;
    if (!rowSel && sel.HasSel()) {
        const TPoint s = sel.SelStart(), e = sel.SelEnd();
        if (row >= s.Y && row <= e.Y) {
            selLo = std::max(row == s.Y ? s.X : 0, indent);
            selHi = std::min(row == e.Y ? e.X : INT_MAX, lenS);
        }
    }
    auto isSel = [&](int c) { return rowSel || (c >= selLo && c < selHi); };

    TRowContext rc;
    rc.row = row;
    rc.y = y;
    rc.clipLeft = FTextRect.Left;
    auto setupColours = [&] {
        const TRowAttr& a = look();
        const QColor fg = Resolve(a.Color), bg = Resolve(a.BkColor);
        const TFontStyles fontStyle = TFontStyles(
            (FCellFontBase.bold() ? fsBold : 0) | (FCellFontBase.italic() ? fsItalic : 0) |
            (FCellFontBase.underline() ? fsUnderline : 0) | (FCellFontBase.strikeOut() ? fsStrikeOut : 0));
        rc.rowBg = bg;
        if (a.BkColor == FCore.Color())
            rc.selText = {Resolve(FColSelText), Resolve(FColSelBrush), fontStyle};
        else
            rc.selText = {bg, fg, fontStyle}; // a coloured row shows its selection inverted
        const QColor dep = Resolve(FColDependence), kw = Resolve(FColKeyWord);
        rc.styles[int(TKind::Text)][0] = {fg, bg, fontStyle};
        rc.styles[int(TKind::Mark)][0] = {FromPlain(FMarkColor), bg, fontStyle};
        rc.styles[int(TKind::LineEnd)][0] = {Resolve(FColCr), bg, fontStyle};
        rc.styles[int(TKind::Dependence)][0] = {dep, bg, fontStyle};
        rc.styles[int(TKind::Keyword)][0] = {kw, bg, FKeywordStyle};
        for (int k = 0; k < KindCount; ++k)
            rc.styles[k][1] = rc.selText;
        rc.styles[int(TKind::Dependence)][1] = {dep, rc.selText.Bg, fontStyle};
        // The exclusive or makes a keyword stand out from the selected text as it does from the
        // normal text. If the keyword colour equals the font colour, the two cancel and the
        // selection's text colour is left. With font 000000, keyword FF0000 and selected text
        // FFFFFF the result is 00FFFF.
        const TColor x =
            PlainColor(Resolve(FCore.FontColor())) ^ PlainColor(kw) ^ PlainColor(Resolve(FColSelText));
        rc.styles[int(TKind::Keyword)][1] = {FromPlain(x & 0xFFFFFF), rc.selText.Bg, FKeywordStyle};
    };
    setupColours();
    // The part of the row beyond its text shows the colours of column 0.
    p.setClipRect(r);
    rc.filled = isSel(0) ? rc.selText.Bg : rc.rowBg;
    p.fillRect(r, rc.filled);

    if (OnDrawLine) {
        bool defaultDraw = true;
        // A copy, not a reference, so that the look before the host's call can be compared with
        // the look after it. On a change the colours are set up again and the band is filled a
        // second time.
        const TRowAttr before = look();
        OnDrawLine(row, r, D, defaultDraw);
        if (!defaultDraw) {
            p.setClipping(false);
            return; // the row stays dirty
        }
        const TRowAttr& after = look();
        if (!after.SameLook(before)) {
            setupColours();
            rc.filled = isSel(0) ? rc.selText.Bg : rc.rowBg;
            p.fillRect(r, rc.filled);
        }
    }
    const TRowAttr& attr = look();
    const TColAttrList* colAttr = attr.ColAttr.get();
    const TBlkAttrList& blkList = FCore.BlkAttr();
    const bool hasBlk = !blkList.Empty();
    // Block attributes are looked up by text position and row, not by display column. Positions in
    // the indent are negative and have none.
    auto blkAt = [&](int t) -> const TBlkAttr* {
        return hasBlk && t >= 0 ? blkList.Find({t, row}) : nullptr;
    };

    // Visible range, widened so a keyword or a tab mark is never cut and a row end always drawn.
    auto inSet = [&](unsigned char b) { return FCore.IsWordChar(b) || b == 0x09 || b == 0x0B; };
    // Pixels become a half-open range of columns, rounded outwards. With Left 40, CharWidth 8,
    // LeftCol 10 and an r from x = 57 to 99, m is 17 / 8 + 10 = 12 and h is (60 + 7) / 8 + 10 =
    // 18.
    int m = (r.left() - FTextRect.Left) / cw + FCore.LeftCol();
    int h = (r.right() + 1 - FTextRect.Left + cw - 1) / cw + FCore.LeftCol();
    // The walk must begin at the start of a word, since IsKeyword needs the whole of it; the clip
    // rectangle hides what lies outside r. A tab likewise has to begin at its first fill.
    if (m > 0 && m < len && inSet((unsigned char)D[std::size_t(m)]))
        while (m > 0 && inSet((unsigned char)D[std::size_t(m - 1)]))
            --m;
    // Starting on the second byte of a double-byte character would draw that byte as a character
    // of its own, so the walk starts one column earlier.
    if (m > 0 && m < len && cp932::IsTrailByte(S, std::size_t(m), std::size_t(indent))) --m;
    if (m == len) --m;
    if (h < len) {
        if (h > 0 && cp932::IsTrailByte(S, std::size_t(h), std::size_t(indent))) ++h;
        if (h == len - 1)
            ++h;
        else if (h < len && inSet((unsigned char)D[std::size_t(h)]))
            while (h < len && inSet((unsigned char)D[std::size_t(h)]))
                ++h;
    }
    h = std::min(h, len);

    const bool keywords = (FViewOpt & voKeyWord) && !FKeywordSet.empty();
    const bool lastRow = row == FCore.RowCount() - 1;
    // fills counts the tab fills in the columns before the one being walked. Whatever branch moves
    // c past a fill must add it here, or the colours looked up by text position would slip for the
    // rest of the row.
    int fills = 0;
    if (hasTabs && m > indent) {
        int from = indent;
        if (fillsAt) {
            const std::size_t k = std::min(std::size_t(m - indent) / kFillBlock, fillsAt->size() - 1);
            fills = (*fillsAt)[k];
            from = indent + int(k * kFillBlock);
        }
        fills += int(std::count(S.begin() + from, S.begin() + m, TabFill));
    }
    // Turns a display column into a text position. With indent 2 and a tab filling columns 2 to 5
    // as three fills and a TAB, column 6 gives 6 - 2 - 3 = 1, the byte after the tab.
    auto tOf = [&](int c) { return c < indent ? c - indent : c - indent - fills; };

    // The selection wins over a block attribute, and a block attribute over the colours of the
    // kind. A block changes the text colour and style but keeps the row's background.
    auto styleOf = [&](TKind kind, int c, const TBlkAttr* blk) -> TStyle {
        const bool s = isSel(c);
        if (!s && blk) return {Resolve(blk->Color), rc.rowBg, blk->Style};
        return rc.styles[int(kind)][s ? 1 : 0];
    };
    auto flush = [&] { FlushRun(p, rc); };
    // Cells of equal style lengthen the run and a new style ends it. A space adds width without a
    // glyph, so the background is still filled beneath it.
    auto append = [&](int col, int cells, unsigned code, const TStyle& st) {
        if (rc.runLen > 0 && !(st == rc.runStyle)) flush();
        if (rc.runLen == 0) {
            rc.cells.clear();
            rc.runStart = col;
            rc.runStyle = st;
        }
        if (code != ' ') rc.cells.emplace_back(col, code);
        rc.runLen += cells;
    };
    auto alone = [&](int col, int cells, unsigned code, const TStyle& st) {
        flush();
        append(col, cells, code, st);
        flush();
    };

    // The word being collected for the keyword check.
    int wStart = -1, wLen = 0;
    const TBlkAttr* wBlk = nullptr;
    // Runs when a word ends. Its letters have already been added in the text colour, so a word
    // that is no keyword costs nothing more, while a keyword is taken back and added again in its
    // own style.
    auto keywordCheck = [&] {
        if (wLen > 0 && keywords && IsKeyword(D.data() + wStart, wLen)) {
            // Cells of the word already given to the row in the text colour go again.
            while (!rc.glyphs.empty() && rc.glyphs.back().col >= wStart)
                rc.glyphs.pop_back();
            if (rc.runLen > 0) {
                // The run may have begun before the word. It is then cut back to the columns in
                // front of the word and flushed; a run that lies wholly within the word is
                // dropped.
                if (rc.runStart < wStart) {
                    while (!rc.cells.empty() && rc.cells.back().first >= wStart)
                        rc.cells.pop_back();
                    rc.runLen = wStart - rc.runStart;
                    flush();
                } else {
                    rc.cells.clear();
                    rc.runLen = 0;
                }
            }
            // Drawn again in the keyword font, in pieces where the selection starts or ends.
            const int end = wStart + wLen;
            for (int c0 = wStart; c0 < end;) {
                const bool s = isSel(c0);
                int c1 = c0 + 1;
                while (c1 < end && isSel(c1) == s)
                    ++c1;
                const TStyle st = styleOf(TKind::Keyword, c0, wBlk);
                const int x0 = ColX(c0), x1 = ColX(c1), left = std::max(rc.clipLeft, x0);
                if (x1 > left && st.Bg != rc.filled) p.fillRect(left, y, x1 - left, rh, st.Bg);
                // A bold keyword wider than its cells is pulled together so it stays on them.
                int d = 0, k = 0;
                // The last letter is measured against its cell and the excess is spread over the
                // word from the left. A word of four letters that is 2 pixels too wide gets d = 1
                // and k = 2, and its letters move left by 0, 1, 2 and 2 pixels.
                if (c1 == end && c1 - c0 > 1 && (st.Style & fsBold)) {
                    const int over =
                        FontFor(st.Style).AdvanceOf((unsigned char)D[std::size_t(end - 1)]) + 1 - cw;
                    if (over > 0) {
                        d = std::max(1, over / (c1 - c0));
                        k = over / d;
                    }
                }
                const int style = rc.StyleIndex(st);
                for (int c = c0; c < c1; ++c)
                    rc.glyphs.push_back(
                        {c, ColX(c) - d * std::min(c - c0, k), (unsigned char)D[std::size_t(c)], style});
                if (st.Style & (fsUnderline | fsStrikeOut)) rc.lines.push_back({left, x1, style});
                c0 = c1;
            }
            rc.runStart = end;
            rc.runLen = 0;
            rc.cells.clear();
        }
        wLen = 0;
        wStart = -1;
    };

    const TBlkAttr* prevBlk = blkAt(tOf(m));
    int c = m;
    while (c < h) {
        const unsigned char b = (unsigned char)D[std::size_t(c)];
        const int t = tOf(c);
        const TBlkAttr* blk = hasBlk ? blkAt(t) : nullptr;
        // A new block attribute ends the run and forgets the letters collected so far, so a word
        // that crosses the border of a block is not tested as a whole.
        if (blk != prevBlk) {
            flush();
            wLen = 0;
            prevBlk = blk;
        }
        if (c == len - 1) {
            // The row end: a paragraph end (CR) or a fold or the end of the text (LF).
            keywordCheck();
            flush();
            if (b == CR) {
                if (FViewOpt & voCr) {
                    const QColor bg = Resolve(attr.BkColor);
                    // The paragraph marks are kept as pictures and made again when the background
                    // differs from the one they were made for, so neighbouring rows of one colour
                    // share them.
                    if (bg != FCrMarks.Background())
                        FCrMarks.Make(FMetrics.CharHeight, Resolve(FColCr), bg, Resolve(FColSelBrush));
                    p.drawPixmap(ColX(c), y, isSel(c) ? FCrMarks.Selected() : FCrMarks.Normal());
                }
            } else {
                const TStyle st = styleOf(TKind::LineEnd, c, blk);
                if (FViewOpt & voFoldMark) alone(c, 2, kFoldMark, st);
                if (lastRow) {
                    static const char eof[] = "[EOF]";
                    flush();
                    while (!rc.glyphs.empty() && rc.glyphs.back().col >= c)
                        rc.glyphs.pop_back(); // "[EOF]" covers the fold mark
                    rc.filled = QColor();     // and fills its cells
                    for (int i = 0; i < 5; ++i)
                        append(c + i, 1, (unsigned char)eof[i], st);
                    flush();
                }
            }
            break;
        }
        if (c < indent) {
            keywordCheck();
            if (showIndent)
                append(c, 1, '.', styleOf(TKind::Mark, c, nullptr));
            else
                append(c, 1, ' ', styleOf(TKind::Text, c, nullptr));
            ++c;
            continue;
        }
        // A lead byte counts as half of a character when another text byte follows it. Directly
        // before the row end it is handled as a single byte, so the end mark is not swallowed.
        const bool lead = cp932::IsLeadByte(b) && c + 1 < len - 1;
        const unsigned code = lead ? (unsigned(b) << 8 | (unsigned char)D[std::size_t(c + 1)]) : b;
        // An active column attribute replaces the keyword, tab mark and other special colouring of
        // its character. The selection keeps its colours but takes the attribute's style, and a
        // block attribute goes before the column's.
        if (colAttr && t >= 0 && std::size_t(t) < colAttr->Count()) {
            const TColAttr ca = colAttr->Get(std::size_t(t));
            if (ca.Active) {
                keywordCheck();
                TStyle st = isSel(c) ? TStyle{rc.selText.Fg, rc.selText.Bg, ca.Style}
                                     : (blk ? styleOf(TKind::Text, c, blk)
                                            : TStyle{Resolve(ca.Color), rc.rowBg, ca.Style});
                append(c, lead ? 2 : 1, code == TAB || code == 0x0B ? ' ' : code, st);
                for (int i = 0; i < (lead ? 2 : 1); ++i)
                    fills += S[std::size_t(c + i)] == TabFill;
                c += lead ? 2 : 1;
                continue;
            }
        }
        if (lead) {
            keywordCheck();
            if ((FViewOpt & voAnsiSpace) && code == kFullSpace)
                alone(c, 2, kSpaceMark, styleOf(TKind::Mark, c, blk));
            else if ((FViewOpt & voDependence) && IsDependence(code))
                alone(c, 2, code, styleOf(TKind::Dependence, c, blk));
            else
                append(c, 2, code, styleOf(TKind::Text, c, blk));
            c += 2;
            continue;
        }
        if (showTab && b == 0x09) {
            keywordCheck();
            alone(c, 1, '>', styleOf(TKind::Mark, c, blk));
            ++c;
            continue;
        }
        if (showTab && b == 0x0B) {
            keywordCheck();
            flush();
            // A tab is drawn as an arrow over its width: three fills and the TAB give "--->". The
            // fills are counted here because this loop moves past them without coming to the count
            // further down.
            while (c < len - 1 && D[std::size_t(c)] == TabFill) {
                append(c, 1, '-', styleOf(TKind::Mark, c, blk));
                ++fills;
                ++c;
            }
            if (c < len - 1 && D[std::size_t(c)] == TAB) {
                append(c, 1, '>', styleOf(TKind::Mark, c, blk));
                ++c;
            }
            flush();
            continue;
        }
        if (S[std::size_t(c)] == TabFill) ++fills; // a hidden tab mark, drawn as a space
        if (b == 0) {
            keywordCheck();
            alone(c, 1, 0, styleOf(TKind::Mark, c, blk)); // a NUL byte of the text
            ++c;
            continue;
        }
        // Double-byte characters have been dealt with above, so bytes from 0x81 that arrive here
        // stand alone and take the dependence colour.
        if ((FViewOpt & voHankana) && b >= 0x81) {
            keywordCheck();
            alone(c, 1, b, styleOf(TKind::Dependence, c, blk));
            ++c;
            continue;
        }
        if (keywords && FCore.IsWordChar(b)) {
            if (wLen == 0) {
                // The block attribute of the first letter is remembered for the whole word; a
                // change of block resets wLen, so it holds for the later letters too.
                wStart = c;
                wBlk = blk;
            }
            ++wLen;
            append(c, 1, b, styleOf(TKind::Text, c, blk));
            ++c;
            continue;
        }
        keywordCheck();
        append(c, 1, b, styleOf(TKind::Text, c, blk));
        ++c;
    }
    // The range can end before the row end, with a word or a run still open. As h was moved to the
    // end of a word, the word tested here is complete.
    keywordCheck();
    flush();
    DrawRowGlyphs(p, rc);

    // Wrap line.
    if (FCore.HasOption(aoAutoFormat) && (FViewOpt & voWrapLine)) {
        const int x = ColX(attr.WrapPos);
        if (x >= FTextRect.Left && x < FTextRect.Right) p.fillRect(x, y, 1, rh, FromPlain(FMarkColor));
    }
    // The clip is lifted before the margin is drawn, because r lies to the right of the margin.
    p.setClipping(false);

    DrawLeftMargin(p, row, y, FormatRowNumber(FRowDspFmt, row + 1));
    if (lastRow && y + rh < FTextRect.Bottom)
        p.fillRect(QRect(0, y + rh, FTextRect.Right, FTextRect.Bottom - (y + rh)), Resolve(FCore.Color()));
    // A row counts as painted once its full width has been drawn; after a paint of some columns it
    // stays dirty.
    if (r.left() <= FTextRect.Left && r.right() + 1 >= FTextRect.Right) FCore.ClearDirty(row);
    ++FRowsPainted;
}

// ---- Margin and ruler ----

void TREDaru::DrawLeftMargin(QPainter& p, int row, int y, std::string aStr) {
    const int rh = FMetrics.RowHeight;
    if (FTextRect.Left <= 0) return;
    const QRect cell(0, y, FTextRect.Left, rh);
    const QColor bg = Resolve(FColLeftMgn);
    // The top row covers the top margin band as well.
    const QRect fill = row == FCore.TopRow() ? QRect(0, y - FTopMgn, FTextRect.Left, rh + FTopMgn) : cell;
    p.fillRect(fill, bg);
    bool defaultDraw = true;
    if (OnDrawLeftMgn) OnDrawLeftMgn(row, cell, aStr, defaultDraw);
    if (!defaultDraw || !(FViewOpt & voRowNum) || aStr.empty()) return;
    const TFontStyles fontStyle =
        TFontStyles((FCellFontBase.bold() ? fsBold : 0) | (FCellFontBase.italic() ? fsItalic : 0));
    FCellBuf.clear();
    const std::string_view s = aStr;
    for (std::size_t i = 0; i < s.size();) {
        // At least one byte is taken, so the loop moves on even for a length of 0. The byte index
        // serves as the column, which gives double-byte characters two cells.
        const std::size_t n = std::max<std::size_t>(1, cp932::CharLenAt(s, i));
        const unsigned code =
            n == 2 ? ((unsigned char)s[i] << 8 | (unsigned char)s[i + 1]) : (unsigned char)s[i];
        FCellBuf.emplace_back(int(i) * FMetrics.CharWidth, code);
        i += n;
    }
    p.setClipRect(cell);
    DrawGlyphs(p, y, TStyle{Resolve(FColRowNo), bg, fontStyle}, FCellBuf, 0, 0);
    p.setClipping(false);
}

void TREDaru::DrawRuler(QPainter& p) {
    if (FCore.UpdateLocked() || FTextRect.Top <= 0) return;
    const int cw = FMetrics.CharWidth;
    const int width = FTextRect.Right - FTextRect.Left;
    // A partly visible column counts when more than half of it shows: with cells of 8 pixels, 100
    // pixels make 12 columns and 101 make 13.
    const int n = width / cw + ((width % cw) > cw / 2 ? 1 : 0);
    const bool ruler = FViewOpt & voColIndicate;
    const QColor fg = Resolve(FColColumnNo), bg = Resolve(ruler ? FColColumnIndi : FCore.Color());
    const QRect band(0, 0, FTextRect.Right, FTextRect.Top);
    p.fillRect(band, bg);
    if (!ruler) return;
    if (OnDrawColIndi) OnDrawColIndi(band, true);
    p.setClipRect(band);
    const TFontStyles fontStyle =
        TFontStyles((FCellFontBase.bold() ? fsBold : 0) | (FCellFontBase.italic() ? fsItalic : 0));
    FCellBuf.clear();
    const int left = FCore.LeftCol();
    for (int k = left + 1; k <= left + n + 1; ++k) {
        // k is the column number counted from 1. Columns 10 and 20 show 1 and 2, column 100 shows
        // 0, the fives in between show a plus and the others a dot.
        const char chr = k % 10 == 0 ? char('0' + (k / 10) % 10) : k % 5 == 0 ? '+' : '.';
        FCellBuf.emplace_back(FTextRect.Left + (k - left - 1) * cw, (unsigned char)chr);
    }
    DrawGlyphs(p, 0, TStyle{fg, bg, fontStyle}, FCellBuf, 0, 0);

    const TSelArea& sel = FCore.SelArea();
    if (FCore.HasOption(aoAutoFormat)) {
        // The marks belong to the first selected row, or to the caret's row when no rows are
        // selected. The row is checked again below, as the caret may stand past the text.
        const int row = sel.HasRowSel() ? std::min(sel.FirstRow(), FCore.RowCount() - 1) : FCore.CaretPos().Y;
        if (row >= 0 && row < FCore.RowCount()) {
            const TRowAttr& a = FCore.RowAttr(row);
            const QColor cr = Resolve(FColCr);
            auto mark = [&](int col, char ch) {
                const int x = ColX(col);
                p.fillRect(x, 0, cw, FMetrics.RowHeight, bg);
                FCellBuf.clear();
                FCellBuf.emplace_back(x, (unsigned char)ch);
                DrawGlyphs(p, 0, TStyle{cr, bg, fontStyle}, FCellBuf, 0, 0);
            };
            mark(a.WrapPos, '<');
            // The mark sits on the last column of the indent. For an indent of 0 that is column
            // -1, which falls on the cell just left of the text; the test keeps it from going
            // further into the margin.
            if (ColX(a.Indent - 1) >= FTextRect.Left - cw) mark(a.Indent - 1, '>');
        }
    }
    // The caret's column number, highlighted, while nothing is selected.
    if (!sel.HasSel()) {
        const int x = ColX(FCore.CaretPos().X);
        if (x >= FTextRect.Left) {
            const std::string num = std::to_string(FCore.CaretPos().X + 1);
            QColor hf, hb;
            if (FColColumnNo == clWindowText) {
                hf = Resolve(clHighlightText);
                hb = Resolve(clHighlight);
            } else {
                hf = Resolve(FColColumnIndi);
                hb = Resolve(FColColumnNo);
            }
            p.fillRect(x, 0, int(num.size()) * cw, FMetrics.RowHeight, hb);
            FCellBuf.clear();
            for (std::size_t i = 0; i < num.size(); ++i)
                FCellBuf.emplace_back(x + int(i) * cw, (unsigned char)num[i]);
            DrawGlyphs(p, 0, TStyle{hf, hb, fontStyle}, FCellBuf, 0, 0);
        }
    }
    p.setClipping(false);
}

// ---- Overlays ----

QRect TREDaru::CaretRect() const {
    // An empty rectangle means that no caret is shown, and both DrawCaretAndOverlays and
    // paintEvent go by it. During a composition the place comes from PreeditPlaces, whose extra
    // last entry serves a cursor behind the final character.
    if (!hasFocus() || FCaretSuppressed || FCore.UpdateLocked()) return {};
    const TPoint caret = FCore.CaretPos();
    if (caret.Y < 0 || (caret.Y >= FCore.RowCount() && !FCore.HasOption(aoFreeCaret))) return {};
    const QPoint pt = CellToPoint(FPreedit.isEmpty() ? caret : PreeditPlaces()[std::size_t(FPreeditCursor)]);
    if (!FTextRect.Contains(pt.x(), pt.y())) return {};
    const int ch = FMetrics.CharHeight;
    // Inserting and composing give a bar 2 pixels wide. Otherwise the caret is a block, for a
    // character height of 16 either 16 or 8 pixels wide.
    const int w = FCaretShapeInsert || !FPreedit.isEmpty() ? 2 : FCaretShapeWide ? ch : ch / 2;
    return QRect(pt.x(), pt.y(), std::max(1, w), ch);
}

namespace {

// The code point of the character at u[i] and how many units it takes.
std::pair<char32_t, std::size_t> CodePointAt(std::u16string_view u, std::size_t i) {
    // Half of a surrogate pair without its partner is returned as it stands, as one unit, so the
    // loops that use this still move on.
    if (QChar::isHighSurrogate(u[i]) && i + 1 < u.size() && QChar::isLowSurrogate(u[i + 1]))
        return {QChar::surrogateToUcs4(u[i], u[i + 1]), 2};
    return {u[i], 1};
}

// Cells a character of the composition takes: as many as its code page 932 bytes, or, for a
// character the code page lacks, two when it is wide.
int PreeditCells(std::u16string_view units, char32_t cp) {
    const auto enc = cp932::FromUtf16(units);
    return enc.unmappable ? (cp >= 0x1100 ? 2 : 1) : int(enc.bytes.size());
}

} // namespace

std::vector<TPoint> TREDaru::PreeditPlaces() const {
    const TPoint caret = FCore.CaretPos();
    // The composition folds like the text it becomes: at the row's wrap column while folding, and
    // never past the right edge of the text area; further rows start at the row's indent.
    int limit = FCore.LeftCol() + FCore.VisibleColCount();
    int lineStart = FCore.LeftCol();
    const bool row = caret.Y >= 0 && caret.Y < FCore.RowCount();
    if (FCore.HasOption(aoAutoFormat)) {
        const int wrap = row ? FCore.RowAttr(caret.Y).WrapPos : FCore.DefWrapPos();
        if (wrap > 0) limit = std::min(limit, wrap);
    }
    if (row) lineStart = std::max(lineStart, int(FCore.RowAttr(caret.Y).Indent));
    // Without this, a wrap column at or left of the indent would leave no room. With an indent of
    // 10 and a wrap of 8 the limit becomes 12.
    limit = std::max(limit, lineStart + 2); // room for a wide character on every row

    const std::u16string_view u(reinterpret_cast<const char16_t*>(FPreedit.utf16()),
                                std::size_t(FPreedit.size()));
    // One place for each UTF-16 unit and one more for the position after the last. Both units of a
    // surrogate pair get the same place, so indices into FPreedit can be used directly.
    std::vector<TPoint> places(u.size() + 1);
    TPoint at = caret;
    for (std::size_t i = 0; i < u.size();) {
        const auto [cp, units] = CodePointAt(u, i);
        const int cells = PreeditCells(u.substr(i, units), cp);
        // A wide character at column 9 with a limit of 10 needs 9 + 2 = 11 and goes to the next
        // row. At the start of a row it stays, since moving it down would gain no room.
        if (at.X + cells > limit && at.X > lineStart) at = {lineStart, at.Y + 1};
        for (std::size_t k = 0; k < units; ++k)
            places[i + k] = at;
        at.X += cells;
        i += units;
    }
    places[u.size()] = at;
    return places;
}

// Covers the composition as it stands at the call. Rows that a change takes away are reached by a
// call made before the change.
void TREDaru::RequestPreeditRepaint() {
    if (FPreedit.isEmpty()) return;
    const std::vector<TPoint> places = PreeditPlaces();
    for (int r = places.front().Y; r <= places.back().Y; ++r)
        RequestRowRepaint(r);
}

void TREDaru::DrawPreedit(QPainter& p) {
    const int cw = FMetrics.CharWidth;
    TCellFont& f = FontFor(0);
    const QColor fg = Resolve(FCore.FontColor()), bg = Resolve(FCore.Color());
    const QColor hiFg = Resolve(FColSelText), hiBg = Resolve(FColSelBrush);
    p.setClipRect(FTextRect.ToQRect());
    const std::vector<TPoint> places = PreeditPlaces();
    const std::u16string_view u(reinterpret_cast<const char16_t*>(FPreedit.utf16()),
                                std::size_t(FPreedit.size()));
    for (std::size_t i = 0; i < u.size();) {
        const auto [cp, units] = CodePointAt(u, i);
        const auto enc = cp932::FromUtf16(u.substr(i, units));
        const int cells = PreeditCells(u.substr(i, units), cp);
        const QPoint origin = CellToPoint(places[i]);
        const int x = origin.x(), y = origin.y();
        // The highlighted part is given in UTF-16 units, like i; a negative start means there is
        // none.
        const bool hi =
            FPreeditHiStart >= 0 && int(i) >= FPreeditHiStart && int(i) < FPreeditHiStart + FPreeditHiLength;
        const TStyle st{hi ? hiFg : fg, hi ? hiBg : bg, fsUnderline};
        p.fillRect(x, y, cells * cw, FMetrics.RowHeight, st.Bg);
        FCellBuf.clear();
        if (!enc.unmappable && !enc.bytes.empty()) {
            const std::string& b = enc.bytes;
            const unsigned code =
                b.size() == 2 ? ((unsigned char)b[0] << 8 | (unsigned char)b[1]) : (unsigned char)b[0];
            FCellBuf.emplace_back(x, code);
            DrawGlyphs(p, y, st, FCellBuf, x, x + cells * cw);
        } else {
            // A character that code page 932 lacks is looked up by its Unicode value. If the font
            // has no glyph for it, the background and the underline still show its cells.
            const TCellFont::Entry e = f.LookupUnicode(cp);
            if (e.kind == TCellFont::Kind::Glyph && f.Valid()) {
                p.setPen(st.Fg);
                QGlyphRun run;
                run.setRawFont(f.Raw(e.font));
                const quint32 g = e.glyph;
                const QPointF pos(x, y + FMetrics.Ascent);
                run.setRawData(&g, &pos, 1);
                p.drawGlyphRun(QPointF(0, 0), run);
            }
            p.fillRect(x, y + FMetrics.Ascent + 1, cells * cw, 1, st.Fg);
        }
        i += units;
    }
    p.setClipping(false);
}

void TREDaru::DrawCaretAndOverlays(QPainter& p, const QRegion& region) {
    if ((FMouseMode == mmWrapDrag || FMouseMode == mmIndentDrag)) {
        const int x = ColX(FCore.SelArea().DragCol);
        const QRect line(x, FTextRect.Top, 1, FTextRect.Bottom - FTextRect.Top);
        if (region.intersects(line)) {
            // The difference with white inverts the pixels below, so the line shows on light and
            // dark rows alike. It depends on rows painted just before, because inverting the same
            // pixels twice would bring the old colours back.
            p.setCompositionMode(QPainter::CompositionMode_Difference);
            p.fillRect(line, Qt::white);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
    }
    if (!FPreedit.isEmpty()) DrawPreedit(p);
    const QRect caret = CaretRect();
    if (!caret.isEmpty() && FBlinkOn && region.intersects(caret)) {
        p.setCompositionMode(QPainter::CompositionMode_Difference);
        p.fillRect(caret, Qt::white);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

// ---- The view ----

void TREDaru::PaintTo(QPainter& p, const QRegion& region) {
    if (FCore.UpdateLocked()) return;
    ApplyMarkColors();
    // Compared at each paint, so a changed keyword list takes effect without any other call.
    if (FKeywordSource != FCore.Keywords()) RebuildKeywordSet();
    if (FTextRect.Top > 0 && region.intersects(QRect(0, 0, FTextRect.Right, FTextRect.Top))) DrawRuler(p);
    const int top = FCore.TopRow(), rh = FMetrics.RowHeight;
    // One rectangle is the simple case and needs no region arithmetic. Several are cut to the
    // row's band first, so two distant spots do not cause the rows between them to be painted.
    const bool whole = region.rectCount() == 1;
    const QRect bounds = region.boundingRect();
    // Runs one row past the full rows, for a last row that is cut off by the lower edge.
    for (int row = top; row <= top + FCore.VisibleRowCount(); ++row) {
        const QRect band(0, (row - top) * rh + FTextRect.Top, FTextRect.Right, rh);
        if (whole) {
            const QRect part = bounds & band;
            if (!part.isEmpty()) PaintRow(p, row, part);
        } else {
            const QRegion part = region & band;
            if (!part.isEmpty()) PaintRow(p, row, part.boundingRect());
        }
    }
    // Below the last band (a view shorter than one row) and the corner between the bars.
    const int below = (FCore.VisibleRowCount() + 1) * rh + FTextRect.Top;
    if (below < FTextRect.Bottom)
        p.fillRect(QRect(0, below, FTextRect.Right, FTextRect.Bottom - below), Resolve(FCore.Color()));
    if (VScrollVisible() && HScrollVisible())
        p.fillRect(
            QRect(FTextRect.Right, FTextRect.Bottom, width() - FTextRect.Right, height() - FTextRect.Bottom),
            palette().color(QPalette::Window));
    DrawCaretAndOverlays(p, region);
}

void TREDaru::paintEvent(QPaintEvent* e) {
    if (FCore.UpdateLocked()) return; // the pixels stay as they are until the lock is released
    QPainter p(this);
    const QRegion& region = e->region();
    // When the whole widget is painted, the pixels match the view, and the origin that HScroll's
    // pixel moves depend on can be recorded. A partial paint leaves it as it was.
    const bool covers = (QRegion(rect()) - region).isEmpty();
    if (covers) {
        FFullPending = false;
        FOriginTop = FCore.TopRow();
        FOriginLeft = FCore.LeftCol();
    } else if (FFullPending || FOriginTop != FCore.TopRow() || FOriginLeft != FCore.LeftCol()) {
        update(); // the view moved under this partial paint: everything follows
    }
    PaintTo(p, region);
    p.end();
    // Scrolling or typing may have moved the caret away from where it was last drawn, and this
    // paint may not have covered both places.
    if (CaretRect() != FCaretDrawn) InvalidateCaret();
}

} // namespace kolm
