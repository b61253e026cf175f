// The control's outside face: what a new control holds, the cell grid it derives from its font,
// and the setters whose effects reach beyond storing the value.
#include "WidgetFixture.h"

#include <editor/Colors.h>

#include <QFontInfo>
#include <QFontMetrics>

namespace kolm::test {
namespace {

TEST(WidgetConstruction, NewControlHoldsOneEmptyRowAndTheDocumentedDefaults) {
    // Built directly, without the fixture, so that the values are those the constructor leaves.
    TREDaru ed;
    const TREDaruCore& c = ed.Core();
    EXPECT_EQ(c.RowCount(), 1);
    EXPECT_EQ(c.Rows(0), "");
    EXPECT_FALSE(ed.Edited());
    EXPECT_FALSE(c.CanUndo());
    EXPECT_EQ(ed.size(), QSize(200, 100));
    EXPECT_EQ(ed.AccelRate(), 2);
    EXPECT_EQ(ed.CharPich(), 0);
    EXPECT_EQ(ed.RowPich(), 2);
    EXPECT_EQ(ed.Options(), aoAutoFormat);
    EXPECT_EQ(ed.ViewOpt(), voAll & ~voFoldMark);
    EXPECT_EQ(ed.TabSize(), 4);
    EXPECT_EQ(ed.DefWrapPos(), 60);
    EXPECT_EQ(ed.RowDspFmt(), "%5d:");
    EXPECT_EQ(ed.ScrollBars(), ssBoth);
    EXPECT_EQ(ed.UndoMax(), -1);
    EXPECT_EQ(ed.WrapLeadBytes(), 10);
    EXPECT_EQ(ed.WrapTrailBytes(), 4);
    EXPECT_EQ(ed.Color(), clWindow);
    EXPECT_EQ(ed.ColCr(), clMaroon);
    EXPECT_EQ(ed.ColDependence(), clFuchsia);
    EXPECT_EQ(ed.ColSelBrush(), clHighlight);
    EXPECT_EQ(ed.ColSelText(), clHighlightText);
    EXPECT_EQ(ed.ColColumnIndi(), clBtnFace);
    EXPECT_EQ(ed.FontColor(), clWindowText);
    EXPECT_EQ(ed.BanHead(), DefaultBanHead());
    EXPECT_EQ(ed.BanEnd(), DefaultBanEnd());
    EXPECT_EQ(ed.DependenceChar(), DefaultDependenceChar());
    EXPECT_EQ(ed.DependenceChar().size(), 166u);
    EXPECT_TRUE(ed.InsertMode());
    EXPECT_FALSE(ed.ReadOnly());
    EXPECT_EQ(ed.MouseMode(), mmNone);
    // No row has been painted yet, and -1 cannot be mistaken for a real top row.
    EXPECT_EQ(ed.LastPaintedTopRow(), -1);
    // Row numbers are on, so the margin was raised to six cells.
    EXPECT_EQ(ed.LeftMgn(), 6 * ed.CharWidth());
    // The control keeps the family that was asked for, even if it is not installed. Replacing it
    // is left to ResolveFontFamily, tested next.
    EXPECT_EQ(ed.font().family(), QStringLiteral("ＭＳ ゴシック"));
}

// The expected names require IPAGothic and Noto Sans Mono CJK JP on the machine that runs the
// tests. An installed family is returned unchanged.
TEST(WidgetFonts, MissingFamiliesResolveToAnInstalledJapaneseMonospaceFont) {
    EXPECT_EQ(ResolveFontFamily(QStringLiteral("ＭＳ ゴシック")), QStringLiteral("IPAGothic"));
    EXPECT_EQ(ResolveFontFamily(QStringLiteral("FixedSys")), QStringLiteral("IPAGothic"));
    EXPECT_EQ(ResolveFontFamily(QStringLiteral("Noto Sans Mono CJK JP")),
              QStringLiteral("Noto Sans Mono CJK JP"));
    TCellFont f;
    f.Build(QFont(QStringLiteral("ＭＳ ゴシック")), 0);
    ASSERT_TRUE(f.Valid());
    EXPECT_EQ(f.Raw(0).familyName(), QStringLiteral("IPAGothic"));
    // Codes up to 0xFF are single bytes. Larger ones are Shift-JIS pairs with the lead byte on
    // top: 0x82A0 is lead 0x82 and trail 0xA0, while 0x8120 has a trail byte, 0x20, that is
    // outside the permitted range.
    const struct {
        const char* name;
        unsigned code;
        TCellFont::Kind kind;
    } cases[] = {
        {"ascii letter", 'A', TCellFont::Kind::Glyph},
        {"hiragana a", 0x82A0, TCellFont::Kind::Glyph},
        {"NEC circled one", 0x8740, TCellFont::Kind::Glyph},
        {"half-width katakana", 0xB1, TCellFont::Kind::Glyph},
        {"space", ' ', TCellFont::Kind::Blank},
        {"full-width space", 0x8140, TCellFont::Kind::Blank},
        {"indent mark", 0x01, TCellFont::Kind::Blank},
        {"tab fill", 0x0B, TCellFont::Kind::Blank},
        {"stand-in for a literal mark byte", 0x7F, TCellFont::Kind::Box},
        {"control byte", 0x02, TCellFont::Kind::Box},
        {"byte 0xFF", 0xFF, TCellFont::Kind::Box},
        {"lone lead byte", 0x82, TCellFont::Kind::Box},
        {"lead with a bad trail", 0x8120, TCellFont::Kind::Box},
    };
    for (const auto& c : cases) {
        const TCellFont::Entry e = f.Lookup(c.code);
        EXPECT_EQ(int(e.kind), int(c.kind)) << c.name;
        if (c.kind == TCellFont::Kind::Glyph) {
            // Glyph 0 is the font's missing-character glyph, so a lookup reporting Glyph must not
            // return it.
            EXPECT_NE(e.glyph, 0u) << c.name;
        }
    }
}

class WidgetProps : public EditorFixture {};

TEST_F(WidgetProps, CellGridFollowsTheFontAndThePitches) {
    // Sizes are measured on the resolved font, since the family set on the control may not be
    // installed.
    const QFont f = ResolveFont(ed->font());
    const int charHeight = QFontMetrics(f).height();
    EXPECT_EQ(ed->CharHeight(), charHeight);
    EXPECT_EQ(ed->RowHeight(), charHeight + 2);
    // Half the height, rounded up: a height of 19 gives a cell 10 wide. The character pitch is
    // added after the rounding.
    EXPECT_EQ(ed->CharWidth(), (charHeight + 1) / 2);
    const TTextRect& tr = ed->TextRect();
    EXPECT_EQ(tr.Left, ed->LeftMgn());
    EXPECT_EQ(tr.Top, ed->RowHeight()); // the ruler takes one row
    // Integer division leaves out a row or column that is only partly visible.
    EXPECT_EQ(core().VisibleRowCount(), (tr.Bottom - tr.Top) / ed->RowHeight());
    EXPECT_EQ(core().VisibleColCount(), (tr.Right - tr.Left) / ed->CharWidth());

    ed->SetCharPich(3);
    EXPECT_EQ(ed->CharWidth(), (charHeight + 1) / 2 + 3);
    EXPECT_EQ(core().VisibleColCount(), (ed->TextRect().Right - ed->TextRect().Left) / ed->CharWidth());
    // The row pitch changes at the next recomputation, not at once.
    ed->SetRowPich(5);
    EXPECT_EQ(ed->RowHeight(), charHeight + 2);
    // Setting the top margin is such a recomputation, so the pending row pitch of 5 takes effect
    // together with it.
    ed->SetTopMgn(4);
    EXPECT_EQ(ed->RowHeight(), charHeight + 5);
    EXPECT_EQ(ed->TextRect().Top, 4 + ed->RowHeight());
    ed->SetViewOpt(ed->ViewOpt() & ~voColIndicate);
    EXPECT_EQ(ed->TextRect().Top, 4);
}

TEST_F(WidgetProps, RowNumbersWidenTheMarginAndTurningThemOffLeavesItWide) {
    ed->SetViewOpt(ed->ViewOpt() & ~voRowNum);
    // Ten pixels are less than the six cells "%5d:" needs, so switching the numbers on has to
    // raise the margin.
    ed->SetLeftMgn(10);
    EXPECT_EQ(ed->LeftMgn(), 10);
    ed->SetViewOpt(ed->ViewOpt() | voRowNum);
    EXPECT_EQ(ed->LeftMgn(), 6 * ed->CharWidth());
    EXPECT_EQ(ed->TextRect().Left, 6 * ed->CharWidth());
    ed->SetViewOpt(ed->ViewOpt() & ~voRowNum);
    EXPECT_EQ(ed->LeftMgn(), 6 * ed->CharWidth());
    // Seven digits and the bar make eight cells. The numbers are off at this point, and the margin
    // is checked once they are switched on again.
    ed->SetRowDspFmt("%7d|");
    ed->SetViewOpt(ed->ViewOpt() | voRowNum);
    EXPECT_EQ(ed->LeftMgn(), 8 * ed->CharWidth());
}

TEST_F(WidgetProps, ColourAndWrapDefaultsChangeOnlyRowsThatHadTheOldValue) {
    Rows("a\r|b\r|c");
    // Row 1 gets its own background, row 2 its own wrap column and text colour. Each attribute is
    // compared with the old default separately, so row 2 still follows the new background.
    core().RowAttr(1).BkColor = 0x00FFFF;
    core().RowAttr(2).WrapPos = 40;
    core().RowAttr(2).Color = 0x0000FF;
    ed->SetColor(0xEEEEEE);
    EXPECT_EQ(core().RowAttr(0).BkColor, 0xEEEEEE);
    EXPECT_EQ(core().RowAttr(1).BkColor, 0x00FFFF);
    EXPECT_EQ(core().RowAttr(2).BkColor, 0xEEEEEE);
    ed->SetDefWrapPos(72);
    EXPECT_EQ(core().RowAttr(0).WrapPos, 72);
    EXPECT_EQ(core().RowAttr(2).WrapPos, 40);
    EXPECT_EQ(core().Rows(0), "a\r"); // nothing re-folded
    ed->SetFontColor(0x008000);
    EXPECT_EQ(core().RowAttr(0).Color, 0x008000);
    EXPECT_EQ(core().RowAttr(2).Color, 0x0000FF);
}

TEST_F(WidgetProps, ViewOptionsUnderTheUpdateLockReachTheScreenOnlyAtEndUpdate) {
    Rows("abc");
    // repaint draws at once rather than through the event queue, so nothing is left pending when
    // the counter is reset.
    ed->repaint();
    ed->ResetRowsPainted();
    core().BeginUpdate();
    ed->SetViewOpt(ed->ViewOpt() & ~voColIndicate);
    // Even an explicit repaint paints no rows while the lock is held. The new option and the
    // metrics that follow from it arrive together at EndUpdate.
    ed->repaint();
    EXPECT_EQ(ed->RowsPainted(), 0);
    EXPECT_EQ(ed->TextRect().Top, ed->RowHeight()); // metrics untouched as well
    core().EndUpdate();
    ed->repaint();
    EXPECT_GT(ed->RowsPainted(), 0);
    EXPECT_EQ(ed->TextRect().Top, 0);
}

TEST_F(WidgetProps, KeywordCharactersMakeDigitsPartOfWords) {
    EXPECT_FALSE(core().IsWordChar('2'));
    ed->SetKeywords({"x2"});
    EXPECT_TRUE(core().IsWordChar('2'));
    EXPECT_TRUE(core().IsWordChar('x'));
    // Only characters that occur in a keyword are added, not digits as a class.
    EXPECT_FALSE(core().IsWordChar('3'));
}

TEST_F(WidgetProps, MainWindowDesignSettings) {
    ApplyMainWindowDesign(*ed);
    EXPECT_EQ(ResolveFont(ed->font()).family(), QStringLiteral("IPAGothic"));
    // QFontInfo reports the size of the font actually in use, where QFont would only repeat the
    // request.
    EXPECT_EQ(QFontInfo(ResolveFont(ed->font())).pixelSize(), 19);
    EXPECT_EQ(ed->ViewOpt(), voCr | voAnsiSpace | voTab | voIndent | voWrapLine);
    EXPECT_EQ(ed->Options(), aoAutoIndent | aoAutoJpnIndent | aoAutoFormat | aoWordWrap | aoJpnBanBreak);
    EXPECT_EQ(ed->TabSize(), 6);
    // voRowNum is not among the view options, so the margin of 10 is not raised to fit row
    // numbers.
    EXPECT_EQ(ed->LeftMgn(), 10);
    EXPECT_EQ(ed->TopMgn(), 0);
    EXPECT_EQ(ed->TextRect().Top, 0); // no ruler
    EXPECT_EQ(ed->ColCr(), clMaroon);
    EXPECT_EQ(ed->ColRowNo(), clMaroon);
    EXPECT_EQ(ed->ColColumnNo(), clMaroon);
    // Applying the design must leave the document alone: one empty row, nothing to undo, the caret
    // at the start.
    EXPECT_EQ(ed->Core().RowCount(), 1);
    EXPECT_FALSE(ed->Core().CanUndo());
    EXPECT_EQ(ed->Core().CaretPos(), (TPoint{0, 0}));
}

TEST(WidgetRowNumbers, FormatTable) {
    // The width is a minimum, so long numbers are not cut. "%%" gives one percent sign, and
    // whatever is no form of %d, such as "%s" or a lone "%", is copied as it stands.
    const struct {
        const char* fmt;
        int n;
        const char* out;
    } cases[] = {
        {"%5d:", 1, "    1:"}, {"%5d:", 100, "  100:"},       {"%-4d|", 7, "7   |"},
        {"%03d", 5, "005"},    {"%d", 123456, "123456"},      {"[%%]%d", 2, "[%]2"},
        {"%s%d", 3, "%s3"},    {"no number", 9, "no number"}, {"%", 1, "%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TREDaru::FormatRowNumber(c.fmt, c.n), c.out) << c.fmt;
}

TEST(WidgetColours, SystemColoursComeFromThePaletteAndMarksFromTheWindowColour) {
    QPalette pal;
    pal.setColor(QPalette::Base, QColor(250, 251, 252));
    pal.setColor(QPalette::Highlight, QColor(1, 2, 3));
    EXPECT_EQ(ResolveColor(clWindow, pal), QColor(250, 251, 252));
    EXPECT_EQ(ResolveColor(clHighlight, pal), QColor(1, 2, 3));
    EXPECT_EQ(ResolveColor(clMaroon, pal), QColor(128, 0, 0));
    // Plain values are unpacked with red in the low byte: 0x40 red, 0x80 green, 0xFF blue. System
    // colours such as clWindow are looked up in the palette instead.
    EXPECT_EQ(ResolveColor(0x00FF8040, pal), QColor(0x40, 0x80, 0xFF));
    // Marks are 0x40 per channel away from the window colour: 0xFF less 0x40 is 0xBF, and for the
    // dark window 0x20 plus 0x40 is 0x60.
    EXPECT_EQ(MarkColorFor(0xFFFFFF), 0xBFBFBF);
    EXPECT_EQ(MarkColorFor(0x202020), 0x606060); // dark windows get lighter marks
}

} // namespace
} // namespace kolm::test
