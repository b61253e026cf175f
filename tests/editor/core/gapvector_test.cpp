// The gap buffer against a plain vector under random inserts and erases at moving positions.
#include <editor/core/GapVector.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using kolm::GapVector;

TEST(GapVector, MatchesVectorUnderRandomEdits) {
    std::mt19937 rnd(7);
    GapVector<std::string> g;
    std::vector<std::string> v;
    for (int step = 0; step < 20000; ++step) {
        const int op = int(rnd() % 3);
        if (op < 2 || v.empty()) {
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
    g.truncate(3);
    ASSERT_EQ(g.size(), std::min<std::size_t>(3, v.size()));
}
