// The ground textures: asphalt, grass, sand, dirt, concrete, snow and the level themes' grounds.
#include "tools/texgen/Textures.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "tools/texgen/Noise.h"
#include "tools/texgen/Raster.h"
#include "tools/texgen/Shading.h"
#include "tools/texgen/Trig.h"

namespace zw::tex {

Pixmap asphalt() {
    constexpr int kSize = 512;
    Pixmap img(kSize, kSize);
    shade(img, [](Vec2 p, Vec2 uv) {
        const float blot = fbm(uv, 4, 4, 4, 0.55f, 11);
        const float fine = fbm(uv, 32, 32, 2, 0.5f, 12);
        float v = 0.24f + 0.05f * blot + 0.03f * fine + 0.07f * grain(p, 13);
        if (unit(hash2(static_cast<int>(p.x), static_cast<int>(p.y), 14)) > 0.975f) v += 0.1f; // light chippings
        // Tyres polish two darker tracks into each lane (the lanes run either side of the wrap).
        const float tracks = bump(uv.x, 0.22f, 0.08f) + bump(uv.x, 0.78f, 0.08f);
        v *= 1.0f - 0.14f * tracks * (0.7f + fbm(uv, 1, 3, 2, 0.5f, 15));
        return Color{v, v, v * 1.05f, 1};
    });

    // Lane paint: a solid line along each edge, dashes down the middle; worn where the
    // turbulence is high and along the tyre tracks, with the grain showing through. One picture
    // spans the road's width, mapped from the world with the road's centre line at x = 0, so the
    // dashes sit on the picture's left and right border (where it wraps) and the edge lines
    // either side of its middle.
    const float w = kSize;
    auto paintAt = [&](Vec2 p, Vec2 uv) {
        const float edgeL = std::fabs(p.x - 0.44f * w) - 0.012f * w;
        const float edgeR = std::fabs(p.x - 0.56f * w) - 0.012f * w;
        const float dashX = std::min(p.x, w - p.x) - 0.011f * w;
        const float dashY = std::fabs(p.y - 0.3f * w) - 0.2f * w;
        const float dash = std::max(dashX, dashY);
        const float cover = coverage(std::min({edgeL, edgeR, dash}));
        if (cover <= 0) return 0.0f;
        const float wear = turbulence(uv, 8, 8, 4, 0.55f, 21);
        float keep = 1.0f - smoothstep(0.22f, 0.42f, wear);
        if (unit(hash2(static_cast<int>(p.x), static_cast<int>(p.y), 22)) < 0.18f) keep *= 0.4f;
        return cover * keep * 0.88f;
    };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Vec2 p{x + 0.5f, y + 0.5f};
            const float a = paintAt(p, p / w);
            if (a > 0) img.at(x, y) = over(img.at(x, y), rgb(0xe8e6dc), a);
        }

    // A few cracks: jagged, thin, with a branch or two, darker where they are widest.
    Rng rng(31);
    auto crack = [&](Vec2 from, float dir, int steps, float width) {
        std::vector<Vec2> pts{from};
        for (int s = 0; s < steps; ++s) {
            dir += rng.range(-0.7f, 0.7f);
            pts.push_back(pts.back() + Vec2{cosT(dir), sinT(dir)} * rng.range(3, 8));
        }
        Box b{1e9f, 1e9f, -1e9f, -1e9f};
        for (Vec2 q : pts) b = {std::min(b.x0, q.x), std::min(b.y0, q.y), std::max(b.x1, q.x), std::max(b.y1, q.y)};
        fillWrapped(img, polyline(pts, width + 0.8f), rgb(0x2a2a2c, 0.35f), b.grown(4)); // the crumbled edge
        fillWrapped(img, polyline(pts, width), rgb(0x0c0c0e, 0.85f), b.grown(4));
        return pts;
    };
    for (int i = 0; i < 6; ++i) {
        const auto pts = crack({rng.range(0, w), rng.range(0, w)}, rng.range(0, kTauF), 22, rng.range(0.5f, 0.9f));
        for (int k = 0; k < 2; ++k) {
            const Vec2 at = pts[static_cast<std::size_t>(rng.below(static_cast<int>(pts.size())))];
            crack(at, rng.range(0, kTauF), 7, 0.4f);
        }
    }
    return img;
}

Pixmap grass() {
    constexpr int kSize = 256;
    Pixmap img(kSize, kSize);
    shade(img, [](Vec2 p, Vec2 uv) {
        const float clumps = fbm(uv, 4, 4, 4, 0.55f, 41);
        const float dry = smoothstep(0.15f, 0.45f, fbm(uv, 3, 3, 3, 0.5f, 42));
        Color c = mix(rgb(0x2c5418), rgb(0x4f7f26), 0.5f + clumps);
        c = mix(c, rgb(0x7d8a38), dry * 0.6f);
        return scaled(c, 1.0f + 0.12f * grain(p, 43));
    });
    // Blades: short strokes leaning about upright, in a handful of greens.
    const Color shades[] = {rgb(0x3b6a1f), rgb(0x5a8f2c), rgb(0x6fa336), rgb(0x2f5a19), rgb(0x8aa648)};
    Rng rng(44);
    for (int i = 0; i < 3200; ++i) {
        const Vec2 root{rng.range(0, kSize), rng.range(0, kSize)};
        const float lean = rng.range(-0.55f, 0.55f);
        const float len = rng.range(4, 10);
        const Vec2 tip = root + Vec2{sinT(lean), -cosT(lean)} * len;
        Color c = scaled(shades[rng.below(5)], rng.range(0.85f, 1.15f));
        c.a = rng.range(0.55f, 0.95f);
        fillWrapped(img, segment(root, tip, rng.range(0.45f, 0.85f)), c,
                    Box{std::min(root.x, tip.x), std::min(root.y, tip.y), std::max(root.x, tip.x), std::max(root.y, tip.y)}
                        .grown(2));
    }
    return img;
}

Pixmap sand() {
    constexpr int kSize = 256;
    Pixmap img(kSize, kSize);
    shade(img, [](Vec2 p, Vec2 uv) {
        // Wind ripples: whole-number frequency across the tile, bent by periodic noise.
        const float phase = 10.0f * uv.y + 1.3f * fbm(uv, 2, 2, 3, 0.5f, 51);
        const float ripple = sinT(kTauF * phase);
        const float patches = fbm(uv, 3, 3, 4, 0.5f, 52);
        Color c = mix(rgb(0xcdb27a), rgb(0xe4cf9c), 0.5f + patches);
        c = scaled(c, 1.0f + 0.07f * ripple + 0.1f * grain(p, 53));
        const float speck = unit(hash2(static_cast<int>(p.x), static_cast<int>(p.y), 54));
        if (speck > 0.985f) c = scaled(c, 0.7f);
        else if (speck < 0.01f) c = mix(c, rgb(0xfff6e0), 0.6f);
        return c;
    });
    return img;
}

Pixmap dirt() {
    constexpr int kSize = 256;
    Pixmap img(kSize, kSize);
    Field height(kSize, kSize);
    // Stones: cells of a jittered grid, a third of them holding one, its outline roughened by
    // noise so none is a circle.
    struct Stone {
        float inside = -1; // > 0 inside, growing toward the middle (cell units)
        std::uint32_t id = 0;
    };
    auto stoneAt = [](Vec2 uv) {
        const Cell cell = cellular(uv, 10, 10, 0.9f, 62);
        Stone s;
        s.id = cell.id;
        if (unit(cell.id) >= 0.33f) return s;
        const float size = 0.12f + 0.18f * unit(hash32(cell.id));
        s.inside = size - cell.f1 - 0.06f * fbm(uv, 40, 40, 2, 0.5f, 66);
        return s;
    };
    shade(height, [&](Vec2, Vec2 uv) {
        float h = 0.5f * fbm(uv, 6, 6, 5, 0.55f, 61);
        const Stone s = stoneAt(uv);
        if (s.inside > 0) h += 0.6f * std::min(1.0f, s.inside * 12.0f) + 0.3f * fbm(uv, 32, 32, 2, 0.5f, 67);
        return h * 4.0f;
    });
    shade(img, [&](Vec2 p, Vec2 uv) {
        const float soil = fbm(uv, 4, 4, 4, 0.55f, 63);
        Color c = mix(rgb(0x553a22), rgb(0x86623e), 0.5f + soil);
        const Stone s = stoneAt(uv);
        if (s.inside > -0.02f) {
            const Color stone = mix(rgb(0x5e564d), rgb(0x9a8e7c), unit(hash32(s.id + 1)));
            c = mix(c, scaled(stone, 1.0f + 0.15f * fbm(uv, 24, 24, 2, 0.5f, 68)), coverage(-s.inside * 40.0f) * 0.9f);
        }
        // Darker damp hollows, and grit.
        c = scaled(c, 1.0f - 0.18f * smoothstep(0.1f, 0.4f, fbm(uv, 2, 2, 3, 0.5f, 65)));
        const float grit = unit(hash2(static_cast<int>(p.x), static_cast<int>(p.y), 69));
        if (grit > 0.985f) c = mix(c, rgb(0xb0a08a), 0.6f);
        return scaled(c, 1.0f + 0.14f * grain(p, 64));
    });
    relief(img, height, {-1, -1}, 0.5f);
    return img;
}

Pixmap concrete() {
    constexpr int kSize = 256;
    Pixmap img(kSize, kSize);
    shade(img, [](Vec2 p, Vec2 uv) {
        const float cloud = fbm(uv, 3, 3, 5, 0.55f, 71);
        const float stain = smoothstep(0.2f, 0.5f, turbulence(uv, 2, 2, 4, 0.5f, 72));
        float v = 0.6f + 0.06f * cloud + 0.05f * grain(p, 73) - 0.08f * stain;
        if (unit(hash2(static_cast<int>(p.x), static_cast<int>(p.y), 74)) > 0.992f) v -= 0.2f; // air pores
        // An expansion joint along two edges: each tile is one slab.
        const float joint = std::min(toGrid(p.x, kSize), toGrid(p.y, kSize));
        v -= 0.22f * coverage(joint - 1.5f);
        return Color{v, v * 0.99f, v * 0.96f, 1};
    });
    return img;
}

Pixmap snow() {
    constexpr int kSize = 256;
    Pixmap img(kSize, kSize);
    Field height(kSize, kSize);
    shade(height, [](Vec2, Vec2 uv) { return 10.0f * fbm(uv, 3, 3, 5, 0.5f, 81); });
    shade(img, [&](Vec2 p, Vec2) {
        const float h = height.at(static_cast<int>(p.x), static_cast<int>(p.y)) / 10.0f;
        Color c = mix(rgb(0xc9d6ea), rgb(0xf6f8fc), 0.55f + h * 1.2f);
        c = scaled(c, 1.0f + 0.03f * grain(p, 82));
        if (unit(hash2(static_cast<int>(p.x), static_cast<int>(p.y), 83)) > 0.996f) c = Color{1, 1, 1, 1}; // sparkle
        return c;
    });
    relief(img, height, {-1, -1}, 0.35f);
    return img;
}

namespace {

// Unpainted tarmac (the level's road draws its own lines over it): fine-grained, with a few
// tar-sealed cracks; `wet` lays smooth puddles over it that catch the sky's blue.
Pixmap plainTarmac(float base, bool wet) {
    constexpr int kSize = 512;
    Pixmap img(kSize, kSize);
    shade(img, [base, wet](Vec2 p, Vec2 uv) {
        const float blot = fbm(uv, 4, 4, 4, 0.55f, 161);
        float v = base + 0.04f * blot + 0.02f * fbm(uv, 32, 32, 2, 0.5f, 162) + 0.05f * grain(p, 163);
        if (unit(hash2(static_cast<int>(p.x), static_cast<int>(p.y), 164)) > 0.98f) v += 0.07f;
        Color c{v, v, v * 1.04f, 1};
        if (!wet) return c;
        const float puddle = smoothstep(0.12f, 0.3f, fbm(uv, 3, 3, 4, 0.5f, 165));
        return mix(c, rgb(0x232a3c), puddle * 0.8f);
    });
    Rng rng(166);
    for (int i = 0; i < 8; ++i) {
        std::vector<Vec2> pts{{rng.range(0, kSize), rng.range(0, kSize)}};
        float dir = rng.range(0, kTauF);
        for (int k = 0; k < 18; ++k) {
            dir += rng.range(-0.5f, 0.5f);
            pts.push_back(pts.back() + Vec2{cosT(dir), sinT(dir)} * rng.range(4, 9));
        }
        Box b{1e9f, 1e9f, -1e9f, -1e9f};
        for (Vec2 q : pts) b = {std::min(b.x0, q.x), std::min(b.y0, q.y), std::max(b.x1, q.x), std::max(b.y1, q.y)};
        fillWrapped(img, polyline(pts, 1.6f), rgb(0x08080a, 0.9f), b.grown(4));
    }
    return img;
}

} // namespace

Pixmap roadAsphalt() { return plainTarmac(0.25f, false); }

Pixmap nightAsphalt() { return plainTarmac(0.16f, true); }

Pixmap duneSand() {
    constexpr int kSize = 256;
    Pixmap img(kSize, kSize);
    // Wind-cut ripples: a steep lit face and a long shaded back on each, bent by the gusts,
    // warmer and paler than beach sand.
    shade(img, [](Vec2 p, Vec2 uv) {
        const float phase = 12.0f * uv.y + 4.0f * uv.x + 1.6f * fbm(uv, 2, 2, 3, 0.5f, 171);
        const float saw = phase - std::floor(phase);
        const float face = saw < 0.25f ? saw / 0.25f : 1.0f - (saw - 0.25f) / 0.75f;
        const float patches = fbm(uv, 3, 3, 4, 0.5f, 172);
        Color c = mix(rgb(0xc99a62), rgb(0xe8c48c), 0.5f + patches);
        c = scaled(c, 0.86f + 0.22f * face + 0.08f * grain(p, 173));
        if (unit(hash2(static_cast<int>(p.x), static_cast<int>(p.y), 174)) > 0.99f) c = scaled(c, 0.65f);
        return c;
    });
    return img;
}

Pixmap forestFloor() {
    constexpr int kSize = 256;
    Pixmap img(kSize, kSize);
    shade(img, [](Vec2 p, Vec2 uv) {
        const float soil = fbm(uv, 4, 4, 4, 0.55f, 181);
        Color c = mix(rgb(0x2e2216), rgb(0x4a3822), 0.5f + soil);
        const float moss = smoothstep(0.1f, 0.35f, fbm(uv, 3, 3, 4, 0.5f, 182));
        c = mix(c, rgb(0x3d5522), moss * 0.8f);
        return scaled(c, 1.0f + 0.12f * grain(p, 183));
    });
    // Fallen needles in rust and straw colours, lying every which way, and a scatter of cones.
    const Color needles[] = {rgb(0x8a5a2c), rgb(0xa8773e), rgb(0x6b4423), rgb(0xb89058)};
    Rng rng(184);
    for (int i = 0; i < 2600; ++i) {
        const Vec2 a{rng.range(0, kSize), rng.range(0, kSize)};
        const float dir = rng.range(0, kTauF);
        const Vec2 b = a + Vec2{cosT(dir), sinT(dir)} * rng.range(4, 9);
        Color c = needles[rng.below(4)];
        c.a = rng.range(0.5f, 0.9f);
        fillWrapped(img, segment(a, b, 0.45f), c,
                    Box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}.grown(2));
    }
    for (int i = 0; i < 14; ++i) {
        const Vec2 at{rng.range(0, kSize), rng.range(0, kSize)};
        fillWrapped(img, ellipse(at, {rng.range(3, 4.5f), rng.range(5, 7)}), rgb(0x4a2e18, 0.95f), Box::around(at, 9));
    }
    return img;
}

Pixmap yardConcrete() {
    constexpr int kSize = 256;
    Pixmap img(kSize, kSize);
    // Worn slabs, four to a tile, with oil stains soaked in and rust run from parked steel.
    shade(img, [](Vec2 p, Vec2 uv) {
        const float cloud = fbm(uv, 3, 3, 5, 0.55f, 191);
        float v = 0.52f + 0.06f * cloud + 0.05f * grain(p, 192);
        Color c{v, v * 0.99f, v * 0.95f, 1};
        const float oil = smoothstep(0.25f, 0.45f, fbm(uv, 4, 4, 4, 0.55f, 193));
        c = mix(c, rgb(0x1c1a18), oil * 0.75f);
        const float rust = smoothstep(0.3f, 0.5f, fbm(uv, 6, 2, 3, 0.5f, 194));
        c = mix(c, rgb(0x7a4a28), rust * 0.45f);
        const float joint = std::min(toGrid(p.x, kSize / 2.0f), toGrid(p.y, kSize / 2.0f));
        return scaled(c, 1.0f - 0.35f * coverage(joint - 1.2f));
    });
    return img;
}

} // namespace zw::tex
