// Link, quote and tag highlighting of the main window: what its handlers of the editor's draw-line,
// before-change, double-click and mouse-move events do, without the window. The widget calls
// EditorDrawLine before it draws a row and reads the row's colour and per-byte entries after it.
#pragma once

#include <editor/core/REDaruCore.h>

#include <optional>
#include <string>
#include <string_view>

namespace kolm::app {

// Opens a location with the desktop's default handler. Failures are not reported.
class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    virtual void Open(const std::string& location) = 0;
};

// The main window's link, quote and tag settings (its F fields of the same names).
struct THighlightOptions {
    std::string FileName = "untitled.txt";
    bool SoftTab = false;
    bool DspQuote = true;
    std::string QuoteStr = ">"; // code page 932; every character is one quote mark
    TColor ColQuote = 0xA4A0A0;
    bool DspTag = true;
    bool DspURL = true;
    bool OpenURL = true;
    bool SendMail = true;
    TColor ColURL = 0xFF0000;
    TColor ColMail = 0x008000;
};

// Fixed colours of HTML files (0x00BBGGRR): tag characters, quotes and equals signs, comment marks.
constexpr TColor clTagColor = 0x0000FF;
constexpr TColor clAttrColor = 0xFF0000;
constexpr TColor clCommentColor = 0x008000;

// 1-based position of the earliest "http://", "https://", "ftp://" or "file://" in S (starting on
// a character, never on a trail byte), 0 when there is none.
int FirstUrlPos(std::string_view s);

bool IsUrlChar(unsigned char b);
bool IsMailChar(unsigned char b);

// ".htm" or ".html" after the last "." of the file name, exactly so (".HTM" is not HTML).
bool IsHtmlFileName(std::string_view fileName);

// What a double click on the selected text opens: the URL, or "MailTo:" and the address, with the
// bytes that a location cannot carry raw percent-encoded so that the location opened is the text
// shown. Nothing when the selection is neither (or the option for it is off).
std::optional<std::string> LinkToOpen(std::string_view selText, const THighlightOptions& options);

// Cell geometry of the editor widget that the mouse-move test needs.
struct TCellGeometry {
    int TopMgn = 0;
    int LeftMgn = 0;
    int RowHeight = 1;
    int CharWidth = 1;
    bool Ruler = false; // voColIndicate: the ruler takes the first row band
};

enum class TLinkCursor {
    Unchanged, // leave the cursor as the editor set it
    Hand,      // over a link that a double click opens
    IBeam,     // elsewhere on a row that holds a link
};

class THighlighter {
public:
    THighlighter(TREDaruCore& editor, IUrlOpener& opener) : FEd(editor), FOpener(opener) {}

    THighlightOptions& Options() { return FOptions; }
    const THighlightOptions& Options() const { return FOptions; }

    // OnDrawLine: the row colour of quoted rows, tag colours in HTML files, URL and mail colours.
    // Writes the row's record and its per-byte entries only, never its text; for links folded
    // over its ends it reads the rows around it in its paragraph (a bounded stretch).
    void EditorDrawLine(int index);
    // Soft tabs: with SoftTab on, every row from `from` on that holds a tab gets its tabs turned
    // into spaces, each an ordinary row change, all of them one undo step.
    void ExpandSoftTabs(int from = 0);
    // Whether a row's coming text leaves a tab for ExpandSoftTabs to turn into spaces.
    bool NeedsSoftTabs(std::string_view text) const;
    // OnBeforeChange, with the row's coming text: drops the row's per-byte entries while they may
    // hold link colours, and marks for repainting the rows of its paragraph whose links may change.
    void EditorBeforeChange(int index, std::string_view newText);
    // OnDblClick, after the editor selected the double-clicked run: opens a selected link.
    void EditorDblClick();
    // OnMouseMove: the cursor for the mouse at client position (x, y).
    TLinkCursor EditorMouseMove(bool leftButtonDown, int x, int y, const TCellGeometry& g) const;

private:
    void QuoteRow(int index, std::string_view row);
    void HtmlRow(int index, std::string_view row);
    void Links(int index, std::string_view row);
    // The text of the row's paragraph that decides its link colours: the row, with the rows
    // around it up to the nearest break either way; the row starts at `at` in it.
    std::string_view LinkText(int index, std::size_t& at);
    bool FoldedLink(int row) const;

    TREDaruCore& FEd;
    IUrlOpener& FOpener;
    THighlightOptions FOptions;
    std::string FLinkText;
};

} // namespace kolm::app
