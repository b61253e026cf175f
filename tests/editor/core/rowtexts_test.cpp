// The row text store: the same rows as a list of strings under any sequence of changes, texts
// taken from its own rows included, and a document of short rows held in little more than its bytes.
#include <editor/core/REDaruCore.h>
#include <editor/core/RowTexts.h>

#include <gtest/gtest.h>

#include <malloc.h>

#include <random>
#include <string>
#include <vector>

using namespace kolm;

namespace {

void ExpectSame(const TRowTexts& store, const std::vector<std::string>& want, int step) {
    ASSERT_EQ(store.size(), want.size()) << "step " << step;
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
        ASSERT_EQ(store[i], want[i]) << "row " << i << ", step " << step;
        bytes += want[i].size();
    }
    ASSERT_EQ(store.bytes(), bytes) << "step " << step;
}

} // namespace

TEST(RowTexts, KeepsTheRowsOfAListOfStringsUnderRandomChanges) {
    std::mt19937 rnd(1913);
    auto pick = [&](std::size_t n) { return std::size_t(rnd() % n); };
    TRowTexts store;
    std::vector<std::string> want;
    std::size_t at = 0; // changes come in runs near one place, as folding makes them
    for (int step = 0; step < 20000; ++step) {
        if (pick(20) == 0) at = pick(want.size() + 1);
        at = std::min(at + pick(3), want.size());
        // A fresh text of any bytes, a part of another row, or a part of the row itself.
        std::string fresh(pick(pick(8) == 0 ? 300 : 12), '\0');
        for (char& c : fresh)
            c = char(rnd());
        std::string_view text = fresh;
        if (!want.empty() && pick(3) == 0) {
            const std::size_t from = pick(want.size());
            const std::string_view row = store[from];
            const std::size_t a = row.empty() ? 0 : pick(row.size() + 1);
            text = row.substr(a, pick(row.size() - a + 1));
        }
        const std::string copy(text);
        switch (want.empty() ? 0 : pick(4)) {
        case 0:
        case 1:
            store.insert(at, text);
            want.insert(want.begin() + std::ptrdiff_t(at), copy);
            break;
        case 2:
            if (at == want.size()) at = pick(want.size());
            store.replace(at, text);
            want[at] = copy;
            break;
        default:
            if (at == want.size()) at = pick(want.size());
            store.erase(at);
            want.erase(want.begin() + std::ptrdiff_t(at));
            break;
        }
        if (step % 97 == 0 || want.size() < 8) ExpectSame(store, want, step);
        if (step == 10000) store.reserve(want.size() * 3, store.bytes() * 3);
    }
    ExpectSame(store, want, -1);
}

TEST(RowTexts, APartOfARowReplacesItInPlace) {
    TRowTexts store;
    for (const char* s : {"alpha", "bravo", "charlie"})
        store.push_back(s);
    store.replace(1, store[1].substr(1, 3)); // "rav"
    store.replace(2, store[2].substr(0, 4)); // "char"
    store.replace(0, store[2]);              // another row's text
    EXPECT_EQ(store[0], "char");
    EXPECT_EQ(store[1], "rav");
    EXPECT_EQ(store[2], "char");
    store.insert(0, store[1]);
    EXPECT_EQ(store[0], "rav");
    EXPECT_EQ(store.bytes(), 14u);
}

// Heap in use by a core holding a million rows of 60 bytes, as a multiple of their bytes. A row
// costs its bytes, its record and its offset; a heap string per row costs about twice its bytes.
TEST(RowTexts, AMillionShortRowsTakeLittleMoreThanTheirBytes) {
    const std::size_t rows = 1000000;
    std::string file;
    file.reserve(rows * 62);
    for (std::size_t i = 0; i < rows; ++i)
        file.append(std::string(60, char('a' + i % 26))).append("\r\n");
    const std::size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
    {
        TREDaruCore ed;
        ed.LoadFromBytes(file, 0);
        ASSERT_EQ(ed.RowCount(), int(rows) + 1);
        const double held = double(mallinfo2().uordblks + mallinfo2().hblkhd) - double(before);
        EXPECT_LT(held / double(rows * 60), 2.0);
    }
}
