// The clipboard history's rules: newest entry first, at most ClipHisNum entries, no text twice
// (texts equal but for ASCII letter case count as one). Entries are the clipboard's own text, held
// shared so that menus and moves never copy a large one.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace kolm::insert {

using TClipEntry = std::shared_ptr<const std::u16string>;

// Equal but for the case of the ASCII letters A to Z.
bool EqualIgnoringAsciiCase(std::u16string_view a, std::u16string_view b);

class TClipHistory {
public:
    // A number from a hand-edited file counts as 1 to 36.
    void SetMax(int n);
    int Max() const { return FMax; }

    // The clipboard now holds text: an equal entry goes, the text comes first; the oldest entry
    // goes when the history is full. An empty text is not recorded.
    void Record(std::u16string text);
    // An entry chosen from the menu comes first; nothing happens when it is no longer listed.
    void MoveToTop(const TClipEntry& entry);
    void Clear() { FEntries.clear(); }

    const std::deque<TClipEntry>& Entries() const { return FEntries; }
    bool Empty() const { return FEntries.empty(); }

private:
    std::deque<TClipEntry> FEntries;
    int FMax = 20;
};

// The menu label of an entry (ClipLabel of its code page 932 form) from a prefix of it only.
std::string ClipLabelOf(std::u16string_view text);

} // namespace kolm::insert
