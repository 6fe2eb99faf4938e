/*
 * Checks that a Watched field calls its owner's watchedFieldChanged when it receives a different
 * value, whether by assignment or through reflection, and stays silent on equal values and on
 * reads.
 */
#include <gtest/gtest.h>

#include "engine/core/ReflectCopy.h"
#include "engine/core/Watched.h"

using namespace zw;

namespace {
struct Gauge final : WatchedOwner {
    int changes = 0;
    Watched<float> level{this, 1.0f};
    Watched<Vec3> at{this, Vec3{}};
    void watchedFieldChanged() override { ++changes; }
    void reflect(Reflect& r) {
        r.field("level", level);
        r.field("at", at);
    }
};
} // namespace

TEST(Watched, TellsItsOwnerOfNewValuesOnly) {
    Gauge g;
    g.level = 1.0f;
    // Both writes repeat the initial values, so neither counts as a change.
    g.at = Vec3{};
    EXPECT_EQ(g.changes, 0);
    g.level = 2.5f;
    g.at = {0, 3, 0};
    EXPECT_EQ(g.changes, 2);
    EXPECT_FLOAT_EQ(g.level, 2.5f);
    EXPECT_FLOAT_EQ(g.at->y, 3);

    Gauge h;
    h.level = g.level; // copies the value, tells h only
    EXPECT_EQ(h.changes, 1);
    EXPECT_EQ(g.changes, 2);
    EXPECT_FLOAT_EQ(h.level, 2.5f);
}

TEST(Watched, ReflectedWritesTellTheOwnerAndReadsDoNot) {
    Gauge src, dst;
    src.level = 4;
    src.at = {1, 2, 3};
    // Filling src has itself counted two changes; the reset leaves only what copying might add.
    src.changes = 0;
    auto copy = [&] { copyReflected([&](Reflect& r) { src.reflect(r); }, [&](Reflect& r) { dst.reflect(r); }, nullptr); };
    copy();
    EXPECT_EQ(src.changes, 0); // read only
    // One for each field, as both differ from dst's initial values.
    EXPECT_EQ(dst.changes, 2);
    EXPECT_FLOAT_EQ(dst.level, 4);
    EXPECT_EQ(dst.at.get(), (Vec3{1, 2, 3}));
    copy(); // the same values again: nothing new
    EXPECT_EQ(dst.changes, 2);
}
