// Randomised folding: documents of every byte value, random widths, indents, tab sizes, rules and
// budgets, folded, re-folded, edited and joined. Folding must end, keep the text, keep the row
// invariants, never cut a double-byte character, and the fast form must leave exactly what the
// literal form leaves (rows, records, per-byte colours, ranges, caret, selection).
#include <DocFixture.h>

#include <cp932/ByteClass.h>
#include <editor/core/FoldInternal.h>
#include <editor/core/FoldSweep.h>
#include <editor/core/UndoGroup.h>

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace kolm;
using kolm::test::Describe;
using kolm::test::Sjis;

namespace {

struct TRowShape {
    std::string Text;
    int Indent = 0;
    int WrapPos = 0;
    bool ColAttr = false;
};

struct TDocShape {
    std::vector<TRowShape> Rows;
    TREDaruOptions Options = aoAutoFormat;
    int TabSize = 4;
    int DefWrapPos = 60;
    int Trail = 4;
    int Lead = 10;
    std::string BanHead = DefaultBanHead();
    std::string BanEnd = DefaultBanEnd();
    std::vector<std::string> Keywords;
    std::vector<TBlkAttr> Blk;
    TPoint Caret;
    int RowAnchor = -1;
    int RowActive = -1;
    bool Handlers = false;
    bool WordBreakHandler = false;
    bool DeleteHandler = false; // told of each removed row
};

class TRandom {
public:
    explicit TRandom(unsigned seed) : FGen(seed) {}
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(FGen); }
    bool Chance(int percent) { return Int(1, 100) <= percent; }
    template <class T> const T& Pick(const std::vector<T>& v) {
        return v[std::size_t(Int(0, int(v.size()) - 1))];
    }

private:
    std::mt19937 FGen;
};

const std::vector<std::string>& Pieces() {
    static const std::vector<std::string> pieces = [] {
        std::vector<std::string> p;
        for (const char* u : {"あ", "い", "う", "日", "本", "語", "。", "、", "」", "「",
                              "…",  "っ", "ゃ", "ー", "　", "（", "）", "ア", "ッ", "表"})
            p.push_back(Sjis(u));
        for (const char* a :
             {"a", "b", "word", "the", " ", " ", ".", ",", ")", "(", "\t", "\x0B", "\x01", "\n"})
            p.push_back(a);
        p.push_back(std::string(1, '\0'));
        return p;
    }();
    return pieces;
}

std::string RandomText(TRandom& rnd, int maxLen) {
    std::string s;
    const int target = rnd.Int(0, maxLen);
    while (int(s.size()) < target) {
        if (rnd.Chance(15))
            s.push_back(char(rnd.Int(0, 255))); // any byte: lone leads, odd trails, controls
        else
            s += rnd.Pick(Pieces());
    }
    return s;
}

// Text for insertion: never ends with a lead byte, so it cannot pair with the byte after it.
std::string InsertionText(TRandom& rnd, int maxLen) {
    std::string s = RandomText(rnd, maxLen);
    if (rnd.Chance(20)) s.insert(std::size_t(rnd.Int(0, int(s.size()))), "\r");
    if (!s.empty() && cp932::IsLeadByte(std::uint8_t(s.back())) && !cp932::IsTrailByte(s, s.size() - 1))
        s.push_back('z');
    return s;
}

TDocShape RandomDoc(TRandom& rnd) {
    TDocShape d;
    const int paragraphs = rnd.Int(1, 12);
    const int width = rnd.Chance(30) ? rnd.Int(1, 12) : rnd.Int(1, 200);
    for (int p = 0; p < paragraphs; ++p) {
        std::string text = RandomText(rnd, rnd.Chance(20) ? 400 : 90);
        std::string cleaned;
        for (char c : text)
            if (c != CR) cleaned.push_back(c);
        TRowShape r;
        r.Text = cleaned + "\r";
        r.Indent = rnd.Chance(50) ? 0 : rnd.Int(0, 14);
        r.WrapPos = width;
        r.ColAttr = rnd.Chance(8);
        d.Rows.push_back(r);
    }
    TRowShape last;
    last.Text = rnd.Chance(50) ? std::string() : RandomText(rnd, 40);
    for (auto& c : last.Text)
        if (c == CR) c = 'r';
    last.WrapPos = width;
    d.Rows.push_back(last);
    d.Options = (rnd.Chance(90) ? aoAutoFormat : 0) | (rnd.Chance(50) ? aoWordWrap : 0) |
                (rnd.Chance(60) ? aoJpnBanBreak : 0);
    d.TabSize = rnd.Int(1, 8);
    d.DefWrapPos = width;
    d.Trail = rnd.Chance(70) ? 4 : rnd.Int(-1, 8);
    d.Lead = rnd.Chance(70) ? 10 : rnd.Int(-1, 14);
    if (rnd.Chance(10)) {
        d.BanHead = RandomText(rnd, 12);
        d.BanEnd = RandomText(rnd, 8);
    }
    if (rnd.Chance(20)) d.Keywords = {Sjis("日本"), "x1"};
    if (rnd.Chance(10))
        d.Blk.push_back(TBlkAttr{{rnd.Int(0, 5), rnd.Int(0, 3)}, {rnd.Int(0, 5), rnd.Int(3, 8)}, 5, 1});
    d.Caret = {rnd.Int(0, 30), rnd.Int(0, int(d.Rows.size()) + 2)};
    if (rnd.Chance(30)) {
        d.RowAnchor = rnd.Int(0, int(d.Rows.size()) - 1);
        d.RowActive = rnd.Int(0, int(d.Rows.size()) - 1);
    }
    d.Handlers = rnd.Chance(15);
    d.WordBreakHandler = rnd.Chance(5);
    return d;
}

void Build(TREDaruCore& ed, const TDocShape& d) {
    ed.SetOptions(d.Options);
    ed.SetTabSize(d.TabSize);
    ed.SetDefWrapPos(d.DefWrapPos);
    ed.SetWrapTrailBytes(d.Trail);
    ed.SetWrapLeadBytes(d.Lead);
    ed.SetBanHead(d.BanHead);
    ed.SetBanEnd(d.BanEnd);
    ed.SetKeywords(d.Keywords);
    ed.SetRow(0, d.Rows[0].Text);
    for (std::size_t i = 1; i < d.Rows.size(); ++i)
        ed.AppendRow(d.Rows[i].Text);
    for (int i = 0; i < ed.RowCount(); ++i) {
        const TRowShape& r = d.Rows[std::size_t(i)];
        ed.RowAttr(i).Indent = std::int16_t(r.Indent);
        ed.RowAttr(i).WrapPos = std::int16_t(r.WrapPos);
        ed.RowAttr(i).Color = 1000 + i;
        if (r.ColAttr) {
            TColAttrList& list = ed.ColAttr(i);
            for (std::size_t b = 0; b < list.Count(); ++b)
                list[b] = TColAttr{int(b), std::uint8_t(b % 3), std::uint8_t(b % 2)};
        }
    }
    for (const auto& b : d.Blk)
        ed.BlkAttr().Add(b);
    ed.ClearUndo();
    ed.ResetUndoGroups();
    ed.SetCaretPos(d.Caret);
    ed.SelArea().SetRowAnchor(d.RowAnchor);
    ed.SelArea().SetRowActive(d.RowActive);
    if (d.Handlers) {
        ed.OnBeforeChange = [](int, std::string&, bool&) {};
        ed.OnChange = [] {};
    }
    if (d.DeleteHandler) ed.OnLineDelete = [](int) {};
    if (d.WordBreakHandler) {
        // A rule of the application's own: break before the last 'a' left of the width.
        ed.OnWordBreak = [](const std::string& line, int& wrapPos) {
            for (int p = std::min<int>(wrapPos, int(line.size())) - 1; p > 0; --p)
                if (line[std::size_t(p)] == 'a') {
                    wrapPos = p;
                    return;
                }
        };
    }
}

// Everything folding may change, in one comparable text.
std::string State(const TREDaruCore& cd) {
    auto& ed = const_cast<TREDaruCore&>(cd);
    std::ostringstream out;
    out << Describe(ed) << "\n";
    for (int i = 0; i < ed.RowCount(); ++i) {
        const TRowAttr& a = ed.RowAttr(i);
        out << i << ":" << a.Indent << "," << a.WrapPos << "," << a.Color << "," << a.BkColor << ","
            << int(a.Style);
        if (a.ColAttr) {
            out << " cols";
            for (std::size_t b = 0; b < a.ColAttr->Count(); ++b) {
                const TColAttr c = a.ColAttr->Get(b);
                out << " " << c.Color << "/" << int(c.Style) << "/" << int(c.Active);
            }
        }
        out << "\n";
    }
    for (std::size_t b = 0; b < ed.BlkAttr().Count(); ++b) {
        const TBlkAttr& r = ed.BlkAttr()[b];
        out << "blk " << r.StartPos.X << "," << r.StartPos.Y << "-" << r.FinishPos.X << "," << r.FinishPos.Y
            << "\n";
    }
    out << "caret " << ed.CaretPos().X << "," << ed.CaretPos().Y << " sel " << ed.SelArea().RowAnchor << ","
        << ed.SelArea().RowActive << " max " << ed.MaxRowLength() << "\n";
    return out.str();
}

std::string TextRowsOnly(const TREDaruCore& ed) {
    std::ostringstream out;
    out << Describe(ed) << "\n";
    for (int i = 0; i < ed.RowCount(); ++i)
        out << const_cast<TREDaruCore&>(ed).RowAttr(i).Indent << ";";
    return out.str();
}

// No row boundary inside a paragraph splits a double-byte character, classes counted from the
// paragraph's start.
void ExpectNoCut(const TREDaruCore& ed, const std::string& where) {
    std::string para;
    std::vector<std::size_t> cuts;
    for (int r = 0; r < ed.RowCount(); ++r) {
        para += ed.Rows(r);
        if (ed.EndsWithCR(r) || r + 1 == ed.RowCount()) {
            for (std::size_t c : cuts) {
                if (c < para.size()) {
                    ASSERT_FALSE(cp932::IsTrailByte(para, c)) << where << ": cut at row end " << r;
                }
            }
            para.clear();
            cuts.clear();
        } else {
            cuts.push_back(para.size());
        }
    }
}

// Runs op on the fast editor and, with the literal forms switched on, on the literal one.
template <class Op> void Both(TREDaruCore& fast, TREDaruCore& literal, Op op) {
    const std::uint64_t bytes = fast.Text().size() + std::uint64_t(fast.RowCount());
    fold_testing::Steps = 0;
    fold_testing::StepLimit = 4'000'000;
    op(fast);
    const std::uint64_t fastSteps = fold_testing::Steps;
    fold_testing::UseLiteral = true;
    fold_testing::Steps = 0;
    try {
        op(literal);
    } catch (...) {
        fold_testing::UseLiteral = false;
        fold_testing::StepLimit = 0;
        throw;
    }
    fold_testing::UseLiteral = false;
    fold_testing::StepLimit = 0;
    // The fast form's work is linear in the document.
    EXPECT_LE(fastSteps, 60 * (bytes + 64));
}

void CheckAll(TREDaruCore& fast, TREDaruCore& literal, const std::string& text, const std::string& where) {
    ASSERT_EQ(State(fast), State(literal)) << where;
    ASSERT_NO_THROW(fast.CheckInvariants()) << where << "\n" << Describe(fast);
    ASSERT_EQ(fast.Text(), text) << where;
    if (!fast.OnWordBreak) // the application's own rule may break where it likes
        ExpectNoCut(fast, where);
}

// Fold, re-fold to a new width, join, undo and re-fold again, in both forms. innerCR puts a few
// paragraph ends inside rows, which only edits make otherwise.
void WholeDocumentRounds(unsigned first, unsigned last, bool innerCR) {
    for (unsigned seed = first; seed <= last; ++seed) {
        TRandom rnd(seed);
        TDocShape shape = RandomDoc(rnd);
        if (innerCR)
            for (TRowShape& r : shape.Rows) {
                if (r.Text.size() <= 2 || !rnd.Chance(25)) continue;
                const std::size_t at =
                    cp932::CharStartAt(r.Text, std::size_t(rnd.Int(1, int(r.Text.size()) - 2)));
                if (r.Text[at] != LF) r.Text.insert(at, "\r"); // before an LF it would read as a line end
            }
        TREDaruCore fast;
        TREDaruCore literal;
        Build(fast, shape);
        Build(literal, shape);
        const std::string original = TextRowsOnly(fast);
        // A CR inside a row ends its line once folding has made it a row end.
        std::string text;
        for (const char c : fast.Text()) {
            if (!text.empty() && text.back() == CR && c != LF) text.push_back(LF);
            text.push_back(c);
        }
        const std::string where = "seed " + std::to_string(seed);

        Both(fast, literal, [](TREDaruCore& ed) { ed.FoldAll(); });
        CheckAll(fast, literal, text, where + " fold");

        // A new width (and sometimes new rules), as a window resize or the options dialog.
        const int width = rnd.Chance(30) ? rnd.Int(1, 12) : rnd.Int(1, 200);
        const TREDaruOptions options = rnd.Chance(30) ? (shape.Options ^ aoJpnBanBreak) : shape.Options;
        for (TREDaruCore* ed : {&fast, &literal}) {
            ed->SetDefWrapPos(width);
            ed->SetOptions(options);
            ed->SetCaretPos({rnd.Int(0, 20), rnd.Int(0, fast.RowCount())});
        }
        literal.SetCaretPos(fast.CaretPos());
        Both(fast, literal, [](TREDaruCore& ed) { ed.RefoldAll(); });
        CheckAll(fast, literal, text, where + " refold");

        Both(fast, literal, [](TREDaruCore& ed) { ed.UnfoldAll(); });
        CheckAll(fast, literal, text, where + " unfold");

        // Undo goes back to the first document in both (widths set by a re-fold are not text),
        // and redo forward to the joined one.
        const std::string joined = TextRowsOnly(fast);
        while (fast.CanUndo())
            fast.Undo();
        while (literal.CanUndo())
            literal.Undo();
        ASSERT_EQ(TextRowsOnly(fast), original) << where << " undo";
        ASSERT_EQ(TextRowsOnly(literal), original) << where << " undo literal";
        while (fast.CanRedo())
            fast.Redo();
        ASSERT_EQ(TextRowsOnly(fast), joined) << where << " redo";
        while (fast.CanUndo())
            fast.Undo();
        ASSERT_EQ(TextRowsOnly(fast), original) << where << " undo again";

        // Folding again what was folded: the same in both forms, and where the literal loop
        // changes nothing, nothing is recorded.
        for (TREDaruCore* ed : {&fast, &literal}) {
            ed->RefoldAll();
            ed->ClearUndo();
            ed->SetCaretPos({3, 1});
        }
        Both(fast, literal, [](TREDaruCore& ed) { ed.RefoldAll(); });
        CheckAll(fast, literal, text, where + " refold again");
        if (!literal.CanUndo()) {
            ASSERT_FALSE(fast.CanUndo()) << where;
        }
    }
}

} // namespace

TEST(FoldRandom, WholeDocumentFoldsAgreeWithTheLiteralForm) {
    WholeDocumentRounds(1, 400, false);
}

// Paragraph ends inside rows, as edits leave them, fold apart at every width.
TEST(FoldRandom, WholeDocumentFoldsWithInnerParagraphEndsAgreeWithTheLiteralForm) {
    WholeDocumentRounds(2001, 2300, true);
}

TEST(FoldRandom, EditsAgreeWithTheLiteralForm) {
    for (unsigned seed = 1000; seed < 1300; ++seed) {
        TRandom rnd(seed);
        const TDocShape shape = RandomDoc(rnd);
        TREDaruCore fast;
        TREDaruCore literal;
        Build(fast, shape);
        Build(literal, shape);
        fast.FoldAll();
        literal.FoldAll();
        fast.ClearUndo();
        literal.ClearUndo();
        const std::string where = "seed " + std::to_string(seed);
        for (int edit = 0; edit < 12; ++edit) {
            const int row = rnd.Int(0, fast.RowCount() - 1);
            std::string s(fast.Rows(row));
            const bool cr = fast.EndsWithCR(row);
            if (cr) s.pop_back();
            // A character boundary of the row (its classes agree with the paragraph's).
            std::size_t at = std::size_t(rnd.Int(0, int(s.size())));
            at = cp932::CharStartAt(s, at);
            if (rnd.Chance(60)) {
                s.insert(at, InsertionText(rnd, rnd.Chance(20) ? 150 : 8));
            } else {
                std::size_t end = std::min(s.size(), at + std::size_t(rnd.Int(1, 20)));
                end = cp932::CharStartAt(s, end);
                s.erase(at, end - at);
            }
            if (cr) s.push_back(CR);
            const int indent = rnd.Chance(10) ? rnd.Int(0, 10) : -1;
            const int wrap = rnd.Chance(10) ? rnd.Int(1, 100) : -1;
            const TPoint caret{rnd.Int(0, 40), rnd.Int(std::max(0, row - 2), row + 3)};
            Both(fast, literal, [&](TREDaruCore& ed) {
                const TUndoGroup group(ed);
                ed.PutRow(row, s, false);
                // Recorded as the ruler drags record them, so that undo brings the record back
                // whichever rows the fold rewrites.
                const TRowAttr old = ed.RowAttr(row);
                if (indent >= 0) ed.RowAttr(row).Indent = std::int16_t(indent);
                if (wrap >= 0) ed.SetRowWrapPos(row, wrap);
                ed.RecordAttrChange(row, old);
                ed.SetCaretPos(caret);
                ed.FoldRow(row);
            });
            const std::string step = where + " edit " + std::to_string(edit);
            ASSERT_EQ(State(fast), State(literal)) << step;
            ASSERT_NO_THROW(fast.CheckInvariants()) << step << "\n" << Describe(fast);
        }
        while (fast.CanUndo())
            fast.Undo();
        while (literal.CanUndo())
            literal.Undo();
        ASSERT_EQ(TextRowsOnly(fast), TextRowsOnly(literal)) << where << " undo";
    }
}

TEST(FoldRandom, DisplayHelpersMatchTheStore) {
    TRandom rnd(77);
    for (int i = 0; i < 3000; ++i) {
        TREDaruCore ed;
        ed.SetTabSize(rnd.Int(1, 8));
        const std::string row = RandomText(rnd, 60);
        ed.SetRow(0, row);
        ed.RowAttr(0).Indent = std::int16_t(rnd.Int(0, 5));
        std::string d;
        bool tabs = false;
        ASSERT_TRUE(fold::BuildDisplay(d, ed.RowAttr(0).Indent, row, ed.TabSize(), std::string::npos, tabs));
        ASSERT_EQ(d, ed.DisplayText(0)) << i;
        ASSERT_EQ(fold::DisplayLength(row, ed.TabSize()), ed.ExpandTab(row, false).size()) << i;
        // A window is a prefix of the whole display text, at least as long as asked for.
        const std::size_t cap = std::size_t(rnd.Int(0, 80));
        std::string part;
        const bool complete = fold::BuildDisplay(part, ed.RowAttr(0).Indent, row, ed.TabSize(), cap, tabs);
        ASSERT_EQ(d.compare(0, part.size(), part), 0) << i;
        ASSERT_TRUE(complete ? part == d : part.size() >= cap) << i;
    }
}

TEST(FoldRandom, LongParagraphAgreesWithTheLiteralForm) {
    // One paragraph far longer than any row: the fast form holds the rest of it while it folds.
    TRandom rnd(5);
    std::string para;
    while (para.size() < 12'000)
        para += rnd.Chance(3) ? std::string("\t") : rnd.Pick(Pieces());
    std::string text;
    for (char c : para)
        text.push_back(c == CR ? 'r' : c);
    TDocShape shape;
    shape.Rows = {TRowShape{text + "\r", 2, 30, false}, TRowShape{"tail", 0, 30, false}};
    shape.Options = aoAutoFormat | aoJpnBanBreak | aoWordWrap;
    shape.DefWrapPos = 30;
    shape.Caret = {5, 1};
    TREDaruCore fast;
    TREDaruCore literal;
    Build(fast, shape);
    Build(literal, shape);
    const std::string all = fast.Text();
    Both(fast, literal, [](TREDaruCore& ed) { ed.FoldAll(); });
    CheckAll(fast, literal, all, "fold");
    for (TREDaruCore* ed : {&fast, &literal})
        ed->SetDefWrapPos(47);
    Both(fast, literal, [](TREDaruCore& ed) { ed.RefoldAll(); });
    CheckAll(fast, literal, all, "refold");
    fast.Undo();
    literal.Undo();
    ASSERT_EQ(Describe(fast), Describe(literal));
}

namespace {

// The folding settings a document is loaded and edited with.
struct TFoldRules {
    TREDaruOptions Options = aoAutoFormat | aoWordWrap | aoJpnBanBreak;
    int Width = 60;
    int TabSize = 4;
    int Trail = 4;
    int Lead = 10;
};

void Apply(TREDaruCore& ed, const TFoldRules& r) {
    ed.SetOptions(r.Options);
    ed.SetTabSize(r.TabSize);
    ed.SetDefWrapPos(r.Width);
    ed.SetWrapTrailBytes(r.Trail);
    ed.SetWrapLeadBytes(r.Lead);
}

// Rows with their indents and widths.
std::string RowsAndRecords(TREDaruCore& ed) {
    std::string out = Describe(ed) + "\n";
    for (int i = 0; i < ed.RowCount(); ++i)
        out += std::to_string(ed.RowAttr(i).Indent) + "," + std::to_string(ed.RowAttr(i).WrapPos) + ";";
    return out;
}

// A paragraph folds into the same rows however it got into the document: loaded with the file, or
// inserted with InsertText together with the paragraphs around it, into an empty document or over
// everything of a loaded one, in the fast form and in the literal one; and a whole re-fold keeps
// those rows.
void ExpectInsertFoldsAsLoad(const TFoldRules& rules, const std::string& file, const std::string& where) {
    TREDaruCore loaded;
    Apply(loaded, rules);
    loaded.LoadFromBytes(file, lfFold);
    const std::string expected = RowsAndRecords(loaded);
    for (const bool literal : {false, true}) {
        for (const bool overAll : {false, true}) {
            TREDaruCore ed;
            Apply(ed, rules);
            if (overAll) {
                ed.LoadFromBytes(file, lfFold);
                ed.SelectAll();
            }
            fold_testing::UseLiteral = literal;
            ed.InsertText(file);
            fold_testing::UseLiteral = false;
            const std::string how =
                where + (literal ? " literal" : " fast") + (overAll ? " over all" : " into empty");
            ASSERT_EQ(RowsAndRecords(ed), expected) << how;
            // Folded again as a whole, the rows stay.
            fold_testing::UseLiteral = literal;
            ed.RefoldAll();
            fold_testing::UseLiteral = false;
            ASSERT_EQ(RowsAndRecords(ed), expected) << how << " re-folded";
        }
    }
}

// The bytes of a file that loading and InsertText read alike: paragraphs ended by CR LF or a lone
// CR, no control bytes but tabs. Paragraphs often end on small kana or closing marks and open with
// them, so that hanging characters meet the width near a paragraph end; some run over many rows.
std::string RandomFile(TRandom& rnd) {
    static const std::vector<std::string> heads = [] {
        std::vector<std::string> h;
        for (const char* u : {"。", "、", "」", "ゃ", "ゅ", "っ", "ぃ", "ッ", "…", "）"})
            h.push_back(Sjis(u));
        for (const char* a : {")", ".", ","})
            h.push_back(a);
        return h;
    }();
    std::string file;
    const int paragraphs = rnd.Int(1, 16);
    for (int p = 0; p < paragraphs; ++p) {
        std::string text;
        while (rnd.Chance(40))
            text += rnd.Pick(heads);
        const int target = rnd.Chance(20) ? rnd.Int(100, 700) : rnd.Int(0, 90);
        while (int(text.size()) < target) {
            if (rnd.Chance(5)) {
                text.push_back(char(rnd.Int(0x20, 0xFF))); // lone leads and odd trails
                continue;
            }
            const std::string& piece = rnd.Chance(30) ? rnd.Pick(heads) : rnd.Pick(Pieces());
            if (std::uint8_t(piece[0]) >= 0x20 || piece == "\t") text += piece;
        }
        while (rnd.Chance(40))
            text += rnd.Pick(heads);
        file += text;
        if (p + 1 < paragraphs || rnd.Chance(70)) file += rnd.Chance(80) ? "\r\n" : "\r";
    }
    return file;
}

} // namespace

TEST(FoldRandom, InsertedDocumentFoldsAsLoaded) {
    struct Case {
        const char* Name;
        const char* Text;
        int Width;
    };
    const Case cases[] = {
        // The next paragraph opens with marks that must not begin a row: a search that read on
        // past the paragraph end would spend the hanging budget on them and pull the break back.
        {"small kana and the paragraph end hang", "あいうえおゅ\r\n。ぃ\r\n", 10},
        {"the paragraph end hangs alone", "あいうえお\r\n。」ぃ\r\n", 10},
        // The second row's break is pulled back over a run of such marks and leaves the row
        // short: a search from the row above that saw only the next row would find the text
        // ending within its hanging budget.
        {"a short row after a pulled break", "abcdefghjッ（…アbゅッッ、.、ぃッ,）)。\r\n", 16},
    };
    for (const Case& c : cases)
        ExpectInsertFoldsAsLoad(TFoldRules{aoAutoFormat | aoJpnBanBreak, c.Width}, Sjis(c.Text), c.Name);

    for (unsigned seed = 1; seed <= 300; ++seed) {
        TRandom rnd(seed);
        TFoldRules rules;
        rules.Options =
            aoAutoFormat | (rnd.Chance(50) ? aoWordWrap : 0) | (rnd.Chance(85) ? aoJpnBanBreak : 0);
        // Narrow widths make rows shorter than a search reads past the width.
        rules.Width = rnd.Chance(25) ? rnd.Int(4, 16) : rnd.Int(17, 90);
        rules.TabSize = rnd.Int(1, 8);
        rules.Trail = rnd.Chance(70) ? 4 : rnd.Int(0, 8);
        rules.Lead = rnd.Chance(70) ? 10 : rnd.Int(0, 14);
        ExpectInsertFoldsAsLoad(rules, RandomFile(rnd), "seed " + std::to_string(seed));
    }
}

namespace {

// Text with no legal break, or few: runs of random letters, of one letter, of "「", "ぁ" or "。",
// of lead bytes, and mixes of those.
std::string HostileText(TRandom& rnd, int kind, int bytes) {
    static const std::vector<std::string> units = {"a", Sjis("「"), Sjis("ぁ"), Sjis("。"), "\x81", "Z"};
    std::string s;
    while (int(s.size()) < bytes) {
        switch (kind) {
        case 0:
            s.push_back(char('a' + rnd.Int(0, 25)));
            break;
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
            s += units[std::size_t(kind - 1)];
            break;
        case 6: {
            const std::string& u = rnd.Pick(units);
            for (int n = rnd.Int(1, 60); n > 0; --n)
                s += u;
            break;
        }
        default:
            s += rnd.Pick(units);
            break;
        }
    }
    return s;
}
constexpr int HostileKinds = 8;

void SetRules(TREDaruCore& ed, TRandom& rnd, int width) {
    ed.SetOptions(rnd.Chance(80) ? aoAutoFormat | aoWordWrap | aoJpnBanBreak
                                 : aoAutoFormat | (rnd.Chance(50) ? aoWordWrap : 0) |
                                       (rnd.Chance(50) ? aoJpnBanBreak : 0));
    ed.SetTabSize(rnd.Int(1, 8));
    ed.SetDefWrapPos(width);
    ed.SetWrapTrailBytes(rnd.Chance(70) ? 4 : rnd.Int(0, 8));
    ed.SetWrapLeadBytes(rnd.Chance(70) ? 10 : rnd.Int(0, 14));
}

} // namespace

// Rows that are cut short for want of a legal break, so that two of them fit on one: the fast form
// leaves what the literal one leaves, through folds, re-folds, typing, a caret and a row selection
// among the rows, and handlers told of each change or removal.
TEST(FoldRandom, RowsWithNoLegalBreakAgreeWithTheLiteralForm) {
    for (unsigned seed = 1; seed <= 240; ++seed) {
        TRandom rnd(seed);
        TDocShape shape;
        const int kind = int(seed % HostileKinds);
        const int width = rnd.Int(1, 40);
        for (int p = rnd.Int(1, 2); p > 0; --p)
            shape.Rows.push_back(TRowShape{HostileText(rnd, kind, rnd.Int(20, 500)) + "\r",
                                           rnd.Chance(20) ? rnd.Int(1, 6) : 0, width});
        shape.Rows.push_back(TRowShape{rnd.Chance(50) ? HostileText(rnd, kind, 30) : "", 0, width});
        shape.Options = aoAutoFormat | aoWordWrap | aoJpnBanBreak;
        shape.DefWrapPos = width;
        shape.Handlers = rnd.Chance(30);
        shape.DeleteHandler = rnd.Chance(15);
        TREDaruCore fast;
        TREDaruCore literal;
        Build(fast, shape);
        Build(literal, shape);
        const std::string text = fast.Text();
        const std::string where = "seed " + std::to_string(seed);
        Both(fast, literal, [](TREDaruCore& ed) { ed.FoldAll(); });
        CheckAll(fast, literal, text, where + " fold");

        // Another width and rules, with the caret and maybe a row selection among the rows.
        const TPoint caret{rnd.Int(0, 12), rnd.Int(0, fast.RowCount())};
        const int anchor = rnd.Chance(30) ? rnd.Int(0, fast.RowCount() - 1) : -1;
        const int active = anchor < 0 ? -1 : rnd.Int(0, fast.RowCount() - 1);
        const unsigned rules = rnd.Int(0, 1 << 20);
        for (TREDaruCore* ed : {&fast, &literal}) {
            TRandom same(rules);
            SetRules(*ed, same, same.Int(1, 40));
            ed->SetCaretPos(caret);
            ed->SelArea().SetRowAnchor(anchor);
            ed->SelArea().SetRowActive(active);
        }
        Both(fast, literal, [](TREDaruCore& ed) { ed.RefoldAll(); });
        CheckAll(fast, literal, text, where + " refold");

        // Typing a few characters of the same kind somewhere, the caret on a row nearby.
        for (int edit = 0; edit < 4; ++edit) {
            const int row = rnd.Int(0, fast.RowCount() - 1);
            std::string s(fast.Rows(row));
            const bool cr = fast.EndsWithCR(row);
            if (cr) s.pop_back();
            const std::size_t at = cp932::CharStartAt(s, std::size_t(rnd.Int(0, int(s.size()))));
            std::string typed = HostileText(rnd, kind, rnd.Int(1, 4));
            if (cp932::IsLeadByte(std::uint8_t(typed.back())) && !cp932::IsTrailByte(typed, typed.size() - 1))
                typed.push_back('z');
            s.insert(at, typed);
            if (cr) s.push_back(CR);
            const TPoint c{rnd.Int(0, 20), rnd.Int(std::max(0, row - 1), row + 8)};
            Both(fast, literal, [&](TREDaruCore& ed) {
                TUndoGroup group(ed);
                ed.PutRow(row, s, false);
                ed.SetCaretPos(c);
                ed.FoldRow(row);
            });
            const std::string step = where + " edit " + std::to_string(edit);
            ASSERT_EQ(State(fast), State(literal)) << step;
            ASSERT_NO_THROW(fast.CheckInvariants()) << step << "\n" << Describe(fast);
        }
        while (fast.CanUndo())
            fast.Undo();
        while (literal.CanUndo())
            literal.Undo();
        ASSERT_EQ(TextRowsOnly(fast), TextRowsOnly(literal)) << where << " undo";
    }
}

// However a row with no legal break is made, at every width from 1 to 40, it folds in at most a
// fixed number of steps per byte: loading with folding, re-folding and typing into it.
TEST(FoldRandom, RowsWithNoLegalBreakFoldInStepsLinearInTheirLength) {
    constexpr std::uint64_t PerByte = 24;
    TRandom rnd(8);
    for (int kind = 0; kind < HostileKinds; ++kind) {
        for (int width = 1; width <= 40; ++width) {
            const std::string line = HostileText(rnd, kind, 6000) + "\r\n";
            const std::string where = "kind " + std::to_string(kind) + " width " + std::to_string(width);
            const std::uint64_t limit = PerByte * line.size();
            TREDaruCore ed;
            SetRules(ed, rnd, width);
            if (rnd.Chance(50)) {
                ed.OnBeforeChange = [](int, std::string&, bool&) {};
                ed.OnChange = [] {};
            }
            // Over the limit, a step throws rather than fold for minutes.
            struct TLimit {
                explicit TLimit(std::uint64_t n) { fold_testing::StepLimit = n; }
                ~TLimit() { fold_testing::StepLimit = 0; }
            } guard(limit);
            fold_testing::Steps = 0;
            ASSERT_NO_THROW(ed.LoadFromBytes(line, lfFold)) << where << " load";
            EXPECT_LE(fold_testing::Steps, limit) << where << " load";
            fold_testing::Steps = 0;
            ed.SetDefWrapPos(rnd.Int(1, 40));
            ASSERT_NO_THROW(ed.RefoldAll()) << where << " refold";
            EXPECT_LE(fold_testing::Steps, limit) << where << " refold";
            for (const int row : {0, ed.RowCount() / 2}) {
                std::string s(ed.Rows(row));
                s.insert(cp932::CharStartAt(s, s.size() / 2), HostileText(rnd, kind, 2));
                fold_testing::Steps = 0;
                ed.PutRow(row, s, false);
                ASSERT_NO_THROW(ed.FoldRow(row)) << where << " typing";
                EXPECT_LE(fold_testing::Steps, limit) << where << " typing";
            }
        }
    }
}

// A window's configuration: change handlers assigned, and a handler told of each removed row that
// rewrites a row further on with SetRow. Folding, re-folding, a fold-mode switch and typing leave
// the same rows as the literal loop, and a fold keeps the handler's edits. Small documents and
// large ones, with and without the change handlers.
TEST(FoldRandom, FoldsWithHandlersThatEditRowsAgreeWithTheLiteralForm) {
    struct TCase {
        unsigned First, Last;
        int Paragraphs; // 0: the random document as it is
        bool ChangeHandlers;
    };
    long total = 0;
    for (const TCase& c :
         {TCase{6001, 6200, 0, true}, TCase{6301, 6302, 2500, true}, TCase{6401, 6402, 2500, false}}) {
        for (unsigned seed = c.First; seed <= c.Last; ++seed) {
            TRandom rnd(seed);
            TDocShape shape = RandomDoc(rnd);
            const TRowShape end = shape.Rows.back();
            shape.Rows.pop_back();
            while (int(shape.Rows.size()) < c.Paragraphs) {
                shape.Rows.push_back(shape.Rows[std::size_t(rnd.Int(0, int(shape.Rows.size()) - 1))]);
                shape.Rows.back().WrapPos = rnd.Int(4, 16);
            }
            shape.Rows.push_back(end);
            shape.Handlers = c.ChangeHandlers;
            shape.WordBreakHandler = false;
            TREDaruCore fast;
            TREDaruCore literal;
            Build(fast, shape);
            Build(literal, shape);
            const std::string text = fast.Text();
            const auto marks = [](const std::string& t) { return std::count(t.begin(), t.end(), '#'); };
            long edits = 0;
            // Marks the row 40 rows on, while it is short.
            const auto mark = [](TREDaruCore& ed, int index) {
                const int row = index + 40;
                if (row >= ed.RowCount() || ed.Rows(row).size() >= 60) return false;
                ed.SetRow(row, std::string("#").append(ed.Rows(row)));
                return true;
            };
            fast.OnLineDelete = [&fast, &edits, mark](int index) { edits += mark(fast, index); };
            literal.OnLineDelete = [&literal, mark](int index) { mark(literal, index); };
            const std::string where = "seed " + std::to_string(seed);
            Both(fast, literal, [](TREDaruCore& ed) { ed.FoldAll(); });
            ASSERT_EQ(State(fast), State(literal)) << where << " fold";

            const int width = rnd.Int(1, 120);
            const TPoint caret{rnd.Int(0, 20), rnd.Int(0, fast.RowCount())};
            for (TREDaruCore* ed : {&fast, &literal}) {
                ed->SetDefWrapPos(width);
                ed->SetCaretPos(caret);
            }
            Both(fast, literal, [](TREDaruCore& ed) { ed.RefoldAll(); });
            ASSERT_EQ(State(fast), State(literal)) << where << " refold";
            // Joining rows away, the fold-mode switch drops marks on rows already joined.
            ASSERT_EQ(marks(fast.Text()), marks(text) + edits) << where << " edits kept";
            total += edits;

            Both(fast, literal, [](TREDaruCore& ed) {
                ed.UnfoldAll();
                ed.RefoldAll();
            });
            ASSERT_EQ(State(fast), State(literal)) << where << " unfold and fold";

            const int row = rnd.Int(0, fast.RowCount() - 1);
            std::string typed = InsertionText(rnd, 6);
            typed.erase(std::remove(typed.begin(), typed.end(), '#'), typed.end());
            Both(fast, literal, [&](TREDaruCore& ed) {
                TUndoGroup group(ed);
                std::string s(ed.Rows(row));
                s.insert(cp932::CharStartAt(s, s.size() / 2), typed);
                ed.PutRow(row, s, false);
                ed.FoldRow(row);
            });
            ASSERT_EQ(State(fast), State(literal)) << where << " typing";
            ASSERT_NO_THROW(fast.CheckInvariants()) << where;
        }
    }
    EXPECT_GT(total, 0);
}

// The undo records in one comparable text: every slot up to the top, with its group, row, caret,
// kind, text and records.
std::string UndoRecords(const TREDaruCore& cd) {
    auto& ed = const_cast<TREDaruCore&>(cd);
    const TUndoBuff& u = ed.UndoBuff();
    std::ostringstream out;
    out << "pos " << u.Pos() << " top " << u.Top() << " edited " << ed.Edited() << "\n";
    const auto attr = [&out](const TUndoAttr& a) {
        out << a.Color << "," << a.BkColor << "," << a.Indent << "," << a.WrapPos << "," << int(a.Style)
            << "," << int(a.Dirty);
    };
    for (int i = 0; i < u.Top(); ++i) {
        const TUndoBuffItem r = u.Slot(i);
        if (!r) {
            out << i << " none\n";
            continue;
        }
        out << i << ": " << r.Group << " " << r.Row << " " << r.Caret.X << "," << r.Caret.Y << " "
            << int(r.Kind) << " [" << r.Text() << "] ";
        attr(r.OldAttr);
        out << " ";
        attr(r.NewAttr);
        out << "\n";
    }
    return out.str();
}

// The screen follows a byte of a paragraph picked at random.
void FollowAParagraph(TFoldSweep& sweep, const TREDaruCore& ed, TRandom& rnd) {
    std::vector<int> starts{0};
    for (int r = 0; r + 1 < ed.RowCount(); ++r)
        if (ed.EndsWithCR(r)) starts.push_back(r + 1);
    const int followed = rnd.Int(0, int(starts.size()) - 1);
    sweep.Follow(starts[std::size_t(followed)], followed, std::size_t(rnd.Int(0, 80)));
}

// Folding the screen's rows ahead changes no byte of the text and breaks no row invariant;
// aheads counts the calls that changed the rows. The rows folded for the last screen can still be
// in place: now and then they are put back first and after, where the test compares with the rows
// as the loop left them.
void FoldAheadKeepsTheText(TFoldSweep& sweep, TREDaruCore& ed, TRandom& rnd, const std::string& where,
                           long& aheads) {
    const bool putBack = rnd.Chance(30);
    if (putBack) sweep.PutBack();
    const std::string text = ed.Text();
    const int rows = ed.RowCount();
    sweep.FoldAhead(rnd.Int(0, 30), rnd.Int(1, 60));
    aheads += ed.RowCount() != rows;
    ASSERT_TRUE(ed.Text() == text) << where << " ahead";
    ASSERT_NO_THROW(ed.CheckInvariants()) << where << " ahead";
    if (putBack) {
        sweep.PutBack();
        ASSERT_EQ(ed.RowCount(), rows) << where << " put back";
    }
}

// The re-fold in slices of any size, with the paragraphs of any "screen" folded ahead between
// them and put back, in the window's configuration (change handlers, and a handler that rewrites
// a row further on whenever a row goes), recorded or not: once complete, the same rows, records,
// caret, selection and undo records as RefoldAll, and the same handler edits. Folding ahead
// changes no text.
TEST(FoldRandom, SlicedRefoldEqualsTheWholeRefold) {
    long aheads = 0; // that changed the rows
    for (unsigned seed = 7001; seed <= 7400; ++seed) {
        TRandom rnd(seed);
        TDocShape shape = RandomDoc(rnd);
        const TRowShape end = shape.Rows.back();
        shape.Rows.pop_back();
        const int paragraphs = rnd.Chance(20) ? 300 : 0;
        while (int(shape.Rows.size()) < paragraphs)
            shape.Rows.push_back(shape.Rows[std::size_t(rnd.Int(0, int(shape.Rows.size()) - 1))]);
        shape.Rows.push_back(end);
        shape.Handlers = rnd.Chance(70);
        const bool editing = rnd.Chance(50);
        const bool record = rnd.Chance(50);
        TREDaruCore whole;
        TREDaruCore sliced;
        long edits[2] = {0, 0};
        for (TREDaruCore* ed : {&whole, &sliced}) {
            Build(*ed, shape);
            ed->FoldAll();
            if (!record) ed->ClearUndo();
            if (editing) {
                long* n = &edits[ed == &sliced];
                ed->OnLineDelete = [ed, n](int index) {
                    const int row = index + 40;
                    if (row >= ed->RowCount() || ed->Rows(row).size() >= 60) return;
                    ed->SetRow(row, "#" + std::string(ed->Rows(row)));
                    ++*n;
                };
            }
            ed->SetRecording(record);
        }
        const std::string where = "seed " + std::to_string(seed);
        ASSERT_EQ(State(whole), State(sliced)) << where << " fold";
        const int width = rnd.Chance(30) ? rnd.Int(1, 12) : rnd.Int(1, 200);
        const TPoint caret{rnd.Int(0, 30), rnd.Int(0, whole.RowCount())};
        for (TREDaruCore* ed : {&whole, &sliced}) {
            ed->SetDefWrapPos(width);
            ed->SetCaretPos(caret);
        }
        whole.RefoldAll();

        TFoldSweep sweep(sliced);
        sweep.Start();
        // The screen follows a byte of a paragraph.
        FollowAParagraph(sweep, sliced, rnd);
        // Now and then a re-fold under way starts again at the same width, as a resize does
        // (without the handler that edits, which would edit the rows again).
        const bool restart = !editing && rnd.Chance(20);
        for (int slice = 0;; ++slice) {
            if (sweep.Run(rnd.Chance(10) ? INT_MAX : rnd.Int(1, 40))) break;
            ASSERT_TRUE(sweep.Pending()) << where;
            if (restart && slice == 2) sweep.Start();
            if (rnd.Chance(70)) {
                ASSERT_NO_FATAL_FAILURE(FoldAheadKeepsTheText(sweep, sliced, rnd, where, aheads));
            }
        }
        ASSERT_FALSE(sweep.Pending()) << where;
        if (restart) {
            // The second start meets rows re-folded already, and folds them to the same rows.
            ASSERT_EQ(TextRowsOnly(sliced), TextRowsOnly(whole)) << where << " restart";
            continue;
        }
        ASSERT_EQ(State(sliced), State(whole)) << where << " refold";
        ASSERT_EQ(UndoRecords(sliced), UndoRecords(whole)) << where << " undo records";
        ASSERT_EQ(edits[1], edits[0]) << where << " handler edits";
        ASSERT_NO_THROW(sliced.CheckInvariants()) << where;
        // (Undo of rows a handler rewrote while they were folded does not replay: left out here.)
        if (record && !editing) {
            while (whole.CanUndo()) {
                whole.Undo();
                sliced.Undo();
                ASSERT_EQ(State(sliced), State(whole)) << where << " undo";
            }
            // Undone, the records keep the texts they took from the rows, which redo puts back.
            ASSERT_EQ(UndoRecords(sliced), UndoRecords(whole)) << where << " undone records";
            while (whole.CanRedo()) {
                whole.Redo();
                sliced.Redo();
                ASSERT_EQ(State(sliced), State(whole)) << where << " redo";
            }
        }
    }
    EXPECT_GT(aheads, 200);
}

// The unfold in slices of any size, with the paragraphs of any "screen" joined ahead between them
// and put back, in the window's configuration (change handlers, and a handler that rewrites a row
// further on whenever a row goes), recorded or not: once complete, the same rows, records, caret,
// selection, undo group and undo records as UnfoldAll, and the same handler edits.
TEST(FoldRandom, SlicedUnfoldEqualsTheWholeUnfold) {
    long aheads = 0; // that changed the rows
    for (unsigned seed = 7701; seed <= 8000; ++seed) {
        TRandom rnd(seed);
        TDocShape shape = RandomDoc(rnd);
        const TRowShape end = shape.Rows.back();
        shape.Rows.pop_back();
        const int paragraphs = rnd.Chance(20) ? 300 : 0;
        while (int(shape.Rows.size()) < paragraphs)
            shape.Rows.push_back(shape.Rows[std::size_t(rnd.Int(0, int(shape.Rows.size()) - 1))]);
        shape.Rows.push_back(end);
        shape.Handlers = rnd.Chance(70);
        shape.DefWrapPos = rnd.Chance(30) ? rnd.Int(1, 12) : rnd.Int(1, 60);
        const bool editing = rnd.Chance(50);
        const bool record = rnd.Chance(50);
        TREDaruCore whole;
        TREDaruCore sliced;
        long edits[2] = {0, 0};
        const TPoint caret{rnd.Int(0, 30), rnd.Int(0, 400)};
        for (TREDaruCore* ed : {&whole, &sliced}) {
            Build(*ed, shape);
            ed->RefoldAll();
            if (!record) ed->ClearUndo();
            if (editing) {
                long* n = &edits[ed == &sliced];
                ed->OnLineDelete = [ed, n](int index) {
                    const int row = index + 40;
                    if (row >= ed->RowCount() || ed->Rows(row).size() >= 60) return;
                    ed->SetRow(row, "#" + std::string(ed->Rows(row)));
                    ++*n;
                };
            }
            ed->SetRecording(record);
            ed->SetCaretPos(caret);
        }
        const std::string where = "seed " + std::to_string(seed);
        ASSERT_EQ(State(whole), State(sliced)) << where << " fold";
        whole.UnfoldAll();

        TFoldSweep sweep(sliced);
        sweep.StartUnfold();
        FollowAParagraph(sweep, sliced, rnd);
        for (;;) {
            if (sweep.Run(rnd.Chance(10) ? INT_MAX : rnd.Int(1, 40))) break;
            ASSERT_TRUE(sweep.Pending()) << where;
            if (rnd.Chance(70)) {
                ASSERT_NO_FATAL_FAILURE(FoldAheadKeepsTheText(sweep, sliced, rnd, where, aheads));
            }
        }
        ASSERT_FALSE(sweep.Pending()) << where;
        ASSERT_EQ(State(sliced), State(whole)) << where << " unfold";
        ASSERT_EQ(UndoRecords(sliced), UndoRecords(whole)) << where << " undo records";
        ASSERT_EQ(sliced.UndoGroup(), whole.UndoGroup()) << where << " undo group";
        ASSERT_EQ(edits[1], edits[0]) << where << " handler edits";
        ASSERT_NO_THROW(sliced.CheckInvariants()) << where;
        if (record && !editing) {
            while (whole.CanUndo()) {
                whole.Undo();
                sliced.Undo();
                ASSERT_EQ(State(sliced), State(whole)) << where << " undo";
            }
        }
    }
    EXPECT_GT(aheads, 200);
}

// Typing that reaches the document between the slices, where the window would have finished the
// re-fold first, at the caret or with the caret put anywhere: the typed text is kept, and the
// fold still completes (folding again changes nothing).
TEST(FoldRandom, TypingBetweenSlicesIsKeptAndTheFoldCompletes) {
    for (unsigned seed = 7501; seed <= 7600; ++seed) {
        TRandom rnd(seed);
        TDocShape shape = RandomDoc(rnd);
        const TRowShape end = shape.Rows.back();
        shape.Rows.pop_back();
        while (shape.Rows.size() < 80)
            shape.Rows.push_back(shape.Rows[std::size_t(rnd.Int(0, int(shape.Rows.size()) - 1))]);
        shape.Rows.push_back(end);
        TREDaruCore ed;
        Build(ed, shape);
        ed.FoldAll();
        ed.SetDefWrapPos(rnd.Int(4, 40));
        TFoldSweep sweep(ed);
        sweep.Start();
        const int followed = rnd.Int(0, 40);
        int first = 0;
        for (int p = 0; p < followed; ++p)
            while (!ed.EndsWithCR(first++)) {
            }
        sweep.Follow(first, followed, std::size_t(rnd.Int(0, 30)));
        sweep.Run(rnd.Int(1, 10));
        sweep.FoldAhead(5, 20);
        if (rnd.Chance(50)) ed.SetCaretPos({rnd.Int(0, 10), rnd.Int(0, ed.RowCount() - 1)});
        ed.InsertText("#");
        const std::string text = ed.Text();
        sweep.Finish();
        const std::string where = "seed " + std::to_string(seed);
        ASSERT_EQ(ed.Text(), text) << where;
        ASSERT_NE(text.find('#'), std::string::npos) << where;
        ASSERT_NO_THROW(ed.CheckInvariants()) << where;
        const std::string rows = TextRowsOnly(ed);
        ed.RefoldAll();
        ASSERT_EQ(TextRowsOnly(ed), rows) << where << " complete";
    }
}
