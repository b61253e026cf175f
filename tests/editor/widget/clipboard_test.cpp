// The control on the desktop clipboard: a copy of whole rows pastes back with its records while
// the clipboard holds its text, and leaves nothing behind once another text takes its place.
#include "WidgetFixture.h"

#include <QClipboard>
#include <QGuiApplication>

#include <malloc.h>

namespace kolm::test {
namespace {

// Checks the row copy through the real desktop clipboard and the memory it holds on to. The first
// test tells a pasted row record from plain text by the row's indent; the second compares the heap
// in use before a large copy and after another text has replaced it.
std::size_t HeapInUse() {
    // glibc maps large blocks separately and counts them in hblkhd alone, so both figures are
    // needed.
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

void SelectRows(TREDaruCore& core, int first, int last) {
    core.SelArea().SetRowAnchor(first);
    core.SelArea().SetRowActive(last);
}

TEST(WidgetClipboard, ARowCopyPastesBackWithItsRecordUntilAnotherTextTakesTheClipboard) {
    TREDaru ed;
    TREDaruCore& core = ed.Core();
    SetRows(core, "one\r|two\r|three\r|");
    core.RowAttr(1).Indent = 4;
    SelectRows(core, 1, 1);
    core.CopyToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("two\n"));
    core.SelArea().ClearRowSel();
    core.SetCaretPos({0, 3});
    core.Paste();
    EXPECT_EQ(Describe(core), "one\r|two\r|three\r|two\r|");
    EXPECT_EQ(core.RowAttr(3).Indent, 4);

    // The same text set from outside carries no record, so only the indent can tell the two pastes
    // apart.
    QGuiApplication::clipboard()->setText(QStringLiteral("two\n"));
    core.SetCaretPos({0, 4});
    core.Paste();
    EXPECT_EQ(Describe(core), "one\r|two\r|three\r|two\r|two\r|");
    EXPECT_EQ(core.RowAttr(4).Indent, 0);
}

TEST(WidgetClipboard, ACopyOfAllRowsLeavesNothingBehindOnceTheClipboardIsReplaced) {
    const std::size_t rows = 300000;
    std::string file;
    for (std::size_t i = 0; i < rows; ++i)
        file.append(std::string(60, char('a' + i % 26))).append("\r\n");
    TREDaru ed;
    TREDaruCore& core = ed.Core();
    core.LoadFromBytes(file, 0);
    file = std::string();
    // The clipboard already holds a short text at the baseline, as it does at the final
    // measurement.
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    const std::size_t before = HeapInUse();
    core.SelectAll();
    core.CopyToClipboard();
    // Sixty letters and one line feed per row.
    EXPECT_EQ(QGuiApplication::clipboard()->text().size(), qsizetype(rows * 61));
    QGuiApplication::clipboard()->setText(QStringLiteral("y"));
    const double text = double(rows * 60);
    // The text is 18,000,000 bytes, so less than 900,000 may remain.
    EXPECT_LT((double(HeapInUse()) - double(before)) / text, 0.05);
}

} // namespace
} // namespace kolm::test
