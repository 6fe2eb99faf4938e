// Culling, batching and camera ordering, worked out without drawing anything.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSystem.h"

using namespace zw;

namespace {

std::shared_ptr<const Material> makeMaterial(Color c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    return m;
}

struct Fixture {
    World world;
    Camera* camera;
    std::shared_ptr<const Material> red = makeMaterial(Color::red()), white = makeMaterial(Color::white());
    Fixture() {
        SceneObject& cam = world.create("Camera");
        camera = &cam.add<Camera>();
        camera->fieldOfView = 60;
        camera->farClip = 100;
    }
    MeshRenderer& add(const char* mesh, const Vec3& at, const std::shared_ptr<const Material>& m, Vec3 scale = Vec3::one()) {
        SceneObject& o = world.create(mesh);
        o.transform().setPosition(at);
        o.transform().setLocalScale(scale);
        auto& r = o.add<MeshRenderer>();
        r.setPrimitive(mesh);
        r.setMaterial(Asset<Material>(m, "test"));
        return r;
    }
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
    for (const Case& c : cases) {
        Fixture fx;
        fx.add("cube", c.at, fx.red, c.scale);
        const FrameData f = fx.build();
        ASSERT_EQ(f.views.size(), 1u);
        EXPECT_EQ(f.stats.drawn, c.drawn ? 1u : 0u) << c.what;
        EXPECT_EQ(f.stats.culled, c.drawn ? 0u : 1u) << c.what;
    }
}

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
    r.object().transform().setParent(&parent.transform(), true);
    parent.transform().setPosition({0, 0, 50});
    EXPECT_EQ(fx.build().stats.drawn, 0u);
}

TEST(Culling, SwitchedOffObjectsAndDisabledRenderersAreNotLookedAt) {
    Fixture fx;
    MeshRenderer& a = fx.add("cube", {0, 0, 10}, fx.red);
    MeshRenderer& b = fx.add("cube", {1, 0, 10}, fx.red);
    fx.add("cube", {-1, 0, 10}, fx.red);
    a.object().setActive(false);
    b.setEnabled(false);
    FrameData f = fx.build();
    EXPECT_EQ(f.stats.renderers, 1u);
    EXPECT_EQ(f.stats.drawn, 1u);
    a.object().setActive(true);
    b.setEnabled(true);
    EXPECT_EQ(fx.build().stats.drawn, 3u);
    fx.world.destroy(a.object());
    fx.world.frame(0.016f);
    EXPECT_EQ(fx.build().stats.drawn, 2u);
}

TEST(Batching, OneInstancedDrawPerMeshAndMaterial) {
    Fixture fx;
    for (int i = 0; i < 3; ++i) fx.add("cube", {static_cast<float>(i), 0, 10}, fx.red);
    for (int i = 0; i < 2; ++i) fx.add("cube", {static_cast<float>(i), 2, 10}, fx.white);
    fx.add("sphere", {0, -2, 10}, fx.red);
    fx.add("cube", {0, 0, -10}, fx.red); // culled: not in any batch
    const FrameData f = fx.build();
    const auto& batches = f.views[0].opaque;
    ASSERT_EQ(batches.size(), 3u);
    std::size_t redCubes = 0, whiteCubes = 0, redSpheres = 0;
    for (const DrawBatch& b : batches) {
        if (b.mesh == Mesh::primitive("cube") && b.material == fx.red) redCubes = b.instanceCount();
        if (b.mesh == Mesh::primitive("cube") && b.material == fx.white) whiteCubes = b.instanceCount();
        if (b.mesh == Mesh::primitive("sphere") && b.material == fx.red) redSpheres = b.instanceCount();
    }
    EXPECT_EQ(redCubes, 3u);
    EXPECT_EQ(whiteCubes, 2u);
    EXPECT_EQ(redSpheres, 1u);
    EXPECT_EQ(f.stats.batches, 3u);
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
    Mat4 m;
    std::copy(inst.begin(), inst.begin() + 16, m.m.begin());
    // Local +z (scaled by 4) turned 90° about y points along world +x.
    const Vec3 p = m.transformPoint({0, 0, 1});
    EXPECT_NEAR(p.x, 1 + 4, 1e-4f);
    EXPECT_NEAR(p.y, 2, 1e-4f);
    EXPECT_NEAR(p.z, 10, 1e-4f);
    // The normal matrix undoes the scale: a +y face stays pointing +y with unit length after normalising.
    const Vec3 n{inst[16] * 0 + inst[19] * 1 + inst[22] * 0, inst[17] * 0 + inst[20] * 1 + inst[23] * 0,
                 inst[18] * 0 + inst[21] * 1 + inst[24] * 0};
    const Vec3 nn = n.normalized();
    EXPECT_NEAR(nn.y, 1, 1e-4f);
}

TEST(Batching, MaterialSwapMovesTheObjectToAnotherBatch) {
    Fixture fx;
    MeshRenderer& a = fx.add("cube", {0, 0, 10}, fx.red);
    fx.add("cube", {1, 0, 10}, fx.red);
    EXPECT_EQ(fx.build().views[0].opaque.size(), 1u);
    a.setMaterial(Asset<Material>(fx.white, "white"));
    const FrameData f = fx.build();
    ASSERT_EQ(f.views[0].opaque.size(), 2u);
    EXPECT_EQ(f.views[0].opaque[0].instanceCount() + f.views[0].opaque[1].instanceCount(), 2u);
}

TEST(Batching, EachSubMeshTakesItsMaterialAndTheLastCoversTheRest) {
    Fixture fx;
    MeshRenderer& w = fx.add("wheel", {0, 0, 10}, fx.red);
    FrameData f = fx.build();
    ASSERT_EQ(f.views[0].opaque.size(), 2u) << "tyre and hub, both red";
    EXPECT_EQ(f.views[0].opaque[0].material, fx.red);
    EXPECT_EQ(f.views[0].opaque[1].material, fx.red);
    w.materials.push_back(Asset<Material>(fx.white, "white"));
    f = fx.build();
    ASSERT_EQ(f.views[0].opaque.size(), 2u);
    for (const DrawBatch& b : f.views[0].opaque) EXPECT_EQ(b.material, b.subMesh == 0 ? fx.red : fx.white);
}

TEST(Batching, TransparentObjectsDrawAfterOpaqueOnesFarthestFirst) {
    Fixture fx;
    auto glass = makeMaterial({1, 1, 1, 0.5f});
    fx.add("cube", {0, 0, 5}, glass);
    fx.add("cube", {0, 0, 20}, glass);
    fx.add("cube", {0, 0, 12}, glass);
    fx.add("cube", {0, 0, 30}, fx.red);
    const FrameData f = fx.build();
    EXPECT_EQ(f.views[0].opaque.size(), 1u);
    ASSERT_EQ(f.views[0].transparent.size(), 3u);
    EXPECT_GT(f.views[0].transparent[0].sortDistance, f.views[0].transparent[1].sortDistance);
    EXPECT_GT(f.views[0].transparent[1].sortDistance, f.views[0].transparent[2].sortDistance);
    EXPECT_NEAR(f.views[0].transparent[0].sortDistance, 20, 1e-3f);
}

TEST(Frame, CamerasDrawByDepthAndDepthOnlyKeepsWhatIsUnder) {
    Fixture fx;
    SceneObject& o = fx.world.create("Overlay camera");
    auto& top = o.add<Camera>();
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
    EXPECT_FALSE(f.views[2].clearColorBuffer);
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
    EXPECT_NEAR(f.lighting.lightColor.r, 2, 1e-5f);
    EXPECT_NEAR(f.lighting.lightColor.g, 1, 1e-5f);
    EXPECT_TRUE(f.lighting.fog);
    EXPECT_GT(f.lighting.fogEnd, f.lighting.fogStart);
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
    for (int i = 0; i < 3; ++i) fx.world.frame(1.0f / 60);
    FrameData f = fx.build();
    ASSERT_EQ(f.views.size(), 1u);
    ASSERT_EQ(f.views[0].opaque.size(), 2u) << "textured and plain surfaces batch apart";
    const DrawBatch& textured = f.views[0].opaque[0].material == fx.red ? f.views[0].opaque[1] : f.views[0].opaque[0];
    ASSERT_TRUE(textured.material->texture);
    EXPECT_EQ(textured.material->texture->levels.size(), 3u);
    EXPECT_EQ(textured.material->tiling, Vec2(4, 4));
}
