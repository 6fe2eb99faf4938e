// Liveries: drawn to the same layout the car generator gives the shells' uvs, in the paint the
// car already wears, with the name reading from outside on both sides.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "tools/texgen/Lettering.h"
#include "tools/texgen/Livery.h"

using namespace zw;
using namespace zw::tex;
using nlohmann::json;

namespace {

json readAsset(const std::string& path) {
    std::ifstream in(std::string(ZEDWAY_ASSETS_DIR) + "/" + path);
    return json::parse(in, nullptr, false);
}

const json* child(const json& o, const std::string& name) {
    if (!o.contains("children")) return nullptr;
    for (const json& c : o["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

// Mean difference per channel over a w × h box centred at a and at b (b's box read mirrored
// left to right when `mirror`).
float boxDifference(const Pixmap& img, Vec2 a, Vec2 b, int w, int h, bool mirror) {
    float sum = 0;
    for (int j = -h / 2; j < h / 2; ++j)
        for (int i = -w / 2; i < w / 2; ++i) {
            const Color& p = img.at(static_cast<int>(std::lround(a.x)) + i, static_cast<int>(std::lround(a.y)) + j);
            const Color& q = img.at(static_cast<int>(std::lround(b.x)) + (mirror ? -i : i), static_cast<int>(std::lround(b.y)) + j);
            sum += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b);
        }
    return sum / static_cast<float>(3 * w * h);
}

} // namespace

TEST(TexgenLivery, LayoutIsTheOneTheShellsUvsUse) {
    for (const LiveryRecipe& r : liveryRecipes()) {
        SCOPED_TRACE(r.key);
        const json mesh = readAsset("meshes/cars/" + r.mesh + "-body.json");
        ASSERT_TRUE(mesh.is_object());
        const auto& pos = mesh["positions"];
        const auto& nrm = mesh["normals"];
        const auto& uvs = mesh["uvs"];
        const auto& idx = mesh["indices"];
        const int first = mesh["subMeshes"][0][0], count = mesh["subMeshes"][0][1];
        ASSERT_GT(count, 0);
        float worst = 0, lo = 1, hi = 0;
        for (int n = first; n < first + count; ++n) {
            const std::size_t v = idx[static_cast<std::size_t>(n)];
            const Vec3 p{pos[3 * v], pos[3 * v + 1], pos[3 * v + 2]}, nv{nrm[3 * v], nrm[3 * v + 1], nrm[3 * v + 2]};
            const Vec2 want = liveryPixel(r.body, p, nv);
            const Vec2 got{uvs[2 * v].get<float>() * kLiverySize, uvs[2 * v + 1].get<float>() * kLiverySize};
            worst = std::max({worst, std::fabs(want.x - got.x), std::fabs(want.y - got.y)});
            lo = std::min({lo, uvs[2 * v].get<float>(), uvs[2 * v + 1].get<float>()});
            hi = std::max({hi, uvs[2 * v].get<float>(), uvs[2 * v + 1].get<float>()});
        }
        // The mesh stores uvs to four places: a tenth of a pixel.
        EXPECT_LT(worst, 0.2f);
        EXPECT_GE(lo, 0.0f);
        EXPECT_LE(hi, 1.0f);

        // The wheels the lettering keeps clear of are where the car stands on them.
        const json car = readAsset("templates/cars/" + r.mesh + ".json");
        ASSERT_TRUE(car.is_object());
        const json* wheels = child(car["objects"][0], "Wheels");
        ASSERT_NE(wheels, nullptr);
        const json* front = child(*wheels, "WheelFL");
        ASSERT_NE(front, nullptr);
        EXPECT_NEAR((*front)["position"][2].get<float>(), r.body.wheelbase / 2, 1e-3f);
        EXPECT_NEAR((*front)["components"][0]["radius"].get<float>(), r.body.wheelRadius, 1e-3f);
    }
}

TEST(TexgenLivery, KeepsTheCarsPaintAndIsWornByItsShell) {
    for (const LiveryRecipe& r : liveryRecipes()) {
        SCOPED_TRACE(r.key);
        const json paint = readAsset("materials/" + r.paintMaterial + ".json");
        ASSERT_TRUE(paint.is_object());
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(paint["color"][c].get<float>(), (&r.paint.r)[c], 1e-4f);
        // Most of the picture is that paint, untouched.
        const Pixmap img = livery(r);
        const std::vector<std::uint8_t> bytes = rawBytes(img, 3);
        std::map<std::uint32_t, int> counts;
        for (std::size_t i = 0; i < bytes.size(); i += 3) ++counts[bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2]];
        const auto most = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
        EXPECT_EQ(most->first, static_cast<std::uint32_t>(toByte(r.paint.r) << 16 | toByte(r.paint.g) << 8 | toByte(r.paint.b)));
        EXPECT_GT(most->second, kLiverySize * kLiverySize / 4);

        const json worn = readAsset("materials/car-" + r.key + "-livery.json");
        ASSERT_TRUE(worn.is_object());
        EXPECT_EQ(worn.value("texture", ""), "textures/livery-" + r.key + ".png");
        EXPECT_EQ(worn.value("wrap", ""), "clamp");
        EXPECT_EQ(worn["color"], paint["color"]);
        const json car = readAsset("templates/cars/" + r.mesh + ".json");
        const json* shell = child(*child(car["objects"][0], "Body"), "Shell");
        ASSERT_NE(shell, nullptr);
        EXPECT_EQ((*shell)["components"][0]["materials"][0], "materials/car-" + r.key + "-livery");
    }
}

TEST(TexgenLivery, NameReadsFromOutsideOnBothSides) {
    for (const LiveryRecipe& r : liveryRecipes()) {
        SCOPED_TRACE(r.key);
        const Pixmap img = livery(r);
        const SideMarks m = sideMarks(r);
        const float y = m.nameY, x = r.body.width / 2;
        const Vec2 right = liveryPixel(r.body, {x, y, m.nameZ}, {1, 0, 0});
        const Vec2 left = liveryPixel(r.body, {-x, y, m.nameZ}, {-1, 0, 0});
        // The same place on the car, each in its own side's rows.
        EXPECT_LT(right.y, 128);
        EXPECT_GE(left.y, 128);
        EXPECT_NEAR(right.x, kLiverySize - left.x, 0.01f);
        const float k = 448.0f / r.body.length;
        // The letters' middle band: clear of stripes that run along the car, and so mirrored side to side.
        const int w = static_cast<int>(letteringWidth(r.name) * m.nameHeight * k), h = static_cast<int>(0.6f * m.nameHeight * k);
        ASSERT_GT(h, 8);
        const float same = boxDifference(img, right, left, w, h, false);
        const float mirrored = boxDifference(img, right, left, w, h, true);
        EXPECT_LT(same, 0.5f * mirrored) << same << " vs " << mirrored;
        // The number is drawn on the door ahead of the name, clear of the wheels.
        EXPECT_GT(m.numberZ - m.plateSize / 2, m.nameZ);
        EXPECT_LT(m.numberZ + m.plateSize / 2, r.body.wheelbase / 2 - r.body.wheelRadius);
        EXPECT_GT(m.nameZ - letteringWidth(r.name) * m.nameHeight / 2, -r.body.wheelbase / 2 + r.body.wheelRadius);
    }
}

TEST(TexgenLettering, GlyphsStandUprightAndUnmirrored) {
    // An L: ink down its left and along its foot to the right, none at its top right.
    Pixmap img(64, 64, Color{0, 0, 0, 1});
    const Lettering l = lettering("L", {32, 32}, 40);
    fill(img, l.shape, Color{1, 1, 1, 1}, l.bounds);
    const float w = letteringWidth("L") * 40;
    const float left = 32 - w / 2 + 4, right = 32 + w / 2 - 4;
    EXPECT_GT(img.at(static_cast<int>(left), 16).r, 0.9f);  // upright stroke, high up
    EXPECT_GT(img.at(static_cast<int>(right), 50).r, 0.9f); // the foot's right end
    EXPECT_LT(img.at(static_cast<int>(right), 16).r, 0.1f); // nothing top right
    // Wider text is wider, a gap included; unknown characters are gaps, not crashes.
    EXPECT_GT(letteringWidth("A-CLASS"), letteringWidth("ACLASS"));
    EXPECT_GT(letteringWidth("A B"), letteringWidth("AB"));
    EXPECT_FLOAT_EQ(letteringWidth("A?B"), letteringWidth("A B"));
}
