// The hourglass: nested guards, each restored on every way out of its scope.
#include <editor/BusyCursor.h>

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

#include <stdexcept>

namespace kolm {
namespace {

TEST(BusyCursor, NestedGuardsRestoreTheCursorOnEveryPath) {
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    try {
        const TBusyCursor outer;
        {
            const TBusyCursor inner(true);
            ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
        throw std::runtime_error("fail");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace kolm
