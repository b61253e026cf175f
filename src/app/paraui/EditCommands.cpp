// The edit, jump, fold-mode and paragraph command slots of the main window.
#include "EditCommands.h"

#include <app/para/ParaCommands.h>
#include <app/para/ParaFrame.h>
#include <app/para/ParaText.h>

#include <QAction>
#include <QMetaMethod>
#include <QStyle>

#include <algorithm>
#include <exception>
#include <utility>

namespace kolm::paraui {

namespace {

// Carries out the menu commands for editing, jumping, folding and whole paragraphs. Connect looks
// up actions by the names in the command table and ties them to slots. Nearly all slots run their
// work through Guarded, which completes a pending fold first and reports exceptions through
// Reported. The paragraph slots hand the editor core, the window interface and usually the current
// fold mode to functions in para. The fold slots set that mode, start the refold object and let
// the editor run it in slices, with callbacks at the end.
constexpr const char* kJumpCaption = "ジャンプ";
constexpr const char* kJumpPrompt = "行番号を指定してください。";
constexpr const char* kJumpNotANumber = "数値を入力して下さい";

} // namespace

para::TFoldGeometry FoldGeometryOf(const TREDaru& editor) {
    para::TFoldGeometry g;
    g.EditorWidth = editor.width();
    g.LeftMgn = editor.LeftMgn();
    g.CharWidth = editor.CharWidth();
    g.VerticalScrollBar = editor.ScrollBars() == ssVertical || editor.ScrollBars() == ssBoth;
    // The style's bar width is filled in whether or not a bar is shown; VerticalScrollBar carries
    // that separately.
    g.ScrollBarWidth = editor.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &editor);
    g.FoldMark = (editor.ViewOpt() & voFoldMark) != 0;
    return g;
}

TEditCommands::TEditCommands(TREDaru& editor, IMessageBoxes& boxes, QWidget* dialogParent, QObject* parent)
    : QObject(parent), FEditor(editor), FUi(editor, boxes, dialogParent), FRefold(editor.Core()) {}

TEditCommands::~TEditCommands() = default;

// A FoldColumn function, when set, takes precedence over the computed column. Otherwise the
// geometry is read afresh on each call, so the result follows the editor's present width and
// scroll bars.
int TEditCommands::WindowEdgeColumn() const {
    if (FoldColumn) return FoldColumn();
    return para::WindowFoldColumn(FoldGeometryOf(FEditor), FEditor.DefWrapPos());
}

template <class F> void TEditCommands::Guarded(F&& work) {
    Reported([&] {
        // Inside Reported, so a fold that fails to finish is reported as well, and the command
        // itself is then skipped.
        FEditor.FinishFold(); // the commands work on the whole document as it is
        work();
    });
}

template <class F> void TEditCommands::Reported(F&& work) {
    try {
        work();
    } catch (const std::exception& e) {
        const QString what = QString::fromLocal8Bit(e.what());
        // A connected listener takes over the reporting; without one the error box is shown, so
        // the message is not lost. Exceptions not derived from std::exception pass through.
        if (isSignalConnected(QMetaMethod::fromSignal(&TEditCommands::CommandFailed)))
            emit CommandFailed(what);
        else
            FUi.Boxes().Error(FUi.DialogParent(), what);
    }
}

const std::vector<TEditCommands::TCommand>& TEditCommands::Commands() {
    using C = TEditCommands;
    // Action names and slot names need not match: "LineTop" runs LineTop1, for example. Connect
    // looks up the string, so it must equal the action's name exactly.
    static const std::vector<TCommand> table = {
        {"EditUndo1", &C::EditUndo1},
        {"EditRedo1", &C::EditRedo1},
        {"EditCut1", &C::EditCut1},
        {"EditCopy1", &C::EditCopy1},
        {"EditPaste1", &C::EditPaste1},
        {"EditQuotePate1", &C::EditQuotePate1},
        {"EditDelete1", &C::EditDelete1},
        {"EditDeleteElse1", &C::EditDeleteElse1},
        {"EditSelectAll1", &C::EditSelectAll1},
        {"EditJump1", &C::EditJump1},
        {"alJumpToLastEditPos", &C::alJumpToLastEditPos},
        {"EditDontFold1", &C::EditDontFold1},
        {"EditFoldWindow1", &C::EditFoldWindow1},
        {"EditoFoldNum1", &C::EditoFoldNum1},
        {"LineTop", &C::LineTop1},
        {"LineTopTab", &C::LineTopTab1},
        {"LineNum", &C::LineNum1},
        {"LineTrimLeft", &C::LineTrimLeft},
        {"LineBottom", &C::LineBottom},
        {"LineTrimRight", &C::LineTrimRight},
        {"LineCrLfDel", &C::LineCrLfDel1},
        {"StrAscend", &C::StrAscend1},
        {"StrDescend", &C::StrDescend1},
        {"NumAscend", &C::NumAscend1},
        {"NumDescend", &C::NumDescend1},
        {"UpsideDown", &C::UpsideDown1},
        {"ToolDeleteBlank", &C::ToolDeleteBlank},
        {"ToolDeleteDuplicate", &C::ToolDeleteDuplicate},
    };
    return table;
}

void TEditCommands::Connect(const std::function<QAction*(const std::string&)>& actionByName) {
    // A name without an action is skipped. Calling Connect twice with the same actions would
    // connect each slot twice and run its command twice per trigger.
    for (const TCommand& c : Commands())
        if (QAction* a = actionByName(c.Action)) connect(a, &QAction::triggered, this, c.Slot);
}

// ---- Edit ----

void TEditCommands::EditUndo1() {
    Guarded([&] { FEditor.Undo(); });
}

void TEditCommands::EditRedo1() {
    Guarded([&] { FEditor.Redo(); });
}

void TEditCommands::EditCut1() {
    Guarded([&] {
        app::TBusyGuard busy(FUi);
        FEditor.Cut();
    });
}

void TEditCommands::EditCopy1() {
    Guarded([&] {
        app::TBusyGuard busy(FUi);
        FEditor.Copy();
    });
}

void TEditCommands::EditPaste1() {
    Guarded([&] {
        app::TBusyGuard busy(FUi);
        FEditor.Paste();
    });
}

void TEditCommands::EditQuotePate1() {
    // Whatever goes wrong here is dropped: the command has no message of its own.
    try {
        TREDaruCore& ed = Core();
        TUpdateLock lock(ed);
        // Read before the paste, because this row is where the caret returns afterwards.
        const int r = std::clamp(ed.CaretPos().Y, 0, ed.RowCount() - 1);
        const std::string text = ed.Clipboard().GetText();
        ed.PasteQuoted(text, FQuoteStr + " ");
        // The new rows moved the text under a selection's coordinates; the empty insertion below
        // would delete whatever now stands there.
        TSelArea& sel = ed.SelArea();
        sel.ClearRowSel();
        sel.SetAnchorPos({0, r});
        sel.SetActivePos({0, r});
        ed.SetCaretPos({0, r});
        ed.InsertText(std::string());
        ed.UpdateSelState();
    } catch (...) {
    }
}

void TEditCommands::EditDelete1() {
    Guarded([&] {
        app::TBusyGuard busy(FUi);
        Core().DeleteSelection();
        Core().UpdateSelState();
    });
}

void TEditCommands::EditDeleteElse1() {
    Guarded([&] {
        TREDaruCore& ed = Core();
        TSelArea& sel = ed.SelArea();
        // Without a selection the paste below would put the old clipboard in place of the document.
        if (!sel.HasSel() && !sel.HasRowSel()) return;
        app::TBusyGuard busy(FUi);
        TUpdateLock lock(ed);
        // Keeps only the selection by way of the clipboard: with "bcd" selected in "abcde", "bcd"
        // is copied, everything is selected and the paste replaces it. The copy has to come before
        // Collapse, which gives up the selection. The clipboard's earlier content is replaced.
        ed.CopyToClipboard();
        sel.Collapse();
        ed.SelectAll();
        FEditor.Paste();
        ed.UpdateSelState();
    });
}

void TEditCommands::EditSelectAll1() {
    Guarded([&] { Core().SelectAll(); });
}

// ---- Jump ----

void TEditCommands::EditJump1() {
    Guarded([&] {
        const std::optional<std::string> typed = FUi.Input(kJumpCaption, kJumpPrompt, std::string());
        // Cancelling and confirming an empty box both leave quietly; only text that fails to parse
        // gets the message.
        if (!typed || typed->empty()) return;
        // Numbers outside the 32-bit range also come back as nullopt and get the same message as
        // letters.
        const std::optional<long long> n = para::ParseInt32(*typed);
        if (!n) {
            FUi.Information(kJumpNotANumber);
            return;
        }
        TREDaruCore& ed = Core();
        const int rows = ed.RowCount();
        // Typed row numbers count from 1, caret rows from 0. In 100 rows, 250 becomes min(249, 99)
        // = 99, while 0 or -5 becomes 0. The subtraction is done in long long, so even the
        // smallest 32-bit value cannot overflow.
        const int t = int(std::max<long long>(std::min<long long>(*n - 1, rows - 1), 0));
        ed.SetCaretPos({0, t});
        // Puts the target row at the top unless that would leave blank space below the last row:
        // with 100 rows, 30 visible and t = 90, the top row is min(90, 70) = 70. A document
        // shorter than the window gives a negative difference, which max turns into 0.
        FEditor.SetTopRow(std::max(std::min(t, rows - ed.VisibleRowCount()), 0));
    });
}

void TEditCommands::alJumpToLastEditPos() {
    Guarded([&] {
        TREDaruCore& ed = Core();
        // Rows deleted since the edit can have taken its place away.
        const TPoint p = ed.ClampPos(FLastEditPos);
        ed.SetCaretPos(p);
        FEditor.SetTopRow(p.Y);
        emit JumpToLastEditDisabled();
    });
}

// ---- Fold modes ----

void TEditCommands::EditDontFold1() {
    Guarded([&] {
        FFoldMode = 0;
        emit FoldModeChanged(0);
        FUi.SetScrollBars(para::TScrollBars::Both);
        // Must precede RunRefold, whose slices carry on whatever FRefold was last started with.
        FRefold.StartUnfold();
        RunRefold([this] { FEditor.RepaintAll(); });
    });
}

void TEditCommands::StartRefold(int wrapPos, bool record, std::function<void()> done) {
    FRefold.Start(wrapPos, record);
    RunRefold(std::move(done));
}

void TEditCommands::RunRefold(std::function<void()> done) {
    // Kept in a member list instead of in the slice function: if another refold starts before this
    // one completes, this callback stays queued and runs together with the later one.
    FRefoldDone.push_back(std::move(done));
    FEditor.RunInSlices(
        [this](int rows, bool show) {
            bool complete = true; // a failed slice ends the work
            // When Run throws, the assignment does not happen and complete stays true, so the
            // callbacks below still run after a failed slice. A true result tells the editor that
            // no more slices are needed.
            Reported([&] { complete = FRefold.Run(rows, show); });
            if (!complete) return false;
            // The list is emptied before the first callback runs, so a callback that starts
            // another refold adds to a fresh list and does not disturb this loop.
            for (const std::function<void()>& f : std::exchange(FRefoldDone, {}))
                f();
            return true;
        },
        [this] { return FRefold.Progress(); });
}

void TEditCommands::Refold(int mode) {
    FFoldMode = mode;
    emit FoldModeChanged(mode);
    TREDaruCore& ed = Core();
    // Taken before any folding, because the callback that uses it runs only when the last slice is
    // done.
    const bool wasEdited = ed.Edited();
    // The scroll bars first: the window-edge column depends on whether a vertical bar is shown.
    FUi.SetScrollBars(mode == 1 ? para::TScrollBars::Vertical : para::TScrollBars::Both);
    para::BeginFoldAt(ed, FUi, mode);
    // Mode 1 folds at the window edge, the other mode at the fixed column FWrapPos. Row work is
    // recorded for undo only if the core is recording at this point.
    StartRefold(mode == 1 ? WindowEdgeColumn() : FWrapPos, ed.Recording(), [this, wasEdited] {
        FEditor.RepaintAll();
        // A document that was unedited before the fold is announced as unmodified again; one with
        // edits keeps its modified state and its last edit position.
        if (!wasEdited) {
            emit ModifiedCleared();
            emit JumpToLastEditDisabled();
        }
    });
}

void TEditCommands::EditFoldWindow1() {
    Guarded([&] { Refold(1); });
}

void TEditCommands::EditoFoldNum1() {
    Guarded([&] { Refold(2); });
}

// ---- Paragraph commands ----

#define KOLM_PARA_SLOT(slot, command)                                                                        \
    void TEditCommands::slot() {                                                                             \
        Guarded([&] { para::command(Core(), FUi, FFoldMode); });                                             \
    }

// The first name is the slot, the second the function in para. The macro's para:: qualifier
// matters where both are equal: without it LineTrimLeft would name the slot itself. FFoldMode is
// read when the command runs, so the mode chosen last applies.
KOLM_PARA_SLOT(LineTop1, LineTop)
KOLM_PARA_SLOT(LineTopTab1, LineTopTab)
KOLM_PARA_SLOT(LineNum1, LineNum)
KOLM_PARA_SLOT(LineTrimLeft, LineTrimLeft)
KOLM_PARA_SLOT(LineBottom, LineBottom)
KOLM_PARA_SLOT(LineTrimRight, LineTrimRight)
KOLM_PARA_SLOT(StrAscend1, StrAscend)
KOLM_PARA_SLOT(StrDescend1, StrDescend)
KOLM_PARA_SLOT(NumAscend1, NumAscend)
KOLM_PARA_SLOT(NumDescend1, NumDescend)
KOLM_PARA_SLOT(UpsideDown1, UpsideDown)
KOLM_PARA_SLOT(ToolDeleteBlank, ToolDeleteBlank)
KOLM_PARA_SLOT(ToolDeleteDuplicate, ToolDeleteDuplicate)

#undef KOLM_PARA_SLOT

void TEditCommands::LineCrLfDel1() {
    // Written out because this function takes no fold mode, which the macro would pass.
    Guarded([&] { para::LineCrLfDel(Core(), FUi); });
}

} // namespace kolm::paraui
