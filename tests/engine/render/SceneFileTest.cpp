// Render components written in a scene file, as designers write them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Asset.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/register.h"
#include "engine/scene/SceneManager.h"

using namespace zw;

namespace {

// Writes scene JSON to a temporary folder, loads it through a SceneManager and checks that the
// render components come out with the values in the text. The fixture uses two roots: scenes are
// read from its own folder, named by process id, while meshes and materials come from the real
// asset folder. A test creates a World, hands load() the text and then inspects the components
// with findFirst, or reads the error string when the load must be refused. SetUp registers the
// render types first, because a scene names its components by type.
class SceneFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("zedway-render-scenes-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "scenes");
        registerRenderTypes();
        Assets::setRoot(ZEDWAY_ASSETS_DIR);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Writes the text over scenes/Test.json, adds a SceneManager rooted at the temporary folder to
    // w and loads the scene at once. Call it once per World, since it adds the system each time;
    // error takes the reason when it returns false.
    bool load(World& w, const std::string& text, std::string& error) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before loadNow reads the file. Opening it also truncates what an earlier call wrote.
        std::ofstream(dir_ / "scenes/Test.json") << text;
        auto& scenes = w.addSystem<SceneManager>(dir_.string());
        return scenes.loadNow(w, "Test", &error);
    }
    std::filesystem::path dir_;
};

} // namespace

TEST_F(SceneFiles, EveryRenderComponentReadsItsFields) {
    World w;
    std::string error;
    // Each component type appears once in this scene, so findFirst below has no second instance to
    // pick. ASSERT ends the test on a failed load, before those results are dereferenced.
    ASSERT_TRUE(load(w, R"({ "objects": [
      { "name": "Cam", "position": [0, 2, -8],
        "components": [ { "type": "Camera", "fieldOfView": 45, "nearClip": 0.5, "farClip": 300,
                          "clearColor": [0.1, 0.2, 0.3, 1], "clearFlags": 1, "depth": 2 } ] },
      { "name": "Sun", "components": [ { "type": "Light", "color": [1, 0.9, 0.8, 1], "intensity": 1.5 },
                                       { "type": "RenderSettings", "fog": true, "fogStart": 40, "fogEnd": 120,
                                         "groundAmbientColor": [0.1, 0.2, 0.1], "skyZenithColor": [0, 0, 1],
                                         "skyHorizonColor": [1, 1, 1], "sunDiscSize": 3 } ] },
      { "name": "Crate", "components": [ { "type": "BlobShadow", "size": [2, 3], "opacity": 0.4, "fadeHeight": 6 } ] },
      { "name": "Wheel", "components": [ { "type": "MeshRenderer", "mesh": "wheel",
                                           "materials": ["materials/rubber", "materials/metal"] } ] },
      { "name": "Jet", "components": [ { "type": "ParticleEffect", "rate": 80, "lifetime": 0.4, "speed": 9,
                                         "coneAngle": 5, "gravity": -1, "looping": false, "playOnCreate": false,
                                         "softGround": true,
                                         "startColor": [1, 0.6, 0.1, 1], "endColor": [1, 0, 0, 0] } ] },
      { "name": "Zombie",
        "components": [ { "type": "Animator", "speed": 1.5,
                          "channels": [ { "child": "Leg", "motion": 0, "axis": [1, 0, 0], "amplitude": 25,
                                          "frequency": 1.2, "phase": 0.5 } ] } ],
        "children": [ { "name": "Leg" } ] } ] })",
                     error))
        << error;
    const Camera* cam = w.findFirst<Camera>();
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->fieldOfView, 45);
    EXPECT_EQ(cam->farClip, 300);
    // The file gives the flag as the number 1, which must arrive as DepthOnly.
    EXPECT_EQ(cam->clearFlags, CameraClear::DepthOnly);
    EXPECT_EQ(cam->depth, 2);
    EXPECT_NEAR(cam->clearColor.b, 0.3f, 1e-6f);
    EXPECT_EQ(w.findFirst<Light>()->intensity, 1.5f);
    const RenderSettings* rs = w.findFirst<RenderSettings>();
    EXPECT_TRUE(rs->fog);
    // The file gives three numbers here; the missing alpha must become 1.
    EXPECT_EQ(rs->groundAmbientColor, Color(0.1f, 0.2f, 0.1f, 1));
    EXPECT_EQ(rs->skyZenithColor, Color(0, 0, 1, 1));
    EXPECT_EQ(rs->skyHorizonColor, Color(1, 1, 1, 1));
    EXPECT_EQ(rs->sunDiscSize, 3);
    const BlobShadow* shadow = w.findFirst<BlobShadow>();
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->size, Vec2(2, 3));
    EXPECT_EQ(shadow->opacity, 0.4f);
    EXPECT_EQ(shadow->fadeHeight, 6);
    const MeshRenderer* r = w.findFirst<MeshRenderer>();
    ASSERT_TRUE(r);
    // Compares pointers: asking for the primitive by name again must give the very mesh the loader
    // used, not an equal one.
    EXPECT_EQ(r->mesh.get(), Mesh::primitive("wheel").get());
    ASSERT_EQ(r->materials.size(), 2u);
    EXPECT_EQ(r->materials[1].path, "materials/metal");
    const ParticleEffect* p = w.findFirst<ParticleEffect>();
    EXPECT_EQ(p->rate, 80);
    EXPECT_FALSE(p->looping);
    EXPECT_TRUE(p->softGround);
    // playOnCreate is false in the file, so the effect must be idle although its object already
    // exists.
    EXPECT_FALSE(p->playing());
    const Animator* a = w.findFirst<Animator>();
    ASSERT_EQ(a->channels.size(), 1u);
    EXPECT_EQ(a->channels[0].child, "Leg");
    EXPECT_EQ(a->channels[0].phase, 0.5f);

    // A copy keeps its meshes and materials.
    SceneObject& copy = w.spawn(r->object());
    const MeshRenderer* rc = copy.get<MeshRenderer>();
    ASSERT_TRUE(rc);
    // The copy must share the mesh rather than duplicate it, so the pointers have to match; the
    // same goes for the material below.
    EXPECT_EQ(rc->mesh.get(), r->mesh.get());
    ASSERT_EQ(rc->materials.size(), 2u);
    EXPECT_EQ(rc->materials[0].get(), r->materials[0].get());
}

TEST_F(SceneFiles, AMissingMaterialOrMeshStopsTheLoadNamingTheField) {
    struct Case {
        const char* component;
        // Text the error must contain besides the object's name. For the mesh given as 3 it is the
        // key in lower case, which the type name MeshRenderer in a message would not satisfy.
        const char* mentions;
    };
    const Case cases[] = {
        {R"({ "type": "MeshRenderer", "mesh": "cube", "materials": ["materials/no-such"] })", "no-such"},
        {R"({ "type": "MeshRenderer", "mesh": "dodecahedron" })", "dodecahedron"},
        {R"({ "type": "MeshRenderer", "mesh": 3 })", "mesh"},
    };
    for (const Case& c : cases) {
        World w;
        std::string error;
        // The component is spliced into a scene with one object named Box, so the message can be
        // checked for the object as well as for the bad value.
        EXPECT_FALSE(load(w, std::string(R"({ "objects": [ { "name": "Box", "components": [ )") + c.component + " ] } ] }",
                          error))
            << c.component;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_NE(error.find("Box"), std::string::npos) << error;
    }
}
