// The update lock: only the outermost lock unlocks, once, on every way out of its scope.
#include <editor/core/REDaruCore.h>
#include <editor/core/UpdateLock.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace kolm::test {
namespace {

struct TCountingView : IViewSink {
    int Repaints = 0;
    int ScrollBarUpdates = 0;
    void RepaintAll() override { ++Repaints; }
    void UpdateScrollBars() override { ++ScrollBarUpdates; }
};

TEST(UpdateLock, OnlyTheOutermostLockUnlocksAndRepaints) {
    TREDaruCore ed;
    TCountingView view;
    ed.SetViewSink(&view);
    {
        const TUpdateLock outer(ed);
        {
            const TUpdateLock inner(ed);
            const TUpdateLock quiet(ed, TUpdateLock::Quiet);
            ed.RepaintAll();
        }
        EXPECT_TRUE(ed.UpdateLocked());
        EXPECT_EQ(view.Repaints, 0);
    }
    EXPECT_FALSE(ed.UpdateLocked());
    EXPECT_EQ(view.Repaints, 1);
    EXPECT_EQ(view.ScrollBarUpdates, 1);

    // A quiet lock leaves the repainting to its edit, also when the edit throws.
    try {
        const TUpdateLock quiet(ed, TUpdateLock::Quiet);
        throw std::runtime_error("fail");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(ed.UpdateLocked());
    EXPECT_EQ(view.Repaints, 1);

    TUpdateLock early(ed);
    early.Unlock();
    EXPECT_FALSE(ed.UpdateLocked());
    EXPECT_EQ(view.Repaints, 2);
    ed.SetViewSink(nullptr);
}

} // namespace
} // namespace kolm::test
