// The physics settings file: the layers' names and the layer matrix, and what the shipped one
// does to a car, the track and debris.
#include "PhysicsFixture.h"
#include "engine/physics/Physics.h"

namespace zw::test {
namespace {

TEST(PhysicsSettingsTest, NumberedFileLoadsAndBadFilesSayWhatIsWrong) {
    PhysicsSettings settings;
    std::string error;
    ASSERT_TRUE(settings.loadFile(std::string(PHYSICS_FIXTURES_DIR) + "/layers.json", &error)) << error;
    const CollisionMatrix& m = settings.matrix;
    EXPECT_FALSE(m.collides(10, 0));
    EXPECT_FALSE(m.collides(0, 10)) << "symmetric";
    EXPECT_FALSE(m.collides(31, 31));
    EXPECT_TRUE(m.collides(10, 10));
    EXPECT_TRUE(m.collides(1, 2));

    struct Bad { const char* text; const char* message; };
    const Bad bad[] = {
        {"{", "not valid JSON"},
        {"[]", "expected an object"},
        {R"({"ignore": [[1, 32]]})", "\"ignore\"[0] names a layer outside 0-31"},
        {R"({"ignore": [[1, 2], [-1, 2]]})", "\"ignore\"[1] names a layer outside 0-31"},
        {R"({"ignore": [[1]]})", "\"ignore\"[0] must be a pair"},
        {R"({"ignore": [[1, 2.5]]})", "\"ignore\"[0] must be a pair of layer names or numbers"},
        {R"({"ignore": {"1": 2}})", "must be a list"},
        {R"({"ignroe": []})", "unknown key \"ignroe\""},
        {R"({"layers": ["car"]})", "\"layers\" must map names to layer numbers"},
        {R"({"layers": {"car": "8"}})", "\"layers\".car must be a layer number"},
        {R"({"layers": {"car": 32}})", "\"layers\".car names a layer outside 0-31"},
        {R"({"layers": {"car": 8, "truck": 8}})", "layer 8 is named both \"car\" and \"truck\""},
        {R"({"layers": {"": 3}})", "a layer name is empty"},
        {R"({"layers": {"car": 8}, "ignore": [["car", "debirs"]]})", "\"ignore\"[0] unknown layer \"debirs\""},
        {R"({"ignore": [["debris", 0]], "layers": {"debris": 10}})", ""}, // names may come after their use
        {R"({"sleepAfter": 0.5})", ""},
        {R"({"sleepAfter": 0})", "\"sleepAfter\" must be a number of seconds from 0.05 to 10"},
        {R"({"sleepAfter": "1"})", "\"sleepAfter\" must be a number"},
    };
    for (const Bad& b : bad) {
        PhysicsSettings kept = settings;
        error.clear();
        const bool ok = kept.parse(b.text, "physics.json", &error);
        if (*b.message == '\0') {
            EXPECT_TRUE(ok) << b.text << ": " << error;
            continue;
        }
        EXPECT_FALSE(ok) << b.text;
        EXPECT_EQ(error.rfind("physics.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(b.message), std::string::npos) << error;
        EXPECT_EQ(kept.matrix, settings.matrix) << "a bad file leaves the matrix as it was";
        EXPECT_EQ(kept.layers, settings.layers) << "and the names";
    }
    EXPECT_FALSE(settings.loadFile("/nonexistent/physics.json", &error));
    EXPECT_NE(error.find("/nonexistent/physics.json"), std::string::npos);
}

TEST(PhysicsSettingsTest, NamesStandForTheirLayersAndNumbersStillWork) {
    PhysicsSettings settings;
    std::string error;
    // The ignore list mixes both forms on purpose: one pair by name, and one by number whose 8 is
    // the same layer as "car".
    ASSERT_TRUE(settings.parse(R"({"layers": {"default": 0, "car": 8, "debris": 10},
                                   "ignore": [["debris", "car"], [8, 12]]})",
                               "physics.json", &error))
        << error;
    EXPECT_EQ(settings.layers.layerByName("debris", &error), 10);
    EXPECT_EQ(settings.layers.find("car"), 8);
    EXPECT_EQ(settings.layers.nameOf(10), "debris");
    EXPECT_EQ(settings.layers.nameOf(5), "") << "a layer without a name";
    // The file lists the pair as debris, car, which gives (10, 8).
    EXPECT_FALSE(settings.matrix.collides(10, 8));
    EXPECT_FALSE(settings.matrix.collides(8, 12)) << "a number beside the names";
    // A pair that isn't listed keeps colliding.
    EXPECT_TRUE(settings.matrix.collides(10, 0));

    EXPECT_EQ(settings.layers.layerByName("Debris", &error), std::nullopt) << "names are matched exactly";
    EXPECT_EQ(error, "unknown layer \"Debris\" (the layers are default 0, car 8, debris 10)");
    // An empty LayerNames makes every lookup fail. The name has 500 characters and the whole
    // message must stay under 100, so it can't be quoted in full.
    EXPECT_EQ(LayerNames{}.layerByName(std::string(500, 'x'), &error), std::nullopt);
    EXPECT_LT(error.size(), 100u) << "a long name is cut in the message: " << error;
}

using ShippedSettingsTest = PhysicsTest;

// Knocked-down zombies and broken boxes go to the "debris" layer: they still lie on the track
// but the car drives through them.
TEST_F(ShippedSettingsTest, DebrisFallsThroughTheCarOntoTheTrack) {
    std::string error;
    ASSERT_TRUE(physics.loadSettings(std::string(ZEDWAY_ASSETS_DIR) + "/physics.json", &error)) << error;
    const LayerNames& names = physics.layerNames();
    // The cars, and whatever stands on the track until it is knocked down, stay on "default".
    const auto car = names.layerByName("default", &error), track = names.layerByName("track", &error),
               debris = names.layerByName("debris", &error);
    // The lookups return optionals, so this tests whether the names were found, not their numbers;
    // layer 0 passes. It has to come before the dereferences below.
    ASSERT_TRUE(car && track && debris) << error;
    // Pins the numbers in the shipped file, so renumbering a layer there means changing this test
    // too.
    EXPECT_EQ(*debris, 10);
    EXPECT_EQ(*car, 0);

    ground().setLayer(*track);
    // Two units high and centred at y = 1, so the car's top is at y = 2.
    SceneObject& roof = box("Car", {0, 1, 0}, {4, 2, 4});
    roof.setLayer(*car);
    // Kinematic, so the car neither falls nor gives way when something lands on it.
    body(roof, 1000, true);
    SceneObject& wreck = box("Wreck", {0, 4, 0}, {1, 1, 1});
    wreck.setLayer(*debris);
    body(wreck);
    // Left on the default layer, which is also the car's. It overlaps Wreck from the start, half a
    // unit apart in z, and that does no harm because whatever lets Wreck through the car lets it
    // through Crate as well.
    SceneObject& crate = box("Crate", {0, 4, 0.5f}, {1, 1, 1});
    body(crate);
    // Three simulated seconds, time for both boxes to fall and settle.
    steps(150);
    // Half the box's height above the ground at y = 0. Resting on the car would give 2.5.
    EXPECT_NEAR(wreck.transform().position().y, 0.5f, 0.05f) << "through the car, onto the track";
    // At rest on the car the centre is at 2 + 0.5 = 2.5; the limit of 2.4 leaves room for a little
    // sinking.
    EXPECT_GT(crate.transform().position().y, 2.4f) << "an object on the default layer lands on the car";
}

// A knocked-down figure keeps its own box on "debris" and puts its limbs, bodies of their own
// that start inside that box, on "limbs": they fall out of it onto the track and come to rest
// (a limb pushed by the box it lies in never sleeps), they land on each other, and the car
// drives through them as through the rest of the debris.
TEST_F(ShippedSettingsTest, LimbsLeaveTheirFiguresBoxAndRestOnTheTrackAndOnEachOther) {
    std::string error;
    ASSERT_TRUE(physics.loadSettings(std::string(ZEDWAY_ASSETS_DIR) + "/physics.json", &error)) << error;
    const LayerNames& names = physics.layerNames();
    const auto car = names.layerByName("default", &error), track = names.layerByName("track", &error),
               debris = names.layerByName("debris", &error), limbs = names.layerByName("limbs", &error);
    ASSERT_TRUE(car && track && debris && limbs) << error;

    ground().setLayer(*track);
    SceneObject& figure = box("Figure", {0, 1.2f, 0}, {0.8f, 2, 0.9f});
    figure.setLayer(*debris);
    body(figure, 50);
    SceneObject& leg = box("Leg", {0, 0.3f, 0}, {0.3f, 0.6f, 0.3f}, false, &figure);
    leg.transform().setPosition({0, 0.5f, 0});
    leg.setLayer(*limbs);
    RigidBody& legBody = body(leg, 8);
    SceneObject& torso = box("Torso", {0, 1.4f, 0}, {0.5f, 0.6f, 0.3f}, false, &figure);
    torso.transform().setPosition({0, 1.4f, 0});
    torso.setLayer(*limbs);
    RigidBody& torsoBody = body(torso, 33);
    SceneObject& roof = box("Car", {5, 1, 0}, {4, 2, 4});
    roof.setLayer(*car);
    body(roof, 1000, true);
    SceneObject& arm = box("Arm", {5, 4, 0}, {0.3f, 0.3f, 0.3f});
    arm.setLayer(*limbs);
    body(arm);

    steps(150);
    EXPECT_NEAR(leg.transform().position().x, 0, 0.05f) << "not pushed out sideways by the figure's box";
    EXPECT_NEAR(leg.transform().position().y, 0.3f, 0.05f) << "on the track";
    EXPECT_NEAR(torso.transform().position().y, 0.6f + 0.3f, 0.05f) << "on the leg";
    EXPECT_TRUE(legBody.isSleeping());
    EXPECT_TRUE(torsoBody.isSleeping());
    EXPECT_NEAR(arm.transform().position().y, 0.15f, 0.05f) << "through the car, onto the track";
}

// Debris at rest sleeps soon (the shipped sleepAfter is short), but never at the top of a hop,
// where a body is slow for a moment (from 0.8 up to 0.8 down takes 0.16 s): it lands.
TEST_F(ShippedSettingsTest, ABodySlowAtTheTopOfAHopLandsAndThenSleeps) {
    std::string error;
    ASSERT_TRUE(physics.loadSettings(std::string(ZEDWAY_ASSETS_DIR) + "/physics.json", &error)) << error;
    EXPECT_LT(physics.sleepAfter(), 1.0f) << "debris rests well before it is cleared away";
    ground();
    SceneObject& board = box("Board", {0, 3, 0}, {1, 0.1f, 1});
    RigidBody& rb = body(board, 3);
    steps(1);
    rb.setVelocity({0, 0.75f, 0}); // under the sleeping speed all the way to the top and back
    steps(100);
    EXPECT_NEAR(board.transform().position().y, 0.05f, 0.03f) << "landed, not asleep in the air";
    EXPECT_TRUE(rb.isSleeping());
}

// Scene files name layers through the World, which asks the physics: names loaded after the
// physics was added count, and an unknown name lists the known ones.
TEST_F(ShippedSettingsTest, TheWorldNamesLayersThroughThePhysics) {
    std::string error;
    EXPECT_EQ(world.layerByName("debris", &error), std::nullopt) << "no settings loaded yet";
    EXPECT_NE(error.find("no layer has a name"), std::string::npos) << error;
    ASSERT_TRUE(physics.loadSettings(std::string(ZEDWAY_ASSETS_DIR) + "/physics.json", &error)) << error;
    EXPECT_EQ(world.layerByName("debris", &error), 10);
    EXPECT_EQ(world.layerByName("track", &error), 8);
    EXPECT_EQ(world.layerByName("tracks", &error), std::nullopt);
    EXPECT_EQ(error, "unknown layer \"tracks\" (the layers are default 0, track 8, debris 10, limbs 11)");
}

} // namespace
} // namespace zw::test
