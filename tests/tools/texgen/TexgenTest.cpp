// The texture generator: textures that tile have no seam, every picture comes out the same on
// each run, nine-slice images stretch without a seam, icons fit their square, and the check
// tells a stale file from a current one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "tools/texgen/Noise.h"
#include "tools/texgen/Outputs.h"
#include "tools/texgen/UiArt.h"

using namespace zw;
using namespace zw::tex;

namespace {

float luma(const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// A tile is seamless when the step from its last column to its first is no bigger than the
// steps between neighbouring columns inside it (likewise for rows). Steps are mean brightness
// differences down a whole column; the inside figure is the largest one, so a texture whose
// joints fall on the tile's edge (slabs, panels) is measured against its inner joints.
struct Seam {
    float wrapX = 0, insideX = 0, wrapY = 0, insideY = 0;
};
Seam seamOf(const Pixmap& img) {
    Seam s;
    for (int x = 0; x < img.width; ++x) {
        float step = 0;
        for (int y = 0; y < img.height; ++y) step += std::fabs(luma(img.at(x, y)) - luma(img.wrapped(x + 1, y)));
        step /= static_cast<float>(img.height);
        if (x == img.width - 1) s.wrapX = step;
        else s.insideX = std::max(s.insideX, step);
    }
    for (int y = 0; y < img.height; ++y) {
        float step = 0;
        for (int x = 0; x < img.width; ++x) step += std::fabs(luma(img.at(x, y)) - luma(img.wrapped(x, y + 1)));
        step /= static_cast<float>(img.width);
        if (y == img.height - 1) s.wrapY = step;
        else s.insideY = std::max(s.insideY, step);
    }
    return s;
}

} // namespace

TEST(TexgenNoise, EveryPatternRepeatsWithItsTile) {
    for (Vec2 uv : {Vec2{0.1f, 0.2f}, Vec2{0.73f, 0.05f}, Vec2{0.5f, 0.99f}}) {
        for (Vec2 shift : {Vec2{1, 0}, Vec2{0, 1}, Vec2{-1, 2}}) {
            EXPECT_NEAR(fbm(uv, 3, 5, 4, 0.5f, 7), fbm(uv + shift, 3, 5, 4, 0.5f, 7), 1e-5f);
            EXPECT_NEAR(turbulence(uv, 4, 4, 3, 0.5f, 8), turbulence(uv + shift, 4, 4, 3, 0.5f, 8), 1e-5f);
            EXPECT_NEAR(cellular(uv, 6, 6, 0.9f, 9).f1, cellular(uv + shift, 6, 6, 0.9f, 9).f1, 1e-5f);
            EXPECT_NEAR(valueNoise(uv * 4, 4, 4, 10), valueNoise((uv + shift) * 4, 4, 4, 10), 1e-5f);
        }
    }
    // Shifts by less than a tile do change them, as do other seeds. and seeds give different values.
    EXPECT_NE(fbm({0.1f, 0.2f}, 3, 3, 4, 0.5f, 7), fbm({0.6f, 0.4f}, 3, 3, 4, 0.5f, 7));
    EXPECT_NE(fbm({0.1f, 0.2f}, 3, 3, 4, 0.5f, 7), fbm({0.1f, 0.2f}, 3, 3, 4, 0.5f, 8));
}

TEST(TexgenTextures, TilingTexturesHaveNoSeam) {
    // The measure itself: a ramp across the tile jumps at the wrap.
    Pixmap ramp(64, 64);
    shade(ramp, [](Vec2, Vec2 uv) { return Color{uv.x, uv.x, uv.x, 1}; });
    const Seam bad = seamOf(ramp);
    EXPECT_GT(bad.wrapX, 10 * bad.insideX);
    EXPECT_LT(bad.wrapY, bad.insideY + 1e-6f);

    for (const Output& o : textureOutputs()) {
        if (o.path == "textures/army_crate.png") continue; // one crate face, drawn whole
        SCOPED_TRACE(o.path);
        const Seam s = seamOf(o.draw());
        EXPECT_LE(s.wrapX, 1.25f * s.insideX);
        EXPECT_LE(s.wrapY, 1.25f * s.insideY);
    }
}

TEST(TexgenOutputs, EveryOutputIsTheSameOnEachRun) {
    for (const Output& o : allOutputs()) {
        SCOPED_TRACE(o.path);
        if (o.text) {
            EXPECT_EQ(o.text(), o.text());
            continue;
        }
        const Pixmap a = o.draw(), b = o.draw();
        EXPECT_EQ(largestDifference(rawBytes(a, o.channels), rawBytes(b, o.channels)), 0);
        // Textures are square, 256 or 512 across; UI pictures no larger. The menus' full-size
        // pictures (logo, map) are drawn at the size they are shown.
        if (o.path == "ui/logo.png" || o.path == "ui/level_map.png") {
            EXPECT_LE(std::max(a.width, a.height), 1024);
        } else if (o.path.starts_with("web/icon-")) {
            // Home-screen icons: square, at the size their name gives.
            EXPECT_EQ(a.width, a.height);
            EXPECT_EQ(o.path, "web/icon-" + std::to_string(a.width) + ".png");
        } else if (o.channels == 3) {
            EXPECT_TRUE(a.width == 256 || a.width == 512) << a.width;
            EXPECT_EQ(a.width, a.height);
        } else {
            EXPECT_LE(std::max(a.width, a.height), 256);
        }
    }
}

TEST(TexgenUi, NineSliceCentresStretchWithoutASeam) {
    std::vector<std::pair<const char*, Sliced>> all{{"panel", panel()}, {"normal", button(ButtonLook::Normal)},
                                                    {"hover", button(ButtonLook::Hover)}, {"pressed", button(ButtonLook::Pressed)},
                                                    {"disabled", button(ButtonLook::Disabled)}, {"bar", barBack()}};
    for (const auto& [name, s] : all) {
        SCOPED_TRACE(name);
        const Pixmap& img = s.image;
        ASSERT_GT(img.width, s.left + s.right);
        ASSERT_GT(img.height, s.top + s.bottom);
        const auto bytes = rawBytes(img, 4);
        auto px = [&](int x, int y) { return std::vector<std::uint8_t>(bytes.begin() + (y * img.width + x) * 4, bytes.begin() + (y * img.width + x) * 4 + 4); };
        // Between the insets every row is one colour across, every column one colour down: that
        // band is what a wider or taller box repeats.
        for (int y = 0; y < img.height; ++y)
            for (int x = s.left; x < img.width - s.right; ++x) ASSERT_EQ(px(x, y), px(s.left, y)) << x << "," << y;
        for (int x = 0; x < img.width; ++x)
            for (int y = s.top; y < img.height - s.bottom; ++y) ASSERT_EQ(px(x, y), px(x, s.top)) << x << "," << y;
        // The corners are rounded: transparent at the very corner, opaque in the middle.
        EXPECT_LT(img.at(1, 1).a, 0.1f);
        EXPECT_GT(img.at(img.width / 2, img.height / 2).a, 0.8f);
    }
}

TEST(TexgenUi, ButtonLooksDifferAsTheirStatesDo) {
    auto middle = [](ButtonLook l) { const Pixmap img = button(l).image; return img.at(img.width / 2, img.height / 2); };
    auto saturation = [](Color c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); };
    const Color normal = middle(ButtonLook::Normal), hover = middle(ButtonLook::Hover), pressed = middle(ButtonLook::Pressed),
                disabled = middle(ButtonLook::Disabled);
    EXPECT_GT(luma(hover), luma(normal));
    EXPECT_LT(luma(pressed), luma(normal));
    EXPECT_LT(saturation(disabled), 0.5f * saturation(normal));
}

TEST(TexgenUi, IconsFitTheirSquareWithAlpha) {
    for (const Icon& icon : icons()) {
        SCOPED_TRACE(icon.name);
        const Pixmap img = icon.draw();
        ASSERT_EQ(img.width, 128);
        ASSERT_EQ(img.height, 128);
        // Nothing cut off at the edges, and a real picture inside.
        float edge = 0;
        int opaque = 0;
        for (int i = 0; i < 128; ++i)
            edge = std::max({edge, img.at(i, 0).a, img.at(i, 127).a, img.at(0, i).a, img.at(127, i).a});
        for (const Color& c : img.pixels) opaque += c.a > 0.9f;
        EXPECT_LT(edge, 0.1f);
        EXPECT_GT(opaque, 128 * 128 / 8);
        EXPECT_LT(opaque, 128 * 128 * 9 / 10);
    }
}

TEST(TexgenCheck, TellsCurrentStaleAndMissingFiles) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("texgen-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Output image{"ui/dot.png", [] {
                     Pixmap p(4, 4, Color{0.5f, 0.25f, 1, 1});
                     p.at(1, 2) = Color{0, 0, 0, 0.5f};
                     return p;
                 }, 4, {}};
    Output text{"ui/dot.json", {}, 0, [] { return std::string("{}\n"); }};

    EXPECT_EQ(compare(dir, image), State::Missing);
    std::string error;
    ASSERT_TRUE(write(dir, image, error)) << error;
    ASSERT_TRUE(write(dir, text, error)) << error;
    EXPECT_EQ(compare(dir, image), State::Current);
    EXPECT_EQ(compare(dir, text), State::Current);

    // One step of rounding is no change; two steps are.
    auto withPixel = [&](float r) {
        Output o = image;
        o.draw = [r, base = image.draw] { Pixmap p = base(); p.at(3, 3).r = r; return p; };
        return o;
    };
    EXPECT_EQ(compare(dir, withPixel(0.5f + 1.0f / 255)), State::Current);
    EXPECT_EQ(compare(dir, withPixel(0.5f + 2.0f / 255)), State::Differs);
    // A different size or channel count is stale however close the pixels.
    Output opaque = image;
    opaque.channels = 3;
    EXPECT_EQ(compare(dir, opaque), State::Differs);
    std::ofstream(dir / "ui/dot.json") << "{ }\n";
    EXPECT_EQ(compare(dir, text), State::Differs);
    // Garbage in place of a PNG is stale, not a crash.
    std::ofstream(dir / "ui/dot.png") << "not a png";
    EXPECT_EQ(compare(dir, image), State::Differs);
    std::filesystem::remove_all(dir);
}
