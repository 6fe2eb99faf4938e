/*
 * Loads the scene files kept in the fixtures folder and checks the objects, fields, references and
 * template copies built from them, then how one scene replaces another. The fixture gives each
 * test a new World with a SceneManager whose build list is already loaded. Two ways of loading are
 * covered: loadNow acts at once and reports through its err argument, while load() only asks for a
 * scene, which is switched during w.frame(), with failures left in lastError().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SceneProbe.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneDesc.h"
#include "engine/scene/SceneManager.h"

using namespace zw;
using zwtest::SceneProbe;

namespace {

// ZEDWAY_FIXTURES_DIR is a macro that must be defined when this is compiled.
const std::string kFixtures = std::string(ZEDWAY_FIXTURES_DIR) + "/scene";

// GoogleTest builds a new fixture object for every test, so scenes, kept objects and loaded
// templates do not carry over from one to the next.
struct SceneFixture : ::testing::Test {
    World w;
    // Points at the system added to w in SetUp; it is not deleted here and is valid only as long
    // as w is.
    SceneManager* scenes = nullptr;
    void SetUp() override {
        zwtest::registerSceneProbes();
        scenes = &w.addSystem<SceneManager>(kFixtures);
        std::string err;
        // The list is what gives scenes their numbers, which load(1) depends on. A fatal failure
        // in SetUp makes GoogleTest skip the test body, so the tests can use the pointer without
        // checking it.
        ASSERT_TRUE(scenes->loadBuildList(&err)) << err;
    }
    void TearDown() override { waitForDisposals(); }
};

// Passes a null object through as a null probe, so a failed find ends in a clear assertion and not
// in a crash.
SceneProbe* probeOn(SceneObject* o) { return o ? o->get<SceneProbe>() : nullptr; }

} // namespace

TEST_F(SceneFixture, GoodFileBuildsObjectsFieldsAndReferences) {
    std::string err;
    ASSERT_TRUE(scenes->loadNow(w, "Track", &err)) << err;
    EXPECT_EQ(scenes->activeName(), "Track");
    // The same number that load(1) uses in the switching test to reach this scene.
    EXPECT_EQ(w.activeScene().buildIndex, 1);

    SceneObject* race = w.find("Race");
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->transform().localPosition(), (Vec3{1, 2, 3}));
    EXPECT_NEAR(race->transform().eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(race->transform().localScale(), (Vec3{2, 2, 2}));
    SceneObject* camera = race->findChild("Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->layer(), 5);

    SceneProbe* p = probeOn(race);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->created, 1) << "onCreate runs once the scene wakes";
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->label, "race");
    EXPECT_EQ(p->offset, (Vec2{1.5f, -2}));
    EXPECT_EQ(p->target, (Vec3{0, 1, 0}));
    EXPECT_FLOAT_EQ(p->tint.r, 1);
    // A colour channel is a byte divided by 255, not 256: 128 gives about 0.502.
    EXPECT_NEAR(p->tint.g, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(p->tint.b, 0);
    EXPECT_EQ(p->mode, zwtest::Mode::Fast);
    EXPECT_EQ(p->counts, (std::vector<std::int32_t>{3, 1, 4}));
    EXPECT_FLOAT_EQ(p->limits.low, -1);
    EXPECT_FLOAT_EQ(p->limits.high, 1);

    // "@id" finds objects of the same file even when switched off (find() would not).
    EXPECT_EQ(w.find("Start"), nullptr);
    // Asserted before it is used, since following an empty Ref on the next line would end the
    // whole test run.
    ASSERT_TRUE(p->start);
    EXPECT_EQ(p->start->name(), "Start");
    EXPECT_FALSE(p->start->activeSelf());
    // "@id/child" walks names; a component-typed field takes that object's component.
    ASSERT_TRUE(p->hud);
    EXPECT_EQ(p->hud->name(), "zombies");
    ASSERT_TRUE(p->peer);
    EXPECT_EQ(p->peer->label, "counter");
    EXPECT_FALSE(p->peer->enabled());
    ASSERT_EQ(p->checkpoints.size(), 2u);
    // Elements keep the order of the list, so the index matters here as much as the name.
    EXPECT_EQ(p->checkpoints[1]->name(), "Hud");
    // A template path gives the template's original, outside every scene.
    ASSERT_TRUE(p->spawnable);
    EXPECT_TRUE(p->spawnable->isTemplate());
    EXPECT_EQ(p->spawnable->name(), "CrateTemplate");
}

TEST_F(SceneFixture, TemplateInstancesCopyTheOriginalAndApplyOverrides) {
    std::string err;
    ASSERT_TRUE(scenes->loadNow(w, "Track", &err)) << err;
    SceneObject* crate = w.find("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_FALSE(crate->isTemplate());
    EXPECT_EQ(crate->tag(), "Crate");
    EXPECT_EQ(crate->layer(), 3);
    EXPECT_EQ(crate->transform().localPosition(), (Vec3{2, 0, 140}));
    SceneProbe* p = probeOn(crate);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->label, "special");
    // An override replaces one field: label changes to "special" while count stays at 1.
    EXPECT_EQ(p->count, 1) << "fields not overridden keep the template's values";
    ASSERT_TRUE(p->start);
    EXPECT_EQ(p->start->name(), "Start");
    // The template's reference to its own child points at this copy's child.
    ASSERT_TRUE(p->hud);
    // Compares addresses, because a name check would also pass for the Lid inside the original.
    EXPECT_EQ(p->hud.get(), crate->findChild("Lid"));

    // The unnamed instance keeps the template's name and its own placement; the original
    // itself is untouched by the override.
    SceneObject* tmpl = scenes->templateRoot(w, "track/crate", &err);
    // The scene load has already brought this template in, so the call hands back the existing
    // original and the checks below see it as the instances left it.
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(probeOn(tmpl)->label, "crate");
    EXPECT_EQ(probeOn(tmpl)->created, 0) << "originals never wake";
    SceneObject* plain = w.find("CrateTemplate");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->isTemplate());
    EXPECT_EQ(plain->transform().localPosition(), (Vec3{-2, 0, 150}));
    EXPECT_EQ(probeOn(plain)->label, "crate");
    // Loaded once: the same original every time.
    EXPECT_EQ(scenes->templateRoot(w, "track/crate", &err), tmpl);
}

TEST_F(SceneFixture, SwitchingReplacesTheSceneButNotKeptObjects) {
    std::string err;
    ASSERT_TRUE(scenes->loadNow(w, "Start", &err)) << err;
    // A raw pointer is enough for Keeper because it survives the switches; Sign is held by a Ref,
    // since its object is destroyed and the test has to notice that.
    SceneObject* keeper = w.find("Keeper");
    ASSERT_NE(keeper, nullptr);
    w.keepAcrossLoads(*keeper);
    Ref<SceneObject> sign = w.find("Sign");
    ASSERT_TRUE(sign);

    scenes->load(1);
    // The old scene must still be active here: code running in the middle of a frame can ask for a
    // load without losing its own objects at once.
    EXPECT_EQ(scenes->activeName(), "Start") << "load() waits for the end of the frame";
    w.frame(1 / 60.f);
    EXPECT_EQ(scenes->activeName(), "Track");
    EXPECT_FALSE(sign) << "objects of the old scene are gone";
    EXPECT_EQ(w.find("Keeper"), keeper);
    EXPECT_NE(w.find("Race"), nullptr);

    // By name, back again; the kept object is still the same one.
    scenes->load("Start");
    w.frame(1 / 60.f);
    EXPECT_EQ(scenes->activeName(), "Start");
    // Start has been loaded a second time by now, and the lookup must still give the very object
    // that was kept from the first load.
    EXPECT_EQ(w.find("Keeper"), keeper);
    // A count of two would mean that an object from the first load of Start was still around
    // beside the new one.
    EXPECT_EQ(w.findWithTag("Info").size(), 1u);
}

// Covers three refusals: a number outside the build list, a name with no file, and a name that is
// really a path. Start has to stay loaded through them all.
TEST_F(SceneFixture, UnknownBuildNumberOrSceneKeepsTheCurrentScene) {
    std::string err;
    ASSERT_TRUE(scenes->loadNow(w, "Start", &err)) << err;
    // Turned off because the failures below are expected, and turned on again at the end. The
    // setting is static, so it would leak into later tests; the checks in between are EXPECTs, as
    // a failing ASSERT would return before it is restored.
    Log::setEcho(false);
    scenes->load(9);
    w.frame(1 / 60.f);
    // load() has no error argument and has returned long before the switch is tried, so the reason
    // is read from the manager after the frame.
    EXPECT_NE(scenes->lastError().find("build number 9"), std::string::npos) << scenes->lastError();
    scenes->load("Nowhere");
    w.frame(1 / 60.f);
    EXPECT_NE(scenes->lastError().find("scenes/Nowhere.json"), std::string::npos) << scenes->lastError();
    EXPECT_FALSE(scenes->loadNow(w, "../scene/scenes/Start", &err));
    // Refused for its form: the message differs from the one for Nowhere, which names a file that
    // could not be loaded.
    EXPECT_NE(err.find("not a scene name"), std::string::npos) << err;
    Log::setEcho(true);
    EXPECT_EQ(scenes->activeName(), "Start");
    EXPECT_NE(w.find("Sign"), nullptr);
}
