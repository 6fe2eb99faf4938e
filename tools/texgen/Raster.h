// Drawing with signed distances: a shape is a function giving, for a point in pixels, its
// distance to the outline (negative inside). Coverage of a pixel is then clamp(0.5 - d), which
// antialiases every edge the same way, and outlines, glows and shadows are the same function
// offset. Shapes combine with unite / cut / intersect.
#pragma once

#include <functional>
#include <span>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "tools/texgen/Pixmap.h"

namespace zw::tex {

using Shape = std::function<float(Vec2)>;

// Pixel-space box, for limiting work to where a shape can be.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    static Box around(Vec2 c, float r) { return {c.x - r, c.y - r, c.x + r, c.y + r}; }
    Box grown(float by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
};

// --- distances -----------------------------------------------------------------------------
float sdCircle(Vec2 p, Vec2 centre, float radius);
// A box with its corners rounded by `radius` (0 for sharp).
float sdRoundBox(Vec2 p, Vec2 centre, Vec2 halfSize, float radius);
// A stroke from a to b, `halfWidth` each side, round ends.
float sdSegment(Vec2 p, Vec2 a, Vec2 b, float halfWidth);
// A closed polygon (either winding).
float sdPolygon(Vec2 p, std::span<const Vec2> points);
// An ellipse; not an exact distance away from the outline, exact enough at it for antialiasing.
float sdEllipse(Vec2 p, Vec2 centre, Vec2 radii);

// --- shapes --------------------------------------------------------------------------------
Shape circle(Vec2 centre, float radius);
Shape ring(Vec2 centre, float radius, float halfWidth);
Shape roundBox(Vec2 centre, Vec2 halfSize, float radius);
Shape segment(Vec2 a, Vec2 b, float halfWidth);
Shape polyline(std::vector<Vec2> points, float halfWidth);
Shape polygon(std::vector<Vec2> points);
Shape ellipse(Vec2 centre, Vec2 radii);
Shape unite(Shape a, Shape b);
Shape unite(std::vector<Shape> parts);
Shape cut(Shape from, Shape hole);
Shape intersect(Shape a, Shape b);
Shape grow(Shape s, float by);                    // outward by `by` pixels (inward when negative)
Shape rotated(Shape s, Vec2 pivot, float radians); // turned about a pivot
Shape moved(Shape s, Vec2 by);
Shape mirroredX(Shape s, float axisX);            // the shape and its mirror image across x = axisX

// --- painting ------------------------------------------------------------------------------
// Coverage of the pixel whose centre is at distance d.
inline float coverage(float d) { return d >= 0.5f ? 0.0f : (d <= -0.5f ? 1.0f : 0.5f - d); }
// `src` laid over `dst` at the given opacity, straight alpha.
Color over(Color dst, Color src, float opacity);
// Paints the shape in one colour.
void fill(Pixmap& img, const Shape& s, Color c);
void fill(Pixmap& img, const Shape& s, Color c, Box bounds);
// Paints with a colour chosen per pixel.
void fill(Pixmap& img, const Shape& s, const std::function<Color(Vec2)>& c, Box bounds);
// Paints a shape on a tiling texture: what falls past an edge comes in at the opposite one.
void fillWrapped(Pixmap& img, const Shape& s, Color c, Box bounds);
// Each pixel's opacity from a function, for soft things (glows, stains, shadows).
void blend(Pixmap& img, const std::function<float(Vec2)>& opacity, Color c, Box bounds);

// Visits every pixel of the box that lies on the image, with its centre in pixels.
void forEachPixel(Pixmap& img, Box bounds, const std::function<void(Color&, Vec2)>& visit);

// Lights an image from a height field: brighter on slopes that face `light` (x right, y down,
// pixels), darker on those facing away. Samples wrap, so a tiling texture stays seamless.
void relief(Pixmap& img, const Field& height, Vec2 light, float strength);

} // namespace zw::tex
