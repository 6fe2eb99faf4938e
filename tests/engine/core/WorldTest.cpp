/*
 * Runs small worlds frame by frame and checks which component hooks fire, in what order, and which
 * objects remain afterwards. Probe components write lines such as "a.update" into one shared
 * journal, and take() empties it so that an assertion sees just the events since the last call.
 * The journal outlives each World, so the tests that read it clear it before they build theirs.
 * Helper components call back into the world from their own hooks, which starts spawns and
 * destroys in the middle of a frame.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/World.h"

using namespace zw;
using zwtest::journal;
using zwtest::Probe;

namespace {

// Returns what was logged since the last call and leaves the journal empty. The auto makes a copy,
// so the clear below does not touch the returned list. Call it without using the result to drop
// setup noise.
std::vector<std::string> take() {
    auto j = journal();
    journal().clear();
    return j;
}

class Spawner : public Component {
    ZW_COMPONENT(Spawner)
public:
    void onStart() override {
        journal().push_back("spawner.start");
        world().create("child").add<Probe>();
    }
};

// Asks for its own object's end in the middle of the update pass, so the test can see that the
// remaining hooks of that frame still run.
class SelfDestroyer : public Component {
    ZW_COMPONENT(SelfDestroyer)
public:
    void onUpdate() override { world().destroy(object()); }
};

// Going away takes another object with it: the second one joins the next destroy round.
class ChainDestroyer : public Component {
    ZW_COMPONENT(ChainDestroyer)
public:
    // When this is empty, or its object is already gone, get() gives null and onDestroy asks for
    // nothing.
    Ref<SceneObject> next;
    void onDestroy() override {
        if (SceneObject* n = next.get()) world().destroy(*n);
    }
};

} // namespace

TEST(World, HooksRunInFrameOrder) {
    journal().clear();
    World w;
    auto& p = zwtest::probeObject(w, "a");
    (void)p;
    EXPECT_EQ(take(), (std::vector<std::string>{"a.create", "a.enable"}));
    w.frame(0.02f); // exactly one physics step
    EXPECT_EQ(take(), (std::vector<std::string>{"a.start", "a.physics", "a.update", "a.late"}));
    w.frame(0.01f); // accumulator 0.01: no step
    EXPECT_EQ(take(), (std::vector<std::string>{"a.update", "a.late"}));
}

TEST(World, StartSpawnedDuringStartRunsSameFrame) {
    journal().clear();
    World w;
    w.create("spawner").add<Spawner>();
    take();
    // 1/60 s is below the 0.02 s physics step, so no step runs and the expected list has no
    // physics entry.
    w.frame(1 / 60.f);
    auto j = take();
    // The child made inside onStart is created, enabled and started in the same frame.
    std::vector<std::string> expected{"spawner.start", "child.create", "child.enable", "child.start", "child.update", "child.late"};
    EXPECT_EQ(j, expected);
}

TEST(World, ExecutionOrderDecidesStartAndUpdate) {
    journal().clear();
    World w;
    auto& o = w.create("a");
    o.add<Probe>();
    // Added after the Probe yet expected to run before it, so the order cannot come from the order
    // of adding.
    o.add<zwtest::EarlyProbe>();
    take();
    w.frame(1 / 60.f);
    auto j = take();
    // Stops the test here if hooks are missing, since the lines below index the first four
    // entries.
    ASSERT_GE(j.size(), 4u);
    EXPECT_EQ(j[0], "early.start");
    EXPECT_EQ(j[1], "a.start");
    EXPECT_EQ(j[2], "early.update");
    EXPECT_EQ(j[3], "a.update");
}

TEST(World, DestroyWaitsForEndOfFrameAndEmptiesRefs) {
    journal().clear();
    World w;
    auto& o = w.create("gone");
    o.add<Probe>();
    o.add<SelfDestroyer>();
    // One ref to the object and one to its component: both must read as empty once the object is
    // freed.
    Ref<SceneObject> ref(o);
    Ref<Probe> pref(o.get<Probe>());
    w.frame(1 / 60.f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(pref);
    auto j = take();
    // It still got its late update in the frame it asked to go.
    EXPECT_EQ(j.back(), "gone.destroy");
    EXPECT_EQ(j[j.size() - 2], "gone.disable");
    EXPECT_NE(std::find(j.begin(), j.end(), "gone.late"), j.end());
    EXPECT_EQ(w.find("gone"), nullptr);
}

TEST(World, DestroyBatchKeepsSurvivorsListedInOrder) {
    World w;
    // Many roots share one name; every other one goes, half of those pulling a partner along
    // in a second round, so both rounds leave the root list and the name index.
    std::vector<SceneObject*> made;
    for (int i = 0; i < 12; ++i) {
        auto& o = w.create("crate");
        // All crates share a name, so x carries the index that tells the survivors apart later.
        o.transform().setLocalPosition(Vec3(float(i), 0, 0));
        made.push_back(&o);
    }
    auto& parent = w.create("stack");
    auto& child = w.create("crate", &parent);
    // Crates 0, 4 and 8 pull 1, 5 and 9 along from their onDestroy. With crate 2 destroyed
    // directly, the roots that stay are 3, 6, 7, 10 and 11.
    for (int i = 0; i < 12; i += 4) made[i]->add<ChainDestroyer>().next = Ref<SceneObject>(*made[i + 1]);
    for (int i = 0; i < 12; i += 4) w.destroy(*made[i]);
    w.destroy(*made[2]);
    // Shares the name of the root crates but sits under "stack", so it has to leave the name index
    // and its parent's child list, not the root list.
    w.destroy(child);
    w.frame(1 / 60.f);

    std::vector<float> left;
    for (SceneObject* r : w.roots())
        if (r->name() == "crate") left.push_back(r->transform().localPosition().x);
    EXPECT_EQ(left, (std::vector<float>{3, 6, 7, 10, 11}));
    EXPECT_EQ(w.roots().back(), &parent);
    EXPECT_EQ(parent.transform().childCount(), 0u);
    // The first survivor by creation is what find gives back.
    ASSERT_NE(w.find("crate"), nullptr);
    EXPECT_EQ(w.find("crate")->transform().localPosition().x, 3.f);

    // Walks a copy of the root list, so the loop does not depend on when destroy changes the real
    // one.
    for (SceneObject* r : std::vector<SceneObject*>(w.roots()))
        if (r->name() == "crate") w.destroy(*r);
    w.frame(1 / 60.f);
    EXPECT_EQ(w.find("crate"), nullptr);
    EXPECT_EQ(w.roots().size(), 1u);
}

// Asking twice for one object's end in a frame (directly, by timer, or through its parent) must
// free it once: a second free used to take a live neighbour out of the object table with it.
TEST(World, DestroyAskedTwiceFreesOnce) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*ask)(World&, SceneObject& parent, SceneObject& child);
    };
    const Case cases[] = {
        {"twice", [](World& w, SceneObject&, SceneObject& c) { w.destroy(c); w.destroy(c); }},
        {"now and by timer", [](World& w, SceneObject&, SceneObject& c) { w.destroyAfter(c, 0); w.destroy(c); }},
        {"parent then child", [](World& w, SceneObject& p, SceneObject& c) { w.destroy(p); w.destroy(c); }},
        {"child then parent", [](World& w, SceneObject& p, SceneObject& c) { w.destroy(c); w.destroy(p); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        journal().clear();
        World w;
        auto& parent = w.create("parent");
        auto& child = w.create("child", &parent);
        child.add<Probe>();
        // Made last, so a stale swap-remove lands on them.
        std::vector<Ref<SceneObject>> bystanders;
        for (int i = 0; i < 3; ++i) {
            auto& b = w.create("bystander");
            b.add<Probe>();
            bystanders.emplace_back(b);
        }
        // Read from the label text: a case whose label contains "parent" must also destroy the
        // parent, or the counts below are wrong.
        const bool parentGoes = std::string(k.what).find("parent") != std::string::npos;
        Ref<SceneObject> parentRef(parent), childRef(child);
        // Lets everything start before the destroy requests, and the take() after it drops those
        // entries.
        w.frame(1 / 60.f);
        take();
        k.ask(w, parent, child);
        w.frame(1 / 60.f);
        auto j = take();
        EXPECT_EQ(std::count(j.begin(), j.end(), "child.destroy"), 1);
        EXPECT_EQ(std::count(j.begin(), j.end(), "bystander.destroy"), 0);
        EXPECT_FALSE(childRef);
        EXPECT_EQ(bool(parentRef), !parentGoes);
        for (auto& b : bystanders) EXPECT_TRUE(b);
        // Five objects were made: parent, child and three bystanders. Losing the child leaves 4,
        // losing the parent as well leaves 3.
        EXPECT_EQ(w.objectCount(), parentGoes ? 3u : 4u);
        // The survivors still run and go cleanly.
        w.frame(1 / 60.f);
        j = take();
        EXPECT_EQ(std::count(j.begin(), j.end(), "bystander.update"), 3);
        for (auto& b : bystanders) w.destroy(*b);
        // In the child-only cases the parent is still alive and must go too before the count can
        // reach 0.
        if (parentRef) w.destroy(*parentRef);
        w.frame(1 / 60.f);
        EXPECT_EQ(w.objectCount(), 0u);
    }
}

TEST(World, DestroyAfterCountsGameTime) {
    World w;
    auto& o = w.create("timed");
    Ref<SceneObject> ref(o);
    w.destroyAfter(o, 1.0f);
    w.time().scale = 0.5f;
    // At half scale a 1/30 s frame is 1/60 s of game time, so 59 frames make about 0.983 s, just
    // short of the timer.
    for (int i = 0; i < 59; ++i) w.frame(1 / 30.f); // 59 × 1/60 game s
    EXPECT_TRUE(ref);
    // Two frames rather than one: the 60th lands on 1.0 s, where float rounding could fall on
    // either side, and the 61st is clearly past it.
    w.frame(1 / 30.f);
    w.frame(1 / 30.f);
    EXPECT_FALSE(ref);
}

TEST(World, SetActiveCallsHooksAndDefersCreate) {
    journal().clear();
    World w;
    auto& parent = w.create("parent");
    auto& child = w.create("child", &parent);
    child.add<Probe>();
    w.frame(1 / 60.f);
    take();
    // Switching the parent off leaves the child's own flag on, so switching the parent on again
    // brings the child back without touching it.
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(take(), (std::vector<std::string>{"child.disable"}));
    w.frame(1 / 60.f);
    EXPECT_TRUE(take().empty()); // no updates while off
    parent.setActive(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"child.enable"}));

    // An object that starts switched off gets onCreate only when first switched on.
    auto& off = w.build("off", nullptr, World::Build::Pending);
    // Must come before awaken, while the object is still pending, or its create hook would already
    // have run.
    off.setActive(false);
    off.add<Probe>();
    w.awaken(off);
    w.frame(1 / 60.f);
    auto j = take();
    // Counts just the entries that begin with "off.", because the child's probe also writes to the
    // journal in this frame.
    EXPECT_EQ(std::count_if(j.begin(), j.end(), [](auto& s) { return s.rfind("off.", 0) == 0; }), 0);
    off.setActive(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"off.create", "off.enable"}));
    w.frame(1 / 60.f);
    j = take();
    EXPECT_EQ(std::count(j.begin(), j.end(), "off.start"), 1);
}

TEST(World, DisabledComponentStartsWhenEnabled) {
    journal().clear();
    World w;
    auto& o = w.build("c", nullptr, World::Build::Pending);
    auto& p = o.add<Probe>();
    p.setEnabled(false);
    w.awaken(o);
    // A disabled component on an active object still gets onCreate; enable and start wait until it
    // is switched on.
    EXPECT_EQ(take(), (std::vector<std::string>{"c.create"}));
    w.frame(1 / 60.f);
    EXPECT_TRUE(take().empty());
    p.setEnabled(true);
    // The physics entry comes from time carried over: two frames of 1/60 s add up to 0.033 s,
    // which passes the 0.02 s step once.
    w.frame(1 / 60.f);
    EXPECT_EQ(take(), (std::vector<std::string>{"c.enable", "c.start", "c.physics", "c.update", "c.late"}));
}

TEST(World, FindSeesActiveObjectsOnly) {
    World w;
    auto& a = w.create("dup");
    auto& b = w.create("dup");
    EXPECT_EQ(w.find("dup"), &a);
    // With the first "dup" off, find moves on to the second. After the rename below, the one left
    // under that name is inactive, so find gives null.
    a.setActive(false);
    EXPECT_EQ(w.find("dup"), &b);
    b.setName("renamed");
    EXPECT_EQ(w.find("dup"), nullptr);
    EXPECT_EQ(w.find("renamed"), &b);
    b.setTag("Car");
    EXPECT_TRUE(b.hasTag("Car"));
    EXPECT_EQ(w.findWithTag("Car"), std::vector<SceneObject*>{&b});
    EXPECT_EQ(a.tag(), "Untagged");
}

TEST(World, PhysicsStepsPerFrame) {
    struct Case {
        // For example, a 1 s frame is cut to 1/3 s, and 0.333 / 0.02 = 16.7 gives 16 steps. At
        // scale 0.0001, 100 frames add up to 0.0002 s and give none.
        float dt, scale;
        int frames, steps;
    };
    // Steps = floor(total game time / 0.02), with each frame capped at 1/3 s of real time.
    const Case cases[] = {
        {0.02f, 1, 10, 10}, {1 / 60.f, 1, 60, 50}, {0.05f, 1, 4, 10},
        {1.0f, 1, 1, 16},   {0.02f, 0.5f, 10, 5},  {0.02f, 0.0001f, 100, 0},
    };
    for (const auto& c : cases) {
        journal().clear();
        World w;
        w.time().scale = c.scale;
        zwtest::probeObject(w, "s");
        for (int i = 0; i < c.frames; ++i) w.frame(c.dt);
        auto j = take();
        EXPECT_EQ(std::count(j.begin(), j.end(), "s.physics"), c.steps) << "dt " << c.dt << " scale " << c.scale;
    }
}

namespace {
struct Reader : Component {
    ZW_COMPONENT(Reader)
public:
    // Starts at -1, which no delta can be, so a hook that never ran shows up in the check.
    float inStep = -1, inUpdate = -1;
    void onPhysicsStep() override { inStep = world().time().delta; }
    void onUpdate() override { inUpdate = world().time().delta; }
};
} // namespace

TEST(World, DeltaReadsFixedStepInsidePhysics) {
    World w;
    auto& r = w.create("r").add<Reader>();
    // 0.05 s holds two physics steps. Inside them delta reads 0.02, and by the update it must be
    // back to the full frame time.
    w.frame(0.05f);
    EXPECT_FLOAT_EQ(r.inStep, 0.02f);
    EXPECT_FLOAT_EQ(r.inUpdate, 0.05f);
    w.frame(10.0f);
    EXPECT_FLOAT_EQ(w.time().unscaledDelta, 1.0f / 3.0f);
}

namespace {
// Writes down that the program is ending, and destroys a neighbour on the way out.
class QuitListener : public Component {
    ZW_COMPONENT(QuitListener)
public:
    Ref<SceneObject> takesWithIt;
    void onQuit() override {
        journal().push_back(object().name() + ".quit");
        // Takes effect at once instead of at the end of the frame, so the announcement has to cope
        // with a listener vanishing while it runs.
        if (SceneObject* o = takesWithIt.get()) world().destroyImmediate(*o);
    }
};
} // namespace

TEST(World, TheQuitReachesActiveEnabledComponentsInCreationOrderOnce) {
    journal().clear();
    World w;
    auto& first = w.create("first").add<QuitListener>();
    w.create("off").add<QuitListener>();
    w.find("off")->setActive(false);
    w.create("disabled").add<QuitListener>().setEnabled(false);
    auto& parent = w.create("parent");
    w.create("child", &parent).add<QuitListener>();
    auto& gone = w.create("gone");
    gone.add<QuitListener>();
    first.takesWithIt = &gone; // destroyed by an earlier listener: never told
    w.frame(1 / 60.f);
    take();
    w.announceQuit();
    // "off" is inactive, "disabled" has its component switched off, and "gone" was destroyed by
    // "first", so two of the five listeners remain.
    EXPECT_EQ(take(), (std::vector<std::string>{"first.quit", "child.quit"}));
}
