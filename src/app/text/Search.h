// Find and replace over the editor's display rows: the core search, the search ranges, and the
// find, find next, replace and replace-all commands with their dialogs and messages abstracted
// behind ISearchUi. Document text, patterns and replacements are code page 932 bytes; messages
// are UTF-8 for the window to show.
#pragma once

#include <app/port/WindowUi.h>
#include <editor/core/REDaruCore.h>

#include <optional>
#include <string>
#include <string_view>

namespace kolm::app {

// A search range: matches start at or after From and end at or before the byte after To.
// To is the last byte the range holds (X may be -1: the range ends before its row).
struct TSearchRange {
    TPoint From;
    TPoint To;
};

enum TSearchRangeKind { srWholeDocument = 0, srFromCaret = 1, srSelection = 2 };

// Kind 0: the whole document; 1: from the caret to the end; 2: the character selection, else the
// row selection, else (0, 0) to (0, 0).
TSearchRange GetSearchRange(const TREDaruCore& ed, int kind);

// A found occurrence as text positions: Start is its first byte, End the position after its last
// byte, on the next row when the occurrence runs over a fold.
struct TMatch {
    TPoint Start;
    TPoint End;
};

// The first occurrence of Pattern at or after From that ends within the range. An occurrence may
// run from one row into the next of a fold, never over a paragraph end, and never starts on a trail
// byte. Ignoring case folds ASCII letters that are characters of their own. An empty pattern is
// never found. Changes nothing.
std::optional<TMatch> FindText(const TREDaruCore& ed, std::string_view pattern, TPoint from, TPoint to,
                               bool ignoreCase);

// Selects the occurrence, puts the caret at its end and scrolls it near the middle of the window.
void SelectMatch(TREDaruCore& ed, const TMatch& m);

// FindText followed by SelectMatch; false (and nothing changed) when there is no occurrence.
bool SearchText(TREDaruCore& ed, std::string_view pattern, TPoint from, TPoint to, bool ignoreCase);

// The whole-word test of an occurrence in the document: its neighbours are read over folds, so a
// word that the window edge happens to cut is judged as the paragraph reads.
bool IsWholeWordMatch(const TREDaruCore& ed, const TMatch& m);

// The text position of a display position, clamped into the document.
TPoint TextPosOf(const TREDaruCore& ed, TPoint displayPos);

// ---- Commands ----

enum class TSearchMessage {
    NotFoundBelow, // find, find next, and the search after a replacement
    NotFound,      // replace one that found nothing to replace; replace all with no replacement
    Replaced,      // replace all with its count
};

// What the commands need of the window. Every message is an information box with an OK button.
class ISearchUi : public IWindowUi {
public:
    // "置換してよろしいですか？" in an information box with OK and Cancel; true for OK.
    virtual bool ConfirmReplace(const std::string& question) = 0;
    virtual void Message(TSearchMessage kind, const std::string& text) = 0;
    // The hourglass is on around replace all; the window switches the editor's scroll bars off
    // with it.
};

// Message texts (UTF-8). The find text is code page 932 and is converted for the message.
extern const char* const ConfirmReplaceText;
std::string NotFoundBelowText(std::string_view findText);
std::string NotFoundText(std::string_view findText);
std::string ReplacedText(int count);

struct TFindOptions {
    bool MatchCase = false;
    bool WholeWord = false;
};

// The find and replace commands of the main window, with the window's FIgnoreCase.
class TFindReplace {
public:
    TFindReplace(TREDaruCore& editor, ISearchUi& ui) : FEd(editor), FUi(ui) {}

    bool IgnoreCase() const { return FIgnoreCase; }
    void SetIgnoreCase(bool v) { FIgnoreCase = v; }

    // The core search with the current FIgnoreCase (the occurrence count uses it too).
    bool SearchText(std::string_view pattern, TPoint from, TPoint to) {
        return app::SearchText(FEd, pattern, from, to, FIgnoreCase);
    }

    // The find button of either dialog: from the selection's end, or from the top of the document
    // when nothing is selected. True when an occurrence is selected.
    bool Find(std::string_view findText, TFindOptions options);
    // Find next: from the caret, with the case setting of the last search.
    bool FindNext(std::string_view findText, bool wholeWord);
    // The replace button: confirm and replace the selected occurrence (searching for one first when
    // the selection is not one), then select the next occurrence.
    void DoReplace(std::string_view findText, std::string_view replaceText, TFindOptions options);
    // The replace-all button: every occurrence in the selection, or in the document when nothing is
    // selected, in one undo group and with one repaint at the end. Returns the count.
    int DoReplaceAll(std::string_view findText, std::string_view replaceText, TFindOptions options);

private:
    // Searches from From; with whole word, skips occurrences that are not whole words. On failure
    // shows the below-the-current-position message (the plain one when `plainMessage`).
    bool FindFrom(std::string_view text, TPoint from, TPoint to, bool wholeWord, bool plainMessage);

    TREDaruCore& FEd;
    ISearchUi& FUi;
    bool FIgnoreCase = false;
};

// Replace all over a range without messages, for the command and for tools: returns the count.
int ReplaceAll(TREDaruCore& ed, std::string_view findText, std::string_view replaceText, TSearchRange range,
               bool ignoreCase, bool wholeWord);

// The same, one occurrence at a time through the editor's selection (SearchText, then SelText :=
// replacement). Used for patterns or replacements that hold a line break.
int ReplaceAllStepwise(TREDaruCore& ed, std::string_view findText, std::string_view replaceText,
                       TSearchRange range, bool ignoreCase, bool wholeWord);

} // namespace kolm::app
