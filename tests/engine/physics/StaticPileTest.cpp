// Static colliders are filed into Bullet in batches, straight into the tree of things that stand
// still: a pile of them in one place loads without ever pairing statics with statics, and still
// stops bodies, answers queries and meets bodies that wake up among them.
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/internal/StaticBroadphase.h"

namespace zw::test {
namespace {

using StaticPileTest = PhysicsTest;

constexpr int kPile = 200; // past the batch size that rebuilds the standing tree

TEST_F(StaticPileTest, APileLoadedAtOnceStopsBodiesAndAnswersQueries) {
    for (int i = 0; i < kPile; ++i) box("Pile", {0, 0.5f, 0}, {1, 1, 1});
    steps(1);
    // A few more one at a time, beside it: these take the leaf-by-leaf way in.
    for (int i = 0; i < 3; ++i) {
        box("Late", {4, 0.5f, 0}, {1, 1, 1});
        steps(1);
    }
    SceneObject& onPile = box("OnPile", {0, 3, 0}, {1, 1, 1});
    body(onPile);
    auto& probe = onPile.add<ContactProbe>();
    SceneObject& onLate = box("OnLate", {4, 3, 0}, {1, 1, 1});
    body(onLate);
    steps(100);
    EXPECT_NEAR(onPile.transform().position().y, 1.5f, 0.05f) << "lands on the pile";
    EXPECT_NEAR(onLate.transform().position().y, 1.5f, 0.05f) << "lands on the late boxes";
    ASSERT_FALSE(probe.collisions.empty());
    EXPECT_EQ(probe.collisions.front(), "Pile");

    std::vector<Collider*> found = physics.overlapSphere({0, 0.5f, 0}, 0.1f);
    EXPECT_EQ(found.size(), static_cast<std::size_t>(kPile)) << "every box of the pile, each once";
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({4, 10, 0}, {0, -1, 0}, 20, &hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f) << "the body resting on the late boxes";
}

TEST_F(StaticPileTest, StaticsAddedAndRemovedBetweenStepsAreSeenByTheNextQuery) {
    steps(1);
    std::vector<SceneObject*> pile;
    for (int i = 0; i < kPile; ++i) pile.push_back(&box("Pile", {0, 0.5f, 0}, {1, 1, 1}));
    // No step in between: the query itself brings Bullet up to date.
    EXPECT_EQ(physics.overlapSphere({0, 0.5f, 0}, 0.1f).size(), static_cast<std::size_t>(kPile));
    for (int i = 0; i < kPile / 2; ++i) pile[i]->setActive(false);
    EXPECT_EQ(physics.overlapSphere({0, 0.5f, 0}, 0.1f).size(), static_cast<std::size_t>(kPile / 2));
    pile.back()->transform().setPosition({0, 5.5f, 0});
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0, 10, 0}, {0, -1, 0}, 20, &hit));
    EXPECT_NEAR(hit.point.y, 6.0f, 1e-3f) << "the moved box, where it is now";
}

// A static put where a body sleeps is not paired with it while it sleeps; the body must still
// meet it once it wakes.
TEST_F(StaticPileTest, ABodyThatWakesInsideNewStaticsMeetsThem) {
    ground();
    SceneObject& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    RigidBody& crateBody = body(crate);
    auto& probe = crate.add<ContactProbe>();
    steps(200);
    ASSERT_TRUE(crateBody.isSleeping());
    for (int i = 0; i < kPile; ++i) box("Zone", {0, 0.5f, 0}, {3, 3, 3}, true);
    steps(5);
    EXPECT_TRUE(probe.triggers.empty()) << "a sleeper meets nothing";
    crateBody.addForce({0, 0, 1}, ForceMode::Impulse);
    steps(1);
    EXPECT_EQ(probe.triggers.size(), static_cast<std::size_t>(kPile));
}

// ---- the broadphase on its own -----------------------------------------------------------------

// The pairs a broadphase holds after the scene below, as (lower, higher) object indices; and
// how often the pair filter was asked about two statics.
struct Outcome {
    std::vector<std::pair<int, int>> pairs;
    int staticChecks = 0;
};

bool isStaticObject(const btCollisionObject& o) { return o.isStaticObject(); }

// Rejects static-static pairs as the engine's filter does, and counts how often it was asked.
struct CountingFilter final : btOverlapFilterCallback {
    mutable int staticChecks = 0;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const bool sa = static_cast<btCollisionObject*>(a->m_clientObject)->isStaticObject();
        const bool sb = static_cast<btCollisionObject*>(b->m_clientObject)->isStaticObject();
        if (sa && sb) {
            ++staticChecks;
            return false;
        }
        return true;
    }
};

enum class Scene { StaticsThenMover, MoverThenStatics, PileThenSingles, RemovedBeforeFiling, StaticMovedAfterFiling };

Outcome run(btBroadphaseInterface& broadphase, Scene scene) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    world.setForceUpdateAllAabbs(false);
    CountingFilter filter;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    btBoxShape cube(btVector3(0.5f, 0.5f, 0.5f));
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    auto add = [&](bool isStatic, const btVector3& at) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&cube);
        o->getWorldTransform().setOrigin(at);
        o->setUserIndex(static_cast<int>(objects.size()));
        if (isStatic) {
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            o->forceActivationState(ISLAND_SLEEPING);
        } else {
            o->setCollisionFlags(0); // a bare collision object starts out static
            o->forceActivationState(DISABLE_DEACTIVATION);
        }
        world.addCollisionObject(o.get(), 1, -1); // one layer, colliding with all, as the engine files them
        objects.push_back(std::move(o));
        return objects.back().get();
    };
    auto pile = [&](int n, const btVector3& at) {
        for (int i = 0; i < n; ++i) add(true, at);
    };
    switch (scene) {
    case Scene::StaticsThenMover:
        pile(kPile, {0, 0, 0});
        add(false, {0.5f, 0, 0});
        break;
    case Scene::MoverThenStatics:
        add(false, {0.5f, 0, 0});
        world.performDiscreteCollisionDetection();
        pile(kPile, {0, 0, 0});
        break;
    case Scene::PileThenSingles:
        pile(kPile, {0, 0, 0});
        world.performDiscreteCollisionDetection();
        for (int i = 0; i < 5; ++i) {
            add(true, {0.2f * i, 0, 0});
            world.performDiscreteCollisionDetection();
        }
        add(false, {0.5f, 0, 0});
        break;
    case Scene::RemovedBeforeFiling: {
        pile(kPile, {0, 0, 0});
        btCollisionObject* gone = objects[kPile / 2].get();
        world.removeCollisionObject(gone);
        add(false, {0.5f, 0, 0});
        break;
    }
    case Scene::StaticMovedAfterFiling: {
        pile(kPile, {0, 0, 0});
        add(false, {5, 0, 0});
        world.performDiscreteCollisionDetection();
        btCollisionObject* moved = objects.front().get();
        moved->getWorldTransform().setOrigin({5.5f, 0, 0});
        world.updateSingleAabb(moved);
        break;
    }
    }
    world.performDiscreteCollisionDetection();

    Outcome out;
    out.staticChecks = filter.staticChecks;
    btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        int a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject)->getUserIndex();
        int b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject)->getUserIndex();
        out.pairs.emplace_back(std::min(a, b), std::max(a, b));
    }
    std::sort(out.pairs.begin(), out.pairs.end());
    for (auto& o : objects)
        if (o->getBroadphaseHandle()) world.removeCollisionObject(o.get());
    return out;
}

TEST(StaticBroadphase, FindsBulletsOwnPairsWithoutPairingStatics) {
    const struct {
        Scene scene;
        const char* name;
        std::size_t pairs;
    } cases[] = {
        {Scene::StaticsThenMover, "statics, then a moving box among them", kPile},
        {Scene::MoverThenStatics, "a moving box, then statics around it", kPile},
        {Scene::PileThenSingles, "a pile, then statics one at a time", kPile + 5},
        {Scene::RemovedBeforeFiling, "a static removed before it was filed", kPile - 1},
        {Scene::StaticMovedAfterFiling, "a filed static moved onto a moving box", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        btDbvtBroadphase bullets;
        const Outcome reference = run(bullets, c.scene);
        detail::StaticBroadphase ours(isStaticObject);
        const Outcome outcome = run(ours, c.scene);
        EXPECT_EQ(outcome.pairs.size(), c.pairs);
        EXPECT_EQ(outcome.pairs, reference.pairs) << "the same pairs as Bullet's own broadphase";
        if (c.scene != Scene::StaticMovedAfterFiling) { // a moved static is checked like any mover
            EXPECT_EQ(outcome.staticChecks, 0) << "statics were offered to the pair filter";
        }
    }
}

} // namespace
} // namespace zw::test
