// The private row clipboard: a copy of whole rows keeps each row's length and record, and a paste
// while the clipboard still holds the text of that copy puts the rows back as they were, records
// and all. The texts come from the clipboard itself, so a copy of the whole document keeps no
// second copy of its bytes here.
#pragma once

#include "RowAttr.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kolm {

class TRowClip {
public:
    bool Empty() const { return FBytes.empty(); }
    std::size_t Count() const { return FBytes.size(); }
    void Clear();
    // A row of the copy. False (and the clipboard emptied) for a row with a line break inside,
    // which the clipboard's text cannot give back.
    bool Add(std::string_view row, const TRowAttr& attr);
    // The clipboard's serial once it took the copy's text.
    void SetSerial(std::uint64_t serial) { FSerial = serial; }
    std::uint64_t Serial() const { return FSerial; }
    // The text holds the copied rows' bytes (every CR and LF skipped) in number.
    bool Fits(std::string_view text) const;

    // The copied rows in order, their texts taken from a text that Fits.
    class TReader {
    public:
        TReader(const TRowClip& clip, std::string_view text) : FClip(clip), FText(text) {}
        void Next(std::string& row, TRowAttr& attr);

    private:
        const TRowClip& FClip;
        std::string_view FText;
        std::size_t FAt = 0;   // in FText
        std::size_t FRow = 0;  // the next row
        std::size_t FRun = 0;  // the run of records it is in
        std::size_t FLeft = 0; // rows of that run still to come
    };

private:
    // Each row's bytes without its final CR, times two, plus one when it ends with CR.
    std::vector<std::uint64_t> FBytes;
    // Records in runs of rows that look the same.
    std::vector<std::pair<std::size_t, TRowAttr>> FLooks;
    std::uint64_t FSerial = 0;
};

} // namespace kolm
