#include <gtest/gtest.h>

#include <set>

#include "engine/core/World.h"
#include "tests/engine/VecExpect.h"

using namespace zw;

TEST(Transform, LookAtPointsForwardAtTheTargetAndKeepsUp) {
    World w;
    Transform& t = w.create("Cam").transform();
    t.setPosition({0, 2, 0});
    t.lookAt({10, 2, 0}); // along +x: a quarter turn right
    expectVec(t.forward(), {1, 0, 0});
    expectVec(t.up(), {0, 1, 0});
    EXPECT_NEAR(t.eulerAngles().y, 90, 1e-3);
    t.lookAt({0, 2, -5}); // behind: yaw 180, read in [0, 360)
    expectVec(t.forward(), {0, 0, -1});
    EXPECT_NEAR(t.eulerAngles().y, 180, 1e-3);
    t.lookAt({0, 0, 2}); // down at 45 degrees: pitch reads 45 (positive x tips forward down)
    EXPECT_NEAR(t.eulerAngles().x, 45, 1e-3);
}

TEST(Transform, RotateAroundCarriesPositionAndTurnsTheObject) {
    World w;
    Transform& t = w.create("Moon").transform();
    t.setPosition({0, 0, 5});
    t.rotateAround({0, 0, 0}, {0, 1, 0}, 90); // +z toward +x
    expectVec(t.position(), {5, 0, 0});
    expectVec(t.forward(), {1, 0, 0});
    t.rotateAround({5, 0, 1}, {0, 1, 0}, -90); // about another point, the other way
    expectVec(t.position(), {6, 0, 1});
    expectVec(t.forward(), {0, 0, 1});
}

TEST(Transform, ChildrenFollowParentsAndReparentingKeepsWorldPoseOnRequest) {
    World w;
    SceneObject& car = w.create("Car");
    SceneObject& wheel = w.create("Wheel", &car);
    wheel.transform().setLocalPosition({1, 0, 2});
    car.transform().setPose({10, 0, 0}, Quat::euler({0, 90, 0}));
    expectVec(wheel.transform().position(), {12, 0, -1});
    expectVec(car.transform().toLocalPoint(wheel.transform().position()), {1, 0, 2});

    const std::uint32_t before = wheel.transform().revision();
    car.transform().setPosition({20, 0, 0});
    EXPECT_NE(wheel.transform().revision(), before) << "a parent's move changes the child's world pose";

    wheel.transform().setParent(nullptr, /*keepWorld=*/true);
    expectVec(wheel.transform().position(), {22, 0, -1});
    wheel.transform().setParent(&car.transform(), /*keepWorld=*/false);
    expectVec(wheel.transform().localPosition(), {22, 0, -1});
    expectVec(wheel.transform().position(), car.transform().toWorldPoint({22, 0, -1}));
}

TEST(Random, FloatRangeIncludesBothEndsIntRangeExcludesTheTop) {
    Random r(7);
    std::set<int> ints;
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        const int k = r.range(2, 5);
        ASSERT_GE(k, 2);
        ASSERT_LT(k, 5);
        ints.insert(k);
        const float f = r.range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_EQ(ints, (std::set<int>{2, 3, 4}));
    EXPECT_LT(lo, -0.99f);
    EXPECT_GT(hi, 0.99f);
    EXPECT_EQ(r.range(3, 3), 3) << "an empty int range gives its low end";
    // Same seed, same sequence: headless runs repeat.
    Random a(42), b(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
}

namespace {
std::set<std::string> takeNames(TransformWatcher& w) {
    std::set<std::string> out;
    w.takeMoved([&](Transform& t, void* user) {
        EXPECT_EQ(user, &t.object()); // handed back as given
        EXPECT_TRUE(out.insert(t.object().name()).second) << "listed twice";
    });
    return out;
}
using Names = std::set<std::string>;
} // namespace

// Moves that nothing reads in between (a headless frame reads few poses): a leaf's revision
// still moves with every move above it, a watched one is still reported each time, and a new
// parent never hands a child back a revision it had before.
TEST(Transform, RevisionsFollowEveryMoveAboveEvenWhenNothingReads) {
    World w;
    SceneObject& car = w.create("Car");
    SceneObject& body = w.create("Body", &car);
    SceneObject& lamp = w.create("Lamp", &body); // an unwatched leaf
    SceneObject& wheel = w.create("Wheel", &body);
    TransformWatcher watcher;
    ASSERT_TRUE(watcher.watch(wheel.transform(), &wheel));
    std::set<std::uint32_t> seen{lamp.transform().revision()};
    for (int i = 1; i <= 3; ++i) {
        car.transform().setPosition({static_cast<float>(i), 0, 0});
        EXPECT_TRUE(seen.insert(lamp.transform().revision()).second) << "move " << i;
        EXPECT_EQ(takeNames(watcher), Names{"Wheel"}) << "move " << i;
    }
    expectVec(lamp.transform().position(), {3, 0, 0});

    SceneObject& trailer = w.create("Trailer"); // fewer changes of its own than the car
    lamp.transform().setParent(&trailer.transform(), false);
    EXPECT_TRUE(seen.insert(lamp.transform().revision()).second);
    lamp.transform().setParent(&body.transform(), false);
    EXPECT_TRUE(seen.insert(lamp.transform().revision()).second);
    expectVec(lamp.transform().position(), {3, 0, 0});
}

TEST(TransformWatcher, ListsEachWatchedTransformThatMovedOnceParentsMovesIncluded) {
    World w;
    SceneObject& car = w.create("Car");
    SceneObject& shell = w.create("Shell", &car);
    SceneObject& wheel = w.create("Wheel", &car); // not watched
    SceneObject& post = w.create("Post");
    TransformWatcher watcher;
    for (SceneObject* o : {&car, &shell, &post}) ASSERT_TRUE(watcher.watch(o->transform(), o));
    EXPECT_EQ(watcher.watchedCount(), 3u);
    EXPECT_EQ(takeNames(watcher), Names{});

    car.transform().setPosition({1, 0, 0});
    car.transform().setRotation(Quat::euler({0, 90, 0})); // a second move: still listed once
    wheel.transform().setLocalPosition({0, -1, 0});
    EXPECT_EQ(takeNames(watcher), (Names{"Car", "Shell"}));
    EXPECT_EQ(takeNames(watcher), Names{}); // the list starts anew

    shell.transform().setLocalScale({2, 2, 2});
    post.transform().setPosition({0, 0, 3});
    EXPECT_EQ(takeNames(watcher), (Names{"Post", "Shell"}));

    // Unwatched (while listed, too): no longer reported.
    post.transform().setPosition({0, 0, 4});
    watcher.unwatch(post.transform());
    EXPECT_EQ(takeNames(watcher), Names{});
    EXPECT_EQ(watcher.watchedCount(), 2u);

    // Another watcher cannot take a watched Transform; a free one it can.
    TransformWatcher other;
    EXPECT_FALSE(other.watch(car.transform(), &car));
    EXPECT_TRUE(other.watch(post.transform(), &post));
}

// Moves that come while the hierarchy is still dirty (nobody read a world pose in between)
// must reach watched Transforms deep below, once per list.
TEST(TransformWatcher, MovesOfADirtyHierarchyReachWatchedTransformsBelowEachList) {
    World w;
    SceneObject& car = w.create("Car");
    SceneObject& body = w.create("Body", &car);
    SceneObject& bumper = w.create("Bumper", &body);
    SceneObject& wheel = w.create("Wheel", &car);
    SceneObject& rim = w.create("Rim", &wheel);
    w.create("Tyre", &rim);
    TransformWatcher watcher;
    ASSERT_TRUE(watcher.watch(bumper.transform(), &bumper));
    EXPECT_EQ(takeNames(watcher), Names{});

    car.transform().setPosition({1, 0, 0});
    EXPECT_EQ(takeNames(watcher), Names{"Bumper"});
    car.transform().setPosition({2, 0, 0}); // still dirty from the last move
    EXPECT_EQ(takeNames(watcher), Names{"Bumper"});

    car.transform().setPosition({3, 0, 0});
    wheel.transform().setLocalRotation(Quat::euler({0, 20, 0})); // steered after the move
    ASSERT_TRUE(watcher.watch(rim.transform(), &rim)); // watched from now on
    car.transform().setPosition({4, 0, 0});
    EXPECT_EQ(takeNames(watcher), (Names{"Bumper", "Rim"}));
    EXPECT_EQ(takeNames(watcher), Names{});
}

TEST(TransformWatcher, EitherSideMayGoFirst) {
    World w;
    SceneObject& a = w.create("A");
    SceneObject& b = w.create("B");
    {
        TransformWatcher watcher;
        watcher.watch(a.transform(), &a);
        watcher.watch(b.transform(), &b);
        b.transform().setPosition({1, 0, 0});
        w.destroyImmediate(b); // destroyed while listed
        a.transform().setPosition({2, 0, 0});
        EXPECT_EQ(takeNames(watcher), Names{"A"});
        EXPECT_EQ(watcher.watchedCount(), 1u);
        a.transform().setPosition({3, 0, 0});
    } // the watcher goes first, with A still listed
    a.transform().setPosition({4, 0, 0}); // must not reach the dead watcher
    TransformWatcher next;
    EXPECT_TRUE(next.watch(a.transform(), &a));
}
