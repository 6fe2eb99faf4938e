// Drawing under a real GL context (Xvfb + llvmpipe under ./check): what lands in the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Asset.h"
#include "engine/core/World.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/register.h"
#include "GlWindow.h"

using namespace zw;

namespace {

// Draws small scenes into a 160 by 120 GL window and checks colours read back from chosen pixels.
// The fixture builds a window, a renderer owned by the world's RenderSystem, a camera at z = -5
// looking along +z over a blue clear colour, and a sun tilted 30 degrees down. A test changes the
// scene, calls frame() and then pixel(), which reads the picture as it stands, so a change needs
// another frame() before it shows. Thresholds are loose where lighting matters and exact for unlit
// colours such as the clear colour.
constexpr int W = 160, H = 120;

struct Rgb {
    int r, g, b;
};

class GlScene : public ::testing::Test {
protected:
    // The order matters: the window supplies the GL context GlRenderer needs, and the asset root
    // and types are set before a test loads a material. A skip or fatal failure here keeps the
    // test body from running, while TearDown still runs and copes with a world_ that was never
    // made.
    void SetUp() override {
        window_ = std::make_unique<test::GlWindow>(W, H);
        if (!window_->ok()) {
            // Without any display there is nothing to draw on; with one, failing to draw is a fault.
            if (!std::getenv("DISPLAY")) GTEST_SKIP() << window_->why();
            FAIL() << window_->why();
        }
        Assets::setRoot(ZEDWAY_ASSETS_DIR);
        registerRenderTypes();
        auto gl = std::make_unique<GlRenderer>(W, H);
        ASSERT_TRUE(gl->ok()) << gl->error();
        // Taken before the move below leaves gl empty.
        gl_ = gl.get();
        world_ = std::make_unique<World>();
        world_->addSystem<RenderSystem>(std::move(gl));

        SceneObject& cam = world_->create("Camera");
        cam.transform().setPosition({0, 0, -5});
        camera_ = &cam.add<Camera>();
        camera_->clearColor = {0.0f, 0.0f, 1.0f, 1};
        SceneObject& sun = world_->create("Sun");
        sun.transform().setEulerAngles({30, 0, 0});
        sun.add<Light>();
    }
    void TearDown() override {
        world_.reset(); // the renderer goes while its context is still current
        window_.reset();
    }

    // Uses EXPECT because gtest's ASSERT macros return without a value and so do not compile in a
    // function that returns one. On failure the caller still gets the asset, which then tests
    // false.
    Asset<Material> material(const std::string& path) {
        std::string error;
        auto m = Assets::load<Material>(path, error);
        EXPECT_TRUE(m) << error;
        return m;
    }
    MeshRenderer& addCube(const Vec3& at, const std::string& mat) {
        SceneObject& o = world_->create("Cube");
        o.transform().setPosition(at);
        auto& r = o.add<MeshRenderer>();
        EXPECT_TRUE(r.setPrimitive("cube"));
        r.setMaterial(material(mat));
        return r;
    }
    // Reads the whole picture back and picks one RGBA pixel, dropping alpha. Row 0 is the top, so
    // pixel(5, 115) starts at byte (115 * 160 + 5) * 4 = 73620. Coordinates must stay within 0-159
    // and 0-119.
    Rgb pixel(int x, int yFromTop) {
        std::vector<std::uint8_t> px;
        gl_->readPixels(px);
        const std::size_t i = (static_cast<std::size_t>(yFromTop) * W + static_cast<std::size_t>(x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
    void frame() { world_->frame(1.0f / 60.0f); }

    // Declared before world_, so that member destruction too would end the world, and with it the
    // renderer, before the window.
    std::unique_ptr<test::GlWindow> window_;
    std::unique_ptr<World> world_;
    // Borrowed from the world, like camera_ below; neither may be used after world_.reset().
    GlRenderer* gl_ = nullptr;
    Camera* camera_ = nullptr;
};

// The process id keeps parallel test processes apart, and name keeps the folders of one process
// apart. Callers remove the folder themselves.
std::filesystem::path tempDir(const char* name) {
    auto d = std::filesystem::temp_directory_path() / ("zedway-render-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::create_directories(d);
    return d;
}

} // namespace

TEST_F(GlScene, RedCubeFillsTheCentreAndTheCornerKeepsTheClearColour) {
    addCube({0, 0, 0}, "materials/red");
    frame();
    const auto file = tempDir("shot") / "frame.png";
    std::string error;
    ASSERT_TRUE(RenderSystem::of(*world_)->screenshot(file.string(), error)) << error;

    int w = 0, h = 0, n = 0;
    // The last argument asks for three channels whatever the file holds, which is why the lookup
    // below steps by 3.
    stbi_uc* png = stbi_load(file.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(png, nullptr);
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);
    auto at = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)) * 3;
        return Rgb{png[i], png[i + 1], png[i + 2]};
    };
    // Copies both pixels out before the buffer is freed. The corner can be compared exactly
    // because the cube does not reach it: it must be the fixture's clear colour 0, 0, 255.
    const Rgb centre = at(W / 2, H / 2), corner = at(0, 0);
    stbi_image_free(png);
    EXPECT_GT(centre.r, 150);
    EXPECT_LT(centre.g, 60);
    EXPECT_LT(centre.b, 60);
    EXPECT_EQ(corner.r, 0);
    EXPECT_EQ(corner.g, 0);
    EXPECT_EQ(corner.b, 255);
    std::filesystem::remove_all(file.parent_path());
}

TEST_F(GlScene, LightTurnsTheFacingSideBrighterThanAmbientAlone) {
    MeshRenderer& cube = addCube({0, 0, 0}, "materials/white");
    frame();
    const Rgb lit = pixel(W / 2, H / 2);
    // Zero intensity leaves the sun in the scene but takes its light away, so what remains on the
    // same face is ambient.
    world_->findFirst<Light>()->intensity = 0;
    frame();
    const Rgb dark = pixel(W / 2, H / 2);
    EXPECT_GT(lit.r, dark.r + 60);
    EXPECT_GT(dark.r, 40) << "ambient light still reaches the surface";
    (void)cube;
}

TEST_F(GlScene, AmbientComesFromTheSkyAboveAndTheGroundBelow) {
    // No sun: a white cube seen from below shows its bottom in the ground's light, seen from
    // above its top in the sky's.
    world_->findFirst<Light>()->intensity = 0;
    SceneObject& env = world_->create("Environment");
    auto& s = env.add<RenderSettings>();
    // Sky and ground get one pure channel each, so the channel that is bright tells which of them
    // lit the face. The white cube lets both through.
    s.ambientColor = {0, 0, 1, 1};
    s.groundAmbientColor = {1, 0, 0, 1};
    addCube({0, 0, 0}, "materials/white");
    camera_->clearColor = {0, 0, 0, 1};
    Transform& cam = camera_->transform();
    // A positive pitch tips the view down and a negative one up, as with the sun's 30 in SetUp.
    // From y = -5 the centre pixel is therefore on the cube's bottom face.
    cam.setPosition({0, -5, 0});
    cam.setEulerAngles({-90, 0, 0}); // looking up
    frame();
    const Rgb below = pixel(W / 2, H / 2);
    cam.setPosition({0, 5, 0});
    cam.setEulerAngles({90, 0, 0}); // looking down
    frame();
    const Rgb above = pixel(W / 2, H / 2);
    EXPECT_GT(below.r, 150);
    EXPECT_LT(below.b, 20);
    EXPECT_GT(above.b, 150);
    EXPECT_LT(above.r, 20);
}

TEST_F(GlScene, ShinyMaterialCatchesTheSunsHighlight) {
    // The camera looks straight at a face the sun lights head-on: where the highlight peaks.
    world_->findFirst<Light>()->transform().setEulerAngles({0, 0, 0}); // shining along +z, at the face
    std::string error;
    auto matt = Material::parse(R"({ "color": [0.3, 0.3, 0.3], "specular": 0 })", "matt.json", ".", error);
    auto shiny = Material::parse(R"({ "color": [0.3, 0.3, 0.3], "specular": 1 })", "shiny.json", ".", error);
    ASSERT_TRUE(matt && shiny) << error;
    MeshRenderer& cube = addCube({0, 0, 0}, "materials/white");
    // Both materials go on the same cube under the same light and differ in nothing but specular,
    // so the gain between the two pictures is the highlight.
    cube.setMaterial(Asset<Material>(matt, "matt"));
    frame();
    const Rgb m = pixel(W / 2, H / 2);
    cube.setMaterial(Asset<Material>(shiny, "shiny"));
    frame();
    const Rgb sh = pixel(W / 2, H / 2);
    EXPECT_GT(sh.r, m.r + 100);
    EXPECT_GT(sh.b, m.b + 100) << "the highlight is the light's colour, not the surface's";
}

TEST_F(GlScene, SkyDomeRunsFromHorizonToZenithWithTheSunDisc) {
    SceneObject& env = world_->create("Environment");
    auto& s = env.add<RenderSettings>();
    s.skyZenithColor = {0, 0, 1, 1};
    s.skyHorizonColor = {1, 1, 1, 1};
    s.sunDiscSize = 8;
    camera_->clearFlags = CameraClear::Sky;
    camera_->clearColor = {1, 0, 0, 1}; // never shown under a sky
    Light* sun = world_->findFirst<Light>();
    sun->color = {1, 1, 0, 1};
    // The sun 20 degrees up, straight ahead; the camera level, looking along +z.
    sun->transform().setEulerAngles({20, 180, 0});
    frame();
    // The top sample sits 40 columns off centre to keep clear of the sun. With a 60 degree
    // vertical view, the middle of a disc 20 degrees up lies 60 * tan 20 / tan 30 = 37.8 rows
    // above the centre, so a sample 36 rows up falls inside it.
    const Rgb top = pixel(W / 2 + 40, 2), horizon = pixel(5, H / 2), sunPx = pixel(W / 2, H / 2 - 36);
    EXPECT_GT(top.b, 200);
    EXPECT_LT(top.r, top.b - 20) << "bluer towards the zenith";
    EXPECT_GT(horizon.r, 230);
    EXPECT_GT(horizon.g, 230) << "white at eye level";
    EXPECT_GT(sunPx.r, 240);
    EXPECT_GT(sunPx.g, 240);
    EXPECT_LT(sunPx.b, 100) << "the disc takes the light's colour";
    // With fog the horizon takes the fog colour, so far objects fade into it.
    s.fog = true;
    s.fogColor = {0, 1, 0, 1};
    frame();
    // The horizon was white before, so strong green alone would prove nothing; red dropping below
    // 20 shows that the fog colour replaced it.
    const Rgb fogged = pixel(5, H / 2);
    EXPECT_LT(fogged.r, 20);
    EXPECT_GT(fogged.g, 230);
}

TEST_F(GlScene, BlobShadowDarkensTheGroundUnderItsObject) {
    SceneObject& ground = world_->create("Ground");
    ground.transform().setPosition({0, -1, 0});
    auto& gr = ground.add<MeshRenderer>();
    ASSERT_TRUE(gr.setPrimitive("plane"));
    gr.setMaterial(material("materials/white"));
    Transform& cam = camera_->transform();
    cam.setPosition({0, 5, 0});
    cam.setEulerAngles({90, 0, 0}); // looking down at the ground
    frame();
    // Measured before the crate exists, so it is the ground's unshadowed brightness. It also
    // serves as the reference for pixels elsewhere on the plane, which assumes the ground is
    // evenly lit.
    const Rgb bare = pixel(W / 2, H / 2);
    SceneObject& crate = world_->create("Crate");
    crate.transform().setPosition({0, -0.5f, 0});
    crate.add<BlobShadow>().size = {3, 3};
    SceneObject& box = world_->create("Box", &crate);
    box.transform().setLocalScale({0.2f, 0.2f, 0.2f}); // small, so the ground around it shows
    box.transform().setLocalPosition({0, 0.4f, 0});
    auto& br = box.add<MeshRenderer>();
    ASSERT_TRUE(br.setPrimitive("cube"));
    br.setMaterial(material("materials/white"));
    // The probe finds the ground plane; the shadow's centre is beside the little box.
    RenderSystem::of(*world_)->setGroundProbe([](const SceneObject&, const Vec3& from, float, GroundHit& hit) {
        // Answers for any position with the point straight below it on the plane at y = -1;
        // returning true reports a hit.
        hit.point = {from.x, -1, from.z};
        return true;
    });
    frame();
    // The ground is 6 units below the camera, about 17 pixels per unit, so 12 pixels is 0.7 units
    // from the shadow's centre. The box reaches about 2 pixels either side, so this sample is
    // ground and not box. Pixel (5, 5) is more than 4 units out.
    const Rgb shaded = pixel(W / 2 + 12, H / 2), outside = pixel(5, 5);
    EXPECT_LT(shaded.r, bare.r - 50);
    EXPECT_NEAR(outside.r, bare.r, 3) << "the shadow ends softly inside its square";
}

TEST_F(GlScene, MaterialSwappedAtRunTimeShowsOnTheNextFrame) {
    MeshRenderer& cube = addCube({0, 0, 0}, "materials/red");
    // Drawing once with red first matters: the renderer has then already used the old material, so
    // a stale one would show up in the second frame.
    frame();
    EXPECT_LT(pixel(W / 2, H / 2).g, 60);
    cube.setMaterial(material("materials/yellow"));
    frame();
    const Rgb c = pixel(W / 2, H / 2);
    EXPECT_GT(c.r, 150);
    EXPECT_GT(c.g, 120);
    EXPECT_LT(c.b, 60);
}

TEST_F(GlScene, FogCoversFarObjectsWithItsColour) {
    // The front face is 99.5 units from the camera. With a 60 degree vertical view a unit cube
    // there is 103.9 / 99.5 = 1.04 pixels wide, just enough to cover the sampled centre pixel.
    // Moved several units further away it could miss that pixel.
    addCube({0, 0, 95}, "materials/red");
    SceneObject& env = world_->create("Environment");
    auto& s = env.add<RenderSettings>();
    frame();
    const Rgb clear = pixel(W / 2, H / 2);
    EXPECT_GT(clear.r, 100) << "without fog the far cube shows red";
    s.fog = true;
    s.fogColor = {0, 1, 0, 1};
    // The cube lies well past fogEnd, so the fog must hide it completely; the checks leave two
    // colour steps for rounding.
    s.fogStart = 10;
    s.fogEnd = 50;
    frame();
    const Rgb fogged = pixel(W / 2, H / 2);
    EXPECT_LE(fogged.r, 2);
    EXPECT_GE(fogged.g, 253);
}

// Below 1, the 3D view is drawn smaller and stretched over the window: about scale² of the
// fragments, the same picture in the large, while the overlay keeps single pixels and the
// screenshot the window's size.
TEST_F(GlScene, RenderScaleShadesFewerFragmentsAndKeepsTheOverlaySharp) {
    addCube({0, 0, 0}, "materials/red");
    auto countAt = [&](float scale) {
        RenderSystem::of(*world_)->setRenderScale(scale);
        // Counts come in a few frames late: a read-back waits for the frame drawn after the
        // change, and the next frame picks its count up.
        frame();
        pixel(0, 0);
        frame();
        return gl_->fragmentsDrawn();
    };
    const double full = countAt(1);
    ASSERT_GT(full, 0) << "the cube's fragments are counted";
    EXPECT_LT(full, W * H * 0.6) << "the clear is no fragment";
    const double quarter = countAt(0.25f);
    EXPECT_NEAR(quarter / full, 1.0 / 16, 0.03);

    Quad2D line;
    line.min = {80, 0};
    line.max = {81, static_cast<float>(H)};
    line.color = {0, 1, 0, 1};
    world_->overlay().quads.push_back(line);
    frame();
    EXPECT_EQ(pixel(80, 10).g, 255);
    EXPECT_EQ(pixel(79, 10).g, 0) << "one pixel wide at the window's size";
    EXPECT_EQ(pixel(81, 10).g, 0);
    const Rgb centre = pixel(W / 2 + 10, H / 2), corner = pixel(2, 2);
    EXPECT_GT(centre.r, 150);
    EXPECT_EQ(corner.b, 255);
    const auto file = tempDir("scaled") / "frame.png";
    std::string error;
    ASSERT_TRUE(RenderSystem::of(*world_)->screenshot(file.string(), error)) << error;
    int w = 0, h = 0, n = 0;
    ASSERT_TRUE(stbi_info(file.string().c_str(), &w, &h, &n));
    EXPECT_EQ(w, W);
    EXPECT_EQ(h, H);
    std::filesystem::remove_all(file.parent_path());
}

TEST_F(GlScene, OverlayDrawsOverTheSceneInPixelsFromBottomLeftAndIsClearedAfter) {
    addCube({0, 0, 0}, "materials/red");
    auto& quads = world_->overlay().quads;
    Quad2D plain;
    // Overlay y runs up while pixel() counts rows down. This quad's y range 0-20 is the bottom of
    // the picture, so it is sampled at row H - 5.
    plain.min = {0, 0};
    plain.max = {20, 20};
    plain.color = {0, 1, 0, 1};
    quads.push_back(plain);
    // A picture: a 2 × 1 image, left half white, right half black, tinted yellow.
    auto img = std::make_shared<Image2D>();
    img->width = 2;
    img->height = 1;
    // The right pixel is opaque black: the tint must keep it black, and it must hide the red cube
    // behind. Were it see-through, the sample there would be strongly red.
    img->rgba = {255, 255, 255, 255, 0, 0, 0, 255};
    Quad2D pic;
    pic.min = {W / 2.0f - 20, H / 2.0f - 10};
    pic.max = {W / 2.0f + 20, H / 2.0f + 10};
    pic.color = {1, 1, 0, 1};
    pic.image = img;
    quads.push_back(pic);
    // Clipped to its left half: the right half shows what is under it.
    Quad2D clipped = plain;
    clipped.min = {W - 20.0f, H - 20.0f};
    clipped.max = {static_cast<float>(W), static_cast<float>(H)};
    clipped.color = {1, 1, 1, 1};
    // The quad covers x 140-160 and the clip 140-150, so the sample at 145 is white and the one at
    // 155 falls outside. The clear colour there is blue, hence red 0 and blue 255.
    clipped.clipMin = {W - 20.0f, 0};
    clipped.clipMax = {W - 10.0f, static_cast<float>(H)};
    quads.push_back(clipped);
    frame();

    const Rgb bottomLeft = pixel(5, H - 5);
    EXPECT_EQ(bottomLeft.g, 255);
    EXPECT_EQ(bottomLeft.r, 0);
    // The picture spans x 60-100. Samples at 65 and 95 sit near its outer edges, away from the
    // middle, where filtering may mix the two image pixels.
    const Rgb picLeft = pixel(W / 2 - 15, H / 2), picRight = pixel(W / 2 + 15, H / 2);
    EXPECT_GT(picLeft.r, 240);
    EXPECT_GT(picLeft.g, 240);
    EXPECT_LT(picLeft.b, 15);
    EXPECT_LT(picRight.r, 15);
    EXPECT_LT(picRight.g, 15);
    const Rgb inClip = pixel(W - 15, 5), outClip = pixel(W - 5, 5);
    EXPECT_EQ(inClip.r, 255);
    EXPECT_EQ(inClip.b, 255);
    EXPECT_EQ(outClip.r, 0) << "outside its clip rectangle the quad leaves the clear colour";
    EXPECT_EQ(outClip.b, 255);
    // A frame must leave the list empty, so quads have to be pushed again for each frame that
    // shows them.
    EXPECT_TRUE(world_->overlay().quads.empty());
}

TEST_F(GlScene, TextureFromPngMultipliesTheMaterialColour) {
    const auto dir = tempDir("tex");
    std::filesystem::create_directories(dir / "materials");
    // One opaque blue pixel. Multiplied by the white material colour it leaves only blue, so red
    // and green must vanish even though the face is lit.
    const std::uint8_t blue[4] = {0, 0, 255, 255};
    ASSERT_TRUE(stbi_write_png((dir / "blue.png").string().c_str(), 1, 1, 4, blue, 4));
    std::ofstream(dir / "materials/tinted.json") << R"({ "color": [1, 1, 1], "texture": "blue.png" })";
    std::string error;
    // The picture lies in the root and not in the materials folder, so its name has to resolve
    // against the root passed as the second argument.
    auto m = Material::load((dir / "materials/tinted").string(), dir.string(), error);
    ASSERT_TRUE(m) << error;
    camera_->clearColor = {0, 0, 0, 1};
    MeshRenderer& cube = addCube({0, 0, 0}, "materials/white");
    cube.setMaterial(Asset<Material>(m, "materials/tinted"));
    frame();
    const Rgb c = pixel(W / 2, H / 2);
    EXPECT_LT(c.r, 10);
    EXPECT_LT(c.g, 10);
    EXPECT_GT(c.b, 150);
    std::filesystem::remove_all(dir);
}

TEST_F(GlScene, TilingAndWrapModeReachTheDrawnSurface) {
    // A 2 x 1 picture, red then green, across a wide face: at a quarter of the face each, the
    // samples read red/green/red/green when it repeats twice, and red then green to the end
    // when the second copy is clamped to the edge pixel.
    std::string error;
    auto base = Material::load(std::string(ZEDWAY_ASSETS_DIR) + "/materials/white", ZEDWAY_ASSETS_DIR, error);
    ASSERT_TRUE(base) << error;
    const auto dir = tempDir("tiling");
    std::filesystem::copy_file(std::filesystem::path(ZEDWAY_FIXTURES_DIR) / "render/red-green-2x1.png", dir / "rg.png");
    struct Case {
        const char* json;
        const char* want; // r or g per quarter, left to right
    };
    const Case cases[] = {
        {R"({ "texture": "rg.png", "specular": 0 })", "rrgg"},
        {R"({ "texture": "rg.png", "tiling": [2, 1], "specular": 0 })", "rgrg"},
        {R"({ "texture": "rg.png", "tiling": [2, 1], "wrap": "clamp", "specular": 0 })", "rggg"},
    };
    camera_->clearColor = {0, 0, 0, 1};
    MeshRenderer& wall = addCube({0, 0, 0}, "materials/white");
    // Stretching x and y makes the face 4 units wide, while depth stays 1. The front therefore
    // stays at z = -0.5, which is the 4.5 units from the camera used below.
    wall.object().transform().setLocalScale({4, 4, 1});
    for (const Case& c : cases) {
        auto m = Material::parse(c.json, (dir / "m.json").string(), dir.string(), error);
        ASSERT_TRUE(m) << error;
        wall.setMaterial(Asset<Material>(m, c.json));
        frame();
        std::string got;
        // The face is 4 units wide at 4.5 from the camera: about 92 of the 160 pixels.
        const float faceWidth = 4.0f / (2 * 4.5f * std::tan(30.0f * 3.14159265f / 180) * W / H) * W;
        for (int q = 0; q < 4; ++q) {
            // Samples the middle of each quarter. With a face width of 92.4 the columns are 45,
            // 68, 91 and 114, as far as possible from the lines where red and green may meet.
            const int x = static_cast<int>(W / 2.0f - faceWidth / 2 + faceWidth * (0.125f + 0.25f * q));
            const Rgb p = pixel(x, H / 2);
            // A colour needs a lead of more than 20 to count. Anything closer becomes '?', which
            // is in none of the expected strings and so fails the case.
            got += p.r > p.g + 20 ? 'r' : p.g > p.r + 20 ? 'g' : '?';
        }
        EXPECT_EQ(got, c.want) << c.json;
    }
    std::filesystem::remove_all(dir);
}

TEST_F(GlScene, EmissionFromTheTextureGlowsOnlyWhereThePictureIsBright) {
    // A black surface that glows white, over a red-then-green picture: the glow is white across
    // the face, or takes the picture's colour when the texture drives it.
    std::string error;
    const auto dir = tempDir("glow");
    std::filesystem::copy_file(std::filesystem::path(ZEDWAY_FIXTURES_DIR) / "render/red-green-2x1.png", dir / "rg.png");
    struct Case {
        const char* json;
        const char* want; // w(hite), r or g at a quarter and three quarters of the face
    };
    // The last case asks for emission from a texture but names none, and must still glow plain
    // white.
    const Case cases[] = {
        {R"({ "texture": "rg.png", "tint": [0, 0, 0], "emission": [1, 1, 1] })", "ww"},
        {R"({ "texture": "rg.png", "tint": [0, 0, 0], "emission": [1, 1, 1], "emissionFromTexture": true })", "rg"},
        {R"({ "color": [0, 0, 0], "emission": [1, 1, 1], "emissionFromTexture": true })", "ww"},
    };
    camera_->clearColor = {0, 0, 0, 1};
    MeshRenderer& wall = addCube({0, 0, 0}, "materials/white");
    wall.object().transform().setLocalScale({4, 4, 1});
    for (const Case& c : cases) {
        auto m = Material::parse(c.json, (dir / "m.json").string(), dir.string(), error);
        ASSERT_TRUE(m) << error;
        wall.setMaterial(Asset<Material>(m, c.json));
        frame();
        std::string got;
        const float faceWidth = 4.0f / (2 * 4.5f * std::tan(30.0f * 3.14159265f / 180) * W / H) * W;
        for (float at : {0.25f, 0.75f}) {
            // The two columns are 56 and 103, the middles of the red and the green half of the
            // face.
            const Rgb p = pixel(static_cast<int>(W / 2.0f - faceWidth / 2 + faceWidth * at), H / 2);
            got += p.r > 200 && p.g > 200 && p.b > 200 ? 'w' : p.r > 150 && p.g < 60 ? 'r' : p.g > 150 && p.r < 60 ? 'g' : '?';
        }
        EXPECT_EQ(got, c.want) << c.json;
    }
    std::filesystem::remove_all(dir);
}

TEST_F(GlScene, ParticlesShowAsBillboardsInFrontOfTheCamera) {
    camera_->clearColor = {0, 0, 0, 1};
    SceneObject& fx = world_->create("Sparks");
    auto& p = fx.add<ParticleEffect>();
    // Nothing may be emitted before emit(1): the first picture has to be black at the centre, or
    // the second would prove nothing.
    p.playOnCreate = false;
    p.stop();
    p.speed = 0;
    p.size = 1;
    p.lifetime = 5;
    // Equal start and end colours, zero speed and a 5 second lifetime keep the particle in place
    // and unchanged as it ages by a frame of 1/60 s.
    p.startColor = p.endColor = {1, 1, 0, 1};
    frame();
    EXPECT_EQ(pixel(W / 2, H / 2).r, 0);
    p.emit(1);
    frame();
    const Rgb c = pixel(W / 2, H / 2);
    EXPECT_GT(c.r, 200);
    EXPECT_GT(c.g, 200);
    EXPECT_LT(c.b, 30);
}

TEST_F(GlScene, TurnedOverlayQuadSwingsAboutItsPivot) {
    // A needle 60 px long and 6 px thick, lying along +x from the pivot, turned a quarter
    // counter-clockwise: it now points up.
    auto& quads = world_->overlay().quads;
    Quad2D needle;
    needle.pivot = {W / 2.0f, H / 2.0f};
    needle.min = {W / 2.0f, H / 2.0f - 3};
    needle.max = {W / 2.0f + 60, H / 2.0f + 3};
    needle.color = {1, 1, 1, 1};
    // Turned about (80, 60), the needle goes from x 80-140, y 57-63 to x 77-83, y 60-120, with y
    // counted from the bottom. The sample above hits it; the one to the right lies inside the
    // unturned needle and must now show something else.
    needle.rotation = 90;
    quads.push_back(needle);
    frame();
    const Rgb above = pixel(W / 2, H / 2 - 40); // rows counted from the top: 40 px above the pivot
    const Rgb right = pixel(W / 2 + 40, H / 2);
    EXPECT_EQ(above.g, 255) << "the turned needle covers the pixels above the pivot";
    EXPECT_NE(right.g, 255) << "and no longer the ones to its right";
}

TEST_F(GlScene, FadeFromBlackFoldedIntoTheViewLooksAsTheVeilBlendedOverIt) {
    addCube({0, 0, 0}, "materials/red");
    addCube({1.2f, 0.6f, 1}, "materials/asphalt");
    addCube({-1.2f, -0.6f, 1}, "materials/car-headlight"); // glowing past white
    auto& quads = world_->overlay().quads;
    auto frameWith = [&](bool foldable, float alpha) {
        quads.clear();
        Quad2D veil;
        veil.min = {0, 0};
        veil.max = {static_cast<float>(W), static_cast<float>(H)};
        veil.color = {0, 0, 0, alpha};
        // A quad of nothing in front keeps the veil from being the first: blended as drawn.
        if (!foldable) quads.push_back(Quad2D{});
        quads.push_back(veil);
        Quad2D badge;
        badge.min = {4, 4};
        badge.max = {14, 14};
        badge.color = {0, 1, 0, 1};
        quads.push_back(badge); // over the veil: not darkened by it
        frame();
        std::vector<std::uint8_t> px;
        gl_->readPixels(px);
        return px;
    };
    const auto plain = frameWith(true, 0);
    for (float alpha : {0.3f, 0.86f, 1.0f}) {
        const auto folded = frameWith(true, alpha), blended = frameWith(false, alpha);
        ASSERT_EQ(folded.size(), blended.size());
        int worst = 0;
        for (std::size_t i = 0; i < folded.size(); ++i) worst = std::max(worst, std::abs(folded[i] - blended[i]));
        EXPECT_LE(worst, 2) << "alpha " << alpha << ": at most rounding apart";
        const std::size_t centre = (static_cast<std::size_t>(H / 2) * W + W / 2) * 4;
        EXPECT_NEAR(folded[centre], plain[centre] * (1 - alpha), 2) << "alpha " << alpha << ": the cube darkened";
        const std::size_t badge = (static_cast<std::size_t>(H - 9) * W + 9) * 4;
        EXPECT_EQ(folded[badge + 1], 255) << "alpha " << alpha << ": the HUD over the veil keeps its colour";
    }
}
