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
