// Primitive meshes, mesh files and material files, including the files that must be refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Asset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/register.h"

using namespace zw;

TEST(Primitives, EachIsClosedOverItsBoundsWithOutwardFrontFaces) {
    struct Case {
        const char* name;
        Vec3 lo, hi;
        std::size_t subMeshes;
    };
    const Case cases[] = {
        {"cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1},
        {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1},
        {"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, 1},
        {"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, 1},
        {"plane", {-5, 0, -5}, {5, 0, 5}, 1},
        {"wheel", {-0.15f, -0.5f, -0.5f}, {0.15f, 0.5f, 0.5f}, 2},
    };
    for (const Case& c : cases) {
        auto m = Mesh::primitive(c.name);
        ASSERT_TRUE(m) << c.name;
        EXPECT_EQ(m, Mesh::primitive(c.name)) << "one shared copy";
        EXPECT_EQ(m->subMeshes.size(), c.subMeshes) << c.name;
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(m->boundsMin[a], c.lo[a], 1e-4f) << c.name << " axis " << a;
            EXPECT_NEAR(m->boundsMax[a], c.hi[a], 1e-4f) << c.name << " axis " << a;
        }
        std::size_t covered = 0;
        for (const SubMesh& s : m->subMeshes) covered += s.indexCount;
        EXPECT_EQ(covered, m->indices.size()) << c.name;
        const Vec3 centre = (m->boundsMin + m->boundsMax) * 0.5f;
        for (std::size_t t = 0; t < m->indices.size(); t += 3) {
            const auto& a = m->vertices[m->indices[t]];
            const auto& b = m->vertices[m->indices[t + 1]];
            const auto& d = m->vertices[m->indices[t + 2]];
            // Left-handed: counter-clockwise on screen means the cross product faces away from
            // the viewer, so a front face's cross product points into the shape.
            const Vec3 cr = Vec3::cross(b.position - a.position, d.position - a.position);
            const Vec3 n = a.normal + b.normal + d.normal;
            ASSERT_LT(Vec3::dot(cr, n), 0) << c.name << " triangle " << t / 3;
            if (std::string(c.name) != "plane") {
                const Vec3 out = (a.position + b.position + d.position) / 3.0f - centre;
                ASSERT_GE(Vec3::dot(n, out), -1e-4f) << c.name << " normal points inward at triangle " << t / 3;
            }
            ASSERT_NEAR(a.normal.magnitude(), 1, 1e-4f);
        }
    }
    EXPECT_FALSE(Mesh::primitive("cone"));
}

namespace {

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("zedway-render-assets-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "materials");
        std::filesystem::create_directories(dir_ / "meshes");
        registerRenderTypes();
        Assets::setRoot(dir_.string());
    }
    void TearDown() override {
        Assets::setRoot(ZEDWAY_ASSETS_DIR);
        std::filesystem::remove_all(dir_);
    }
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel) << text; }
    std::filesystem::path dir_;
};

} // namespace

TEST_F(Files, MaterialKeysAreRead) {
    write("materials/lamp.json", R"({ "color": [1, 0.5, 0.25, 0.5], "emission": [0.2, 0.3, 0.4], "tiling": [4, 2] })");
    std::string error;
    auto m = Assets::load<Material>("materials/lamp", error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->color, Color(1, 0.5f, 0.25f, 0.5f));
    EXPECT_EQ(m->emission, Color(0.2f, 0.3f, 0.4f, 1));
    EXPECT_EQ(m->tiling, Vec2(4, 2));
    EXPECT_TRUE(m->transparent());
    EXPECT_EQ(m->name, "lamp");
    write("materials/plain.json", "{}");
    auto p = Assets::load<Material>("materials/plain", error);
    ASSERT_TRUE(p) << error;
    EXPECT_EQ(p->color, Color::white());
    EXPECT_FALSE(p->transparent());
}

TEST_F(Files, BadMaterialFilesAreRefusedNamingFileAndKey) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {"{ \"color\": [1, 0, 0", "not a JSON object"},
        {"[1, 0, 0]", "not a JSON object"},
        {R"({ "color": [1, 0] })", "\"color\""},
        {R"({ "color": [1, 0, 0, 1, 1] })", "\"color\""},
        {R"({ "color": ["red", 0, 0] })", "\"color\""},
        {R"({ "color": [-1, 0, 0] })", "\"color\""},
        {R"({ "emission": [1, 1, 1, 1] })", "\"emission\""},
        {R"({ "tiling": 2 })", "\"tiling\""},
        {R"({ "texture": 5 })", "\"texture\""},
        {R"({ "texture": "missing.png" })", "missing.png"},
        {R"({ "colour": [1, 0, 0] })", "unknown key \"colour\""},
    };
    int i = 0;
    for (const Case& c : cases) {
        const std::string name = "materials/bad" + std::to_string(i++);
        write(name + ".json", c.text);
        std::string error;
        EXPECT_FALSE(Assets::load<Material>(name, error)) << c.text;
        EXPECT_NE(error.find(name + ".json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " → " << error;
    }
    write("materials/notapng.png", "this is not an image");
    write("materials/badtex.json", R"({ "texture": "materials/notapng.png" })");
    std::string error;
    EXPECT_FALSE(Assets::load<Material>("materials/badtex", error));
    EXPECT_NE(error.find("cannot read image"), std::string::npos) << error;
    EXPECT_FALSE(Assets::load<Material>("materials/nothere", error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

TEST_F(Files, MeshFieldTakesAPrimitiveNameOrAMeshFile) {
    std::string error;
    auto cube = Assets::load<Mesh>("cube", error);
    ASSERT_TRUE(cube) << error;
    EXPECT_EQ(cube.get(), Mesh::primitive("cube").get());
    write("meshes/tri.json", R"({ "positions": [0,0,0, 1,0,0, 0,1,0], "normals": [0,0,-1, 0,0,-1, 0,0,-1],
                                  "uvs": [0,0, 1,0, 0,1], "indices": [0, 1, 2] })");
    auto tri = Assets::load<Mesh>("meshes/tri", error);
    ASSERT_TRUE(tri) << error;
    EXPECT_EQ(tri->triangleCount(), 1u);
    ASSERT_EQ(tri->subMeshes.size(), 1u);
    EXPECT_EQ(tri->subMeshes[0].indexCount, 3u);
    EXPECT_EQ(tri->boundsMax, Vec3(1, 1, 0));
    EXPECT_FALSE(Assets::load<Mesh>("cone", error)) << "neither a primitive nor a file";
}

TEST_F(Files, BadMeshFilesAreRefused) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {"nope", "not a JSON object"},
        {R"({ "normals": [0,0,1], "indices": [] })", "missing \"positions\""},
        {R"({ "positions": [0,0], "normals": [0,0,1], "indices": [] })", "\"positions\""},
        {R"({ "positions": [0,0,0, 1,1,1], "normals": [0,0,1], "indices": [] })", "different vertex counts"},
        {R"({ "positions": [0,0,0], "normals": [0,0,1], "indices": [0, 0] })", "\"indices\""},
        {R"({ "positions": [0,0,0], "normals": [0,0,1], "indices": [0, 0, 7] })", "does not exist"},
        {R"({ "positions": [0,0,0], "normals": [0,0,1], "indices": [0, 0, -1] })", "does not exist"},
        {R"({ "positions": [0,0,0], "normals": [0,0,1], "indices": [0,0,0], "subMeshes": [[0, 6]] })", "outside"},
        {R"({ "positions": [0,0,0], "normals": [0,0,1], "indices": [0,0,0], "subMeshes": [] })", "\"subMeshes\""},
    };
    int i = 0;
    for (const Case& c : cases) {
        const std::string name = "meshes/bad" + std::to_string(i++);
        write(name + ".json", c.text);
        std::string error;
        EXPECT_FALSE(Assets::load<Mesh>(name, error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " → " << error;
    }
}

TEST(Register, SceneFilesCanNameEveryRenderType) {
    registerRenderTypes();
    for (const char* t : {"MeshRenderer", "Camera", "Light", "RenderSettings", "ParticleEffect", "Animator"})
        EXPECT_NE(TypeRegistry::global().find(t), nullptr) << t;
    EXPECT_TRUE(Assets::hasLoader("mesh"));
    EXPECT_TRUE(Assets::hasLoader("material"));
}

TEST(Register, ShippedMaterialsAllLoad) {
    registerRenderTypes();
    Assets::setRoot(ZEDWAY_ASSETS_DIR);
    for (const auto& e : std::filesystem::directory_iterator(std::string(ZEDWAY_ASSETS_DIR) + "/materials")) {
        std::string error;
        EXPECT_TRUE(Assets::load<Material>("materials/" + e.path().stem().string(), error)) << error;
    }
    for (const char* name : {"red", "white", "grey", "asphalt", "grass", "black", "yellow", "glass", "skin-green"}) {
        std::string error;
        EXPECT_TRUE(Assets::load<Material>(std::string("materials/") + name, error)) << error;
    }
}
