// Culling, batching and camera ordering, worked out without drawing anything.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSystem.h"

using namespace zw;

namespace {

// Builds small worlds in memory, lets buildFrame turn them into a FrameData, and checks the views,
// batches, shadows, particles, lighting and counters that come out. Every test starts from a
// Fixture, which owns a World with one camera in it; add puts objects in, and build runs
// buildFrame for a 1280 by 720 target. Tests that need a ground probe or merged scenery call
// buildFrame themselves. Where something carries over from one frame to the next, as with
// StaticScenery or an animator's culling, the order of world.frame and buildFrame calls is part of
// the test.
std::shared_ptr<const Material> makeMaterial(Color c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    return m;
}

// The world owns the camera and every object made through it, so the raw camera pointer and the
// references that add returns hold only as long as the Fixture lives and the object has not been
// destroyed. The materials are shared so that tests can compare a batch's material with red or
// white by pointer.
struct Fixture {
    World world;
    Camera* camera;
    std::shared_ptr<const Material> red = makeMaterial(Color::red()), white = makeMaterial(Color::white());
    Fixture() {
        SceneObject& cam = world.create("Camera");
        camera = &cam.add<Camera>();
        // The expected results in the culling table are worked out from this angle, the far clip
        // below and the 16:9 size used in build; changing one of them moves the edges those cases
        // sit on.
        camera->fieldOfView = 60;
        camera->farClip = 100;
    }
    // The mesh name doubles as the object's name, so several objects may share one. The position
    // is the object's centre: a cube reaches half its scale to each side.
    MeshRenderer& add(const char* mesh, const Vec3& at, const std::shared_ptr<const Material>& m, Vec3 scale = Vec3::one()) {
        SceneObject& o = world.create(mesh);
        o.transform().setPosition(at);
        o.transform().setLocalScale(scale);
        auto& r = o.add<MeshRenderer>();
        r.setPrimitive(mesh);
        r.setMaterial(Asset<Material>(m, "test"));
        return r;
    }
    // Fills a new FrameData on each call, so its counters belong to that call alone. No probe and
    // no StaticScenery are passed, so renderers go through one by one even if marked static.
    FrameData build() {
        FrameData f;
        buildFrame(world, 1280, 720, f);
        return f;
    }
};

} // namespace

TEST(Culling, OnlyWhatTheFrustumReachesIsDrawn) {
    struct Case {
        const char* what;
        Vec3 at, scale;
        bool drawn;
    };
    // The camera sits at the origin looking down +z with a 60° vertical view, 16:9, far 100.
    const Case cases[] = {
        {"straight ahead", {0, 0, 10}, {1, 1, 1}, true},
        {"behind the camera", {0, 0, -10}, {1, 1, 1}, false},
        {"closer than the near clip, all of it", {0, 0, 0.1f}, {0.1f, 0.1f, 0.1f}, false},
        {"beyond the far clip", {0, 0, 120}, {1, 1, 1}, false},
        {"straddling the far clip", {0, 0, 100.2f}, {1, 1, 1}, true},
        {"far off to the right", {40, 0, 10}, {1, 1, 1}, false},
        {"above the view", {0, 20, 10}, {1, 1, 1}, false},
        {"wider than 16:9 sees vertically: left edge at x -10", {-10.5f, 0, 10}, {1, 1, 1}, true},
        {"centre outside but a long side reaching in", {30, 0, 10}, {50, 1, 1}, true},
    };
    // Half the view's height at z 10 is 10 * tan 30° = 5.77, and half its width is 5.77 * 16 / 9 =
    // 10.26. The cube at x -10.5 spans -11 to -10 and so crosses the left edge, while the one at y
    // 20 starts at 19.5, far above the top. The long box at x 30 spans 5 to 55: its centre is
    // outside but its near end is in view, which a test of centres alone would miss.
    for (const Case& c : cases) {
        Fixture fx;
        fx.add("cube", c.at, fx.red, c.scale);
        const FrameData f = fx.build();
        ASSERT_EQ(f.views.size(), 1u);
        // One object gives one count, in drawn or in culled, so checking both also catches an
        // object that is counted twice or not at all.
        EXPECT_EQ(f.stats.drawn, c.drawn ? 1u : 0u) << c.what;
        EXPECT_EQ(f.stats.culled, c.drawn ? 0u : 1u) << c.what;
    }
}

// Each step changes one thing and builds again, so bounds or view planes left over from the build
// before would give the wrong count.
TEST(Culling, FollowsTheCameraAndObjectsAsTheyMove) {
    Fixture fx;
    MeshRenderer& r = fx.add("sphere", {0, 0, 10}, fx.red);
    EXPECT_EQ(fx.build().stats.drawn, 1u);
    fx.camera->transform().setEulerAngles({0, 180, 0}); // turned round
    EXPECT_EQ(fx.build().stats.drawn, 0u);
    r.transform().setPosition({0, 0, -10});
    EXPECT_EQ(fx.build().stats.drawn, 1u);
    // A parent's move carries its child's bounds along.
    SceneObject& parent = fx.world.create("Parent");
    // The sphere ends up at z -10 relative to the parent, so moving the parent to z 50 carries it
    // to z 40. The camera looks down -z by now, which puts that behind it.
    r.object().transform().setParent(&parent.transform(), true);
    parent.transform().setPosition({0, 0, 50});
    EXPECT_EQ(fx.build().stats.drawn, 0u);
}

TEST(Culling, SwitchedOffObjectsAndDisabledRenderersAreNotLookedAt) {
    Fixture fx;
    MeshRenderer& a = fx.add("cube", {0, 0, 10}, fx.red);
    MeshRenderer& b = fx.add("cube", {1, 0, 10}, fx.red);
    fx.add("cube", {-1, 0, 10}, fx.red);
    // Two separate switches: this one turns off the whole object, the next only the renderer
    // component on an object that stays active.
    a.object().setActive(false);
    b.setEnabled(false);
    FrameData f = fx.build();
    // Skipped renderers don't reach the renderers counter at all, unlike culled ones, which are
    // looked at and then counted as culled.
    EXPECT_EQ(f.stats.renderers, 1u);
    EXPECT_EQ(f.stats.drawn, 1u);
    a.object().setActive(true);
    b.setEnabled(true);
    EXPECT_EQ(fx.build().stats.drawn, 3u);
    fx.world.destroy(a.object());
    // A world frame runs between destroy and the next build, so the test asks for the object to be
    // gone after a frame, not straight after the call.
    fx.world.frame(0.016f);
    EXPECT_EQ(fx.build().stats.drawn, 2u);
}

TEST(Batching, OneInstancedDrawPerMeshAndMaterial) {
    Fixture fx;
    // At z 10 the view reaches 5.77 up and down and 10.26 to each side, so the rows at y 0, 2 and
    // -2 are all in view.
    for (int i = 0; i < 3; ++i) fx.add("cube", {static_cast<float>(i), 0, 10}, fx.red);
    for (int i = 0; i < 2; ++i) fx.add("cube", {static_cast<float>(i), 2, 10}, fx.white);
    fx.add("sphere", {0, -2, 10}, fx.red);
    fx.add("cube", {0, 0, -10}, fx.red); // culled: not in any batch
    const FrameData f = fx.build();
    const auto& batches = f.views[0].opaque;
    ASSERT_EQ(batches.size(), 3u);
    std::size_t redCubes = 0, whiteCubes = 0, redSpheres = 0;
    // The batches are found by mesh and material because their order is not part of the check.
    // Mesh::primitive has to hand out the same mesh for the same name, or these comparisons would
    // fail.
    for (const DrawBatch& b : batches) {
        // Assigning rather than adding is enough: if the red cubes were split over two batches,
        // the check for three batches above would already have stopped the test.
        if (b.mesh == Mesh::primitive("cube") && b.material == fx.red) redCubes = b.instanceCount();
        if (b.mesh == Mesh::primitive("cube") && b.material == fx.white) whiteCubes = b.instanceCount();
        if (b.mesh == Mesh::primitive("sphere") && b.material == fx.red) redSpheres = b.instanceCount();
    }
    EXPECT_EQ(redCubes, 3u);
    EXPECT_EQ(whiteCubes, 2u);
    EXPECT_EQ(redSpheres, 1u);
    EXPECT_EQ(f.stats.batches, 3u);
    // Triangles are counted per instance, not per batch: five visible cubes of 12 triangles give
    // 60, and the sphere adds its own count.
    EXPECT_EQ(f.stats.triangles, 5u * 12u + Mesh::primitive("sphere")->triangleCount());
}

TEST(Batching, InstanceDataIsTheObjectsWorldMatrix) {
    Fixture fx;
    MeshRenderer& r = fx.add("cube", {1, 2, 10}, fx.red, {2, 3, 4});
    r.transform().setEulerAngles({0, 90, 0});
    const FrameData f = fx.build();
    ASSERT_EQ(f.views[0].opaque.size(), 1u);
    const auto& inst = f.views[0].opaque[0].instances;
    ASSERT_EQ(inst.size(), kInstanceFloats);
    // An instance starts with the 16 floats of the world matrix, followed by the normal matrix as
    // nine floats from index 16, column by column. Reordering them breaks these indices, and any
    // shader that reads the same layout.
    Mat4 m;
    std::copy(inst.begin(), inst.begin() + 16, m.m.begin());
    // Local +z (scaled by 4) turned 90° about y points along world +x.
    const Vec3 p = m.transformPoint({0, 0, 1});
    // The point (0, 0, 1) scales to (0, 0, 4), turns to (4, 0, 0) and moves by (1, 2, 10) to (5,
    // 2, 10). Scale has to come before rotation and rotation before translation to get there.
    EXPECT_NEAR(p.x, 1 + 4, 1e-4f);
    EXPECT_NEAR(p.y, 2, 1e-4f);
    EXPECT_NEAR(p.z, 10, 1e-4f);
    // The normal matrix undoes the scale: a +y face stays pointing +y with unit length after normalising.
    const Vec3 n{inst[16] * 0 + inst[19] * 1 + inst[22] * 0, inst[17] * 0 + inst[20] * 1 + inst[23] * 0,
                 inst[18] * 0 + inst[21] * 1 + inst[24] * 0};
    // Only the direction is compared, since the scale of 3 along y may leave the transformed
    // normal at another length.
    const Vec3 nn = n.normalized();
    EXPECT_NEAR(nn.y, 1, 1e-4f);
}

TEST(Batching, MaterialSwapMovesTheObjectToAnotherBatch) {
    Fixture fx;
    MeshRenderer& a = fx.add("cube", {0, 0, 10}, fx.red);
    fx.add("cube", {1, 0, 10}, fx.red);
    EXPECT_EQ(fx.build().views[0].opaque.size(), 1u);
    // The swap comes after a first build, so a batch key remembered from that build would show up
    // here as a single batch.
    a.setMaterial(Asset<Material>(fx.white, "white"));
    const FrameData f = fx.build();
    ASSERT_EQ(f.views[0].opaque.size(), 2u);
    // Two batches holding two instances between them: the swapped cube has left the red batch
    // instead of being drawn in both.
    EXPECT_EQ(f.views[0].opaque[0].instanceCount() + f.views[0].opaque[1].instanceCount(), 2u);
}

TEST(Batching, EachSubMeshTakesItsMaterialAndTheLastCoversTheRest) {
    Fixture fx;
    MeshRenderer& w = fx.add("wheel", {0, 0, 10}, fx.red);
    FrameData f = fx.build();
    // Sub-meshes are batched apart even when they share a material, so one wheel takes two draws.
    ASSERT_EQ(f.views[0].opaque.size(), 2u) << "tyre and hub, both red";
    EXPECT_EQ(f.views[0].opaque[0].material, fx.red);
    EXPECT_EQ(f.views[0].opaque[1].material, fx.red);
    // With two materials in the list, sub-mesh 0 takes the first and sub-mesh 1 the second. Before
    // this the list had one entry, and the red one covered both.
    w.materials.push_back(Asset<Material>(fx.white, "white"));
    f = fx.build();
    ASSERT_EQ(f.views[0].opaque.size(), 2u);
    for (const DrawBatch& b : f.views[0].opaque) EXPECT_EQ(b.material, b.subMesh == 0 ? fx.red : fx.white);
}

TEST(Batching, TransparentObjectsDrawAfterOpaqueOnesFarthestFirst) {
    Fixture fx;
    // The alpha of 0.5 is what sends these cubes to the transparent list instead of the opaque
    // one.
    auto glass = makeMaterial({1, 1, 1, 0.5f});
    // Added at 5, 20 and 12, an order that is sorted neither way, so the expected 20, 12, 5 can't
    // come from insertion order.
    fx.add("cube", {0, 0, 5}, glass);
    fx.add("cube", {0, 0, 20}, glass);
    fx.add("cube", {0, 0, 12}, glass);
    fx.add("cube", {0, 0, 30}, fx.red);
    const FrameData f = fx.build();
    EXPECT_EQ(f.views[0].opaque.size(), 1u);
    // Three entries although mesh and material are the same: one instanced draw for all would
    // leave no room to sort other see-through objects in between.
    ASSERT_EQ(f.views[0].transparent.size(), 3u);
    EXPECT_GT(f.views[0].transparent[0].sortDistance, f.views[0].transparent[1].sortDistance);
    EXPECT_GT(f.views[0].transparent[1].sortDistance, f.views[0].transparent[2].sortDistance);
    EXPECT_NEAR(f.views[0].transparent[0].sortDistance, 20, 1e-3f);
}

// Opaque batches draw nearest first (the depth test then turns away what lies behind before it
// is shaded), each batch as near as its nearest object.
TEST(Batching, OpaqueBatchesDrawNearestFirst) {
    Fixture fx;
    fx.add("cube", {0, 0, 40}, fx.red);
    fx.add("sphere", {0, 0, 10}, fx.red);
    fx.add("cube", {0, 0, 25}, fx.white);
    fx.add("cube", {0, 0, 5}, fx.white); // pulls the white cubes' batch to the front
    fx.add("capsule", {0, 0, 60}, fx.red);
    const FrameData f = fx.build();
    const auto& opaque = f.views[0].opaque;
    ASSERT_EQ(opaque.size(), 4u);
    EXPECT_EQ(opaque[0].material, fx.white);
    EXPECT_EQ(opaque[0].instanceCount(), 2u);
    EXPECT_EQ(opaque[1].mesh.get(), Mesh::primitive("sphere").get());
    EXPECT_EQ(opaque[2].material, fx.red);
    EXPECT_EQ(opaque[2].mesh.get(), Mesh::primitive("cube").get());
    EXPECT_EQ(opaque[3].mesh.get(), Mesh::primitive("capsule").get());
    for (std::size_t i = 1; i < opaque.size(); ++i) EXPECT_LT(opaque[i - 1].sortDistance, opaque[i].sortDistance);
}

TEST(Frame, CamerasDrawByDepthAndDepthOnlyKeepsWhatIsUnder) {
    Fixture fx;
    SceneObject& o = fx.world.create("Overlay camera");
    auto& top = o.add<Camera>();
    // The cameras are created as main, overlay, back but must come out with back at depth -3 first
    // and overlay at depth 5 last. Both extra depths lie clear of the main camera's, so no tie has
    // to be settled.
    top.depth = 5;
    top.clearFlags = CameraClear::DepthOnly;
    SceneObject& b = fx.world.create("Back camera");
    auto& back = b.add<Camera>();
    back.depth = -3;
    back.clearColor = Color::green();
    FrameData f = fx.build();
    ASSERT_EQ(f.views.size(), 3u);
    EXPECT_EQ(f.views[0].clearColor, Color::green());
    EXPECT_TRUE(f.views[0].clearColorBuffer);
    // The last view leaves the colour buffer alone, so the pictures of the views before it stay
    // visible under it. Clearing here would wipe them.
    EXPECT_FALSE(f.views[2].clearColorBuffer);
    // A disabled camera component and an inactive camera object both drop their view, which leaves
    // just the fixture's own camera.
    top.setEnabled(false);
    back.object().setActive(false);
    EXPECT_EQ(fx.build().views.size(), 1u);
}

TEST(Frame, LightAndSettingsReachTheFrame) {
    Fixture fx;
    FrameData f = fx.build();
    EXPECT_EQ(f.lighting.lightColor, Color::black()) << "no light: only ambient";
    SceneObject& s = fx.world.create("Sun");
    s.transform().setEulerAngles({90, 0, 0}); // straight down
    auto& l = s.add<Light>();
    l.color = {1, 0.5f, 0.25f, 1};
    l.intensity = 2;
    auto& rs = s.add<RenderSettings>();
    rs.fog = true;
    rs.fogStart = 30;
    rs.fogEnd = 10; // inverted: drawn as a hard edge at 30 rather than dividing by a negative span
    f = fx.build();
    EXPECT_NEAR(f.lighting.lightDirection.y, -1, 1e-4f);
    // Intensity is already multiplied into the colour: (1, 0.5, 0.25) times 2 gives 2 for red and
    // 1 for green. Values above 1 have to pass through without being clamped.
    EXPECT_NEAR(f.lighting.lightColor.r, 2, 1e-5f);
    EXPECT_NEAR(f.lighting.lightColor.g, 1, 1e-5f);
    EXPECT_TRUE(f.lighting.fog);
    EXPECT_GT(f.lighting.fogEnd, f.lighting.fogStart);
}

TEST(Frame, ANullRendererMarksTheOverlayUnseen) {
    // The UI skips filling an overlay nobody draws; a world without a renderer keeps it seen.
    Fixture fx;
    EXPECT_FALSE(fx.world.overlay().unseen);
    // The overlay must be marked as soon as the system is added, since no frame runs before the
    // check.
    fx.world.addSystem<RenderSystem>(std::make_unique<NullRenderer>());
    EXPECT_TRUE(fx.world.overlay().unseen);
}

TEST(Frame, TexturedMaterialIsWorkedOutAndRunsHeadless) {
    // The picture and its levels come from the material, not the backend: a headless world
    // runs frames with it, and the frame the CPU builds hands the same texture to a drawer.
    std::string error;
    auto m = Material::parse(R"({ "texture": "render/odd-5x3.png", "tiling": [4, 4] })", "fx.json", ZEDWAY_FIXTURES_DIR, error);
    ASSERT_TRUE(m) << error;
    Fixture fx;
    fx.world.addSystem<RenderSystem>(std::make_unique<NullRenderer>());
    fx.add("cube", {0, 0, 10}, m);
    fx.add("cube", {1, 0, 10}, fx.red);
    // These frames go through the null renderer. The later build call makes its own FrameData from
    // the same world, as a real drawer would be given.
    for (int i = 0; i < 3; ++i) fx.world.frame(1.0f / 60);
    FrameData f = fx.build();
    ASSERT_EQ(f.views.size(), 1u);
    ASSERT_EQ(f.views[0].opaque.size(), 2u) << "textured and plain surfaces batch apart";
    // Which of the two batches comes first is not fixed, so the textured one is picked as the one
    // that isn't red.
    const DrawBatch& textured = f.views[0].opaque[0].material == fx.red ? f.views[0].opaque[1] : f.views[0].opaque[0];
    ASSERT_TRUE(textured.material->texture);
    // A 5 by 3 picture halves with rounding down to 2 by 1 and then 1 by 1, which makes three
    // levels with the full size.
    EXPECT_EQ(textured.material->texture->levels.size(), 3u);
    EXPECT_EQ(textured.material->tiling, Vec2(4, 4));
}

TEST(Shadows, LieOnWhatTheProbeFindsTurnWithTheObjectAndFadeWithHeight) {
    Fixture fx;
    SceneObject& car = fx.world.create("Car");
    car.transform().setPosition({2, 1, 10});
    car.transform().setEulerAngles({0, 90, 0}); // forward is now +x
    auto& s = car.add<BlobShadow>();
    s.size = {2, 4};
    s.opacity = 0.6f;
    s.fadeHeight = 4;
    // Ground at y = -1, tilted a little; the probe is told who casts.
    const SceneObject* askedFor = nullptr;
    // Stands in for a physics query: it looks straight down from a point and reports ground only
    // within maxDistance. The address of the caster is kept to show that the object itself is
    // passed along.
    GroundProbe probe = [&](const SceneObject& caster, const Vec3& from, float maxDistance, GroundHit& hit) {
        askedFor = &caster;
        if (from.y - maxDistance > -1) return false;
        hit.point = {from.x, -1, from.z};
        hit.normal = Vec3::up();
        return true;
    };
    FrameData f;
    buildFrame(fx.world, 1280, 720, f, &probe);
    EXPECT_EQ(askedFor, &car);
    // One shadow is one quad of four vertices, while the shadows counter counts casters.
    ASSERT_EQ(f.shadows.size(), 4u);
    EXPECT_EQ(f.stats.shadows, 1u);
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (const BillboardVertex& v : f.shadows) {
        EXPECT_NEAR(v.position.y, -1, 0.05f) << "on the ground, barely lifted";
        // The quad has to lie strictly above the ground: at the same height the two surfaces would
        // fight over the depth test and flicker.
        EXPECT_GT(v.position.y, -1);
        minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
        minZ = std::min(minZ, v.position.z), maxZ = std::max(maxZ, v.position.z);
    }
    // Turned with the car: its 4 m length now runs along x.
    EXPECT_NEAR(maxX - minX, 4, 1e-3f);
    EXPECT_NEAR(maxZ - minZ, 2, 1e-3f);
    EXPECT_NEAR((minX + maxX) / 2, 2, 1e-3f);
    // Two metres up of a four-metre fade: half as dark.
    EXPECT_NEAR(f.shadows[0].color.a, 0.6f * 0.5f, 1e-3f);
    EXPECT_EQ(f.shadows[0].color.r, 0);

    // Beyond the fade height, or with no ground in reach, there is no shadow.
    car.transform().setPosition({2, 20, 10});
    // The same FrameData is filled again, so an empty list also shows that buildFrame drops the
    // shadows of the call before.
    buildFrame(fx.world, 1280, 720, f, &probe);
    EXPECT_TRUE(f.shadows.empty());
}

TEST(Shadows, WithoutAProbeTheyLieAtTheLowestPointOfTheObjectsMeshes) {
    Fixture fx;
    SceneObject& crate = fx.world.create("Crate");
    crate.transform().setPosition({0, 3, 10});
    crate.add<BlobShadow>();
    // The mesh sits on a child while the shadow sits on the parent, so the lowest point has to be
    // looked for through the whole subtree.
    SceneObject& box = fx.world.create("Box", &crate);
    box.transform().setLocalPosition({0, -0.5f, 0});
    auto& r = box.add<MeshRenderer>();
    r.setPrimitive("cube");
    FrameData f = fx.build();
    ASSERT_EQ(f.shadows.size(), 4u);
    for (const BillboardVertex& v : f.shadows) EXPECT_NEAR(v.position.y, 2.0f, 0.05f) << "the box's bottom at 3 - 0.5 - 0.5";
    // The crate's own origin is 1 above the plane, yet nothing is faded: without a probe the plane
    // comes from the object itself, so there is no height to fade over.
    EXPECT_NEAR(f.shadows[0].color.a, 0.55f, 1e-4f) << "resting on that plane: full darkness";
    crate.setActive(false);
    EXPECT_TRUE(fx.build().shadows.empty());
}

TEST(Particles, SoftOnesLiftOutOfTheGroundAndCarryItsHeight) {
    Fixture fx;
    SceneObject& o = fx.world.create("Dust");
    o.transform().setPosition({0, 0.2f, 10});
    auto& dust = o.add<ParticleEffect>();
    // Stopping and clearing first takes away whatever the effect emits by itself, so that exactly
    // the one particle from emit is left.
    dust.stop();
    dust.clear();
    // With no speed, an unchanging size and a long lifetime, gravity alone moves the particle, and
    // it is still alive after the simulated second.
    dust.speed = 0;
    dust.size = 1;
    dust.endSize = 1;
    dust.gravity = 5;
    dust.lifetime = 10;
    dust.emit(1);
    dust.simulate(1); // fallen well into the ground
    ASSERT_EQ(dust.particleCount(), 1u);
    ASSERT_LT(dust.particles()[0].position.y, -1);
    // Ground at y 0 under any point asked for, with no limit on distance, so the depth the
    // particle has fallen to can't make the probe fail.
    GroundProbe flat = [](const SceneObject&, const Vec3& from, float, GroundHit& hit) {
        hit.point = {from.x, 0, from.z};
        return true;
    };
    struct Case {
        bool soft;
        bool probe;
        bool lifted;
    };
    // Lifting needs both the flag and a probe. The other two rows each take one of them away and
    // expect the particle to stay where it fell.
    for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        dust.softGround = c.soft;
        FrameData f;
        buildFrame(fx.world, 1280, 720, f, c.probe ? &flat : nullptr);
        ASSERT_EQ(f.views[0].particles.size(), 4u);
        float lowest = 1e9f;
        for (const BillboardVertex& v : f.views[0].particles) lowest = std::min(lowest, v.position.y);
        const BillboardVertex& v = f.views[0].particles[0];
        if (c.lifted) {
            EXPECT_NEAR(lowest, -1.0f / 3, 0.02f) << "sunk no deeper than a third of its size";
            EXPECT_EQ(v.groundY, 0);
            EXPECT_NEAR(v.groundFade, 0.5f, 1e-4f);
        } else {
            // The centre is below -1 and the quad reaches at least half its size of 1 further
            // down, hence -1.5.
            EXPECT_LT(lowest, -1.5f) << "soft " << c.soft << " probe " << c.probe;
            // Without ground the vertex carries a hugely negative height, so it counts as far
            // above any ground and no fade applies.
            EXPECT_LT(v.groundY, -1e29f);
        }
    }
}

// Far off, round meshes draw their low-detail stand-ins, one by one and in static merges; near
// ones, meshes without a stand-in and a lowDetailDistance of 0 keep the full mesh.
TEST(LowDetail, FarRoundMeshesDrawTheirStandInsAndNearOnesTheFullMesh) {
    const Mesh& sphere = *Mesh::primitive("sphere");
    ASSERT_TRUE(sphere.lowDetail);
    EXPECT_LT(sphere.lowDetail->triangleCount() * 3, sphere.triangleCount());
    EXPECT_EQ(sphere.lowDetail->subMeshes.size(), sphere.subMeshes.size());
    EXPECT_EQ(Mesh::primitive("wheel")->lowDetail->subMeshes.size(), 2u) << "tyre and hub keep their materials";
    EXPECT_FALSE(Mesh::primitive("cube")->lowDetail);

    Fixture fx;
    fx.camera->farClip = 500;
    SceneObject& s = fx.world.create("Settings");
    RenderSettings& settings = s.add<RenderSettings>();
    settings.lowDetailDistance = 50;
    fx.add("sphere", {0, 0, 20}, fx.red);
    fx.add("sphere", {0, 0, 120}, fx.white);
    fx.add("cube", {0, 0, 130}, fx.white);
    StaticScenery statics;
    fx.add("sphere", {2, 0, 15}, fx.red).isStatic = true;
    fx.add("sphere", {2, 0, 330}, fx.red).isStatic = true; // a region of its own, far off
    auto meshes = [&] {
        FrameData f;
        buildFrame(fx.world, 1280, 720, f, nullptr, &statics);
        std::vector<std::size_t> tris;
        for (const DrawBatch& b : f.views[0].opaque) tris.push_back(b.mesh->triangleCount());
        return tris; // nearest first
    };
    const std::size_t full = sphere.triangleCount(), low = sphere.lowDetail->triangleCount();
    EXPECT_EQ(meshes(), (std::vector<std::size_t>{full, full, low, 12, low}))
        << "near static merge, near sphere, far sphere, the cube (no stand-in), the far static merge";
    settings.lowDetailDistance = 0;
    EXPECT_EQ(meshes(), (std::vector<std::size_t>{full, full, full, 12, full}));
}

// Past the low-detail distance a batch is marked far, so the backend can shade it without the
// highlight: shiny objects near and far batch apart, matt ones stay in one batch that is far
// only when all of it is, and a static merge wholly far off is far whether or not it has a
// stand-in mesh.
TEST(LowDetail, BatchesWhollyPastTheDistanceAreMarkedFar) {
    Fixture fx;
    fx.camera->farClip = 500;
    SceneObject& s = fx.world.create("Settings");
    RenderSettings& settings = s.add<RenderSettings>();
    settings.lowDetailDistance = 50;
    auto shiny = std::make_shared<Material>();
    shiny->color = Color::white();
    shiny->specular = 0.5f;
    auto grey = makeMaterial({0.5f, 0.5f, 0.5f, 1});
    fx.add("cube", {0, 0, 20}, shiny);
    fx.add("cube", {0, 0, 120}, shiny);
    fx.add("cube", {1, 0, 20}, fx.red);
    fx.add("cube", {1, 0, 120}, fx.red);
    fx.add("cube", {-1, 0, 130}, grey);
    fx.add("cube", {2, 0, 330}, fx.white).isStatic = true;
    fx.add("cube", {2, 0, 10}, fx.white).isStatic = true;
    StaticScenery statics;
    struct Seen {
        const Material* material;
        bool far;
        std::size_t count;
        bool operator==(const Seen&) const = default;
    };
    auto batches = [&] {
        FrameData f;
        buildFrame(fx.world, 1280, 720, f, nullptr, &statics);
        std::vector<Seen> seen;
        for (const DrawBatch& b : f.views[0].opaque) seen.push_back({b.material.get(), b.far, b.instanceCount()});
        return seen; // nearest first
    };
    EXPECT_EQ(batches(), (std::vector<Seen>{{fx.white.get(), false, 1},
                                            {shiny.get(), false, 1},
                                            {fx.red.get(), false, 2},
                                            {shiny.get(), true, 1},
                                            {grey.get(), true, 1},
                                            {fx.white.get(), true, 1}}))
        << "near merge, near shiny, both red, far shiny, far grey, far merge";
    settings.lowDetailDistance = 0;
    for (const Seen& b : batches()) EXPECT_FALSE(b.far) << "no distance set: nothing is far";
    EXPECT_EQ(batches().size(), 5u) << "the shiny pair back in one batch";
}

// Under a fogged sky, what lies wholly past the fog's end would come out as the fog colour: low
// things against the horizon (whose sky is that colour) are not drawn at all, tall ones that
// stand up into the sky still are; without fog, or over a plain clear colour, the far clip alone
// decides.
TEST(Culling, WhatTheFogHidesAgainstTheHorizonIsNotDrawn) {
    Fixture fx;
    fx.camera->farClip = 500;
    fx.camera->clearFlags = CameraClear::Sky;
    SceneObject& s = fx.world.create("Settings");
    RenderSettings& settings = s.add<RenderSettings>();
    settings.fog = true;
    settings.fogStart = 50;
    settings.fogEnd = 200;
    StaticScenery statics;
    fx.add("cube", {0, 0, 150}, fx.red);                        // in the fog, not past it
    fx.add("cube", {0, 0, 260}, fx.red);                        // past it, low: hidden
    fx.add("cube", {0, 30, 260}, fx.white, {1, 30, 1});         // past it, towering: drawn
    fx.add("cube", {3, 0, 420}, fx.white).isStatic = true;      // a far static merge: hidden
    auto drawn = [&] {
        FrameData f;
        buildFrame(fx.world, 1280, 720, f, nullptr, &statics);
        std::size_t n = 0;
        for (const DrawBatch& b : f.views[0].opaque) n += b.instanceCount();
        return n;
    };
    EXPECT_EQ(drawn(), 2u) << "the near red box and the tower";
    fx.camera->clearFlags = CameraClear::SolidColor;
    EXPECT_EQ(drawn(), 4u) << "the clear colour is not the fog's";
    fx.camera->clearFlags = CameraClear::Sky;
    settings.fog = false;
    EXPECT_EQ(drawn(), 4u);

    const Vec3 eye{0, 2, 0};
    EXPECT_FALSE(lostInFog(eye, {-1, 0, 199}, {1, 2, 201}, 200)) << "reaching into the fog's end";
    EXPECT_TRUE(lostInFog(eye, {-1, 0, 201}, {1, 2 + 0.02f * 201, 203}, 200));
    EXPECT_FALSE(lostInFog(eye, {-1, 0, 201}, {1, 2 + 0.04f * 201, 203}, 200)) << "above the horizon band";
    EXPECT_FALSE(lostInFog(eye, {-1, 0, 900}, {1, 1, 901}, 0)) << "no fog";
}

TEST(StaticScenery, MergesPerMaterialAndRegionAndCullsEachMerge) {
    Fixture fx;
    StaticScenery statics;
    auto glass = makeMaterial({1, 1, 1, 0.5f});
    // Two red posts near each other, one white, one red far away (its own region), a
    // see-through pane and a moving red box.
    for (MeshRenderer* r : {&fx.add("cube", {-1, 0, 10}, fx.red), &fx.add("cube", {1, 0, 10}, fx.red),
                            &fx.add("cube", {0, 2, 10}, fx.white), &fx.add("cube", {0, 0, 10 + 3 * StaticScenery::kRegionSize}, fx.red),
                            &fx.add("cube", {0, 0, 12}, glass)})
        r->isStatic = true;
    fx.add("cube", {0, -2, 10}, fx.red);
    fx.camera->farClip = 2 * StaticScenery::kRegionSize;
    FrameData f;
    buildFrame(fx.world, 1280, 720, f, nullptr, &statics);
    ASSERT_EQ(statics.chunks().size(), 3u) << "red here, white here, red far away";
    const auto& v = f.views[0];
    // In view: the near red merge, the white one, and the moving box on its own.
    EXPECT_EQ(f.stats.staticChunks, 2u) << "the far region is past the far clip";
    EXPECT_EQ(f.stats.renderers, 2u) << "only the moving box and the pane are looked at one by one";
    ASSERT_EQ(v.transparent.size(), 1u);
    std::size_t redMerged = 0;
    for (const DrawBatch& b : v.opaque)
        if (b.material == fx.red && b.mesh->triangleCount() == 24) {
            ++redMerged;
            // World-space vertices: the two posts span x from -1.5 to 1.5.
            EXPECT_NEAR(b.mesh->boundsMin.x, -1.5f, 1e-4f);
            EXPECT_NEAR(b.mesh->boundsMax.x, 1.5f, 1e-4f);
            EXPECT_NEAR(b.mesh->boundsMin.z, 9.5f, 1e-4f);
            ASSERT_EQ(b.instanceCount(), 1u);
            EXPECT_EQ(b.instances[0], 1) << "drawn where it is, no further matrix";
            EXPECT_EQ(b.instances[12], 0);
        }
    EXPECT_EQ(redMerged, 1u);
}

TEST(StaticScenery, RebuildsOnlyWhenAStaticRendererChanges) {
    Fixture fx;
    StaticScenery statics;
    MeshRenderer& post = fx.add("cube", {0, 0, 10}, fx.red);
    post.isStatic = true;
    FrameData f;
    // Every call gets the same StaticScenery, because the merge and its rebuild count live there
    // from one frame to the next.
    auto frame = [&] { buildFrame(fx.world, 1280, 720, f, nullptr, &statics); };
    frame();
    frame();
    EXPECT_EQ(statics.rebuilds(), 1u) << "nothing changed: the merge is kept";
    post.object().transform().setPosition({3, 0, 10});
    frame();
    // Each change below costs one rebuild: the first frame makes 1, the move 2, the material swap
    // 3 and the deactivation 4.
    EXPECT_EQ(statics.rebuilds(), 2u);
    ASSERT_EQ(statics.chunks().size(), 1u);
    EXPECT_NEAR(statics.chunks()[0].mesh->boundsMin.x, 2.5f, 1e-4f) << "the moved post is drawn where it went";
    post.setMaterial(Asset<Material>(fx.white, "white"));
    frame();
    EXPECT_EQ(statics.chunks()[0].material, fx.white);
    post.object().setActive(false);
    frame();
    // Losing the last static renderer counts as a change too; otherwise the old chunk would go on
    // being drawn.
    EXPECT_TRUE(statics.chunks().empty());
    EXPECT_EQ(statics.rebuilds(), 4u);
}

// A change re-merges only the regions it touches: the far region's merge stays the very same
// mesh (so a backend keeps its upload), and a post moved into another region re-merges both.
TEST(StaticScenery, AChangeMergesOnlyTheRegionsItTouches) {
    Fixture fx;
    StaticScenery statics;
    fx.camera->farClip = 1000;
    MeshRenderer& post = fx.add("cube", {0, 0, 10}, fx.red);
    for (MeshRenderer* r : {&post, &fx.add("cube", {1, 0, 10}, fx.red), &fx.add("cube", {0, 0, 3 * StaticScenery::kRegionSize}, fx.red)})
        r->isStatic = true;
    FrameData f;
    auto frame = [&] { buildFrame(fx.world, 1280, 720, f, nullptr, &statics); };
    auto farMerge = [&]() -> const Mesh* {
        for (const auto& c : statics.chunks())
            if (c.mesh->boundsMin.z > StaticScenery::kRegionSize) return c.mesh.get();
        return nullptr;
    };
    frame();
    EXPECT_EQ(statics.regionMerges(), 2u);
    const Mesh* far = farMerge();
    ASSERT_TRUE(far);
    post.object().transform().setPosition({3, 0, 10});
    frame();
    EXPECT_EQ(statics.regionMerges(), 3u) << "only the near region";
    EXPECT_EQ(farMerge(), far) << "the far merge is kept as it was";
    ASSERT_EQ(statics.chunks().size(), 2u);
    post.object().transform().setPosition({0, 0, 3 * StaticScenery::kRegionSize + 2});
    frame();
    EXPECT_EQ(statics.regionMerges(), 5u) << "the region it left and the one it joined";
    ASSERT_NE(farMerge(), nullptr);
    EXPECT_EQ(farMerge()->triangleCount(), 24u) << "two posts there now";
    post.object().setActive(false);
    frame();
    EXPECT_EQ(farMerge()->triangleCount(), 12u);
    EXPECT_EQ(statics.rebuilds(), 4u);
}

// An animator that goes by its renderers moves its children only while a camera sees them (the
// frame before); out of view or with nothing drawn at all it holds the pose, and coming back
// it is where the clock says. One that always animates moves regardless.
TEST(Culling, AnAnimatorByItsRenderersMovesOnlyWhatACameraSaw) {
    Fixture fx;
    // Makes a root with the animator, an arm it swings and a sleeve with the only mesh, so
    // visibility has to be gathered from a grandchild. All three arms have the same name, so a
    // channel must find its target below its own root.
    auto zombie = [&](const char* name, float z, AnimatorCulling mode) -> SceneObject& {
        SceneObject& root = fx.world.create(name);
        root.transform().setPosition({0, 0, z});
        SceneObject& arm = fx.world.create("Arm", &root);
        auto& r = fx.world.create("Sleeve", &arm).add<MeshRenderer>();
        r.setPrimitive("cube");
        r.setMaterial(Asset<Material>(fx.red, "test"));
        auto& a = root.add<Animator>();
        // The swing is 40° * sin(2π(t + 0.25)), so the phase of 0.25 starts it at its peak. After
        // three frames t is 0.05 and the arm stands at about 38°, well past the 30 checked below.
        a.channels.push_back({"Arm", AnimatorMotion::Swing, {0, 0, 1}, 40, 1, 0.25f});
        a.cullingMode = mode;
        return arm;
    };
    SceneObject& ahead = zombie("Ahead", 10, AnimatorCulling::BasedOnRenderers);
    SceneObject& behind = zombie("Behind", -10, AnimatorCulling::BasedOnRenderers);
    SceneObject& always = zombie("Always", -10, AnimatorCulling::AlwaysAnimate);
    auto turned = [](const SceneObject& o) { return Quat::angle(o.transform().localRotation(), Quat::identity()); };
    // The build after each world frame is what records who was seen, and the next world frame
    // reads it. In the other order the counts of frames below would no longer fit.
    auto drawnFrames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            fx.world.frame(1.0f / 60.0f);
            fx.build();
        }
    };
    drawnFrames(3);
    EXPECT_GT(turned(ahead), 30.0f);
    // Compared exactly, since the rotation must never have been written at all.
    EXPECT_EQ(turned(behind), 0.0f) << "never seen: rest pose";
    EXPECT_GT(turned(always), 30.0f);

    // Headless: nothing is drawn, the one in view holds where it was last seen.
    fx.world.frame(1.0f / 60.0f); // still moves: seen in the frame before
    const Quat held = ahead.transform().localRotation();
    for (int i = 0; i < 10; ++i) fx.world.frame(1.0f / 60.0f);
    EXPECT_EQ(ahead.transform().localRotation(), held);
    EXPECT_NE(always.transform().localRotation(), held);

    // Turned round, the camera sees the other one, which starts where its clock is.
    fx.camera->transform().setRotation(Quat::euler(0, 180, 0));
    // Two are needed: in the first the arm is still unseen and holds, its build sees it, and the
    // second moves it.
    drawnFrames(2);
    auto* a = behind.transform().parent()->object().get<Animator>();
    // If the clock ran on while unseen, 16 frames have passed: t is 0.267 and the swing about -4°.
    // The absolute value is there because Quat::angle gives no sign.
    EXPECT_NEAR(turned(behind), std::fabs(40 * std::sin(2 * kPi * (a->time() + 0.25f))), 0.5f);
    const Quat before = behind.transform().localRotation();
    drawnFrames(1);
    EXPECT_NE(behind.transform().localRotation(), before);
    EXPECT_EQ(ahead.transform().localRotation(), held) << "out of view now";
}
