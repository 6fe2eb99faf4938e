// A first example: how a piece of the game is put together, as a test you can run and change.
//
//   build/tests/engine/app/engine_app_tests --gtest_filter='Tutorial.*'
//
// It loads a scene (tests/fixtures/tutorial/scenes/Gate.json) holding one trigger box, the
// "Gate", with a component of our own on it. It spawns a ball from a template
// (tests/fixtures/tutorial/templates/ball.json), sends it rolling through the gate, and checks
// that the gate heard the ball go in. Most of the game works this way: data files say what
// objects exist and which components they carry; components react to hooks the engine calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/HeadlessRunner.h"
#include "engine/app/WorldAssembly.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneManager.h"

namespace {

// Step 1: a component. ZW_COMPONENT gives it the name scene files use ("GateCounter"). It
// overrides only the hook it needs: onTriggerEnter, which the physics calls when another
// collider starts to overlap a trigger on the same object.
class GateCounter : public zw::Component {
    ZW_COMPONENT(GateCounter)
public:
    std::int32_t limit = 10; // a designer field: Gate.json sets it as "limit"
    std::vector<std::string> entered; // run-time state: not reflected, starts empty in copies

    void onTriggerEnter(zw::Collider& other) override {
        if (static_cast<std::int32_t>(entered.size()) < limit) entered.push_back(other.object().name());
    }
    // reflect() lists the fields a scene file may set and a spawn copies.
    void reflect(zw::Reflect& r) override { r.field("limit", limit); }
};

TEST(Tutorial, ABallSpawnedFromATemplateRollsThroughATriggerBox) {
    // Step 2: register the types scene files may name. The engine's own (Collider, RigidBody,
    // ...) come in one call; the game adds its own the same way (registerGameTypes). Adding a
    // type twice is harmless, so each test can simply do it.
    auto& types = zw::TypeRegistry::global();
    zw::registerEngineTypes(types);
    types.add<GateCounter>();

    // Step 3: the world, with every system the game has, in the game's order (input, UI,
    // physics, sound, renderer, scenes). Headless: null renderer and sound, nothing on screen.
    zw::WorldOptions options;
    options.assetsDir = std::string(ZEDWAY_FIXTURES_DIR) + "/tutorial";
    zw::GameWorld game(std::move(options));
    ASSERT_TRUE(game.ok()) << game.error();
    zw::World& world = game.world();

    // Step 4: load the scene file. Outside a frame loadNow switches at once; inside one, a
    // component would call scenes.load("Gate") and the switch would land at the end of it.
    std::string error;
    ASSERT_TRUE(game.scenes().loadNow(world, "Gate", &error)) << error;
    zw::SceneObject* gate = world.find("Gate");
    ASSERT_NE(gate, nullptr);
    GateCounter* counter = gate->get<GateCounter>();
    ASSERT_NE(counter, nullptr) << "the scene file put our component on the gate";
    EXPECT_EQ(counter->limit, 5) << "and set its field";

    // Step 5: spawn a copy of the template 10 units before the gate. The template itself stays
    // switched off outside every scene; spawn() makes a live copy in the current scene.
    zw::SceneObject* original = game.scenes().templateRoot(world, "ball", &error);
    ASSERT_NE(original, nullptr) << error;
    zw::SceneObject& ball = world.spawn(*original, zw::Vec3{0, 1, 0}, zw::Quat::identity());

    // Step 6: push it. Velocity is the body's own state; the physics moves the object's
    // Transform after every step. The ball floats (useGravity false in the template).
    ball.get<zw::RigidBody>()->setVelocity({0, 0, 10});

    // Step 7: run frames. HeadlessRunner steps the world at a fixed 1/60 s, the same way every
    // time, so a test can count on what happens in each frame.
    zw::HeadlessRunner runner;
    runner.run(world, nullptr, {30, 1.0f / 60.0f}); // half a second: 5 units on, not there yet
    EXPECT_TRUE(counter->entered.empty()) << "the hook fires on entering, not before";

    runner.run(world, nullptr, {60, 1.0f / 60.0f}); // one more second: through and past it
    EXPECT_GT(ball.transform().position().z, 11.0f) << "a trigger never stops what passes";
    EXPECT_EQ(counter->entered, std::vector<std::string>{"Ball"}) << "heard once, on the way in";
}

} // namespace
