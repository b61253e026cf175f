// The main window's edit, jump, fold-mode and paragraph commands as slots on one editor. The window
// owns one TEditCommands, connects its actions to the slots (Connect), keeps the fold mode, the
// fold width and the quote mark here in step with its settings, and reports every text change
// (NoteChange) so the jump to the last edit knows where to go.
#pragma once

#include "ParaUiQt.h"

#include <app/para/FoldMode.h>
#include <editor/REDaru.h>

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QWidget;

namespace kolm::paraui {

// The fold-mode geometry of an editor widget as it stands (width, margin, cell, scroll bar).
para::TFoldGeometry FoldGeometryOf(const TREDaru& editor);

class TEditCommands : public QObject {
    Q_OBJECT

public:
    // Boxes open over dialogParent (nullptr: the editor's window).
    TEditCommands(TREDaru& editor, IMessageBoxes& boxes, QWidget* dialogParent = nullptr,
                  QObject* parent = nullptr);
    ~TEditCommands() override;

    TREDaru& Editor() { return FEditor; }
    TREDaruCore& Core() { return FEditor.Core(); }
    TParaUiQt& Ui() { return FUi; }

    // ---- The window's state these commands use ----
    // 0 no folding, 1 the window edge, 2 WrapPos columns. Setting it switches nothing (start-up
    // applies the mode itself); the fold-mode slots switch and emit FoldModeChanged.
    int FoldMode() const { return FFoldMode; }
    void SetFoldMode(int mode) { FFoldMode = mode; }
    int WrapPos() const { return FWrapPos; }
    void SetWrapPos(int columns) { FWrapPos = columns; }
    // The quote mark of the quoted paste, as code page 932 bytes (a space follows it).
    const std::string& QuoteStr() const { return FQuoteStr; }
    void SetQuoteStr(std::string quote) { FQuoteStr = std::move(quote); }
    // The fold column for the window edge. Unset: computed from the editor's geometry with the
    // window's resize rule (keeping DefWrapPos when the editor is too narrow).
    std::function<int()> FoldColumn;
    int WindowEdgeColumn() const;

    // The resize rule's re-fold at wrapPos in slices of the event loop (para::TRefold, recorded or
    // not); done runs once it is complete. A re-fold under way is taken over, and its done runs too.
    void StartRefold(int wrapPos, bool record, std::function<void()> done);
    // Whether the work in slices is fold mode 0's unfold, an edit that shows as one as it goes.
    bool Unfolding() const { return FRefold.Unfolding(); }

    // The window's OnChange handler calls this: the caret is the last edit position.
    void NoteChange() { FLastEditPos = FEditor.Core().CaretPos(); }
    TPoint LastEditPos() const { return FLastEditPos; }

    // ---- Connecting ----
    struct TCommand {
        const char* Action; // the action's name in the window's action table
        void (TEditCommands::*Slot)();
    };
    static const std::vector<TCommand>& Commands();
    // Connects the triggered signal of every command's action to its slot; names that actionByName
    // does not know (nullptr) are skipped.
    void Connect(const std::function<QAction*(const std::string& name)>& actionByName);

public slots:
    void EditUndo1();
    void EditRedo1();
    void EditCut1();
    void EditCopy1();
    void EditPaste1();
    void EditQuotePate1();
    void EditDelete1();
    void EditDeleteElse1();
    void EditSelectAll1();
    void EditJump1();
    void alJumpToLastEditPos();
    void EditDontFold1();
    void EditFoldWindow1();
    void EditoFoldNum1();

    void LineTop1();
    void LineTopTab1();
    void LineNum1();
    void LineTrimLeft();
    void LineBottom();
    void LineTrimRight();
    void LineCrLfDel1();
    void StrAscend1();
    void StrDescend1();
    void NumAscend1();
    void NumDescend1();
    void UpsideDown1();
    void ToolDeleteBlank();
    void ToolDeleteDuplicate();

signals:
    // The jump to the last edit went there: disable its action until the next change.
    void JumpToLastEditDisabled();
    // A fold-mode slot switched the mode (emitted before the switch works, so the window's state
    // already agrees while the editor re-folds): check the mode's menu item, keep FFoldMode.
    void FoldModeChanged(int mode);
    // A re-fold for a new fold mode left an unmodified document unmodified: the window empties its
    // "modified" panel (the re-fold's change events filled it) and disables the jump to the last
    // edit, as after every resize. JumpToLastEditDisabled is emitted too.
    void ModifiedCleared();
    // A command failed with an exception (a platform failure); the window reports it.
    void CommandFailed(const QString& what);

private:
    // Runs a command on the whole document, a re-fold under way finished first; an exception
    // reaches the user through CommandFailed (Reported) instead of the event loop.
    template <class F> void Guarded(F&& work);
    template <class F> void Reported(F&& work);
    void Refold(int mode);
    // FRefold, started, run in slices of the event loop; done runs once it is complete.
    void RunRefold(std::function<void()> done);

    TREDaru& FEditor;
    TParaUiQt FUi;
    para::TRefold FRefold;
    std::vector<std::function<void()>> FRefoldDone;
    int FFoldMode = 1;
    int FWrapPos = 70;
    std::string FQuoteStr = ">";
    TPoint FLastEditPos;
};

} // namespace kolm::paraui
