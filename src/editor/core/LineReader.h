// Splits the bytes of a plain text file into rows: CR LF, LF CR, a lone CR and a lone LF each end one
// line (the row then ends with one CR), every other byte (NUL included) is text, and a line longer
// than MaxLoadLine bytes comes as pieces of MaxLoadLine bytes without CR. The bytes may arrive in
// blocks cut anywhere; the rows are the same however the input is cut, a CR LF pair across two
// blocks included. The reader also notes which kinds of line end it met.
#pragma once

#include "Types.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace kolm {

constexpr std::size_t MaxLoadLine = 65536;

// Sink is called as sink(std::string&& row) for every row, in order.
template <class Sink> class TLineReader {
public:
    explicit TLineReader(Sink& sink) : FSink(sink) {}

    void Feed(std::string_view data) {
        const char* p = data.data();
        const char* const e = p + data.size();
        if (p == e) return;
        if (FSkip) {
            const bool pair = *p == FSkip;
            if (pair) ++p;
            NoteEnd(FSkip == '\n' ? '\r' : '\n', pair);
            FSkip = 0;
        }
        while (p < e) {
            const std::size_t room = MaxLoadLine - FPending.size();
            const std::size_t avail = std::size_t(e - p);
            const char* const lim = p + (avail < room ? avail : room);
            const char* q = FindStop(p, lim);
            if (q == lim) {
                if (std::size_t(lim - p) == room) {
                    Emit(p, lim, false);
                    p = lim;
                    continue;
                }
                FPending.append(p, lim);
                return;
            }
            const char c = *q;
            Emit(p, q + 1, true);
            p = q + 1;
            const char partner = c == '\r' ? '\n' : '\r';
            if (p < e) {
                const bool pair = *p == partner;
                if (pair) ++p;
                NoteEnd(c, pair);
            } else {
                FSkip = partner;
            }
        }
    }

    // End of the input: a last line without a line end becomes a row without CR.
    void Finish() {
        if (FSkip) {
            NoteEnd(FSkip == '\n' ? '\r' : '\n', false);
            FSkip = 0;
        }
        if (!FPending.empty()) {
            FSink(std::move(FPending));
            FPending.clear();
        }
    }

    // After Finish: LF or CR when every line ended with that byte alone, else CR LF (also for
    // CR LF throughout, LF CR pairs, mixed kinds and no line end at all).
    TLineEnd LineEnd() const {
        if (FEnds == LoneLf) return TLineEnd::Lf;
        if (FEnds == LoneCr) return TLineEnd::Cr;
        return TLineEnd::CrLf;
    }

private:
    static constexpr unsigned LoneCr = 1, LoneLf = 2, Pairs = 4;

    void NoteEnd(char first, bool pair) { FEnds |= pair ? Pairs : first == '\r' ? LoneCr : LoneLf; }

    static bool IsStop(char c) { return c == '\r' || c == '\n'; }

    // The first CR or LF in [q, lim), or lim. Text rarely holds bytes below 14, so eight bytes are
    // tested at once for any such byte and only a word that has one is looked at byte by byte.
    static const char* FindStop(const char* q, const char* lim) {
        constexpr std::uint64_t ones = 0x0101010101010101ull;
        while (lim - q >= 8) {
            std::uint64_t w;
            std::memcpy(&w, q, 8);
            if (((w - ones * 14) & ~w & ones * 0x80) != 0) {
                for (int k = 0; k < 8; ++k)
                    if (IsStop(q[k])) return q + k;
            }
            q += 8;
        }
        while (q < lim && !IsStop(*q))
            ++q;
        return q;
    }

    // [p, q) is the rest of the line; with a line end its last byte is the CR or LF, stored as CR.
    void Emit(const char* p, const char* q, bool lineEnd) {
        if (FPending.empty()) {
            std::string row(p, std::size_t(q - p));
            if (lineEnd) row.back() = '\r';
            FSink(std::move(row));
            return;
        }
        FPending.append(p, q);
        if (lineEnd) FPending.back() = '\r';
        FSink(std::move(FPending));
        FPending.clear();
    }

    Sink& FSink;
    std::string FPending;
    char FSkip = 0;     // the partner of a line end that closed the previous block
    unsigned FEnds = 0; // the kinds of line end met
};

} // namespace kolm
