// The copy taken in slices: its pieces make exactly what a save writes, for any document, line end
// and slice size, and the caret it notes comes back to the same place after another fold.
#include <app/recovery/RecoverySnapshot.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

using namespace kolm;
using namespace kolm::recovery;

namespace {

std::string RandomFile(std::mt19937& gen, std::size_t size) {
    static const std::string pieces[] = {
        "\r\n", "\n", "\r", "\x82\xa0", "\x93\xfa\x96\x7b", "word ", "\x81", "\t", "\x0b", "\x01", "x"};
    std::string out;
    while (out.size() < size) {
        if (gen() % 4 == 0)
            out.push_back(char(gen()));
        else
            out += pieces[gen() % std::size(pieces)];
    }
    return out;
}

} // namespace

TEST(RecoverySnapshot, SlicesMakeWhatASaveWrites) {
    std::mt19937 gen(7);
    // One copier for all: each copy is a whole record of its own.
    TRecoverySnapshot s;
    for (int round = 0; round < 60; ++round) {
        TREDaruCore ed;
        ed.SetOptions(aoAutoFormat);
        ed.SetDefWrapPos(4 + int(gen() % 40));
        ed.LoadFromBytes(RandomFile(gen, gen() % 3000), lfFold);
        s.Start(ed);
        // A budget of nothing still copies some rows each step: the copy always ends.
        int steps = 0;
        while (!s.Step(ed, round % 2 ? 0 : 1'000'000'000))
            ASSERT_LT(++steps, 100000);
        const TRecoveryRecord r = s.Take();
        EXPECT_EQ(r.Text, ed.SaveToBytes(0)) << "round " << round;
        EXPECT_EQ(r.Encoding, "cp932") << "round " << round;
    }
}

TEST(RecoverySnapshot, PiecesOfRowsJoinToTheSave) {
    std::mt19937 gen(11);
    TREDaruCore ed;
    ed.SetOptions(aoAutoFormat);
    ed.SetDefWrapPos(6);
    ed.LoadFromBytes(RandomFile(gen, 2000), lfFold);
    ASSERT_GT(ed.RowCount(), 50);
    std::string joined;
    for (int from = 0; from < ed.RowCount();) {
        const int to = from + 1 + int(gen() % 7);
        ed.SavePlainRows(from, to, joined);
        from = to;
    }
    EXPECT_EQ(joined, ed.SaveToBytes(0));
}

TEST(RecoverySnapshot, TheCaretComesBackAfterAnotherFold) {
    std::mt19937 gen(5);
    for (int round = 0; round < 200; ++round) {
        const std::string file = RandomFile(gen, 50 + gen() % 400);
        TREDaruCore ed;
        ed.SetOptions(aoAutoFormat);
        ed.SetDefWrapPos(8);
        ed.LoadFromBytes(file, lfFold);
        const int row = int(gen() % unsigned(ed.RowCount()));
        ed.SetCaretPos({int(gen() % 12), row});
        const TPoint caret = ed.CaretPos();
        // The caret as the text before it; a caret past a paragraph end stands on it.
        const int byte = std::min(ed.CaretPosToTextPos(caret),
                                  int(ed.Rows(caret.Y).size()) - (ed.EndsWithCR(caret.Y) ? 1 : 0));
        std::string before;
        ed.SavePlainRows(0, caret.Y, before);
        before += std::string(ed.Rows(caret.Y).substr(0, std::size_t(byte)));

        TRecoverySnapshot s;
        s.Start(ed);
        ASSERT_TRUE(s.Step(ed, INT64_MAX));
        const TRecoveryRecord r = s.Take();

        TREDaruCore back;
        back.SetOptions(aoAutoFormat);
        back.SetDefWrapPos(13);
        back.LoadFromBytes(r.Text, lfFold);
        const TPoint p = CaretOfParagraphByte(back, r.CaretParagraph, r.CaretByte);
        std::string after;
        back.SavePlainRows(0, p.Y, after);
        after += std::string(back.Rows(p.Y).substr(0, std::size_t(back.CaretPosToTextPos(p))));
        EXPECT_EQ(after, before) << "round " << round;
    }
}

TEST(RecoverySnapshot, ACaretOutsideTheDocumentIsClamped) {
    TREDaruCore ed;
    ed.LoadFromBytes("ab\r\ncd", 0);
    EXPECT_EQ(CaretOfParagraphByte(ed, 99, 99).Y, 1);
    EXPECT_EQ(ed.CaretPosToTextPos(CaretOfParagraphByte(ed, 0, 99)), 2); // on the CR
    EXPECT_EQ(ed.CaretPosToTextPos(CaretOfParagraphByte(ed, 1, 99)), 2);
}
