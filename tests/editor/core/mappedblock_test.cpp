// Blocks mapped ahead by the supply thread: each comes zeroed and whole, of the size asked for,
// however the takes of several sizes interleave with the thread's mapping; and a recording that
// takes block after block undoes and redoes exactly. Built once more under ThreadSanitizer.
#include <editor/core/Prefault.h>
#include <editor/core/REDaruCore.h>
#include <editor/core/UndoGroup.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace kolm {
namespace {

TEST(MappedBlock, BlocksComeZeroedAndWholeWhateverTheOrderOfTakes) {
    std::mt19937 rng(7);
    const std::size_t sizes[] = {std::size_t(1) << 20, std::size_t(2) << 20, 12345};
    std::vector<std::pair<char*, std::size_t>> held;
    for (int i = 0; i < 120; ++i) {
        const std::size_t n = sizes[rng() % 3];
        char* p = static_cast<char*>(NewMappedBlock(n, n != 12345));
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(std::all_of(p, p + n, [](char c) { return c == 0; })) << "take " << i;
        std::memset(p, 0x5A, n); // all of it is ours to write
        held.emplace_back(p, n);
        // Blocks are given back in another order than they came, sometimes at once.
        if (rng() % 3 == 0 || held.size() > 6) {
            const std::size_t k = rng() % held.size();
            std::free(held[k].first);
            held.erase(held.begin() + std::ptrdiff_t(k));
        }
    }
    for (auto& h : held)
        std::free(h.first);
}

TEST(MappedBlock, ARecordingOfManyBlocksUndoesAndRedoesExactly) {
    // Rows enough for several text chunks and record blocks.
    TREDaruCore ed;
    std::mt19937 rng(11);
    std::vector<std::string> before;
    for (int i = 0; i < 90000; ++i) {
        std::string row(std::size_t(20 + rng() % 60), char('a' + rng() % 26));
        before.push_back(row + "\r");
        ed.AppendRow(before.back());
    }
    ed.ClearUndo();
    {
        const TUndoGroup group(ed);
        for (int i = 1; i <= int(before.size()); ++i)
            ed.SetRow(i, std::string(ed.Rows(i).size() - 1, 'Z') + "\r");
    }
    const auto rows = [&ed] {
        std::vector<std::string> r;
        for (int i = 1; i < ed.RowCount(); ++i)
            r.emplace_back(ed.Rows(i));
        return r;
    };
    const std::vector<std::string> after = rows();
    ed.Undo();
    EXPECT_EQ(rows(), before);
    ed.Redo();
    EXPECT_EQ(rows(), after);
}

} // namespace
} // namespace kolm
