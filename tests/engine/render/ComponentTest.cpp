// Particle effects, the animator and cameras as game code sees them, on a world without GL.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Render.h"

using namespace zw;

namespace {
// One frame is 1/60 s, so the frame counts below turn into seconds by dividing by 60.
constexpr float kDt = 1.0f / 60.0f;
void run(World& w, int frames) {
    for (int i = 0; i < frames; ++i) w.frame(kDt);
}
} // namespace

TEST(Particles, PlayOnCreateEmitsAtItsRateAndStopLetsTheLastOnesDie) {
    World w;
    w.addSystem<RenderSystem>(std::make_unique<NullRenderer>());
    SceneObject& o = w.create("Smoke");
    auto& p = o.add<ParticleEffect>();
    EXPECT_TRUE(p.playing()) << "plays on create by default";
    // The effect is already playing when these fields are set; the count below holds only if they
    // are read while it runs, not just at the start.
    p.rate = 60;
    p.lifetime = 0.5f;
    run(w, 60); // one second: steady state holds rate × lifetime particles
    // 60 per second × 0.5 s of life gives 30. The margin of 2 allows for a birth or death falling
    // on either side of a frame.
    EXPECT_NEAR(static_cast<float>(p.particleCount()), 30.0f, 2.0f);
    p.stop();
    EXPECT_FALSE(p.playing());
    // 10 frames are 0.17 s, less than the 0.5 s of life, so some must be left. The 30 after that
    // bring it to 0.67 s, by when even the last one emitted has died.
    run(w, 10);
    EXPECT_GT(p.particleCount(), 0u) << "particles already out keep living";
    run(w, 30);
    EXPECT_EQ(p.particleCount(), 0u);
}

TEST(Particles, PlayWhilePlayingDoesNotRestart) {
    World w;
    SceneObject& o = w.create("Jet");
    auto& p = o.add<ParticleEffect>();
    p.looping = false;
    p.duration = 0.5f;
    p.lifetime = 0.2f;
    // Asked every frame, as a jet does: the one-shot still ends after its duration.
    for (int i = 0; i < 30; ++i) {
        p.play();
        w.frame(kDt);
    }
    // The 30 frames used up the 0.5 s of emission, but the youngest particles still have up to 0.2
    // s to live, and that counts as playing.
    EXPECT_TRUE(p.playing());
    int frames = 0;
    // The limit of 200 ends the loop even if the effect never finishes. A correct run needs about
    // 12 frames; a restart on the last play() would need about 42 and break the limit of 20 below.
    while (p.playing() && frames < 200) {
        w.frame(kDt);
        ++frames;
    }
    EXPECT_FALSE(p.playing());
    EXPECT_LE(frames, 20) << "0.5 s of emission ran from the first play, then 0.2 s of life";
    EXPECT_EQ(p.particleCount(), 0u);
}

TEST(Particles, OneShotIsPlayingUntilItsLastParticleDies) {
    World w;
    SceneObject& o = w.create("Burst");
    auto& p = o.add<ParticleEffect>();
    // Adding the component has already started the effect, so clearing the flag alone would come
    // too late. It also has to be stopped, because play() on a running effect does not start it
    // over.
    p.playOnCreate = false;
    p.stop();
    p.looping = false;
    p.duration = 0.1f;
    p.rate = 100;
    p.lifetime = 1;
    p.play();
    run(w, 12); // 0.2 s: emission over, particles alive
    EXPECT_TRUE(p.playing());
    EXPECT_GT(p.particleCount(), 0u);
    // That makes 72 frames, or 1.2 s, just past the 0.1 s of emission plus 1 s of life.
    run(w, 60);
    EXPECT_FALSE(p.playing());
}

TEST(Particles, EmitFliesAlongTheConeFallsWithGravityAndFades) {
    World w;
    SceneObject& o = w.create("Sparks");
    o.transform().setPosition({1, 2, 3});
    o.transform().setEulerAngles({0, 90, 0}); // forward is +x
    auto& p = o.add<ParticleEffect>();
    p.playOnCreate = false;
    p.stop();
    p.coneAngle = 10;
    p.speed = 5;
    p.lifetime = 2;
    p.gravity = 10;
    p.startColor = {1, 0, 0, 1};
    p.endColor = {0, 0, 1, 0};
    p.maxParticles = 40;
    // Particles are emitted by hand on a stopped effect, so the rate plays no part and the count
    // is exact.
    p.emit(100);
    ASSERT_EQ(p.particleCount(), 40u) << "capped at maxParticles";
    for (const auto& q : p.particles()) {
        EXPECT_EQ(q.position, Vec3(1, 2, 3));
        EXPECT_NEAR(q.velocity.magnitude(), 5, 1e-4f);
        // The cone angle is measured from the axis to the edge, so no direction may stray more
        // than 10° from forward; the extra 0.01 is for rounding.
        EXPECT_LE(Vec3::angle(q.velocity, Vec3::right()), 10.01f);
    }
    // Steps the effect alone by one second, without a world frame. Gravity takes 10 off the
    // vertical speed, which began at no more than 5 · sin 10° ≈ 0.87, so it ends below -9. Along x
    // each particle covers at least 5 · cos 10° ≈ 4.9.
    p.simulate(1.0f);
    for (const auto& q : p.particles()) {
        EXPECT_LT(q.velocity.y, -9.0f);
        EXPECT_GT(q.position.x, 1 + 4.5f);
        // After 1 s of a 2 s life the colour is halfway from start to end, so red and alpha are
        // both 0.5.
        const Color c = p.colorAt(q);
        EXPECT_NEAR(c.r, 0.5f, 1e-4f);
        EXPECT_NEAR(c.a, 0.5f, 1e-4f);
    }
    EXPECT_FALSE(p.playing()) << "emit alone does not start the effect";
}

TEST(Particles, SwitchingTheObjectOffStopsAndClears_OnAgainPlaysOnCreate) {
    World w;
    SceneObject& o = w.create("Fire");
    auto& p = o.add<ParticleEffect>();
    run(w, 10);
    ASSERT_GT(p.particleCount(), 0u);
    o.setActive(false);
    EXPECT_FALSE(p.playing());
    EXPECT_EQ(p.particleCount(), 0u);
    // The play-on-create flag also applies when the object is switched back on, not just when the
    // component is added.
    o.setActive(true);
    EXPECT_TRUE(p.playing());
}

TEST(Particles, GameTimeScaleFreezesThem) {
    World w;
    SceneObject& o = w.create("Smoke");
    auto& p = o.add<ParticleEffect>();
    p.rate = 100;
    run(w, 5);
    const std::size_t n = p.particleCount();
    // At this scale the 30 frames add up to 0.00005 s of game time, in which a rate of 100 yields
    // 0.005 of a particle, so the count must not move.
    w.time().scale = 0.0001f;
    run(w, 30);
    EXPECT_EQ(p.particleCount(), n);
}

TEST(AnimatorTest, SwingsBobsAndSpinsNamedChildrenAroundTheirRestPose) {
    World w;
    SceneObject& zombie = w.create("Zombie");
    SceneObject& leg = w.create("LegL", &zombie);
    SceneObject& body = w.create("Body", &zombie);
    SceneObject& head = w.create("Head", &body);
    leg.transform().setLocalPosition({0.2f, 0.5f, 0});
    head.transform().setLocalPosition({0, 1.6f, 0});
    auto& a = zombie.add<Animator>();
    // After the child's path, motion and axis come the size of the movement, its cycles per second
    // and its phase in cycles. A slash in the path reaches a grandchild, and two channels may
    // drive the same child, as the head shows.
    a.channels.push_back({"LegL", AnimatorMotion::Swing, {1, 0, 0}, 30, 1, 0});
    a.channels.push_back({"Body/Head", AnimatorMotion::Bob, {0, 1, 0}, 0.1f, 2, 0});
    a.channels.push_back({"Body/Head", AnimatorMotion::Spin, {0, 1, 0}, 0, 0.5f, 0});
    w.frame(kDt); // starts
    a.apply(0.25f); // a quarter of the leg's cycle (full swing), half of the head's bob
    EXPECT_NEAR(leg.transform().localEulerAngles().x, 30, 1e-3f);
    EXPECT_EQ(leg.transform().localPosition(), Vec3(0.2f, 0.5f, 0)) << "a swing turns only";
    EXPECT_NEAR(head.transform().localPosition().y, 1.6f, 1e-4f) << "bob at 2 Hz is back at rest after 1/4 s";
    // Spin ignores the size and turns steadily: 0.25 s × 0.5 turns per second is an eighth of a
    // turn, 45°.
    EXPECT_NEAR(head.transform().localEulerAngles().y, 45, 1e-3f);
    // The pose depends only on the time passed in, so the test may jump back and forth. At 2 Hz,
    // 0.125 s is a quarter cycle, the top of the bob: 1.6 + 0.1.
    a.apply(0.125f);
    EXPECT_NEAR(head.transform().localPosition().y, 1.7f, 1e-4f);
    a.apply(0.75f);
    // Three quarters through the cycle the swing is at -30°, which Euler angles report as 330.
    EXPECT_NEAR(leg.transform().localEulerAngles().x, 330, 1e-3f);
    a.apply(0);
    EXPECT_NEAR(Quat::angle(leg.transform().localRotation(), Quat::identity()), 0, 1e-3f);
}

TEST(AnimatorTest, SwitchedOffItLeavesThePoseWhereItWas) {
    World w;
    SceneObject& zombie = w.create("Zombie");
    SceneObject& arm = w.create("Arm", &zombie);
    auto& a = zombie.add<Animator>();
    a.channels.push_back({"Arm", AnimatorMotion::Swing, {0, 0, 1}, 40, 1, 0});
    run(w, 10);
    const Quat held = arm.transform().localRotation();
    EXPECT_GT(Quat::angle(held, Quat::identity()), 1.0f);
    a.setEnabled(false);
    run(w, 10);
    // The comparison is exact: a disabled animator must neither move the arm on nor return it to
    // its rest pose.
    EXPECT_EQ(arm.transform().localRotation(), held);
    a.setEnabled(true);
    run(w, 5);
    EXPECT_NE(arm.transform().localRotation(), held);
}

TEST(AnimatorTest, AMissingChildIsLoggedAndTheRestStillMove) {
    Log::clear();
    Log::setEcho(false);
    World w;
    SceneObject& zombie = w.create("Zombie");
    SceneObject& arm = w.create("Arm", &zombie);
    auto& a = zombie.add<Animator>();
    // The broken channel comes first, so giving up at the first missing child would leave the arm
    // still and fail the test.
    a.channels.push_back({"Tail", AnimatorMotion::Swing, {0, 0, 1}, 40, 1, 0});
    // A phase of a quarter cycle starts the swing at its peak. Two frames in, it is still near
    // 39°; without the phase it would have reached only about 8°, under the 30° checked below.
    a.channels.push_back({"Arm", AnimatorMotion::Swing, {0, 0, 1}, 40, 1, 0.25f});
    run(w, 2);
    Log::setEcho(true);
    EXPECT_TRUE(Log::contains("no child 'Tail'"));
    EXPECT_GT(Quat::angle(arm.transform().localRotation(), Quat::identity()), 30.0f);
}

TEST(CameraTest, PixelSizesComeFromTheRenderer) {
    World bare;
    Camera& c0 = bare.create("Cam").add<Camera>();
    EXPECT_EQ(c0.pixelWidth(), 1280) << "no renderer: the reference window";
    EXPECT_EQ(c0.pixelHeight(), 720);

    World w;
    auto& rs = w.addSystem<RenderSystem>(std::make_unique<NullRenderer>(800, 600));
    Camera& c = w.create("Cam").add<Camera>();
    EXPECT_EQ(c.pixelWidth(), 800);
    EXPECT_EQ(c.pixelHeight(), 600);
    rs.resize(1920, 1080);
    EXPECT_EQ(c.pixelWidth(), 1920);
    EXPECT_EQ(c.scaledPixelWidth(), 1920);
    // The render scale changes only the scaled size, 1920 × 0.5 = 960; the plain pixel size stays
    // that of the window.
    rs.setRenderScale(0.5f);
    EXPECT_EQ(c.scaledPixelWidth(), 960);
    EXPECT_EQ(c.scaledPixelHeight(), 540);
    EXPECT_EQ(c.pixelWidth(), 1920);
    std::string error;
    // With no picture to save, the call has to report failure and give a reason.
    EXPECT_FALSE(rs.screenshot("/tmp/never.png", error));
    EXPECT_FALSE(error.empty());
}

TEST(CameraTest, WorldToScreenPointMatchesTheProjection) {
    World w;
    w.addSystem<RenderSystem>(std::make_unique<NullRenderer>(1280, 720));
    SceneObject& o = w.create("Cam");
    o.transform().setPosition({0, 1, -10});
    Camera& c = o.add<Camera>();
    c.fieldOfView = 90;
    // The point lies straight ahead, so it lands in the middle of 1280 x 720. The z of the result
    // is the distance in front of the camera in world units, here 10.
    const Vec3 centre = c.worldToScreenPoint({0, 1, 0});
    EXPECT_NEAR(centre.x, 640, 1e-3f);
    EXPECT_NEAR(centre.y, 360, 1e-3f);
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    // At 90° the top edge of the view is as high as the point is far.
    const Vec3 top = c.worldToScreenPoint({0, 11, 0});
    EXPECT_NEAR(top.y, 720, 1e-2f);
    // The view is wider than it is high by 1280 / 720, so at distance 10 its right edge lies about
    // 17.8 units out.
    const Vec3 right = c.worldToScreenPoint({10 * 1280.0f / 720.0f, 1, 0});
    EXPECT_NEAR(right.x, 1280, 1e-2f);
    EXPECT_LT(c.worldToScreenPoint({0, 1, -20}).z, 0) << "behind the camera";
}

TEST(CameraTest, FieldOfViewOutsideItsRangeStillDrawsAFiniteView) {
    World w;
    Camera& c = w.create("Cam").add<Camera>();
    for (float fov : {-30.0f, 0.0f, 200.0f, NAN}) {
        c.fieldOfView = fov;
        const Mat4 p = c.projectionMatrix();
        for (float v : p.m) EXPECT_TRUE(std::isfinite(v)) << fov;
        // This element is the vertical scale of the projection; a negative one would flip the
        // picture.
        EXPECT_GT(p.at(1, 1), 0) << "not upside down at " << fov;
        // NaN is not equal even to itself, so the check that the field is unchanged cannot be made
        // for it.
        if (!std::isnan(fov)) {
            EXPECT_EQ(c.fieldOfView, fov) << "the field keeps what game code wrote";
        }
    }
    c.fieldOfView = 60;
    // Clip planes in the wrong order must also still give finite numbers.
    c.nearClip = 5;
    c.farClip = 1;
    for (float v : c.projectionMatrix().m) EXPECT_TRUE(std::isfinite(v));
}
