// Scope guards restore what they changed on every way out, an exception included.
#include <editor/core/Scoped.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace kolm::test {
namespace {

TEST(ScopeGuards, RestoreOnReturnAndOnException) {
    int depth = 1;
    std::string log;
    const auto body = [&](bool fail) {
        const Scoped<int> deeper(depth, depth + 1);
        const TOnExit note([&] { log += fail ? "thrown;" : "returned;"; });
        EXPECT_EQ(depth, 2);
        if (fail) throw std::runtime_error("fail");
    };
    body(false);
    EXPECT_EQ(depth, 1);
    EXPECT_THROW(body(true), std::runtime_error);
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(log, "returned;thrown;");
}

} // namespace
} // namespace kolm::test
