// Documents written as readable strings for test tables: rows are separated by '|' ("\\|" is a
// literal bar) and a paragraph end is the CR byte, so "ab\r|cd" is a paragraph "ab" and a row "cd".
#pragma once

#include <editor/core/REDaruCore.h>

#include <string>
#include <string_view>
#include <vector>

namespace kolm::test {

inline std::vector<std::string> SplitRows(std::string_view desc) {
    std::vector<std::string> rows(1);
    for (std::size_t i = 0; i < desc.size(); ++i) {
        if (desc[i] == '\\' && i + 1 < desc.size() && desc[i + 1] == '|') {
            rows.back().push_back('|');
            ++i;
        } else if (desc[i] == '|') {
            rows.emplace_back();
        } else {
            rows.back().push_back(desc[i]);
        }
    }
    return rows;
}

inline std::string JoinRows(const std::vector<std::string>& rows) {
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i)
            out.push_back('|');
        for (char c : rows[i]) {
            if (c == '|')
                out += "\\|";
            else
                out.push_back(c);
        }
    }
    return out;
}

// The rows of a document in the same notation.
inline std::string Describe(const TREDaruCore& ed) {
    std::vector<std::string> rows;
    for (int i = 0; i < ed.RowCount(); ++i)
        rows.emplace_back(ed.Rows(i));
    return JoinRows(rows);
}

// Replaces the content by exactly these rows (no folding), with a fresh undo history.
inline void SetRows(TREDaruCore& ed, std::string_view desc) {
    auto rows = SplitRows(desc);
    while (ed.RowCount() > 1)
        ed.DeleteRow(ed.RowCount() - 1);
    ed.SetRow(0, rows[0]);
    for (std::size_t i = 1; i < rows.size(); ++i)
        ed.AppendRow(rows[i]);
    for (int i = 0; i < ed.RowCount(); ++i)
        ed.RowAttr(i).WrapPos = std::int16_t(ed.DefWrapPos());
    ed.ClearUndo();
    ed.ResetUndoGroups();
    ed.SetCaretPos({0, 0});
}

// Code page 932 bytes of a UTF-8 literal, for readable Japanese test text.
std::string Sjis(std::string_view utf8);

} // namespace kolm::test
