// Flat, outlined shapes as the icons are drawn, larger. The map is noise-shaded terrain with the
// road the levels follow; its stops come from the level table, where the map scene puts the
// level buttons too.
#include "tools/texgen/MenuArt.h"

#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"
#include "tools/texgen/Noise.h"
#include "tools/texgen/Raster.h"

namespace zw::tex {

namespace {

const Color kInk = rgb(0x0e1218);

// A letter as strokes in a unit cell (x 0..1 right, y 0..1 down), drawn into a box.
struct Letter {
    std::vector<std::vector<Vec2>> strokes;
};

Shape letterShape(const Letter& l, Vec2 origin, Vec2 size, float halfWidth) {
    std::vector<Shape> parts;
    for (const auto& s : l.strokes) {
        std::vector<Vec2> pts;
        for (Vec2 p : s) pts.push_back(origin + Vec2{p.x * size.x, p.y * size.y});
        parts.push_back(polyline(pts, halfWidth));
    }
    return unite(parts);
}

const Letter kZ{{{{0, 0}, {1, 0}, {0, 1}, {1, 1}}}};
const Letter kE{{{{1, 0}, {0, 0}, {0, 1}, {1, 1}}, {{0, 0.5f}, {0.75f, 0.5f}}}};
const Letter kD{{{{0, 0}, {0.55f, 0}, {0.9f, 0.18f}, {1, 0.5f}, {0.9f, 0.82f}, {0.55f, 1}, {0, 1}, {0, 0}}}};
const Letter kW{{{{0, 0}, {0.22f, 1}, {0.5f, 0.35f}, {0.78f, 1}, {1, 0}}}};
const Letter kA{{{{0, 1}, {0.5f, 0}, {1, 1}}, {{0.24f, 0.64f}, {0.76f, 0.64f}}}};
const Letter kY{{{{0, 0}, {0.5f, 0.5f}, {1, 0}}, {{0.5f, 0.5f}, {0.5f, 1}}}};

} // namespace

Pixmap logo() {
    Pixmap img(1024, 384);
    const Box all{0, 0, 1024, 384};
    // The road slash behind the name: asphalt with a dashed centre line, tilted.
    const Shape road = rotated(roundBox({512, 250}, {470, 46}, 10), {512, 250}, -0.08f);
    blend(img, [&](Vec2 p) { return clamp01(0.5f - (road(p - Vec2{0, 10}) - 6) / 12.0f) * 0.5f; }, rgb(0), all);
    fill(img, grow(road, 6), kInk, all);
    fill(img, road, [](Vec2 p) { return mix(rgb(0x3b4048), rgb(0x24282e), (p.y - 200) / 100); }, all);
    for (int i = 0; i < 9; ++i) {
        const float x = 110 + static_cast<float>(i) * 100;
        fill(img, rotated(roundBox({x, 250}, {26, 5}, 3), {512, 250}, -0.08f), rgb(0xf2c230), all);
    }
    // The name, one block letter per cell, leaning forward.
    const Letter* word[] = {&kZ, &kE, &kD, &kW, &kA, &kY};
    std::vector<Shape> letters;
    for (int i = 0; i < 6; ++i) {
        const Vec2 origin{90 + static_cast<float>(i) * 148, 70};
        letters.push_back(letterShape(*word[i], origin, {112, 190}, 17));
    }
    const Shape name = unite(letters);
    // Shear by sampling the upright shape further left the higher the point is.
    const Shape leaning = [name](Vec2 p) { return name(Vec2{p.x + (p.y - 260) * 0.18f, p.y}); };
    blend(img, [&](Vec2 p) { return clamp01(0.5f - (leaning(p - Vec2{0, 9}) - 9) / 8.0f) * 0.6f; }, rgb(0), all);
    fill(img, grow(leaning, 9), kInk, all);
    fill(img, leaning, [](Vec2 p) { return mix(rgb(0xffe27a), rgb(0xe08a12), (p.y - 70) / 190); }, all);
    // A red drip off the foot of the last letters, the zombies' mark.
    for (int i = 0; i < 3; ++i) {
        const float x = 720 + static_cast<float>(i) * 70, len = 26 + static_cast<float>(i % 2) * 22;
        const Shape drip = unite(segment({x, 262}, {x, 262 + len}, 7), circle({x, 264 + len}, 9));
        fill(img, grow(drip, 4), kInk, all);
        fill(img, drip, rgb(0xb3201c), all);
    }
    return img;
}

Pixmap appIcon(int size) {
    // Drawn on a 512 grid and sampled at the size asked for; distances shrink with it, so edges
    // stay one pixel soft at every size.
    const float k = 512.0f / static_cast<float>(size);
    const auto at = [k](const Shape& s) { return Shape([s, k](Vec2 p) { return s(p * k) / k; }); };
    Pixmap img(size, size, rgb(0x0e1218));
    const Box all{0, 0, static_cast<float>(size), static_cast<float>(size)};
    // The logo's road slash and its leaning Z, kept inside the middle four fifths, which a
    // home screen's mask never cuts.
    const Shape road = rotated(roundBox({256, 330}, {200, 40}, 10), {256, 330}, -0.08f);
    fill(img, at(grow(road, 6)), rgb(0x05070a), all);
    fill(img, at(road), rgb(0x33373e), all);
    for (int i = 0; i < 4; ++i) {
        const float x = 120 + static_cast<float>(i) * 90;
        fill(img, at(rotated(roundBox({x, 330}, {22, 5}, 3), {256, 330}, -0.08f)), rgb(0xf2c230), all);
    }
    const Shape z = letterShape(kZ, {150, 110}, {200, 250}, 30);
    const Shape leaning = [z](Vec2 p) { return z(Vec2{p.x + (p.y - 300) * 0.18f, p.y}); };
    fill(img, at(grow(leaning, 12)), rgb(0x05070a), all);
    fill(img, at(leaning), [k](Vec2 p) { return mix(rgb(0xffe27a), rgb(0xe08a12), (p.y * k - 110) / 250); }, all);
    return img;
}

Pixmap levelMap(const std::vector<Vec2>& stops) {
    constexpr int W = 1024, H = 576;
    Pixmap img(W, H);
    // Terrain: sand low, grass in the middle, rock and snow high; water in the lowest hollows.
    shade(img, [](Vec2, Vec2 uv) {
        const float h = 0.5f + fbm(uv, 4, 3, 5, 0.5f, 31) * 0.9f + (uv.y - 0.5f) * -0.25f;
        Color c;
        if (h < 0.28f) c = mix(rgb(0x1d5a86), rgb(0x2f7fb0), h / 0.28f);
        else if (h < 0.36f) c = rgb(0xd8c48a);
        else if (h < 0.62f) c = mix(rgb(0x6c9a48), rgb(0x3f6b32), (h - 0.36f) / 0.26f);
        else if (h < 0.78f) c = mix(rgb(0x8a7d6a), rgb(0x6b6157), (h - 0.62f) / 0.16f);
        else c = rgb(0xe9eef2);
        const float grain = valueNoise(Vec2{uv.x * 256, uv.y * 144}, 256, 144, 5);
        return scaled(c, 0.93f + grain * 0.1f);
    });
    const Box all{0, 0, static_cast<float>(W), static_cast<float>(H)};
    // The road through the stops, in from the left edge and out at the right.
    std::vector<Vec2> pts{{0, 0.80f * H}};
    for (Vec2 s : stops) pts.push_back({s.x * W, s.y * H});
    pts.push_back({static_cast<float>(W), 0.52f * H});
    const Shape road = polyline(pts, 9);
    fill(img, grow(road, 4), kInk, all);
    fill(img, road, rgb(0x4a4f57), all);
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vec2 a = pts[i], b = pts[i + 1];
        const float len = (b - a).magnitude();
        for (float t = 10; t + 14 < len; t += 30) {
            const Vec2 d = (b - a) * (1 / len);
            fill(img, segment(a + d * t, a + d * (t + 12), 1.6f), rgb(0xf2c230), Box::around(a + d * (t + 6), 12));
        }
    }
    // A stop ring at each level, a frame round the whole picture.
    for (Vec2 s : stops) {
        const Vec2 c{s.x * W, s.y * H};
        fill(img, circle(c, 26), kInk, Box::around(c, 30));
        fill(img, circle(c, 21), rgb(0xf2c230), Box::around(c, 30));
    }
    const Shape frame = cut(roundBox({W / 2.0f, H / 2.0f}, {W / 2.0f, H / 2.0f}, 0),
                            roundBox({W / 2.0f, H / 2.0f}, {W / 2.0f - 10, H / 2.0f - 10}, 14));
    fill(img, frame, rgb(0x2a2118), all);
    return img;
}

namespace {

Pixmap portrait(bool female) {
    Pixmap img(256, 256);
    const Box all{0, 0, 256, 256};
    const Shape disc = circle({128, 128}, 122);
    fill(img, grow(disc, 0), female ? rgb(0x8e4a6b) : rgb(0x3b5f8a), all);
    fill(img, disc, [female](Vec2 p) {
        return mix(female ? rgb(0xd98cae) : rgb(0x86b2dc), female ? rgb(0x8e4a6b) : rgb(0x3b5f8a), (p.y - 10) / 240);
    }, all);
    const Color skin = rgb(0xe7b48f), shirt = female ? rgb(0x2e7d5b) : rgb(0xb8552c);
    // Everything inside the disc only.
    auto inDisc = [&](Shape s) { return intersect(s, disc); };
    const Shape shoulders = inDisc(ellipse({128, 262}, {98, 72}));
    const Shape neck = roundBox({128, 176}, {20, 26}, 8);
    const Shape head = ellipse({128, 112}, {50, 60});
    const Shape hairBack = female ? inDisc(unite(ellipse({128, 128}, {70, 88}), roundBox({128, 170}, {66, 40}, 20)))
                                  : ellipse({128, 94}, {54, 50});
    const Shape hairTop = female ? ellipse({128, 76}, {56, 32}) : unite(ellipse({128, 70}, {52, 26}), ellipse({96, 82}, {18, 20}));
    fill(img, grow(hairBack, 4), kInk, all);
    fill(img, hairBack, female ? rgb(0x6b3a1f) : rgb(0x2b2520), all);
    fill(img, grow(shoulders, 4), kInk, all);
    fill(img, shoulders, shirt, all);
    fill(img, grow(neck, 4), kInk, all);
    fill(img, neck, scaled(skin, 0.88f), all);
    fill(img, grow(head, 4), kInk, all);
    fill(img, head, skin, all);
    fill(img, hairTop, female ? rgb(0x7d4525) : rgb(0x3a322b), all);
    for (float x : {108.0f, 148.0f}) fill(img, ellipse({x, 116}, {6, 7}), kInk, all);
    fill(img, segment({114, 146}, {142, 146}, 3), scaled(skin, 0.6f), all);
    return img;
}

} // namespace

Pixmap photoMale() { return portrait(false); }
Pixmap photoFemale() { return portrait(true); }

} // namespace zw::tex
