// The built surfaces: planks, the army crate, riveted metal, barrel bands, fence boards and the
// facades (brick, windows by day and by night). Declared in Textures.h with the grounds.
#include "tools/texgen/Textures.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "tools/texgen/Noise.h"
#include "tools/texgen/Raster.h"
#include "tools/texgen/Shading.h"
#include "tools/texgen/Trig.h"

namespace zw::tex {

// Paints colour first, then lights it from a separate height field, then adds the nails, so the
// relief pass does not shade them. The joint positions are drawn up front because all three steps
// use them.
Pixmap woodPlanks() {
    constexpr int kSize = 256, kPlanks = 4;
    constexpr float kPlank = static_cast<float>(kSize) / kPlanks;
    Pixmap img(kSize, kSize);
    Field height(kSize, kSize);
    float joints[kPlanks];
    Rng rng(91);
    for (float& j : joints) j = rng.range(0, kSize);
    shade(img, [&](Vec2 p, Vec2 uv) {
        // With 64-pixel planks, p.y = 100 gives row 1 and v = 36 / 64 = 0.5625. Pixel centres stay
        // below 256, so row never exceeds 3 and is a valid index into `joints`.
        const int row = static_cast<int>(p.y / kPlank);
        const float v = (p.y - static_cast<float>(row) * kPlank) / kPlank;
        const float shadeOf = 0.82f + 0.3f * unit(hash2(row, 0, 92));
        // Both the shift and the seed depend on the row, so the grain breaks at each plank instead
        // of running on into the next.
        const float g = woodGrain(uv + Vec2{0, 0.37f * static_cast<float>(row)}, v, 3.0f, 93 + static_cast<std::uint32_t>(row));
        Color c = mix(rgb(0x6e4524), rgb(0xb07a45), g);
        c = scaled(c, shadeOf * (1.0f + 0.06f * grain(p, 94)));
        // Gaps between planks and a butt joint in each.
        const float gap = std::min(toGrid(p.y, kPlank), std::fabs(p.x - joints[row]));
        // The dark line is solid up to half a pixel from the joint and gone at 1.5, about two
        // pixels wide in all.
        return mix(c, rgb(0x24160c), coverage(gap - 1.0f));
    });
    shade(height, [&](Vec2 p, Vec2) {
        const int row = static_cast<int>(p.y / kPlank);
        const float gap = std::min(toGrid(p.y, kPlank), std::fabs(p.x - joints[row]));
        // Height climbs from 0 in the gap to a plateau 4 pixels away, so relief shades just the
        // plank edges and leaves the faces flat.
        return std::min(gap, 4.0f);
    });
    relief(img, height, {-1, -1}, 0.25f);
    // Two nails either side of each joint.
    for (int row = 0; row < kPlanks; ++row)
        for (float side : {-7.0f, 7.0f})
            for (float at : {0.28f, 0.72f}) {
                // A joint near the edge can push a nail outside the picture: a joint at 252 puts
                // one at 259, which fillWrapped brings in at 3.
                const Vec2 c{joints[row] + side, (static_cast<float>(row) + at) * kPlank};
                fillWrapped(img, circle(c, 2.2f), rgb(0x3a3632), Box::around(c, 4));
                // The bright dot sits up and to the left, matching the {-1, -1} light used for the
                // relief.
                fillWrapped(img, circle(c - Vec2{0.6f, 0.6f}, 0.9f), rgb(0x9a958c), Box::around(c, 4));
            }
    return img;
}

// Works back to front with no height field: boards, brace, frame, stencil, nails. Depth comes from
// the dark rims and from what covers what, so the order of the calls matters.
Pixmap armyCrate() {
    constexpr int kSize = 256;
    constexpr float s = kSize, frame = 30;
    Pixmap img(kSize, kSize);
    // Vertical boards behind the frame.
    shade(img, [&](Vec2 p, Vec2 uv) {
        const float boardW = s / 5;
        const int col = static_cast<int>(p.x / boardW);
        const float u = (p.x - static_cast<float>(col) * boardW) / boardW;
        // The tile coordinates are swapped because woodGrain runs its fibres along x and these
        // boards stand upright.
        const float g = woodGrain(Vec2{uv.y, uv.x + 0.3f * static_cast<float>(col)}, u, 2.0f, 101 + static_cast<std::uint32_t>(col));
        Color c = mix(rgb(0x404b26), rgb(0x617040), g * 0.7f + 0.15f);
        c = scaled(c, (0.9f + 0.15f * unit(hash2(col, 1, 102))) * (1.0f + 0.05f * grain(p, 103)));
        return mix(c, rgb(0x1c2210), coverage(toGrid(p.x, boardW) - 1.0f));
    });
    // Lays one timber over what is already painted: first the shape grown by 1.5 pixels in near
    // black, then the wood itself, leaving a dark rim around it. `alongX` picks the direction of
    // the fibres, and the bounds grow by 3 so that the rim is not clipped.
    auto board = [&](Shape sh, Box b, std::uint32_t seed, bool alongX) {
        fill(img, grow(sh, 1.5f), rgb(0x161b0c, 0.9f), b.grown(3)); // the shadow edge it casts
        fill(img, sh,
             [&, seed, alongX](Vec2 p) {
                 const Vec2 uv = alongX ? Vec2{p.x / s, p.y / s} : Vec2{p.y / s, p.x / s};
                 const float g = woodGrain(uv, 0.5f, 1.0f, seed);
                 return scaled(mix(rgb(0x4e5a2e), rgb(0x72824a), g * 0.7f + 0.2f), 1.0f + 0.05f * grain(p, seed));
             },
             b);
    };
    // The brace first, so the frame boards lie over its ends.
    const Vec2 a{frame, s - frame}, b{s - frame, frame};
    board(segment(a, b, 14), Box{0, 0, s, s}, 104, true);
    board(roundBox({s / 2, frame / 2}, {s / 2, frame / 2 - 1}, 2), Box{0, 0, s, frame}, 105, true);
    board(roundBox({s / 2, s - frame / 2}, {s / 2, frame / 2 - 1}, 2), Box{0, s - frame, s, s}, 106, true);
    // The side boards have a half height of 128 - 30 = 98, so they run from y = 30 to 226 and fit
    // between the top and bottom boards, which take the full width.
    board(roundBox({frame / 2, s / 2}, {frame / 2 - 1, s / 2 - frame}, 2), Box{0, frame, frame, s - frame}, 107, false);
    board(roundBox({s - frame / 2, s / 2}, {frame / 2 - 1, s / 2 - frame}, 2), Box{s - frame, frame, s, s - frame}, 108, false);
    // A stencilled star in a ring, worn.
    const Vec2 c{s / 2, s / 2};
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
        // Ten corners alternate between radius 46 and 18. Since y points down, starting a quarter
        // turn back puts the first tip at the top, at (128, 82).
        const float ang = -kTauF / 4 + kTauF * static_cast<float>(i) / 10;
        const float r = i % 2 == 0 ? 46.0f : 18.0f;
        star.push_back(c + Vec2{cosT(ang), sinT(ang)} * r);
    }
    const Shape mark = unite(polygon(star), ring(c, 58, 5));
    forEachPixel(img, Box::around(c, 66), [&](Color& px, Vec2 p) {
        const float cover = coverage(mark(p));
        // Leaving early spares the turbulence sum for pixels the stencil does not touch.
        if (cover <= 0) return;
        // `wear` is the share of paint that remains: 1 where turbulence is at most 0.25, 0 from
        // 0.45 up. The 0.85 below lets some wood show even through intact paint.
        const float wear = 1.0f - smoothstep(0.25f, 0.45f, turbulence(p / s, 6, 6, 4, 0.5f, 109));
        px = over(px, rgb(0xd8d2b0), cover * wear * 0.85f);
    });
    // Nails at the frame's corners and the brace's ends.
    for (Vec2 n : {Vec2{frame / 2, frame / 2}, Vec2{s - frame / 2, frame / 2}, Vec2{frame / 2, s - frame / 2},
                   Vec2{s - frame / 2, s - frame / 2}, Vec2{frame + 14, s - frame - 14}, Vec2{s - frame - 14, frame + 14}}) {
        // The brace climbs from lower left to upper right, so this diagonal offset places its two
        // nails across its width, each about 8.5 pixels from the centre line and inside the half
        // width of 14.
        for (Vec2 d : {Vec2{-6, -6}, Vec2{6, 6}}) {
            fill(img, circle(n + d, 2.6f), rgb(0x2a2a26), Box::around(n + d, 4));
            fill(img, circle(n + d - Vec2{0.7f, 0.7f}, 1.0f), rgb(0xa8a498), Box::around(n + d, 4));
        }
    }
    return img;
}

// The colour pass draws neither rivets nor seam grooves. They exist only in the height field and
// become visible through the relief call at the end.
Pixmap rivetedMetal() {
    constexpr int kSize = 256;
    constexpr float kPanel = 128, kPitch = 16, kInset = 8;
    Pixmap img(kSize, kSize);
    Field height(kSize, kSize);
    auto rivetHeight = [&](Vec2 p) {
        // Rivets in a row each side of every seam.
        float best = 1e9f;
        for (float axis : {0.0f, 1.0f}) {
            const float across = axis == 0 ? p.x : p.y, along = axis == 0 ? p.y : p.x;
            const float toSeam = toGrid(across, kPanel);
            const float dA = toSeam - kInset;
            const float dB = toGrid(along - kPitch / 2, kPitch);
            best = std::min(best, std::sqrt(dA * dA + dB * dB));
        }
        // A half sphere of radius 3.6: full height at the centre, falling to 0 at the rim.
        return best < 3.6f ? std::sqrt(3.6f * 3.6f - best * best) : 0.0f;
    };
    shade(height, [&](Vec2 p, Vec2) {
        const float seam = std::min(toGrid(p.x, kPanel), toGrid(p.y, kPanel));
        // The groove ends 1.5 pixels from the seam and the rivets start at 4.4, so the two never
        // overlap.
        return rivetHeight(p) * 1.2f - 3.0f * coverage(seam - 1.0f);
    });
    shade(img, [&](Vec2 p, Vec2 uv) {
        // One cell across and 96 down stretches the noise into long horizontal brush marks.
        const float brushed = fbm(uv, 1, 96, 2, 0.5f, 111);
        const float panelTone = 0.95f + 0.1f * unit(hash2(static_cast<int>(p.x / kPanel), static_cast<int>(p.y / kPanel), 112));
        Color c = scaled(rgb(0x8d9399), panelTone * (1.0f + 0.08f * brushed + 0.04f * grain(p, 113)));
        // Rust where water sits: along seams, spreading by turbulence.
        const float seam = std::min(toGrid(p.x, kPanel), toGrid(p.y, kPanel));
        // The bump adds 0.5 on the seam itself, so rust starts there at a turbulence of 0.05; from
        // 14 pixels away it takes 0.55.
        const float rust = smoothstep(0.55f, 0.9f, turbulence(uv, 4, 4, 4, 0.55f, 114) + 0.5f * bump(seam, 0, 14));
        c = mix(c, scaled(rgb(0x7a4422), 0.9f + 0.3f * fbm(uv, 16, 16, 2, 0.5f, 115)), rust * 0.8f);
        return c;
    });
    relief(img, height, {-1, -1}, 0.35f);
    return img;
}

Pixmap barrelBands() {
    constexpr int kSize = 256;
    constexpr float s = kSize;
    Pixmap img(kSize, kSize);
    Field height(kSize, kSize);
    // Rims at top and bottom, two rolling hoops between.
    auto ribs = [&](float y) {
        // The bumps at 0 and `s` are the two halves of one rim, which join when the texture
        // repeats vertically. The hoops peak at about y = 56 and y = 200.
        return bump(y, 0.22f * s, 6) + bump(y, 0.78f * s, 6) + bump(y, 0, 7) + bump(y, s, 7);
    };
    shade(height, [&](Vec2 p, Vec2) { return 4.0f * ribs(p.y); });
    shade(img, [&](Vec2 p, Vec2 uv) {
        Color c = scaled(rgb(0xa3261b), 1.0f + 0.08f * fbm(uv, 4, 8, 3, 0.5f, 121) + 0.04f * grain(p, 122));
        // Paint rubbed off the hoops first, then wherever the barrel was knocked about.
        const float chipped = smoothstep(0.5f, 0.7f, turbulence(uv, 6, 6, 4, 0.55f, 123) + 0.35f * ribs(p.y));
        c = mix(c, scaled(rgb(0x4a4744), 1.0f + 0.2f * fbm(uv, 24, 24, 2, 0.5f, 124)), chipped);
        // Rust runs down from the upper hoop.
        const float run = smoothstep(0.4f, 0.0f, fbm(Vec2{uv.x, uv.y * 0.25f}, 12, 1, 2, 0.5f, 125) + 0.3f) *
                          bump(p.y, 0.34f * s, 0.13f * s);
        return mix(c, rgb(0x6b3416), run * 0.5f);
    });
    relief(img, height, {0, -1}, 0.5f);
    // Scratches: short, thin, some bright metal, most only lighter paint.
    Rng rng(126);
    for (int i = 0; i < 18; ++i) {
        // Every scratch takes its numbers from the one generator, so an added or removed draw
        // changes all the scratches after it.
        const Vec2 a{rng.range(0, s), rng.range(0, s)};
        const float ang = rng.range(-0.5f, 0.5f) + (rng.chance(0.5f) ? 0.0f : kTauF / 2);
        const Vec2 b = a + Vec2{cosT(ang), sinT(ang)} * rng.range(5, 14);
        const Color col = rng.chance(0.3f) ? rgb(0xb8b2aa, 0.55f) : rgb(0xd0584a, 0.45f);
        // A scratch may point left or up, hence the min and max for the box; the extra 2 pixels
        // leave room for the stroke's width and soft edge.
        fillWrapped(img, segment(a, b, 0.35f), col,
                    Box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}.grown(2));
    }
    return img;
}

Pixmap fenceBoards() {
    constexpr int kSize = 256, kBoards = 8;
    constexpr float s = kSize, kBoard = s / kBoards;
    Pixmap img(kSize, kSize);
    Field height(kSize, kSize);
    // Signed distance to the nearer rail, negative inside. The rails are centred on y = 64 and y =
    // 192 and are 22 pixels high.
    auto railDist = [&](float y) { return std::min(std::fabs(y - 0.25f * s), std::fabs(y - 0.75f * s)) - 11; };
    shade(img, [&](Vec2 p, Vec2 uv) {
        const int col = static_cast<int>(p.x / kBoard);
        const float u = (p.x - static_cast<float>(col) * kBoard) / kBoard;
        // Swapped coordinates turn the grain upright, and the shift and seed by column keep
        // neighbouring boards from matching.
        const float g = woodGrain(Vec2{uv.y, uv.x + 0.21f * static_cast<float>(col)}, u, 2.5f, 131 + static_cast<std::uint32_t>(col));
        // Weathered to grey, the warmer wood showing in the grain.
        Color c = mix(rgb(0x6a6258), rgb(0xa39a88), g);
        c = mix(c, rgb(0x8a6b48), 0.25f * smoothstep(0.0f, 0.4f, fbm(uv, 3, 3, 3, 0.5f, 132)));
        c = scaled(c, (0.85f + 0.25f * unit(hash2(col, 2, 133))) * (1.0f + 0.06f * grain(p, 134)));
        c = mix(c, rgb(0x1d1a16), coverage(toGrid(p.x, kBoard) - 1.6f));
        // The rails across the boards.
        const float rail = railDist(p.y);
        if (rail < 1.5f) {
            // The rail's fibres run along it.
            const float rg = 0.5f + fbm(uv, 2, 24, 2, 0.5f, 135);
            const Color railC = scaled(mix(rgb(0x5e564c), rgb(0x948a78), rg), 0.95f + 0.05f * grain(p, 136));
            // The dark edge goes on first and the rail covers it from inside. At y = 75.5 the
            // distance is 0.5, so the pixel gets 80% dark and no rail; at 74.5 it is -0.5 and the
            // rail hides the dark completely.
            c = mix(mix(c, rgb(0x1d1a16), coverage(rail - 1.5f) * 0.8f), railC, coverage(rail));
        }
        return c;
    });
    // Only the rails are raised, ramping up over 3 pixels to a height of 2.4. The gaps between
    // boards are flat here and rely on their painted colour.
    shade(height, [&](Vec2 p, Vec2) { return std::min(3.0f, std::max(0.0f, -railDist(p.y))) * 0.8f; });
    relief(img, height, {0, -1}, 0.3f);
    for (int col = 0; col < kBoards; ++col)
        for (float y : {0.25f * s, 0.75f * s}) {
            const Vec2 c{(static_cast<float>(col) + 0.5f) * kBoard, y};
            // Nails sit at board centres, from x = 16 to 240, well clear of the edges, so the
            // plain fill is enough.
            fill(img, circle(c, 2.0f), rgb(0x2b2926), Box::around(c, 4));
            fill(img, circle(c - Vec2{0.5f, 0.5f}, 0.8f), rgb(0x8f8a80), Box::around(c, 4));
        }
    return img;
}

// Four bricks across and eight rows down. The row count has to stay even, or the half-brick shift
// would not line up where the tile repeats vertically.
Pixmap brickFacade() {
    constexpr int kSize = 256;
    constexpr float kW = 64, kH = 32, kMortar = 3;
    Pixmap img(kSize, kSize);
    Field height(kSize, kSize);
    // Running bond: every other row moves half a brick.
    auto brickAt = [&](Vec2 p, int& bx, int& by, float& edge) {
        by = static_cast<int>(p.y / kH);
        const float x = p.x + (by % 2 == 1 ? kW / 2 : 0);
        // In a shifted row x runs to 288, so the half brick at the right edge gets index 4,
        // wrapped to 0. That is the index of the half at the left edge, so both halves take the
        // same colour and join into one brick.
        bx = static_cast<int>(x / kW) % (kSize / static_cast<int>(kW));
        edge = std::min(toGrid(x, kW), toGrid(p.y, kH)) - kMortar / 2;
    };
    shade(height, [&](Vec2 p, Vec2 uv) {
        int bx, by;
        float edge;
        brickAt(p, bx, by, edge);
        // Mortar stays at 0 and the brick rises to 3.75 over its outer 2.5 pixels, which rounds
        // the edges; the noise roughens both.
        return std::clamp(edge, 0.0f, 2.5f) * 1.5f + 0.8f * fbm(uv, 16, 16, 2, 0.5f, 141);
    });
    shade(img, [&](Vec2 p, Vec2 uv) {
        int bx, by;
        float edge;
        brickAt(p, bx, by, edge);
        const std::uint32_t h = hash2(bx, by, 142);
        Color brick = mix(rgb(0x8a3b24), rgb(0xb2583a), unit(h));
        // Hashing again makes this choice independent of the tone taken from `h`; otherwise the
        // darkened bricks would all come from one end of the colour range.
        if (unit(hash32(h)) < 0.12f) brick = scaled(brick, 0.7f); // the odd overburnt one
        brick = scaled(brick, 1.0f + 0.12f * fbm(uv, 8, 8, 3, 0.5f, 143) + 0.07f * grain(p, 144));
        const Color mortar = scaled(rgb(0xa59e92), 1.0f + 0.1f * grain(p, 145));
        // The sign is flipped because coverage() expects negative values inside, and here the
        // brick side is positive.
        Color c = mix(mortar, brick, coverage(-edge));
        // Grime in streaks down the wall.
        const float grime = smoothstep(0.1f, 0.5f, fbm(Vec2{uv.x, uv.y}, 8, 1, 3, 0.5f, 146));
        return scaled(c, 1.0f - 0.15f * grime);
    });
    relief(img, height, {-1, -1}, 0.3f);
    return img;
}

Pixmap windowFacade() {
    constexpr int kSize = 256;
    constexpr float s = kSize;
    const Vec2 c{s / 2, s * 0.46f};
    const Vec2 half{52, 72};
    Pixmap img(kSize, kSize);
    shade(img, [&](Vec2 p, Vec2 uv) {
        const float cloud = fbm(uv, 4, 4, 5, 0.55f, 151);
        Color wall = scaled(mix(rgb(0xb8a486), rgb(0xd3c3a4), 0.5f + cloud), 1.0f + 0.05f * grain(p, 152));
        const float streak = smoothstep(0.05f, 0.45f, fbm(uv, 6, 1, 3, 0.5f, 153));
        // Dirt washed down from the sill.
        const float belowSill = (p.y > c.y + half.y && std::fabs(p.x - c.x) < half.x + 6)
                                    ? std::max(0.0f, 1.0f - (p.y - c.y - half.y) / 70.0f)
                                    : 0.0f;
        return scaled(wall, 1.0f - 0.1f * streak - 0.18f * belowSill * (0.6f + fbm(uv, 12, 2, 2, 0.5f, 154)));
    });
    // The recess's shadow, the frame, the glass, the cross bars, the sill.
    fill(img, roundBox(c + Vec2{3, 4}, half + Vec2{10, 10}, 2), rgb(0x3a3026, 0.45f), Box::around(c, 100));
    fill(img, roundBox(c, half + Vec2{8, 8}, 2), rgb(0xe8e4da), Box::around(c, 100));
    fill(img, roundBox(c, half, 1),
         [&](Vec2 p) {
             // The sky in the glass: lighter up top, a diagonal glint.
             const float t = (p.y - (c.y - half.y)) / (2 * half.y);
             Color g = mix(rgb(0x8fb4d4), rgb(0x24384c), t);
             // The glint follows the line where dx + 0.8 dy = -20, which slants across the pane,
             // and adds at most 35% white.
             const float glint = bump((p.x - c.x) + (p.y - c.y) * 0.8f, -20, 14) * 0.35f;
             return mix(g, Color{1, 1, 1, 1}, glint);
         },
         Box::around(c, 90));
    fill(img, roundBox(c, {4, half.y}, 0), rgb(0xe2ddd2), Box::around(c, 90));
    fill(img, roundBox(c - Vec2{0, 12}, {half.x, 4}, 0), rgb(0xe2ddd2), Box::around(c, 90));
    // The sill's top edge is 79 pixels below the centre and the frame ends at 80, so they overlap
    // by one and no wall shows between them.
    fill(img, roundBox(c + Vec2{0, half.y + 12}, {half.x + 16, 5}, 1.5f), rgb(0xbdb5a6), Box::around(c, 110));
    fill(img, roundBox(c + Vec2{0, half.y + 16}, {half.x + 16, 1.2f}, 0), rgb(0x6e6557, 0.7f), Box::around(c, 110));
    return img;
}

// A tower block's face at night: a 4 x 4 grid of windows in dark concrete, about a third of
// them lit warm, a few in a cold television blue, the rest dark glass. The lit panes are far
// brighter than the wall, so a material that glows by its picture lights only them.
Pixmap nightWindows() {
    constexpr int kSize = 256, kCells = 4;
    constexpr float kCell = static_cast<float>(kSize) / kCells;
    Pixmap img(kSize, kSize);
    shade(img, [&](Vec2 p, Vec2 uv) {
        const int cx = static_cast<int>(p.x / kCell), cy = static_cast<int>(p.y / kCell);
        // Position relative to the centre of the cell, from -32 to 32 on both axes, so one set of
        // measurements serves all sixteen windows.
        const Vec2 local{p.x - (static_cast<float>(cx) + 0.5f) * kCell, p.y - (static_cast<float>(cy) + 0.5f) * kCell};
        const Color wall = scaled(rgb(0x1c1e26), 1.0f + 0.25f * fbm(uv, 8, 8, 3, 0.5f, 161) + 0.1f * grain(p, 162));
        const float d = sdRoundBox(local, {0, 2}, {kCell * 0.3f, kCell * 0.32f}, 1.5f);
        // One hash per cell decides the whole window: below 0.34 is warm, from there to 0.42 blue,
        // and the rest stay dark.
        const float lit = unit(hash2(cx, cy, 163));
        Color pane = scaled(rgb(0x141c2a), 1.0f + 0.3f * (local.y / kCell + 0.5f));
        if (lit < 0.34f) {
            // Warm rooms, brightest in the middle of the pane behind the curtain's edge.
            const float glow = 1.0f - 0.35f * std::fabs(local.x) / (kCell * 0.3f);
            pane = scaled(mix(rgb(0xffc56a), rgb(0xffe7b0), unit(hash2(cx, cy, 164))), glow);
        } else if (lit < 0.42f) {
            pane = rgb(0x7fa8e8);
        }
        // The frame's bar across each pane.
        if (std::fabs(local.y + kCell * 0.06f) < 1.5f) pane = scaled(pane, 0.4f);
        return mix(wall, pane, coverage(d));
    });
    return img;
}

} // namespace zw::tex
