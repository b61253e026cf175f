// Key sequences through the key table and the character handling, typed text arriving as Unicode,
// and the input method's preedit and commit.
#include "WidgetFixture.h"

#include <editor/KeyBindings.h>

#include <QClipboard>
#include <QGuiApplication>

namespace kolm::test {
namespace {

// Drives the shown editor by key, text and input method events and reads the outcome from the
// core: caret, selection, rows and undo steps. Positions are {column, row}, with columns counted
// in bytes plus the row's indent, so a double-byte character takes two. Tests usually lay out rows
// with Rows, place the caret with CaretTo and then send keys. The key table's own test needs no
// widget and calls the lookup directly.
class WidgetKeys : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so a missing focus shows up
        // here and not as a puzzling caret or key result.
        ASSERT_TRUE(ed->hasFocus());
    }
    TPoint Caret() { return core().CaretPos(); }
    void CaretTo(int x, int y) {
        // The core is moved without a key event, so the widget has to be told separately.
        core().SetCaretPos({x, y});
        ed->UpdateCaret();
    }
};

TEST(WidgetKeyBindings, EveryEntryIsReachableAndTheFirstHeldOneWins) {
    const auto table = KeyBindings();
    for (std::size_t i = 0; i < table.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(table[j].Key == table[i].Key && (table[i].Held & table[j].Held) == table[j].Held)
                << "entry " << i << " is hidden by entry " << j;
    const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
    // The cases pin the order of the table. Modifiers an entry does not name are ignored, so
    // Alt+Home is still RowStart. A None entry claims its combination: Ctrl+Shift+Delete is found
    // and does nothing instead of falling through to the cut on Shift+Delete.
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        TKeyCommand command;
    } cases[] = {
        {Qt::Key_Left, both, TKeyCommand::WordLeft},
        {Qt::Key_Left, Qt::ShiftModifier, TKeyCommand::CaretLeft},
        {Qt::Key_Home, Qt::AltModifier, TKeyCommand::RowStart},
        {Qt::Key_End, Qt::KeypadModifier | Qt::ControlModifier, TKeyCommand::DocumentEnd},
        {Qt::Key_Insert, both, TKeyCommand::Paste},
        {Qt::Key_Delete, both, TKeyCommand::None},
        {Qt::Key_Delete, Qt::ShiftModifier, TKeyCommand::CutOrDelete},
        {Qt::Key_Backspace, Qt::ShiftModifier, TKeyCommand::None},
        {Qt::Key_Backspace, both, TKeyCommand::Unindent},
    };
    for (const auto& c : cases) {
        const TKeyBinding* b = FindKeyBinding(c.key, c.mods);
        ASSERT_NE(b, nullptr) << c.key;
        EXPECT_EQ(b->Command, c.command) << c.key << " " << c.mods.toInt();
    }
    // A combination with no entry gives null, which a caller has to tell apart from a found entry
    // with the command None.
    EXPECT_EQ(FindKeyBinding(Qt::Key_A, Qt::ControlModifier), nullptr);
    // BackSpace is sent on as these two keys.
    EXPECT_EQ(KeyFor(TKeyCommand::CaretLeft), Qt::Key_Left);
    EXPECT_EQ(KeyFor(TKeyCommand::Delete), Qt::Key_Delete);
}

TEST_F(WidgetKeys, ShiftArrowsSelectFromTheCaretAndAReleasedShiftStartsAnew) {
    Rows("abcdefgh");
    CaretTo(2, 0);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(core().SelArea().SelStart(), (TPoint{2, 0}));
    EXPECT_EQ(core().SelArea().SelEnd(), (TPoint{4, 0}));
    // Letting go of Shift ends the run. The next Shift+Right anchors at the caret, column 4,
    // instead of stretching the old selection from column 2.
    ShiftRelease();
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(core().SelArea().SelStart(), (TPoint{4, 0}));
    EXPECT_EQ(core().SelArea().SelEnd(), (TPoint{5, 0}));
    // A plain move collapses the selection at the caret.
    Key(Qt::Key_Left);
    EXPECT_FALSE(core().SelArea().HasSel());
    EXPECT_EQ(Caret(), (TPoint{4, 0}));
}

TEST_F(WidgetKeys, SelectionEventsAfterKeys) {
    Rows("abc");
    int selects = 0, disselects = 0;
    core().OnSelect = [&] { ++selects; };
    core().OnDisSelect = [&] { ++disselects; };
    // OnSelect reports that a selection came into being, not that it grew, so the second
    // Shift+Right leaves the count at 1. The plain move that drops the selection calls OnDisSelect
    // once.
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(selects, 1);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(selects, 1);
    Key(Qt::Key_Right);
    EXPECT_EQ(disselects, 1);
}

TEST_F(WidgetKeys, WordMovesOverAsciiAndJapaneseText) {
    // Three double-byte characters, six bytes, with starts at columns 0, 2 and 4. A stop on an odd
    // column would split a character.
    const std::string jp = Sjis("日本語");
    Rows("abc def\r|" + jp);
    // Ctrl+Left from the start of a paragraph goes to the end of the one above, then word starts.
    CaretTo(0, 1);
    Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(Caret(), (TPoint{7, 0}));
    Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(Caret(), (TPoint{4, 0}));
    Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(Caret(), (TPoint{0, 0}));
    // Japanese text goes one double-byte character at a time.
    CaretTo(0, 1);
    Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(Caret(), (TPoint{2, 1}));
    Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(Caret(), (TPoint{4, 1}));
    Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(Caret(), (TPoint{2, 1}));
}

TEST_F(WidgetKeys, EndStopsOnTheParagraphEndAndRightGoesOn) {
    Rows("abc\r|de\r|f");
    // End stops before the paragraph's carriage return, at column 3, and the next Right steps over
    // it to the row below. The last row has no carriage return, so its end is column 1.
    Key(Qt::Key_End);
    EXPECT_EQ(Caret(), (TPoint{3, 0}));
    Key(Qt::Key_Right);
    EXPECT_EQ(Caret(), (TPoint{0, 1}));
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Caret(), (TPoint{1, 2}));
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Caret(), (TPoint{0, 0}));
}

TEST_F(WidgetKeys, PagesAndLines) {
    Rows("a\r|b\r|c\r|d");
    // Four rows fit in the window, so there is nothing to scroll and the page keys take the caret
    // to the last and the first row instead.
    Key(Qt::Key_PageDown);
    EXPECT_EQ(core().TopRow(), 0);
    EXPECT_EQ(Caret(), (TPoint{0, 3}));
    Key(Qt::Key_PageUp);
    EXPECT_EQ(Caret(), (TPoint{0, 0}));

    std::string doc;
    for (int i = 0; i < 100; ++i)
        doc += "line " + std::to_string(i) + "\r|";
    Rows(doc + "end");
    const int vrc = core().VisibleRowCount();
    // Down from the second-to-last fully visible row scrolls and keeps the caret's screen row.
    CaretTo(0, vrc - 2);
    Key(Qt::Key_Down);
    // With 20 visible rows the caret goes from row 18 to 19 while the top goes from 0 to 1, so it
    // stays on screen row 18. PageDown then adds 20 to both: top 21, caret 39.
    EXPECT_EQ(core().TopRow(), 1);
    EXPECT_EQ(Caret().Y, vrc - 1);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(core().TopRow(), 1 + vrc);
    EXPECT_EQ(Caret().Y, 2 * vrc - 1);
    // Up from the top row scrolls one row.
    CaretTo(0, core().TopRow());
    const int top = core().TopRow();
    Key(Qt::Key_Up);
    EXPECT_EQ(core().TopRow(), top - 1);
    EXPECT_EQ(Caret().Y, top - 1);
}

TEST_F(WidgetKeys, VerticalMovesKeepTheColumnAndSnapOffTrailBytes) {
    Rows("abcdef\r|" + Sjis("あいう") + "\r|abcdef");
    CaretTo(3, 0);
    Key(Qt::Key_Down); // column 3 is the trail of い
    // The caret may not rest between the two bytes of a character, so it goes to either side, 2 or
    // 4. The test accepts either side first and only asks that the next snap takes the other one.
    const int first = Caret().X;
    EXPECT_TRUE(first == 2 || first == 4);
    Key(Qt::Key_Down);
    // The next move goes on from the snapped column; the original 3 is not restored.
    EXPECT_EQ(Caret(), (TPoint{first, 2}));
    CaretTo(3, 2);
    Key(Qt::Key_Up);
    const int second = Caret().X;
    EXPECT_TRUE(second == 2 || second == 4);
    EXPECT_NE(first, second); // successive snaps alternate
}

TEST_F(WidgetKeys, AutoRepeatIsAcceleratedByAccelRate) {
    Rows("abcdefghijklmnop");
    // A repeated press moves two columns at the initial rate. Rate 1 then moves one, from 2 to 3,
    // and rate 9 is held to four, from 3 to 7.
    Key(Qt::Key_Right, Qt::NoModifier, QString(), true);
    EXPECT_EQ(Caret().X, 2);
    ed->SetAccelRate(1);
    Key(Qt::Key_Right, Qt::NoModifier, QString(), true);
    EXPECT_EQ(Caret().X, 3);
    ed->SetAccelRate(9); // at most four times
    Key(Qt::Key_Right, Qt::NoModifier, QString(), true);
    EXPECT_EQ(Caret().X, 7);
    Key(Qt::Key_Right); // not a repeat
    EXPECT_EQ(Caret().X, 8);
}

TEST_F(WidgetKeys, CtrlBackSpaceUnindentsAsItsOwnUndoStep) {
    Rows("abc\r|def");
    // The caret's column includes the indent, so with indent 6 the text of the row starts at
    // column 6.
    core().RowAttr(1).Indent = 6;
    CaretTo(6, 1);
    // Each press takes off four columns or whatever is left: 6 to 2, then 2 to 0. The caret moves
    // along with the text.
    Key(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(core().RowAttr(1).Indent, 2);
    EXPECT_EQ(Caret(), (TPoint{2, 1}));
    Key(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(core().RowAttr(1).Indent, 0);
    EXPECT_EQ(core().Rows(1), "def"); // the text is untouched
    // Two presses need two undos, each bringing back the indent before its own press.
    ed->Undo();
    EXPECT_EQ(core().RowAttr(1).Indent, 2);
    ed->Undo();
    EXPECT_EQ(core().RowAttr(1).Indent, 6);
    // Only at the text start of the row, and only with automatic formatting.
    CaretTo(7, 1);
    Key(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(core().RowAttr(1).Indent, 6);
    // Clearing all options also clears aoAutoFormat, so the same key at the text start no longer
    // changes the indent.
    ed->SetOptions(0);
    CaretTo(6, 1);
    Key(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(core().RowAttr(1).Indent, 6);
}

TEST_F(WidgetKeys, OverwriteOverALeadByteAndTheCaretShape) {
    Rows(Sjis("あい") + "\r|x");
    const QRect insertCaret = ed->CaretRect();
    EXPECT_EQ(insertCaret.width(), 2);
    Key(Qt::Key_Insert);
    EXPECT_FALSE(ed->InsertMode());
    // In overwrite mode the caret is as wide as the character under it.
    EXPECT_EQ(ed->CaretRect().width(), ed->CharHeight());
    // One byte replaces a two-byte character, so a space fills the second column and the rest of
    // the row keeps its place. The caret then stands on that space, which is half as wide.
    Type(QStringLiteral("x"));
    EXPECT_EQ(core().Rows(0), "x " + Sjis("い") + "\r");
    EXPECT_EQ(ed->CaretRect().width(), ed->CharHeight() / 2);
    Key(Qt::Key_Insert);
    EXPECT_TRUE(ed->InsertMode());
}

TEST_F(WidgetKeys, TypingBackSpaceDeleteTabAndEnter) {
    Rows(Sjis("　　abc"));
    ed->SetOptions(aoAutoFormat | aoAutoJpnIndent);
    Key(Qt::Key_End);
    // With aoAutoJpnIndent the new row repeats the leading full-width spaces of the row above, two
    // characters or four bytes.
    Key(Qt::Key_Return);
    EXPECT_EQ(core().Rows(0), Sjis("　　abc") + "\r");
    EXPECT_EQ(core().Rows(1), Sjis("　　"));
    Type(QStringLiteral("日x"));
    EXPECT_EQ(core().Rows(1), Sjis("　　日x"));
    Key(Qt::Key_Backspace);
    EXPECT_EQ(core().Rows(1), Sjis("　　日"));
    // 日 is two bytes but one character, so a single BackSpace removes both.
    Key(Qt::Key_Backspace);
    EXPECT_EQ(core().Rows(1), Sjis("　　"));
    // Without aoTabToSp the key inserts a real tab, here at column 4, which takes the caret to
    // column 8.
    Key(Qt::Key_Tab);
    EXPECT_EQ(core().Rows(1), Sjis("　　") + "\t");
    ed->SetOptions(aoAutoFormat | aoTabToSp);
    Key(Qt::Key_Tab); // from column 8 with TabSize 4: four spaces
    EXPECT_EQ(core().Rows(1), Sjis("　　") + "\t    ");
    Key(Qt::Key_Home);
    // Delete takes the whole full-width space, two bytes, and leaves the second one.
    Key(Qt::Key_Delete);
    EXPECT_EQ(core().Rows(1), Sjis("　") + "\t    ");
    // Enter with only aoAutoIndent does not repeat full-width spaces.
    ed->SetOptions(aoAutoFormat | aoAutoIndent);
    Key(Qt::Key_End);
    Key(Qt::Key_Return);
    EXPECT_EQ(core().Rows(2), "");
}

TEST_F(WidgetKeys, BackSpaceAtTheStartOfAFoldedRowDeletesTheCharacterBeforeIt) {
    // The first row has no carriage return, so both rows are one folded paragraph. Deleting the c
    // leaves text that fits on one row, and the caret lands on row 0 where the c was.
    Rows("abc|def");
    CaretTo(0, 1);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(core().Text(), "abdef");
    EXPECT_EQ(Caret(), (TPoint{2, 0}));
}

TEST_F(WidgetKeys, EachKeyIsItsOwnUndoGroup) {
    Rows("");
    Type(QStringLiteral("ab"));
    EXPECT_EQ(core().Rows(0), "ab");
    // Two characters typed in a row are not merged: the first undo takes back only the b.
    ed->Undo();
    EXPECT_EQ(core().Rows(0), "a");
    ed->Undo();
    EXPECT_EQ(core().Rows(0), "");
}

TEST_F(WidgetKeys, ReadOnlyBlocksEditsButNotMovesOrCopies) {
    Rows("abc");
    ed->SetReadOnly(true);
    CaretTo(2, 0);
    Type(QStringLiteral("x"));
    Key(Qt::Key_Delete);
    Key(Qt::Key_Return);
    Key(Qt::Key_Tab);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(core().Rows(0), "abc");
    EXPECT_EQ(Caret(), (TPoint{1, 0})); // BackSpace still moves left
    // The caret is at column 1 after the BackSpace above, so this selects the b. Copying it works,
    // while the cut below leaves the row as it was.
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("b"));
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(core().Rows(0), "abc");
}

TEST_F(WidgetKeys, ClipboardKeysConvertAtTheBoundary) {
    Rows(Sjis("日本語テキスト"));
    // Two presses cover two double-byte characters, four bytes in the document, which reach the
    // clipboard as two Unicode characters.
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("日本"));
    Key(Qt::Key_Delete, Qt::ShiftModifier); // cut
    EXPECT_EQ(core().Rows(0), Sjis("語テキスト"));
    Key(Qt::Key_End);
    Key(Qt::Key_Insert, Qt::ShiftModifier); // paste
    EXPECT_EQ(core().Rows(0), Sjis("語テキスト日本"));
    // Characters the code page lacks are left out, counted and reported.
    std::size_t leftOut = 0;
    ed->OnCharsLeftOut = [&](std::size_t n) { leftOut = n; };
    QGuiApplication::clipboard()->setText(QStringLiteral("a\U0001F600b€"));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(core().Rows(0), Sjis("語テキスト日本") + "ab");
    // The emoji is a surrogate pair in the clipboard's UTF-16 text but counts as one character;
    // the euro sign is the other.
    EXPECT_EQ(leftOut, 2u);
}

// A NUL byte does not end the copied text. Pasted text leaves it out as it leaves out the other
// control bytes but TAB and CR, and keeps what follows it.
TEST_F(WidgetKeys, CopiedTextRunsOnPastANul) {
    // The length is given because the constructor without it would stop at the first NUL and leave
    // only the a. The seven bytes are a, NUL, b, 1, c, NUL, d.
    const std::string text("a\0b\001c\0d", 7);
    Rows(text);
    for (int i = 0; i < 7; ++i)
        Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf16(u"a\0b\001c\0d", 7));
    Key(Qt::Key_End);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(core().Rows(0), text + "abcd");
}

TEST_F(WidgetKeys, TypedCharactersTheCodePageLacksAreLeftOut) {
    Rows("");
    std::size_t leftOut = 0;
    ed->OnCharsLeftOut = [&](std::size_t n) { leftOut += n; };
    // One key event can carry several characters. They are judged one by one: the a goes in and
    // the other two are counted.
    Key(0, Qt::NoModifier, QStringLiteral("a€ü"));
    EXPECT_EQ(core().Rows(0), "a");
    EXPECT_EQ(leftOut, 2u);
    // A key press the host cancels inserts nothing.
    ed->OnKeyPress = [](QString& key) { key.clear(); };
    Type(QStringLiteral("z"));
    EXPECT_EQ(core().Rows(0), "a");
}

TEST_F(WidgetKeys, HostSeesKeysFirstAndCanSwallowThem) {
    Rows("abc");
    std::vector<int> keys;
    ed->OnKeyDown = [&](int& key, Qt::KeyboardModifiers) {
        keys.push_back(key);
        // The key is passed by reference, and setting it to 0 stops the editor from acting on it,
        // so the caret stays at column 0.
        if (key == Qt::Key_End) key = 0;
    };
    Key(Qt::Key_End);
    EXPECT_EQ(Caret(), (TPoint{0, 0}));
    Key(Qt::Key_Right);
    EXPECT_EQ(Caret(), (TPoint{1, 0}));
    Key(Qt::Key_Backspace); // sent on as Left and Delete
    // The two keys BackSpace is sent on as also pass through the handler, in the order they act:
    // Left steps back to column 0, then Delete removes the a.
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_End, Qt::Key_Right, Qt::Key_Backspace, Qt::Key_Left,
                                      Qt::Key_Delete}));
    EXPECT_EQ(core().Rows(0), "bc");
}

TEST_F(WidgetKeys, EscapeDropsBothSelections) {
    Rows("abc\r|def");
    // The text selection and the row selection are separate states that can exist together, so
    // both are set up before the one Escape.
    core().SelArea().SetAnchorPos({0, 0});
    core().SelArea().SetActivePos({2, 0});
    core().SelArea().SetRowAnchor(1);
    core().SelArea().SetRowActive(1);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(core().SelArea().HasSel());
    EXPECT_FALSE(core().SelArea().HasRowSel());
}

TEST_F(WidgetKeys, StatusChangeOnCaretUpdatesAndInsertToggles) {
    Rows("abc");
    int status = 0;
    core().OnStatusChange = [&] { ++status; };
    Key(Qt::Key_Right);
    // How often the event fires for one key is left open; the test only asks for at least one
    // call.
    EXPECT_GT(status, 0);
    status = 0;
    Key(Qt::Key_Insert);
    EXPECT_GE(status, 1);
}

// ---- Input method ----

TEST_F(WidgetKeys, PreeditIsDrawnAtTheCaretAndLeavesTheDocumentAlone) {
    Rows("ab\r|cd");
    CaretTo(1, 0);
    const QImage before = Grab();
    // The input method's cursor stands after the second character. Two full-width characters are
    // four columns, so the candidate window belongs at column 1 + 4 = 5.
    Preedit(QStringLiteral("にほん"), 2);
    EXPECT_TRUE(ed->Composing());
    EXPECT_EQ(core().Rows(0), "ab\r");
    const QImage during = Grab();
    // Three full-width characters over six cells from the caret, underlined.
    EXPECT_NE(InkCount(during, Cells(0, 1, 6), kWhite), InkCount(before, Cells(0, 1, 6), kWhite));
    const QRect underline(Cells(0, 1).left(), Cells(0, 1).top(), 6 * ed->CharWidth(), ed->RowHeight());
    EXPECT_GT(InkCount(during, underline, kWhite), 0);
    // The input method's cursor and the candidate window follow the caret cell.
    const QRect r = ed->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_EQ(r.left(), Cells(0, 1 + 4).left());
    EXPECT_EQ(r.top(), Cells(0, 0).top());
    EXPECT_TRUE(ed->inputMethodQuery(Qt::ImEnabled).toBool());
    // The surrounding text is that of the document, without the preedit and without the carriage
    // return.
    EXPECT_EQ(ed->inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("ab"));
    EXPECT_EQ(ed->inputMethodQuery(Qt::ImCursorPosition).toInt(), 1);

    Commit(QStringLiteral("日本"));
    EXPECT_FALSE(ed->Composing());
    // The commit goes in at column 1, before the b. Two double-byte characters move the caret to 1
    // + 4 = 5.
    EXPECT_EQ(core().Rows(0), std::string("a") + Sjis("日本") + "b\r");
    EXPECT_EQ(Caret(), (TPoint{5, 0}));
    ed->Undo(); // one insertion, one undo group
    EXPECT_EQ(core().Rows(0), "ab\r");
}

TEST_F(WidgetKeys, ALongPreeditWrapsInsideTheTextAreaLikeText) {
    const struct {
        const char* name;
        bool folding; // else the text area's right edge is the limit
    } cases[] = {{"at the wrap column", true}, {"at the right edge", false}};
    for (const auto& c : cases) {
        // Automatic formatting chooses the limit: the wrap column when it is on, the last visible
        // column when it is off.
        core().SetOptions(c.folding ? core().Options() | aoAutoFormat : core().Options() & ~aoAutoFormat);
        core().SetDefWrapPos(40);
        const int limit = c.folding ? 40 : ed->VisibleColCount();
        // The row is filled up to four columns short of the limit, room for two full-width
        // characters; at 40 that is 36 letters. The empty row below gives the wrapped part a blank
        // place to be seen in.
        Rows(std::string(std::size_t(limit - 4), 'a') + "\r|\r|end");
        CaretTo(limit - 4, 0);
        const QImage before = Grab();
        // Ten full-width characters: two fit before the limit, eight go to the next row.
        Preedit(QStringLiteral("にほんごにゅうりょく"), 7);
        const QImage during = Grab();
        EXPECT_EQ(InkCount(during, Cells(0, limit + 1, 18), kWhite),
                  InkCount(before, Cells(0, limit + 1, 18), kWhite))
            << c.name << ": nothing past the limit";
        EXPECT_NE(InkCount(during, Cells(0, limit - 4, 4), kWhite),
                  InkCount(before, Cells(0, limit - 4, 4), kWhite))
            << c.name;
        // The row has to be blank beforehand, or the ink found in it below would prove nothing.
        EXPECT_EQ(InkCount(before, Cells(1, 2, 14), kWhite), 0) << c.name;
        EXPECT_GT(InkCount(during, Cells(1, 2, 14), kWhite), 0) << c.name << ": the rest on the next row";
        // The candidate window goes to the preedit's caret: after its seventh character.
        const QRect r = ed->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // Two of the seven characters before the cursor are on the first row, so five are on the
        // next: 5 * 2 = column 10.
        EXPECT_EQ(r.topLeft(), Cells(1, 10).topLeft()) << c.name;
        EXPECT_TRUE(ed->TextRect().ToQRect().contains(r)) << c.name;
        // An empty commit ends the composition, so the next case starts without a preedit.
        Commit(QString());
    }
}

TEST_F(WidgetKeys, ClickCancelsAComposition) {
    Rows("abc");
    Preedit(QStringLiteral("か"), 1);
    EXPECT_TRUE(ed->Composing());
    // The click drops the preedit instead of committing it, so the row keeps its text.
    Click(CellCentre(0, 2));
    EXPECT_FALSE(ed->Composing());
    EXPECT_EQ(core().Rows(0), "abc");
}

} // namespace
} // namespace kolm::test
