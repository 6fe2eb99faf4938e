// Zombies, boxes, barrels, brake boxes and fences against a car moving under real physics.
#include "RaceFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/race/Barrel.h"
#include "game/race/BrakeBox.h"
#include "game/race/BrakeTheFence.h"
#include "game/race/FadeAway.h"

namespace race_test {
namespace {

using TrackObjectsTest = RaceTest;

// The car carries two colliders, so a single touch reports to the zombie twice in the same step.
// The slowdown, the counter and the sound below each show that the second report changes nothing.
// The controller is made first, because the zombie is expected in its list after the first frame.
TEST_F(TrackObjectsTest, ZombieHitByTwoCarCollidersFallsOnceSlowsOnceAndGoesAfterThreeSeconds) {
    RaceControl& race = raceController();
    Sled car = sled(0, /*twoColliders=*/true);
    Zombie z = zombie({0, 1, 6});
    // A visible child of the body part, at a scale other than 1. The shrinking is measured on it,
    // so the fade has to work from the scale a mesh already had and not from 1.
    zw::SceneObject& look = world.create("Look", z.part);
    look.add<zw::MeshRenderer>();
    look.transform().setLocalScale({0.3f, 0.3f, 0.3f});
    // This runs the world's first frame before the car moves, so the state checked next is that of
    // a started, untouched zombie.
    launch(car, 10);
    // Standing: its parts follow the animation and only report contacts.
    ASSERT_EQ(race.zombieObjetcs.size(), 1u);
    EXPECT_EQ(race.zombieObjetcs[0].get(), z.root);
    EXPECT_TRUE(z.part->get<zw::RigidBody>()->isKinematic);
    EXPECT_TRUE(z.part->get<zw::Collider>()->isTrigger);
    EXPECT_TRUE(z.root->get<zw::Collider>()->isTrigger);
    EXPECT_EQ(z.control->anim.get(), z.root->get<zw::Animator>());
    // Counted as a baseline, because only the draws made by the hit matter. The probe works on a
    // copy of the world's generator, so counting uses up no draws itself.
    const int drawsBefore = drawsSoFar();

    // The front faces are 5 apart (0.5 to 5.5) and the car covers 0.2 a step, so contact comes
    // after about 25 steps, well within the limit of 100. The speed kept is the one from just
    // before the step of the hit.
    const float before = speedBefore(car, [&] { return z.control->isPlayed; });
    ASSERT_TRUE(z.control->isPlayed);
    // From 10, one hit leaves 8; a second one in the same step would leave 6.4.
    EXPECT_NEAR(car.body->velocity().magnitude(), before * 0.8f, 1e-3f) << "slowed once, not twice";
    EXPECT_EQ(ZombieControl::ZOMBIES_DOWN, 1);
    EXPECT_EQ(ZombieControl::HOMERS_DOWN, 0);
    EXPECT_EQ(drawsSoFar() - drawsBefore, 3) << "one sound: volume, pitch, pan";
    ASSERT_EQ(z.control->soundOnBrake.get(), z.root->get<zw::SoundSource>());
    EXPECT_GE(z.control->soundOnBrake->volume, 0.1f);
    EXPECT_LE(z.control->soundOnBrake->volume, 0.2f);
    // Down: a rag doll on the knocked-down layer, with its own 50 kg body.
    EXPECT_FALSE(z.root->get<zw::Animator>()->enabled());
    EXPECT_FALSE(z.part->get<zw::RigidBody>()->isKinematic);
    EXPECT_FALSE(z.part->get<zw::Collider>()->isTrigger);
    EXPECT_FALSE(z.root->get<zw::Collider>()->isTrigger);
    EXPECT_EQ(z.root->layer(), 10);
    EXPECT_EQ(z.part->layer(), 11) << "its limbs go down with it, so none rides on the car";
    ASSERT_NE(z.root->get<zw::RigidBody>(), nullptr);
    EXPECT_EQ(z.root->get<zw::RigidBody>()->mass, 50.0f);

    // The object is destroyed during the steps below, so its end is watched through a Ref, which
    // turns false; the raw pointers in z must not be used after that.
    zw::Ref<zw::SceneObject> gone(z.root);
    steps(110); // 2.2 s: as it fell
    EXPECT_FLOAT_EQ(look.transform().localScale().x, 0.3f);
    steps(30); // 2.8 s: shrinking out of sight
    EXPECT_TRUE(gone);
    // At 140 steps of 0.02 s, 2.8 of the 3 s are over: the mesh must be under half its own scale
    // (0.15) but not yet at zero.
    EXPECT_LT(look.transform().localScale().x, 0.3f * 0.5f);
    EXPECT_GT(look.transform().localScale().x, 0.0f);
    EXPECT_EQ(ZombieControl::ZOMBIES_DOWN, 1);
    // 155 steps in all make 3.1 s, just past the end of its life. The mesh went with the zombie,
    // so it is not read again.
    steps(15);
    EXPECT_FALSE(gone);
}

// Calls the kill directly, with no car in the world, so what is counted here comes from KillZombie
// alone and not from the contact handling.
TEST_F(TrackObjectsTest, KillZombieCountsHomersApartAndNeverTwice) {
    raceController();
    struct Case {
        bool homer;
        int zombies, homers;
    } cases[] = {{false, 1, 0}, {true, 0, 1}};
    for (const Case& c : cases) {
        // The counters are static and outlive a round. Without this reset the homer round would
        // still see the 1 left by the plain zombie, where it expects 0.
        ZombieControl::ZOMBIES_DOWN = ZombieControl::HOMERS_DOWN = 0;
        Zombie z = zombie({20, 1, 0}, c.homer);
        // One frame, so the zombie has started before it is killed.
        steps(1);
        const int drawsBefore = drawsSoFar();
        z.control->KillZombie();
        z.control->KillZombie(); // a second blast within its 3 s
        EXPECT_EQ(ZombieControl::ZOMBIES_DOWN, c.zombies) << "homer " << c.homer;
        EXPECT_EQ(ZombieControl::HOMERS_DOWN, c.homers) << "homer " << c.homer;
        // Three draws are one sound; a second call that played again would make it 6.
        EXPECT_EQ(drawsSoFar() - drawsBefore, 3);
        EXPECT_EQ(z.root->layer(), 10);
    }
}

// Each round drives a fresh car into one kind of box and follows the box's own counter through a
// pointer, so the same checks serve all three kinds.
TEST_F(TrackObjectsTest, BoxOfEachKindCountsDamagesSlowsAndLeavesABrokenCopyHalfAUnitUp) {
    struct Case {
        BoxType type;
        const std::int32_t* counter;
    } cases[] = {{BoxType::wooden, &BoxControl::WOODEN_BOXES_DOWN},
                 {BoxType::army, &BoxControl::ARMY_BOXES_DOWN},
                 {BoxType::metal, &BoxControl::METAL_BOXES_DOWN}};
    // One template serves all the rounds. It is never live itself, so live() counts only the
    // copies made from it.
    zw::SceneObject& broken = soundingTemplate("Broken");
    for (const Case& c : cases) {
        const std::int32_t before = *c.counter;
        Sled car = sled(0, /*twoColliders=*/true);
        BoxControl& placed = box({0, 1, 6}, c.type, &broken);
        placed.Damage = 3;
        // The box is turned so that the check on the copy's heading can fail: with no turn, a copy
        // that ignored the box's rotation would pass as well.
        placed.transform().setEulerAngles({0, 30, 0});
        zw::Ref<BoxControl> b(&placed); // the box goes at the end of the frame it breaks in
        launch(car, 10);
        const int drawsBefore = drawsSoFar();
        // The Ref empties in the frame of the hit, so the loop stops there and the speed kept is
        // the one from before the slowdown.
        const float speed = speedBefore(car, [&] { return !b; });
        ASSERT_FALSE(b);
        EXPECT_EQ(*c.counter - before, 1) << "counted once for two car colliders";
        EXPECT_FLOAT_EQ(car.sim->hp, 7);
        // From 10, one box leaves 9, while counting both colliders would leave 8.1.
        EXPECT_NEAR(car.body->velocity().magnitude(), speed * 0.9f, 1e-3f);
        EXPECT_EQ(drawsSoFar() - drawsBefore, 3) << "the broken copy's sound, once";
        ASSERT_EQ(live("Broken"), 1);
        zw::SceneObject* copy = world.find("Broken");
        // The box stood at y = 1, so the copy appears 0.5 higher and at the same z.
        EXPECT_NEAR(copy->transform().position().y, 1.5f, 1e-4f);
        EXPECT_NEAR(copy->transform().position().z, 6.0f, 1e-4f);
        EXPECT_NEAR(copy->transform().eulerAngles().y, 30.0f, 1e-3f);
        // 105 steps are 2.1 s, just past the copy's life, so the next round starts with no copy
        // left to be counted.
        steps(105);
        EXPECT_EQ(live("Broken"), 0) << "the broken copy lasts 2 s";
        // Removed at once, so the next round has only its own car in the world.
        world.destroyImmediate(*car.root);
    }
    // The checks in the loop look only at the counter of the kind just broken. The total of 3
    // shows that no box was also added to another kind's counter.
    EXPECT_EQ(BoxControl::WOODEN_BOXES_DOWN + BoxControl::ARMY_BOXES_DOWN + BoxControl::METAL_BOXES_DOWN, 3);
}

TEST_F(TrackObjectsTest, WithoutVelocityDropNothingSlowsTheCarButBoxesStillDamageIt) {
    raceController();
    Sled car = sled(0);
    Zombie z = zombie({0, 1, 5});
    // With no broken copy to put in its place, the box must still count, do its damage and go.
    zw::Ref<BoxControl> b(&box({0, 1, 12}, BoxType::army, nullptr));
    b->Damage = 25; // more than the car has left
    launch(car, 10);
    car.sim->velocityDrop = 0;
    car.sim->canBeBroken = true;
    // The box is watched through its Ref because it is destroyed when hit. 150 steps at 0.2 each
    // carry the car up to 30, past both the zombie at 5 and the box at 12.
    for (int i = 0; i < 150 && b; ++i) steps(1);
    ASSERT_TRUE(z.control->isPlayed);
    ASSERT_EQ(BoxControl::ARMY_BOXES_DOWN, 1);
    EXPECT_NEAR(car.body->velocity().z, 10.0f, 1e-3f);
    EXPECT_EQ(car.sim->hp, 0) << "25 taken from 10; the car clamps it";
    EXPECT_TRUE(car.sim->isBroken);
}

// The targets stand beside or above the car's path, so only the blast can reach them. The car
// spans 0.5 to 1.5 in height and 0.5 to each side; whatever happens to the rest is the barrel's
// doing.
TEST_F(TrackObjectsTest, BarrelBlastReachesCountedBoxesAndZombiesInItsRadiusOnly) {
    raceController();
    zw::SceneObject& effect = soundingTemplate("Explosion");
    zw::SceneObject& broken = soundingTemplate("Broken");
    Sled car = sled(0);
    car.sim->canBeBroken = true;
    zw::SceneObject& barrelObject = world.create("Barrel");
    barrelObject.transform().setPosition({0, 1, 6});
    barrelObject.add<zw::Collider>().isTrigger = true;
    auto& barrel = barrelObject.add<Barrel>();
    barrel.ExplosionEffect = &effect;
    // Distances from the barrel at (0, 1, 6): the metal box 3, the zombie about 3.2, the crate
    // about 2.8, the fence 3 and the second barrel about 3.6, all inside 5. The wooden box is
    // about 14.3 away.
    barrel.radius = 5;
    zw::Ref<zw::SceneObject> barrelRef(&barrelObject);

    // In reach, beside the car's path: a box with two colliders, a zombie, a brake box tagged
    // like a box, a fence and a second barrel. Out of reach: another box.
    zw::Ref<BoxControl> near(&box({3, 1, 6}, BoxType::metal, &broken));
    // The lid has the tag and a collider but no BoxControl of its own; it is there so that the
    // blast finds the same box twice.
    zw::SceneObject& extra = world.create("Lid", &near->object());
    extra.setTag("Box");
    extra.add<zw::Collider>().isTrigger = true;
    Zombie z = zombie({-3, 1, 7});
    zw::SceneObject& plain = world.create("Crate");
    plain.setTag("Box");
    plain.transform().setPosition({2, 3, 6});
    plain.add<zw::Collider>().isTrigger = true;
    // Tagged like a box but without a BoxControl, so the tag alone must not be enough for the
    // blast to break or count it.
    plain.add<BrakeBox>();
    zw::SceneObject& fence = world.create("Fence");
    fence.transform().setPosition({-2, 3, 5});
    fence.add<zw::Collider>();
    fence.add<BrakeTheFence>();
    zw::SceneObject& other = world.create("Barrel2");
    other.transform().setPosition({0, 4, 8});
    other.add<zw::Collider>().isTrigger = true;
    other.add<Barrel>().ExplosionEffect = &effect;
    zw::Ref<BoxControl> far(&box({3, 1, 20}, BoxType::wooden, &broken));

    launch(car, 10);
    const float hp = car.sim->hp;
    const float speed = speedBefore(car, [&] { return !barrelRef; });
    ASSERT_FALSE(barrelRef) << "the barrel goes at the end of its frame";
    EXPECT_FALSE(near) << "broken and gone";
    EXPECT_EQ(BoxControl::METAL_BOXES_DOWN, 1) << "two colliders in the blast, counted once";
    EXPECT_TRUE(z.control->isPlayed);
    EXPECT_EQ(ZombieControl::ZOMBIES_DOWN, 1);
    ASSERT_TRUE(far);
    EXPECT_FALSE(far->isHit);
    EXPECT_EQ(BoxControl::WOODEN_BOXES_DOWN, 0);
    EXPECT_FALSE(plain.destroying());
    EXPECT_EQ(live("Crate"), 1);
    // A fence gets its rigid body when it comes loose, so having none means it still stands.
    EXPECT_EQ(fence.get<zw::RigidBody>(), nullptr);
    EXPECT_EQ(live("Barrel2"), 1);
    // Both barrels use this effect, so a single copy also shows that the second one did not go
    // off.
    EXPECT_EQ(live("Explosion"), 1);
    EXPECT_NEAR(world.find("Explosion")->transform().position().z, 6.0f, 1e-4f);
    // The car that set off the barrel pays nothing for it: neither hp nor speed changes.
    EXPECT_EQ(car.sim->hp, hp);
    EXPECT_NEAR(car.body->velocity().magnitude(), speed, 1e-3f);
    // 155 steps are 3.1 s, just past the effect's life.
    steps(155);
    EXPECT_EQ(live("Explosion"), 0) << "the effect lasts 3 s";
}

// The same box is tried with a solid collider and with a trigger, since contact reaches it in a
// different way for each. Speed is left unchecked, as a solid box may push back on the car.
TEST_F(TrackObjectsTest, BrakeBoxSwapsForItsBrokenCopyInPlaceOnTouchOrTrigger) {
    zw::SceneObject& broken = soundingTemplate("BrokenBox");
    for (bool trigger : {false, true}) {
        Sled car = sled(0);
        zw::SceneObject& o = world.create("BrakeBox");
        o.transform().setPosition({0, 1, 6});
        o.add<zw::Collider>().isTrigger = trigger;
        o.add<BrakeBox>().brokenBox = &broken;
        zw::Ref<zw::SceneObject> ref(&o);
        launch(car, 10);
        for (int i = 0; i < 100 && ref; ++i) steps(1);
        ASSERT_FALSE(ref) << "trigger " << trigger;
        ASSERT_EQ(live("BrokenBox"), 1);
        EXPECT_NEAR(world.find("BrokenBox")->transform().position().y, 1.0f, 1e-4f) << "no offset";
        EXPECT_NEAR(world.find("BrokenBox")->transform().position().z, 6.0f, 1e-4f);
        EXPECT_EQ(car.sim->hp, 10);
        steps(255);
        EXPECT_EQ(live("BrokenBox"), 0) << "the copy lasts 5 s";
        world.destroyImmediate(*car.root);
    }
    // Brake boxes never enter the level's box statistics, unlike the boxes with a BoxControl.
    EXPECT_EQ(BoxControl::WOODEN_BOXES_DOWN + BoxControl::ARMY_BOXES_DOWN + BoxControl::METAL_BOXES_DOWN, 0);
}

TEST_F(TrackObjectsTest, FenceComesLooseMovesUnderPhysicsAndIsGoneFiveSecondsLater) {
    ground();
    Sled car = sled(0);
    zw::SceneObject& fence = world.create("Fence");
    fence.transform().setPosition({0, 1.5f, 6});
    // It spans y = 1 to 2, so the upper half of the car, which reaches 1.5, runs into it.
    fence.add<zw::Collider>().size = zw::Vec3{3, 1, 0.2f};
    fence.add<BrakeTheFence>();
    zw::Ref<zw::SceneObject> ref(&fence);
    launch(car, 10);
    // The fence object stays the same when it comes loose; the new rigid body is the sign to wait
    // for.
    for (int i = 0; i < 100 && !fence.get<zw::RigidBody>(); ++i) steps(1);
    ASSERT_NE(fence.get<zw::RigidBody>(), nullptr) << "loose at the first touch";
    EXPECT_FALSE(fence.get<zw::Collider>()->isTrigger);
    const zw::Vec3 at = fence.transform().position();
    steps(30);
    EXPECT_GT((fence.transform().position() - at).magnitude(), 0.1f) << "moves under physics";
    // With the 30 steps above this makes 280, or 5.6 s since it came loose.
    steps(250);
    EXPECT_FALSE(ref);
}

// What is left of a broken box: every piece on the knocked-down layer, so the car drives through
// the boards, and shrinking away over the last of its life.
TEST_F(TrackObjectsTest, TheBrokenCopiesOfTheGameAreDebrisThatFades) {
    // The lifetimes are those the tests above measure for the copies: 2 s after a box, 5 s after a
    // brake box. The fade has to end exactly then, or a piece would vanish half shrunk or be
    // invisible too early.
    const struct {
        const char* path;
        float lifetime;
    } templates[] = {{"track/wooden_box_broken", 2}, {"track/army_box_broken", 2}, {"track/metal_box_broken", 2},
                     {"track/brake_box_broken", 5}};
    for (const auto& t : templates) {
        SCOPED_TRACE(t.path);
        std::string err;
        zw::SceneObject* root = scenes.templateRoot(world, t.path, &err);
        ASSERT_NE(root, nullptr) << err;
        auto bodies = root->getAllInChildren<zw::RigidBody>(true);
        // Without this, a template that had lost its bodies would pass the layer check with
        // nothing looked at.
        ASSERT_FALSE(bodies.empty());
        for (zw::RigidBody* b : bodies) EXPECT_EQ(b->object().layer(), 10) << b->object().name();
        auto* fade = root->get<FadeAway>();
        ASSERT_NE(fade, nullptr);
        EXPECT_NEAR(fade->after + fade->over, t.lifetime, 1e-4f);
        // The sum alone would also accept a fade of no length, where the pieces disappear at full
        // size.
        EXPECT_GT(fade->over, 0);
    }
}

// Debris stops moving where no camera can see it: a piece behind the camera, or under the bottom
// of its view, turns kinematic where it is; a piece in view (or level with the camera, off to a
// side) keeps falling; without a camera nothing stops; a stopped piece that a camera comes back
// to falls on; and it has to be hidden from every camera.
TEST_F(TrackObjectsTest, DebrisOutOfEveryCamerasSightStopsUntilOneComesBack) {
    auto piece = [&](const char* name, zw::Vec3 at) {
        zw::SceneObject& o = world.create(name);
        o.transform().setPosition(at);
        o.add<zw::Collider>();
        o.add<zw::RigidBody>().mass = 5;
        // The fade starts far beyond the 2 s this test runs, so no piece shrinks or goes while it
        // is watched.
        o.add<FadeAway>().after = 100;
        return o.get<zw::RigidBody>();
    };
    zw::RigidBody* ahead = piece("Ahead", {0, 10, 20});
    zw::RigidBody* beside = piece("Beside", {30, 10, 1});
    zw::RigidBody* behind = piece("Behind", {0, 10, -3});
    // With a 60° view the lower edge at z = 1 is only about 0.6 below the eye.
    zw::RigidBody* under = piece("Under", {0, -2, 1}); // in front of the eye, 5 below it
    steps(20);
    EXPECT_LT(behind->transform().position().y, 9.5f) << "no camera yet: everything falls";
    EXPECT_FALSE(behind->isKinematic);

    zw::SceneObject& eye = world.create("Eye");
    eye.transform().setPosition({0, 3, 0}); // looking along +z, 60° high
    eye.add<zw::Camera>();
    steps(20);
    // Read after the camera has had 20 steps to take effect; the next 20 must leave both heights
    // unchanged.
    const float stoppedAt = behind->transform().position().y, underAt = under->transform().position().y;
    steps(20);
    EXPECT_TRUE(behind->isKinematic);
    EXPECT_TRUE(under->isKinematic) << "under the bottom of the view";
    EXPECT_FLOAT_EQ(behind->transform().position().y, stoppedAt) << "rests where it was when it went out of sight";
    EXPECT_FLOAT_EQ(under->transform().position().y, underAt);
    EXPECT_FALSE(ahead->isKinematic);
    EXPECT_FALSE(beside->isKinematic) << "level with the camera is not behind it";
    // Both pieces started at y = 10, so the gap is what this one fell while the other was stopped.
    EXPECT_LT(ahead->transform().position().y, stoppedAt - 1);

    // The camera backs up past it: it falls on from where it stopped.
    eye.transform().setPosition({0, 3, -12});
    // The piece at z = -3 is now 9 in front of the eye.
    steps(20);
    EXPECT_FALSE(behind->isKinematic);
    EXPECT_LT(behind->transform().position().y, stoppedAt - 0.1f);

    // A second camera that sees it keeps it going: it has to be hidden from them all.
    zw::RigidBody* watched = piece("Watched", {0, 10, -20});
    world.create("RearEye").add<zw::Camera>().transform().setLocalEulerAngles({0, 180, 0});
    steps(20);
    EXPECT_FALSE(watched->isKinematic);
}

} // namespace
} // namespace race_test
