// Overlay quads cut to the part of their picture that shows, headless.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/OverlayTrim.h"

using namespace zw;

namespace {

// A w × h picture, clear but for the texels in [x0, x1] × [y0, y1] (rows from the top).
std::shared_ptr<Image2D> picture(int w, int h, int x0, int y0, int x1, int y1) {
    auto im = std::make_shared<Image2D>();
    im->width = w;
    im->height = h;
    im->rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) im->rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] = 200;
    return im;
}

TEST(OverlayTrim, BoundsTakeTheShowingTexelsAndOneMoreAround) {
    const OpaqueBounds b = opaqueBounds(*picture(10, 20, 4, 2, 5, 9));
    EXPECT_FALSE(b.empty);
    EXPECT_FLOAT_EQ(b.uvMin.x, 0.3f);
    EXPECT_FLOAT_EQ(b.uvMax.x, 0.7f);
    EXPECT_FLOAT_EQ(b.uvMin.y, 0.05f);
    EXPECT_FLOAT_EQ(b.uvMax.y, 0.55f);
    const OpaqueBounds edge = opaqueBounds(*picture(4, 4, 0, 0, 3, 3));
    EXPECT_EQ(edge.uvMin, (Vec2{0, 0})) << "never past the picture";
    EXPECT_EQ(edge.uvMax, (Vec2{1, 1}));
    EXPECT_TRUE(opaqueBounds(*picture(4, 4, 1, 1, 0, 0)).empty);
}

// A 100-pixel quad over a 10 × 20 picture showing only a vertical bar: the quad keeps the bar's
// pixels, each with the uv it had, the top of the picture at the top of the quad.
TEST(OverlayTrim, TheQuadShrinksWithItsUvAndKeepsEachPixelsSample) {
    Quad2D q;
    q.min = {100, 200};
    q.max = {200, 400};
    q.image = picture(10, 20, 4, 2, 5, 9);
    q.rotation = 30;
    q.pivot = {150, 300};
    const Quad2D before = q;
    ASSERT_TRUE(trimToOpaque(q, opaqueBounds(*q.image)));
    EXPECT_FLOAT_EQ(q.min.x, 130);
    EXPECT_FLOAT_EQ(q.max.x, 170);
    EXPECT_FLOAT_EQ(q.max.y, 390) << "v = 0.05 lies 5 % below the top";
    EXPECT_FLOAT_EQ(q.min.y, 290);
    // Any point of the trimmed quad maps to the same uv as in the whole one.
    auto uvAt = [](const Quad2D& quad, Vec2 p) {
        return Vec2{quad.uvMin.x + (p.x - quad.min.x) / (quad.max.x - quad.min.x) * (quad.uvMax.x - quad.uvMin.x),
                    quad.uvMin.y + (quad.max.y - p.y) / (quad.max.y - quad.min.y) * (quad.uvMax.y - quad.uvMin.y)};
    };
    for (Vec2 p : {Vec2{131, 291}, Vec2{169, 389}, Vec2{150, 340}}) {
        const Vec2 a = uvAt(q, p), b = uvAt(before, p);
        EXPECT_NEAR(a.x, b.x, 1e-5f);
        EXPECT_NEAR(a.y, b.y, 1e-5f);
    }
    EXPECT_EQ(q.pivot, before.pivot) << "it still turns about the same point";
    EXPECT_EQ(q.rotation, before.rotation);
}

TEST(OverlayTrim, SubRangesEmptyPicturesAndFlippedUvs) {
    auto bar = picture(10, 20, 4, 2, 5, 9);
    Quad2D q;
    q.min = {0, 0};
    q.max = {10, 10};
    q.uvMin = {0, 0.6f}; // the clear lower part only
    q.uvMax = {1, 1};
    EXPECT_FALSE(trimToOpaque(q, opaqueBounds(*bar))) << "nothing of the bar in it";
    q.uvMin = {0.8f, 0};
    q.uvMax = {0.2f, 1};
    const Quad2D flipped = q;
    EXPECT_TRUE(trimToOpaque(q, opaqueBounds(*bar)));
    EXPECT_EQ(q.min, flipped.min);
    EXPECT_EQ(q.max, flipped.max);
    EXPECT_FALSE(trimToOpaque(q = Quad2D{}, opaqueBounds(*picture(4, 4, 1, 1, 0, 0))));
}

} // namespace

TEST(OverlayTrim, OnlyAPlainBlackVeilOverTheWholeWindowFirstIsFolded) {
    auto veil = [](float alpha) {
        Quad2D q;
        q.min = {0, 0};
        q.max = {64, 32};
        q.color = {0, 0, 0, alpha};
        return q;
    };
    struct Case {
        const char* what;
        Quad2D first;
        bool folded;
        float brightness;
    };
    std::vector<Case> cases;
    cases.push_back({"a fade from black", veil(0.25f), true, 0.75f});
    cases.push_back({"fully black", veil(1), true, 0});
    cases.push_back({"fully clear", veil(0), true, 1});
    Quad2D larger = veil(0.5f);
    larger.min = {-4, -4};
    larger.max = {70, 40};
    cases.push_back({"past the window's edges", larger, true, 0.5f});
    Quad2D grey = veil(0.5f);
    grey.color.g = 0.1f;
    cases.push_back({"a coloured veil", grey, false, 1});
    Quad2D small = veil(0.5f);
    small.max.x = 63;
    cases.push_back({"short of the right edge", small, false, 1});
    Quad2D low = veil(0.5f);
    low.min.y = 1;
    cases.push_back({"short of the bottom edge", low, false, 1});
    Quad2D turned = veil(0.5f);
    turned.rotation = 10;
    cases.push_back({"turned", turned, false, 1});
    Quad2D clipped = veil(0.5f);
    clipped.clipMin = {0, 0};
    clipped.clipMax = {32, 32};
    cases.push_back({"clipped", clipped, false, 1});
    Quad2D pictured = veil(0.5f);
    pictured.image = picture(2, 2, 0, 0, 1, 1);
    cases.push_back({"a picture", pictured, false, 1});
    for (const Case& c : cases) {
        DrawList2D list;
        list.quads.push_back(c.first);
        list.quads.push_back(veil(0.5f)); // a second veil is drawn as it is
        const LeadingVeil v = leadingVeil(list, 64, 32);
        EXPECT_EQ(v.folded, c.folded) << c.what;
        EXPECT_FLOAT_EQ(v.brightness, c.brightness) << c.what;
    }
    DrawList2D behind;
    behind.quads.push_back(Quad2D{});
    behind.quads.push_back(veil(0.5f));
    EXPECT_FALSE(leadingVeil(behind, 64, 32).folded) << "not the first quad";
    EXPECT_FALSE(leadingVeil(DrawList2D{}, 64, 32).folded) << "no overlay";
}
