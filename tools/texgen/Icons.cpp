// The icons: flat shapes with a gradient, a dark outline around the whole silhouette and a soft
// shadow, so each reads on a bright sky as well as on a dark panel at 48-64 pixels.
#include <cmath>

#include "engine/math/Mathf.h"
#include "tools/texgen/Raster.h"
#include "tools/texgen/Trig.h"
#include "tools/texgen/UiArt.h"

namespace zw::tex {

namespace {

// Shapes below are placed with literal pixel coordinates on this 128 by 128 canvas, with y growing
// downwards and {64, 64} as the centre. Changing the size alone would move the canvas edges, not
// the drawings.
constexpr int kSize = 128;
constexpr float kS = kSize;
constexpr float kTauF = static_cast<float>(kTau);
const Color kOutline = rgb(0x0e1218);

using Paint = std::function<Color(Vec2)>;

// Layers are painted in list order, so later ones cover earlier ones. Leaving out the third value
// keeps a layer in the silhouette; details drawn inside another layer pass false.
struct Layer {
    Shape shape;
    Paint paint;
    bool outlined = true; // part of the silhouette the outline goes round
};

Paint flat(Color c) {
    return [c](Vec2) { return c; };
}
// Top to bottom between two heights in pixels.
Paint vertical(Color top, Color bottom, float y0, float y1) {
    // The share is not clamped here, and y0 must differ from y1. With 50 and 106, a point at y =
    // 78 gives 28 / 56 = 0.5, halfway between the colours. The captures are copies because the
    // paint outlives this call.
    return [=](Vec2 p) { return mix(top, bottom, (p.y - y0) / (y1 - y0)); };
}

// Paints from back to front: the shadow, one dark shape for the outline, then the layers. The
// outline is in pixels and sets the shadow's reach as well.
Pixmap draw(const std::vector<Layer>& layers, float outline = 4.5f) {
    Pixmap img(kSize, kSize);
    std::vector<Shape> parts;
    for (const Layer& l : layers)
        if (l.outlined) parts.push_back(l.shape);
    // Joining the parts before growing them gives one outline round the whole icon, with no dark
    // line where two layers overlap.
    const Shape silhouette = unite(parts);
    const Box all{0, 0, kS, kS};
    // Sampling at p - {0, 3} drops the shadow three pixels. With the outline at 4.5, its strength
    // is the full 0.45 up to 2.5 pixels outside the silhouette, half of that at 4.5, and zero from
    // 6.5 on.
    blend(img, [&](Vec2 p) { return clamp01(0.5f - (silhouette(p - Vec2{0, 3}) - outline) / 4.0f) * 0.45f; }, rgb(0), all);
    // This fills the whole grown silhouette, not just a rim. The layers painted next hide the
    // middle, so it has to come before them.
    fill(img, grow(silhouette, outline), kOutline, all);
    for (const Layer& l : layers) fill(img, l.shape, l.paint, all);
    return img;
}

// Angle 0 points right and, as y grows downwards, positive angles turn clockwise on screen; -kTauF
// / 4 is straight up.
Vec2 polar(Vec2 c, float r, float a) { return c + Vec2{cosT(a), sinT(a)} * r; }

// Alternates outer and inner corners, so five points give ten corners 36 degrees apart. The
// default turn puts the first outer corner at the top.
Shape star(Vec2 c, float outer, float inner, int points, float turn = -kTauF / 4) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i)
        pts.push_back(polar(c, i % 2 == 0 ? outer : inner, turn + kTauF * static_cast<float>(i) / (2.0f * points)));
    return polygon(pts);
}

const Color kSteelTop = rgb(0xdfe6ee), kSteelBottom = rgb(0x7d8896);

// Box sizes are half extents: the body at y 78 with 28 covers 50 to 106, the same span as its
// gradient. The top block ends at 28 and the red one starts at 31; the outline, 4.5 from each
// side, fills that gap and ties them together.
Pixmap motor() {
    return draw({
        {roundBox({64, 78}, {40, 28}, 7), vertical(kSteelTop, kSteelBottom, 50, 106)},
        {roundBox({64, 42}, {32, 11}, 5), vertical(rgb(0xff7a52), rgb(0xc7381c), 31, 53)},
        {roundBox({18, 78}, {8, 14}, 3), vertical(rgb(0xb8c2cf), rgb(0x66707d), 64, 92)},
        {roundBox({110, 78}, {8, 14}, 3), vertical(rgb(0xb8c2cf), rgb(0x66707d), 64, 92)},
        {roundBox({64, 22}, {14, 6}, 2), flat(rgb(0x4a5260))},
        {unite({segment({38, 68}, {90, 68}, 2.5f), segment({38, 80}, {90, 80}, 2.5f), segment({38, 92}, {90, 92}, 2.5f)}),
         flat(rgb(0x5d6774)), false},
        {unite({circle({46, 42}, 3.5f), circle({64, 42}, 3.5f), circle({82, 42}, 3.5f)}), flat(rgb(0x7a2412)), false},
    });
}

Pixmap transmission() {
    const Vec2 c{64, 64};
    std::vector<Shape> teeth{circle(c, 36)};
    // Each tooth is built on the right, spanning 35 to 53 pixels from the centre, then turned in
    // steps of 36 degrees. Starting inside the disc's radius of 36 keeps it joined to the gear.
    for (int i = 0; i < 10; ++i)
        teeth.push_back(rotated(roundBox(c + Vec2{44, 0}, {9, 8}, 2.5f), c, kTauF * static_cast<float>(i) / 10.0f));
    // The hole is cut after the union, so it goes through everything. It belongs to the
    // silhouette's edge too: the outline grows inwards and leaves about 9.5 of its 14 pixel radius
    // clear.
    const Shape gear = cut(unite(teeth), circle(c, 14));
    return draw({
        {gear, vertical(rgb(0xcfe3ff), rgb(0x4c78b8), 12, 116)},
        {ring(c, 24, 2.0f), flat(rgb(0x34568c, 0.8f)), false},
    });
}

Pixmap cooling() {
    const Vec2 c{64, 64};
    std::vector<Shape> arms;
    // Six arms 60 degrees apart, the first pointing up. Two side branches leave each arm 28 pixels
    // out and lean 0.9 radians (about 52 degrees) either way from its direction.
    for (int i = 0; i < 6; ++i) {
        const float a = kTauF * static_cast<float>(i) / 6.0f - kTauF / 4;
        const Vec2 tip = polar(c, 46, a), mid = polar(c, 28, a);
        arms.push_back(segment(c, tip, 5));
        arms.push_back(segment(mid, polar(mid, 14, a - 0.9f), 4));
        arms.push_back(segment(mid, polar(mid, 14, a + 0.9f), 4));
    }
    return draw({
        {unite(arms), vertical(rgb(0xe6f8ff), rgb(0x46b4f0), 14, 114)},
        {circle(c, 9), flat(rgb(0xffffff))},
    });
}

Pixmap wheels() {
    const Vec2 c{64, 64};
    std::vector<Shape> holes;
    // The holes reach from 13.5 to 26.5 pixels from the centre, which keeps them clear of the hub
    // (8) and inside the rim (32). The tyre is a full disc below, so its dark colour shows through
    // them.
    for (int i = 0; i < 5; ++i) holes.push_back(circle(polar(c, 20, kTauF * static_cast<float>(i) / 5.0f - kTauF / 4), 6.5f));
    std::vector<Shape> tread;
    for (int i = 0; i < 16; ++i) {
        const float a = kTauF * static_cast<float>(i) / 16.0f;
        // The outer end is turned 0.08 radians further, which slants the tread. It lies at 53,
        // just past the tyre's radius of 52, so the marks run out to the edge.
        tread.push_back(segment(polar(c, 46, a), polar(c, 53, a + 0.08f), 2.2f));
    }
    return draw({
        {circle(c, 52), vertical(rgb(0x4a4f58), rgb(0x1d2026), 12, 116)},
        {unite(tread), flat(rgb(0x111316)), false},
        {cut(circle(c, 32), unite(holes)), vertical(kSteelTop, kSteelBottom, 32, 96), false},
        {circle(c, 8), flat(rgb(0x6b7482)), false},
    });
}

Pixmap weapon() {
    const Vec2 c{64, 64};
    // Each tick runs from 48 to 32 pixels from the centre and so crosses the ring at 38, making
    // ring and ticks one connected shape.
    const Shape ticks = unite({segment({64, 16}, {64, 32}, 5), segment({64, 96}, {64, 112}, 5), segment({16, 64}, {32, 64}, 5),
                               segment({96, 64}, {112, 64}, 5)});
    return draw({
        {unite(ring(c, 38, 6), ticks), vertical(rgb(0xff8a6a), rgb(0xd42a18), 8, 120)},
        {circle(c, 8), flat(rgb(0xffd9cc))},
    });
}

Pixmap armor() {
    // A shield: a flat top, sides curving down to a point.
    std::vector<Vec2> pts{{22, 20}, {64, 12}, {106, 20}};
    // The right side is a quadratic curve pulled towards ctrl. At t = 0.5 it passes 0.25 * a + 0.5
    // * ctrl + 0.25 * b = {96.5, 77.5}.
    for (int i = 0; i <= 12; ++i) {
        const float t = static_cast<float>(i) / 12.0f;
        const Vec2 a{106, 20}, ctrl{108, 86}, b{64, 118};
        pts.push_back(a * ((1 - t) * (1 - t)) + ctrl * (2 * t * (1 - t)) + b * (t * t));
    }
    // The left side is walked backwards, from the point up to the top, so that the corners go
    // round the shield in one direction. It skips i = 12 and i = 0 because the bottom point and
    // {22, 20} are already in the list.
    for (int i = 11; i >= 1; --i) {
        const float t = static_cast<float>(i) / 12.0f;
        const Vec2 a{22, 20}, ctrl{20, 86}, b{64, 118};
        pts.push_back(a * ((1 - t) * (1 - t)) + ctrl * (2 * t * (1 - t)) + b * (t * t));
    }
    const Shape shield = polygon(pts);
    // Intersecting with the shield keeps the shade inside its edge. Cutting away the shield shrunk
    // by 6 leaves a light band 6 pixels wide along the border.
    return draw({
        {shield, vertical(rgb(0xd8e0ea), rgb(0x6f7b8a), 12, 118)},
        {intersect(shield, roundBox({80, 64}, {16, 60}, 0)), flat(rgb(0x000000, 0.18f)), false},
        {cut(shield, grow(shield, -6)), flat(rgb(0xf4f7fb, 0.7f)), false},
        {unite({circle({34, 30}, 3.5f), circle({94, 30}, 3.5f), circle({64, 24}, 3.5f)}), flat(rgb(0x49525e)), false},
    });
}

Pixmap aerodynamics() {
    // Wind: three streams, each ending in a curl.
    auto stream = [](float y, float x0, float x1, float curl) {
        std::vector<Vec2> pts;
        for (int i = 0; i <= 8; ++i) pts.push_back({x0 + (x1 - x0) * static_cast<float>(i) / 8.0f, y});
        // Round the end up and back over the line.
        for (int i = 1; i <= 10; ++i) {
            // The arc's centre is `curl` above the line's end, so angle kTauF / 4 is that end
            // itself and the loop starts at 1. Ten steps of 27 degrees go round by the right and
            // the top, finishing on the left: the first stream ends at {70, 26}.
            const float a = kTauF / 4 - kTauF * 0.75f * static_cast<float>(i) / 10.0f;
            pts.push_back(Vec2{x1, y - curl} + Vec2{cosT(a), sinT(a)} * curl);
        }
        return polyline(pts, 5);
    };
    return draw({{unite({stream(40, 14, 84, 14), stream(66, 24, 100, 12), stream(92, 18, 72, 11)}),
                  vertical(rgb(0xb8fff4), rgb(0x1cae9c), 20, 108)}});
}

// The white label is as wide as the bottle and has square corners. It fits because it spans y 63
// to 85, where the sides are straight; the rounding takes up only the 18 pixels at each end.
Pixmap no2Bottle() {
    return draw({
        {roundBox({64, 74}, {24, 42}, 18), vertical(rgb(0x7fb6ff), rgb(0x1f56b8), 32, 116)},
        {roundBox({64, 26}, {8, 8}, 2), vertical(kSteelTop, kSteelBottom, 18, 34)},
        {roundBox({64, 14}, {18, 4}, 2), flat(rgb(0xc43a2a))},
        {roundBox({64, 74}, {24, 11}, 0), flat(rgb(0xf2f4f8)), false},
        {star({64, 74}, 10, 4, 4, 0), flat(rgb(0xe8462a)), false},
        {roundBox({52, 66}, {3.5f, 30}, 3.5f), flat(rgb(0xffffff, 0.35f)), false},
    });
}

Pixmap boostFlame() {
    // A flame: a round base drawn up into a point, the hotter core inside.
    auto flame = [](Vec2 base, float r, float height) {
        // The triangle's lower corners, at 0.98 r across and 0.2 r up, lie almost exactly on the
        // circle, so the sides leave it without a step. `height` counts from the circle's centre:
        // the outer flame's tip is at 82 - 76 = 6.
        return unite(circle(base, r), polygon({base + Vec2{-r * 0.98f, -r * 0.2f}, base + Vec2{0, -height},
                                               base + Vec2{r * 0.98f, -r * 0.2f}}));
    };
    return draw({
        {flame({64, 82}, 32, 76), vertical(rgb(0xffd23a), rgb(0xff4a12), 8, 114)},
        {flame({64, 90}, 18, 50), vertical(rgb(0xffffff), rgb(0xffd86a), 40, 108), false},
    });
}

// The zigzag is drawn twice, first dark, thicker and two pixels lower, then light, so that it
// looks raised from the coin.
Pixmap coin() {
    const Vec2 c{64, 64};
    return draw({
        {circle(c, 50), vertical(rgb(0xffe27a), rgb(0xc98a12), 14, 114)},
        {ring(c, 40, 2.5f), flat(rgb(0x9c6a08, 0.8f)), false},
        {polyline({{46, 44}, {82, 44}, {46, 84}, {82, 84}}, 6), flat(rgb(0x8a5a04)), false},
        {polyline({{46, 42}, {82, 42}, {46, 82}, {82, 82}}, 4), flat(rgb(0xfff1b8)), false},
    });
}

// The hair rises above the head's top at y 24, so it stays in the silhouette and gets the outline.
// Each eye's white must come before its pupil.
Pixmap zombieHead(Color top, Color bottom, Color eyes) {
    return draw({
        {ellipse({64, 68}, {40, 44}), vertical(top, bottom, 24, 112)},
        {unite({segment({38, 32}, {46, 20}, 4), segment({58, 26}, {61, 16}, 4), segment({76, 26}, {86, 18}, 4)}),
         flat(rgb(0x2a2f22))},
        {circle({48, 58}, 12), flat(rgb(0xf4f0d8)), false},
        {circle({82, 62}, 9), flat(rgb(0xf4f0d8)), false},
        {circle({50, 60}, 5), flat(eyes), false},
        {circle({80, 63}, 4), flat(eyes), false},
        {polyline({{40, 92}, {88, 90}}, 3), flat(rgb(0x2a1c18)), false},
        {unite({segment({48, 84}, {48, 98}, 2), segment({60, 84}, {60, 98}, 2), segment({72, 83}, {72, 97}, 2),
                segment({84, 83}, {84, 97}, 2)}),
         flat(rgb(0x2a1c18)), false},
        {polyline({{92, 36}, {100, 48}, {94, 54}}, 2), flat(rgb(0x3a2a22, 0.7f)), false},
    });
}

Pixmap zombie() { return zombieHead(rgb(0xa8d46a), rgb(0x5c8a2e), rgb(0xc81e1e)); }

Pixmap homer() {
    // The sought-after one: a zombie inside a target.
    Pixmap head = zombieHead(rgb(0xd7a6ee), rgb(0x7c4aa0), rgb(0xffd400));
    Pixmap img(kSize, kSize);
    const Vec2 c{64, 64};
    const Box all{0, 0, kS, kS};
    // The dark ring is wider than the red one painted over it, which leaves a dark edge on both
    // sides.
    fill(img, ring(c, 58, 5), kOutline, all);
    fill(img, ring(c, 58, 3), rgb(0xff3a2a), all);
    // Both images are kSize square, so the same index is the same pixel. The head goes over the
    // target, and its shadow falls on the ring.
    for (std::size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = over(img.pixels[i], head.pixels[i], 1);
    return img;
}

// A crate seen face on: an outer frame of boards, a diagonal brace.
Pixmap crate(Color light, Color dark, Color mark, bool star, bool metal) {
    const Vec2 c{64, 64};
    const Shape face = roundBox(c, {48, 48}, metal ? 8 : 3);
    std::vector<Layer> layers{{face, vertical(light, dark, 16, 112)}};
    // The face reaches 48 pixels from the centre and the opening 36, which leaves a frame 12
    // pixels wide.
    const Shape frame = cut(face, roundBox(c, {36, 36}, 1));
    layers.push_back({frame, flat(scaled(dark, 0.8f)), false});
    if (metal) {
        for (Vec2 r : {Vec2{26, 26}, Vec2{102, 26}, Vec2{26, 102}, Vec2{102, 102}})
            layers.push_back({circle(r, 4.5f), flat(rgb(0xe8eef4)), false});
        layers.push_back({unite(segment({36, 36}, {92, 92}, 3), segment({92, 36}, {36, 92}, 3)), flat(scaled(dark, 0.85f)), false});
        // The stripes follow x + y in steps of 10: a sum of 124 gives 12, even and yellow, while
        // 134 gives 13, odd and dark. The band comes after the bars so that it covers their
        // crossing.
        layers.push_back({roundBox(c, {36, 8}, 0), [](Vec2 p) {
                              const bool stripe = static_cast<int>(std::floor((p.x + p.y) / 10.0f)) % 2 == 0;
                              return stripe ? rgb(0xf2c230) : rgb(0x1d1d1d);
                          },
                          false});
    } else {
        layers.push_back({segment({30, 98}, {98, 30}, 9), flat(scaled(light, 0.92f)), false});
        for (float y : {50.0f, 78.0f}) layers.push_back({segment({28, y}, {100, y}, 1.2f), flat(scaled(dark, 0.7f)), false});
    }
    // The parameter `star` hides the function of that name here, hence the qualified call.
    if (star) layers.push_back({::zw::tex::star(c, 22, 9, 5), flat(mark), false});
    // The nails sit in the frame's corners, spanning 21 to 27 within its 16 to 28.
    for (Vec2 n : {Vec2{24, 24}, Vec2{104, 24}, Vec2{24, 104}, Vec2{104, 104}})
        if (!metal) layers.push_back({circle(n, 3), flat(rgb(0x2a2a26)), false});
    return draw(layers);
}

Pixmap boxWooden() { return crate(rgb(0xe0a85e), rgb(0x9a5e26), {}, false, false); }
Pixmap boxArmy() { return crate(rgb(0x8fa05a), rgb(0x4c5a26), rgb(0xf0ead0), true, false); }
Pixmap boxMetal() { return crate(rgb(0xcdd5de), rgb(0x6a7582), {}, false, true); }

Pixmap pause() {
    return draw({{unite(roundBox({44, 64}, {13, 44}, 5), roundBox({84, 64}, {13, 44}, 5)),
                  vertical(rgb(0xffffff), rgb(0xd6dde8), 20, 108)}});
}

// An arrow pointing right, turned to the wanted direction.
Pixmap arrow(float radians) {
    const Vec2 c{64, 64};
    // The arrow is symmetrical about y = 64 and runs from x 16 to 112, so every quarter turn about
    // the centre stays within 16 to 112. Only the shape is turned; the gradient still runs down
    // the canvas, so all four arrows are lit from above.
    const Shape right = polygon({{16, 52}, {62, 52}, {62, 22}, {112, 64}, {62, 106}, {62, 76}, {16, 76}});
    return draw({{rotated(right, c, radians), vertical(rgb(0xffffff), rgb(0xd6dde8), 16, 112)}});
}
Pixmap arrowRight() { return arrow(0); }
Pixmap arrowDown() { return arrow(kTauF / 4); }
Pixmap arrowLeft() { return arrow(kTauF / 2); }
Pixmap arrowUp() { return arrow(-kTauF / 4); }

// A pedal: a rubber pad with ribs on a coloured plate.
// A pedal: a pad a little wider at the top, on a stem to its hinge, with ribs.
Pixmap pedal(Vec2 half, Color plateTop, Color plateBottom) {
    const Vec2 c{64, 50};
    const float top = c.y - half.y, bottom = c.y + half.y;
    // The plate's grow by 4 undoes the 4 taken off here, and the dark rubber at -2 ends up 6
    // pixels inside the plate's edge.
    const Shape pad = grow(polygon({{c.x - half.x, top}, {c.x + half.x, top}, {c.x + half.x - 6, bottom}, {c.x - half.x + 6, bottom}}), -4);
    std::vector<Shape> ribs;
    // Gas spans y 12 to 88 and gets five ribs, at 26, 37, 48, 59 and 70; brake spans 18 to 82 and
    // gets four. half.x must be more than 14, or a rib has no width.
    for (float y = top + 14; y < bottom - 8; y += 11) ribs.push_back(roundBox({c.x, y}, {half.x - 14, 2.5f}, 2.5f));
    return draw({
        {roundBox({c.x, bottom + 11}, {6, 11}, 3), vertical(kSteelTop, kSteelBottom, bottom, bottom + 22)},
        {circle({c.x, bottom + 20}, 6), flat(rgb(0x5d6774))},
        {grow(pad, 4), vertical(plateTop, plateBottom, top, bottom)},
        {grow(pad, -2), flat(rgb(0x23262c)), false},
        {unite(ribs), flat(rgb(0x4a505a)), false},
    });
}
Pixmap pedalGas() { return pedal({26, 38}, rgb(0x9af07a), rgb(0x2f9a2a)); }
Pixmap pedalBrake() { return pedal({44, 32}, rgb(0xff8a7a), rgb(0xc42a1e)); }

// A padlock: a steel shackle over a gold body with a keyhole, for what is still locked.
Pixmap padlock() {
    // The box ends at y 68 and trims the bottom of the ring. What is left of the lower arc is
    // hidden by the body, which starts at 56 and is painted later.
    const Shape shackle = intersect(ring({64, 50}, 25, 7), roundBox({64, 38}, {40, 30}, 0));
    // The legs are centred at x 39 and 89, the ring's radius of 25 either side of 64, so they
    // carry its sides straight down into the body.
    const Shape legs = unite(roundBox({39, 58}, {7, 10}, 2), roundBox({89, 58}, {7, 10}, 2));
    const Shape body = roundBox({64, 84}, {38, 28}, 8);
    const Shape keyhole = unite(circle({64, 78}, 8), roundBox({64, 92}, {4, 10}, 2));
    return draw({
        {unite(shackle, legs), vertical(kSteelTop, kSteelBottom, 20, 68)},
        {cut(body, keyhole), vertical(rgb(0xffd966), rgb(0xc8901e), 56, 112)},
        {keyhole, flat(rgb(0x2a2118)), false},
    });
}

} // namespace

const std::vector<Icon>& icons() {
    // Built once, on the first call, so the returned reference stays valid afterwards. The entries
    // hold the drawing functions, not finished pictures, so building the list draws nothing.
    static const std::vector<Icon> all{
        {"icon_motor", motor},
        {"icon_transmission", transmission},
        {"icon_cooling", cooling},
        {"icon_wheels", wheels},
        {"icon_weapon", weapon},
        {"icon_armor", armor},
        {"icon_aerodynamics", aerodynamics},
        {"icon_no2", no2Bottle},
        {"icon_boost", boostFlame},
        {"icon_coin", coin},
        {"icon_zombie", zombie},
        {"icon_homer", homer},
        {"icon_box_wooden", boxWooden},
        {"icon_box_army", boxArmy},
        {"icon_box_metal", boxMetal},
        {"icon_pause", pause},
        {"icon_arrow_left", arrowLeft},
        {"icon_arrow_right", arrowRight},
        {"icon_arrow_up", arrowUp},
        {"icon_arrow_down", arrowDown},
        {"icon_pedal_gas", pedalGas},
        {"icon_pedal_brake", pedalBrake},
        {"icon_padlock", padlock},
    };
    return all;
}

} // namespace zw::tex
