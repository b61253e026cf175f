// Random edits on random documents: the rows stay well formed after every operation, each
// operation undoes as one group, and undo all the way back and redo all the way forward give the
// exact rows and records of the start and of the end.
#include <DocFixture.h>

#include <gtest/gtest.h>

#include <random>
#include <sstream>

using namespace kolm;

namespace {

// A value copy of one row, so later edits to the document cannot alter a snapshot already taken.
// The defaulted equality compares the text and every record field, so a single wrong style or wrap
// position is enough to make two snapshots differ.
struct RowState {
    std::string Text;
    TColor Color, BkColor;
    int Indent, WrapPos, Style;
    friend bool operator==(const RowState&, const RowState&) = default;
};

// Copies rows and records only. The caret, the selection and the options are not part of a
// snapshot, so the undo checks below say nothing about them.
std::vector<RowState> Snapshot(TREDaruCore& ed) {
    std::vector<RowState> rows;
    for (int r = 0; r < ed.RowCount(); ++r) {
        const TRowAttr& a = ed.RowAttr(r);
        rows.push_back({std::string(ed.Rows(r)), a.Color, a.BkColor, a.Indent, a.WrapPos, a.Style});
    }
    return rows;
}

std::string Show(const std::vector<RowState>& rows) {
    std::ostringstream out;
    for (const auto& r : rows) {
        out << '[';
        // Taken as unsigned so that a byte such as 0x81 prints as \x81; as a negative char it
        // would fail the range test but print as ffffff81. The stream goes back to decimal after
        // each byte because the record numbers follow on it.
        for (unsigned char b : r.Text) {
            if (b >= 0x20 && b < 0x7F)
                out << char(b);
            else
                out << "\\x" << std::hex << int(b) << std::dec;
        }
        out << "] i" << r.Indent << " w" << r.WrapPos << " c" << r.Color << " b" << r.BkColor << " s"
            << r.Style << '\n';
    }
    return out.str();
}

// Every random choice comes from this one generator, so a seed fixes the document and all its
// operations. Adding, removing or reordering a draw changes what every seed produces.
class Rig {
public:
    explicit Rig(unsigned seed) : FRng(seed) {}

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(FRng); }
    // Int includes both ends, so 0 to 99 is a hundred values: Chance(25) is true for 0 to 24.
    bool Chance(int percent) { return Int(0, 99) < percent; }

    // Any bytes at all, with more CR and Shift_JIS lead bytes than chance would give.
    std::string Bytes(int maxLen, bool lineBreaks) {
        std::string s;
        for (int n = Int(0, maxLen); n > 0; --n) {
            // With line breaks allowed, one byte in ten is CR or LF, two are lead bytes, three are
            // letters and four are any byte. Without them, kind 0 falls through to the lead bytes,
            // which then make up three in ten.
            const int kind = Int(0, 9);
            if (kind == 0 && lineBreaks)
                s.push_back(Chance(50) ? CR : LF);
            else if (kind <= 2)
                s.push_back(char(Int(0x81, 0x9F)));
            else if (kind <= 5)
                s.push_back(char(Int('a', 'z')));
            else
                s.push_back(char(Int(0, 255)));
        }
        // The any-byte branch can still produce CR or LF, so they are taken out afterwards. The
        // result may therefore be shorter than the length drawn.
        if (!lineBreaks)
            s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == CR || c == LF; }), s.end());
        return s;
    }

    // A well-formed document: paragraphs folded anywhere, records varied per row.
    void Build(TREDaruCore& ed) {
        std::vector<std::string> rows;
        for (int p = Int(0, 5); p > 0; --p) {
            std::string para = Bytes(30, false) + CR;
            // A cut lies between 1 and size - 1, so neither part is empty and the CR stays at the
            // end of the last part. For "abc\r" the cut is 1 to 3; a cut of 3 leaves a row holding
            // only the CR.
            while (para.size() > 1 && Chance(40)) {
                const int cut = Int(1, int(para.size()) - 1);
                rows.push_back(para.substr(0, std::size_t(cut)));
                para.erase(0, std::size_t(cut));
            }
            rows.push_back(para);
        }
        // The last row is the only one without a CR and may be empty. With no paragraphs drawn it
        // is the whole document, so rows[0] below always exists.
        rows.push_back(Bytes(8, false));
        // Deletes from the end and stops at one row, which SetRow then reuses as row 0.
        while (ed.RowCount() > 1)
            ed.DeleteRow(ed.RowCount() - 1);
        ed.SetRow(0, rows[0]);
        for (std::size_t i = 1; i < rows.size(); ++i)
            ed.AppendRow(rows[i]);
        for (int r = 0; r < ed.RowCount(); ++r) {
            TRowAttr& a = ed.RowAttr(r);
            a.Indent = std::int16_t(Int(0, 3));
            // Counted from the indent, so each row has at least 8 columns for text: indent 3 gives
            // a wrap position from 11 to 33.
            a.WrapPos = std::int16_t(a.Indent + Int(8, 30));
            a.Color = Int(0, 3);
            a.BkColor = Int(0, 3);
            a.Style = TFontStyles(Int(0, 15));
        }
        // Building the document must not be undoable. Otherwise undoing all the way back would go
        // past the snapshot the test takes as its start.
        ed.ClearUndo();
        ed.ResetUndoGroups();
        ed.SetCaretPos({0, 0});
        ed.SelArea().AnchorPos = ed.SelArea().ActivePos = {};
        ed.SelArea().ClearRowSel();
    }

    // With a free caret the row may be up to two below the last: for 3 rows, 0 to 4. The column
    // may be up to three past the displayed text, and a row that does not exist counts as length
    // 0.
    TPoint Pos(TREDaruCore& ed, bool free) {
        const int row = Int(0, free ? ed.RowCount() + 1 : ed.RowCount() - 1);
        const int len = row < ed.RowCount() ? int(ed.DisplayText(row).size()) : 0;
        return {Int(0, len + 3), row};
    }

    void RandomSelection(TREDaruCore& ed) {
        TSelArea& sel = ed.SelArea();
        // Both kinds of selection are dropped first, so nothing from an earlier step is left when
        // kind 0 asks for no selection. The two ends are drawn separately, so the active end can
        // come before the anchor.
        sel.ClearRowSel();
        sel.AnchorPos = sel.ActivePos = ed.ClampPos(ed.CaretPos());
        const int kind = Int(0, 2);
        if (kind == 1) {
            sel.SetAnchorPos(ed.ClampPos(Pos(ed, false)));
            sel.SetActivePos(ed.ClampPos(Pos(ed, false)));
        } else if (kind == 2) {
            sel.SetRowAnchor(Int(0, ed.RowCount() - 1));
            sel.SetRowActive(Int(0, ed.RowCount() - 1));
        }
    }

    // One user operation; returns its name for failure messages.
    std::string Step(TREDaruCore& ed) {
        // Drawn once and used for both the option and the positions, so rows below the last are
        // tried only while aoFreeCaret is on.
        const bool free = Chance(25);
        ed.SetOptions(aoAutoFormat | (Chance(50) ? aoWordWrap : 0) | (Chance(50) ? aoJpnBanBreak : 0) |
                      (free ? aoFreeCaret : 0));
        ed.SetInsertMode(Chance(70));
        ed.SetCaretPos(Pos(ed, free));
        switch (Int(0, 4)) {
        case 0:
        case 1:
            RandomSelection(ed);
            ed.InsertText(Bytes(6, true));
            return "InsertText";
        case 2:
            RandomSelection(ed);
            ed.DeleteSelection();
            return "DeleteSelection";
        case 3:
            // A row copy leaves records for the paste to restore, while SetText offers plain text
            // only, so both ways of pasting come up.
            if (Chance(40)) {
                ed.SelArea().SetRowAnchor(Int(0, ed.RowCount() - 1));
                ed.SelArea().SetRowActive(Int(0, ed.RowCount() - 1));
                ed.CopyToClipboard();
            } else {
                ed.Clipboard().SetText(Bytes(12, true));
            }
            RandomSelection(ed);
            // The caret is drawn again after the selection, so Paste also meets carets that lie
            // away from the selected text.
            ed.SetCaretPos(Pos(ed, free));
            ed.Paste();
            return "Paste";
        default:
            ed.PasteQuoted(Bytes(12, true), Chance(50) ? "> " : "");
            return "PasteQuoted";
        }
    }

private:
    std::mt19937 FRng;
};

} // namespace

TEST(EditRandom, InvariantsHoldAndUndoRedoRestoreExactly) {
    // Each seed has its own rig and document, so a failure repeats when its seed is run alone.
    for (unsigned seed = 1; seed <= 600; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Rig rig(seed);
        TREDaruCore ed;
        rig.Build(ed);
        const auto start = Snapshot(ed);
        for (int step = 0; step < 40; ++step) {
            const auto before = Snapshot(ed);
            // The undo position tells whether the step recorded anything. For a step that did not,
            // Undo would take back the step before it and the comparison would fail for the wrong
            // reason.
            const int pos = ed.UndoBuff().Pos();
            const std::string op = rig.Step(ed);
            SCOPED_TRACE("step " + std::to_string(step) + " " + op);
            ASSERT_NO_THROW(ed.CheckInvariants()) << Show(before) << "->\n" << Show(Snapshot(ed));
            if (ed.UndoBuff().Pos() == pos) continue; // nothing changed, nothing recorded
            const auto after = Snapshot(ed);
            ed.Undo();
            ASSERT_EQ(Snapshot(ed), before) << "one undo does not take back the operation\n"
                                            << Show(before) << "->\n"
                                            << Show(after);
            // Besides checking redo, this puts the operation back, so the next step starts from
            // the edited document and the whole history is there for the final walk.
            ed.Redo();
            ASSERT_EQ(Snapshot(ed), after) << "redo does not repeat the operation\n" << Show(after);
        }
        const auto end = Snapshot(ed);
        while (ed.CanUndo())
            ed.Undo();
        ASSERT_EQ(Snapshot(ed), start) << Show(start);
        while (ed.CanRedo())
            ed.Redo();
        ASSERT_EQ(Snapshot(ed), end) << Show(end);
    }
}
