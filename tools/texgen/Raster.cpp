/*
 * Builds shapes as closures over signed distances and paints them into a Pixmap. Combinators wrap
 * other shapes, so evaluating the outermost one at a pixel centre runs the whole tree. The
 * painters go through forPixels, which clips a box to the image; the fills turn distance into
 * coverage, and over blends the colour in. Paint lands at once, so later calls cover earlier ones.
 */
#include "tools/texgen/Raster.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "tools/texgen/Trig.h"

namespace zw::tex {

float sdCircle(Vec2 p, Vec2 centre, float radius) { return (p - centre).magnitude() - radius; }

// Measures to a box shrunk by the radius, then takes the radius off again, so halfSize includes
// the rounding. With half size 10, radius 2 and a point 13 right of the centre, qx = 5 and qy =
// -8, giving 5 - 2 = 3.
float sdRoundBox(Vec2 p, Vec2 centre, Vec2 halfSize, float radius) {
    const Vec2 d = p - centre;
    const float qx = std::fabs(d.x) - halfSize.x + radius, qy = std::fabs(d.y) - halfSize.y + radius;
    const float outside = Vec2{std::max(qx, 0.0f), std::max(qy, 0.0f)}.magnitude();
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float sdSegment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 pa = p - a, ba = b - a;
    const float len2 = ba.sqrMagnitude();
    // When a and b coincide there is no direction to project on; t = 0 leaves a disc around a.
    const float t = len2 > 0 ? clamp01(Vec2::dot(pa, ba) / len2) : 0.0f;
    return (pa - ba * t).magnitude() - halfWidth;
}

// Needs at least one point, and neighbouring points, including last and first, must differ because
// each edge's squared length is a divisor.
float sdPolygon(Vec2 p, std::span<const Vec2> v) {
    // Nearest edge for the distance, crossings of a ray for the sign.
    float best = (p - v[0]).sqrMagnitude();
    bool inside = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const float t = clamp01(Vec2::dot(w, e) / e.sqrMagnitude());
        best = std::min(best, (w - e * t).sqrMagnitude());
        // One comparison includes equality and the other does not, so a ray passing exactly
        // through a shared vertex is not counted for both edges of a side that runs on through it.
        const bool up = p.y >= v[i].y, down = p.y < v[j].y;
        const float side = e.x * w.y - e.y * w.x;
        // Toggles for edges that span p.y and lie to the right of p; testing both edge directions
        // is what makes either winding work.
        if ((up && down && side > 0) || (!up && !down && side < 0)) inside = !inside;
    }
    return inside ? -std::sqrt(best) : std::sqrt(best);
}

// k0 is 1 on the outline, and k1 scales its excess back to pixels. For radii (4, 2) and a point 6
// to the right, k0 = 1.5 and k1 = 0.375, giving 2. Both radii must be non-zero.
float sdEllipse(Vec2 p, Vec2 centre, Vec2 radii) {
    const Vec2 d = p - centre;
    const float k0 = Vec2{d.x / radii.x, d.y / radii.y}.magnitude();
    const float k1 = Vec2{d.x / (radii.x * radii.x), d.y / (radii.y * radii.y)}.magnitude();
    // k1 is 0 at the centre, where the division would fail; the nearest outline there is the
    // shorter radius away.
    if (k1 == 0) return -std::min(radii.x, radii.y);
    return k0 * (k0 - 1.0f) / k1;
}

Shape circle(Vec2 c, float r) { return [=](Vec2 p) { return sdCircle(p, c, r); }; }
Shape ring(Vec2 c, float r, float hw) { return [=](Vec2 p) { return std::fabs(sdCircle(p, c, r)) - hw; }; }
Shape roundBox(Vec2 c, Vec2 h, float r) { return [=](Vec2 p) { return sdRoundBox(p, c, h, r); }; }
Shape segment(Vec2 a, Vec2 b, float hw) { return [=](Vec2 p) { return sdSegment(p, a, b, hw); }; }
Shape ellipse(Vec2 c, Vec2 r) { return [=](Vec2 p) { return sdEllipse(p, c, r); }; }

Shape polyline(std::vector<Vec2> pts, float hw) {
    return [pts = std::move(pts), hw](Vec2 p) {
        // With fewer than two points this large distance is returned, so coverage is 0 and nothing
        // is painted.
        float d = 1e9f;
        for (std::size_t i = 1; i < pts.size(); ++i) d = std::min(d, sdSegment(p, pts[i - 1], pts[i], hw));
        return d;
    };
}

Shape polygon(std::vector<Vec2> pts) {
    return [pts = std::move(pts)](Vec2 p) { return sdPolygon(p, pts); };
}

Shape unite(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a(p), b(p)); };
}

Shape unite(std::vector<Shape> parts) {
    return [parts = std::move(parts)](Vec2 p) {
        float d = 1e9f;
        for (const Shape& s : parts) d = std::min(d, s(p));
        return d;
    };
}

// Negating the hole swaps its inside and outside. Near corners max can give less than the true
// distance, so growing a cut shape tends to keep its corners sharp.
Shape cut(Shape from, Shape hole) {
    return [a = std::move(from), b = std::move(hole)](Vec2 p) { return std::max(a(p), -b(p)); };
}

Shape intersect(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), b(p)); };
}

Shape grow(Shape s, float by) {
    return [s = std::move(s), by](Vec2 p) { return s(p) - by; };
}

// Turns the sample point backwards instead of the shape. For a quarter turn, a point 5 below the
// pivot samples the shape 5 to its right, so that part appears below. Sine and cosine are worked
// out once, not per pixel.
Shape rotated(Shape s, Vec2 pivot, float radians) {
    const float c = cosT(radians), sn = sinT(radians);
    return [s = std::move(s), pivot, c, sn](Vec2 p) {
        const Vec2 d = p - pivot;
        return s(pivot + Vec2{c * d.x + sn * d.y, -sn * d.x + c * d.y});
    };
}

Shape moved(Shape s, Vec2 by) {
    return [s = std::move(s), by](Vec2 p) { return s(p - by); };
}

Shape mirroredX(Shape s, float axisX) {
    return [s = std::move(s), axisX](Vec2 p) { return std::min(s(p), s({2 * axisX - p.x, p.y})); };
}

// Colours are weighted by alpha and divided by the resulting alpha, as straight alpha requires.
// Painting at 0.5 over a pixel of alpha 0.5 gives keep = 0.25 and outA = 0.75, so src supplies two
// thirds of the colour.
Color over(Color dst, Color src, float opacity) {
    const float a = clamp01(src.a * opacity);
    if (a <= 0) return dst;
    const float keep = dst.a * (1.0f - a);
    const float outA = a + keep;
    if (outA <= 0) return Color::clear();
    return {(src.r * a + dst.r * keep) / outA, (src.g * a + dst.g * keep) / outA,
            (src.b * a + dst.b * keep) / outA, outA};
}

namespace {

// A box that fits its shape exactly loses no soft edge: the pixels it leaves out have centres at
// least half a pixel outside, where coverage is 0. A box wholly off the image gives empty loops.
template <class Paint>
void forPixels(Pixmap& img, Box b, Paint paint) {
    const int x0 = std::max(0, static_cast<int>(std::floor(b.x0))), y0 = std::max(0, static_cast<int>(std::floor(b.y0)));
    const int x1 = std::min(img.width, static_cast<int>(std::ceil(b.x1)) + 1);
    const int y1 = std::min(img.height, static_cast<int>(std::ceil(b.y1)) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) paint(img.at(x, y), Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
}

} // namespace

void fill(Pixmap& img, const Shape& s, Color c) {
    fill(img, s, c, Box{0, 0, static_cast<float>(img.width), static_cast<float>(img.height)});
}

void fill(Pixmap& img, const Shape& s, Color c, Box bounds) {
    forPixels(img, bounds, [&](Color& px, Vec2 p) {
        const float cov = coverage(s(p));
        if (cov > 0) px = over(px, c, cov);
    });
}

void fill(Pixmap& img, const Shape& s, const std::function<Color(Vec2)>& c, Box bounds) {
    forPixels(img, bounds, [&](Color& px, Vec2 p) {
        const float cov = coverage(s(p));
        if (cov > 0) px = over(px, c(p), cov);
    });
}

// Draws up to nine copies, one image size apart. On a 256-wide image, a shape spanning x 250 to
// 260 also lands at -6 to 4, filling the left border. Parts reaching more than a whole image past
// an edge are not brought back.
void fillWrapped(Pixmap& img, const Shape& s, Color c, Box bounds) {
    const float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
    for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox) {
            const Vec2 off{static_cast<float>(ox) * w, static_cast<float>(oy) * h};
            const Box b{bounds.x0 + off.x, bounds.y0 + off.y, bounds.x1 + off.x, bounds.y1 + off.y};
            if (b.x1 < 0 || b.y1 < 0 || b.x0 > w || b.y0 > h) continue;
            forPixels(img, b, [&](Color& px, Vec2 p) {
                // Shifts the pixel back into the shape's own coordinates, since the box was moved
                // but the shape was not.
                const float cov = coverage(s(p - off));
                if (cov > 0) px = over(px, c, cov);
            });
        }
}

void blend(Pixmap& img, const std::function<float(Vec2)>& opacity, Color c, Box bounds) {
    forPixels(img, bounds, [&](Color& px, Vec2 p) {
        const float a = opacity(p);
        if (a > 0) px = over(px, c, a);
    });
}

void forEachPixel(Pixmap& img, Box bounds, const std::function<void(Color&, Vec2)>& visit) {
    forPixels(img, bounds, visit);
}

void relief(Pixmap& img, const Field& height, Vec2 light, float strength) {
    const float len = light.magnitude();
    // A zero vector stays zero, so k is 1 and the image is unchanged.
    const Vec2 l = len > 0 ? light / len : Vec2{};
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const float gx = (height.wrapped(x + 1, y) - height.wrapped(x - 1, y)) * 0.5f;
            const float gy = (height.wrapped(x, y + 1) - height.wrapped(x, y - 1)) * 0.5f;
            // The floor stops steep slopes from making colours negative. There is no ceiling, so
            // channels may pass 1 until toByte clamps them.
            const float k = std::max(0.0f, 1.0f + strength * (gx * l.x + gy * l.y));
            Color& c = img.at(x, y);
            c = {c.r * k, c.g * k, c.b * k, c.a};
        }
}

} // namespace zw::tex
