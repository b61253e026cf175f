// The gap buffer against a plain vector under random inserts and erases at moving positions.
#include <editor/core/GapVector.h>
#include <editor/core/RowAttr.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

using kolm::GapVector;

// Both containers get the same edit at the same position, so a gap moved or grown wrongly shows as
// a differing size or element. The fixed seed repeats the same sequence on each run, which makes a
// reported step reproducible.
TEST(GapVector, MatchesVectorUnderRandomEdits) {
    std::mt19937 rnd(7);
    GapVector<std::string> g;
    std::vector<std::string> v;
    for (int step = 0; step < 20000; ++step) {
        const int op = int(rnd() % 3);
        // Two of the three values insert, so the buffer tends to grow. An empty vector forces an
        // insert, which also keeps the erase branch from taking a remainder by zero.
        if (op < 2 || v.empty()) {
            // One more than the size, so that the position just past the last element, an append,
            // is drawn too.
            std::size_t pos = rnd() % (v.size() + 1);
            std::string s(rnd() % 40, char('a' + step % 26));
            g.insert(pos, s);
            v.insert(v.begin() + std::ptrdiff_t(pos), s);
        } else {
            std::size_t pos = rnd() % v.size();
            g.erase(pos);
            v.erase(v.begin() + std::ptrdiff_t(pos));
        }
        ASSERT_EQ(g.size(), v.size());
        if (step % 97 == 0) {
            for (std::size_t i = 0; i < v.size(); ++i)
                ASSERT_EQ(g[i], v[i]) << "step " << step << " index " << i;
        }
    }
}

namespace {

// Counts the elements alive, so a leaked or twice-destroyed element shows.
struct TCounted {
    static inline int Alive = 0;
    std::string Text;
    explicit TCounted(std::string t = {}) : Text(std::move(t)) { ++Alive; }
    // The moved-from object still runs its destructor later, so a move construction counts as one
    // more element alive. Move assignment starts and ends no object and leaves the count alone.
    TCounted(TCounted&& o) noexcept : Text(std::move(o.Text)) { ++Alive; }
    TCounted& operator=(TCounted&& o) noexcept {
        Text = std::move(o.Text);
        return *this;
    }
    ~TCounted() { --Alive; }
};

} // namespace

TEST(GapVector, EveryElementLivesExactlyWhileItIsInTheBuffer) {
    std::mt19937 rnd(11);
    {
        GapVector<TCounted> g;
        g.reserve(5);
        EXPECT_EQ(TCounted::Alive, 0); // reserved room holds no elements
        std::vector<std::string> v;
        for (int step = 0; step < 5000; ++step) {
            if (rnd() % 3 != 0 || v.empty()) {
                const std::size_t pos = rnd() % (v.size() + 1);
                // The temporary dies at the end of this statement, so the count checked below
                // covers the elements in the buffer and nothing else.
                g.insert(pos, TCounted(std::to_string(step)));
                v.insert(v.begin() + std::ptrdiff_t(pos), std::to_string(step));
            } else {
                const std::size_t pos = rnd() % v.size();
                g.erase(pos);
                v.erase(v.begin() + std::ptrdiff_t(pos));
            }
            ASSERT_EQ(TCounted::Alive, int(v.size())) << "step " << step;
        }
        for (std::size_t i = 0; i < v.size(); ++i)
            ASSERT_EQ(g[i].Text, v[i]);

        GapVector<TCounted> moved = std::move(g);
        // An unchanged total means the move neither duplicated nor lost an element.
        EXPECT_EQ(TCounted::Alive, int(v.size()));
        EXPECT_EQ(moved.size(), v.size());
        moved.clear();
        EXPECT_EQ(TCounted::Alive, 0);
        // A cleared buffer must take elements again.
        moved.push_back(TCounted("again"));
        EXPECT_EQ(moved[0].Text, "again");
        // Assigning an empty buffer over this one has to destroy the element it still holds.
        moved = GapVector<TCounted>();
        EXPECT_EQ(TCounted::Alive, 0);
    }
    EXPECT_EQ(TCounted::Alive, 0);
}

// Records move as bytes (their gap moves by memmove, their storage grows by realloc): each keeps
// its fields and owns the same per-byte list, which is freed once, when the record goes.
TEST(GapVector, RecordsMovedAsBytesKeepTheirFieldsAndLists) {
    std::mt19937 rnd(13);
    struct TModel {
        std::int16_t WrapPos;
        // The raw address lets the test check that a record still owns the very same list, not an
        // equal copy.
        const kolm::TColAttrList* Cols;
    };
    GapVector<kolm::TRowAttr> g;
    std::vector<TModel> v;
    for (int step = 0; step < 20000; ++step) {
        if (rnd() % 3 != 0 || v.empty()) {
            const std::size_t pos = rnd() % (v.size() + 1);
            kolm::TRowAttr a;
            // The last step, 19999, fits in 16 bits, so the value names its step without wrapping.
            a.WrapPos = std::int16_t(step);
            if (step % 3 == 0) a.ColAttr = std::make_unique<kolm::TColAttrList>(std::size_t(step % 7 + 1));
            // Taken before the move below, which leaves the unique_ptr in the local record null.
            const TModel m{a.WrapPos, a.ColAttr.get()};
            g.insert(pos, std::move(a));
            v.insert(v.begin() + std::ptrdiff_t(pos), m);
        } else {
            const std::size_t pos = rnd() % v.size();
            g.erase(pos);
            v.erase(v.begin() + std::ptrdiff_t(pos));
        }
        ASSERT_EQ(g.size(), v.size());
        if (step % 101 == 0) {
            for (std::size_t i = 0; i < v.size(); ++i) {
                ASSERT_EQ(g[i].WrapPos, v[i].WrapPos) << "step " << step << " index " << i;
                ASSERT_EQ(g[i].ColAttr.get(), v[i].Cols) << "step " << step << " index " << i;
            }
        }
    }
    GapVector<kolm::TRowAttr> moved = std::move(g);
    ASSERT_EQ(moved.size(), v.size());
    for (std::size_t i = 0; i < moved.size(); ++i)
        EXPECT_EQ(moved[i].ColAttr.get(), v[i].Cols);
}
