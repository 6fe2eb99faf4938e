#include "tools/texgen/UiArt.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "tools/texgen/Raster.h"
#include "tools/texgen/Trig.h"

namespace zw::tex {

namespace {

// Colours of one rounded box: a vertical gradient inside a border, a highlight line under the
// top edge and a soft shadow below, all of them kept inside the insets so the centre stretches
// without showing a seam. The insets must cover the margin, the shadow's drop and the radius.
struct BoxLook {
    Color top, bottom, border, highlight, shadow;
    float radius = 14, borderWidth = 2.5f;
    float drop = 3; // how far down the shadow sits; 0 for none
};

Sliced roundedBox(int size, int inset, const BoxLook& look) {
    const float s = static_cast<float>(size);
    const float margin = 4; // room for the shadow
    Sliced out{Pixmap(size, size), inset, inset, inset, inset};
    Pixmap& img = out.image;
    const Vec2 c{s / 2, s / 2 - look.drop / 2};
    const Vec2 half{s / 2 - margin, s / 2 - margin - look.drop / 2};
    const Box all{0, 0, s, s};
    if (look.drop > 0) {
        blend(img,
              [&](Vec2 p) {
                  const float d = sdRoundBox(p, c + Vec2{0, look.drop}, half, look.radius);
                  return clamp01(0.5f - d / 3.0f) * 0.6f;
              },
              look.shadow, all);
    }
    fill(img, roundBox(c, half, look.radius), look.border, all);
    const float inner = look.borderWidth;
    const float top = c.y - half.y + inner, bottom = c.y + half.y - inner;
    fill(img, roundBox(c, half - Vec2{inner, inner}, look.radius - inner),
         [&](Vec2 p) {
             // The gradient runs over the insets only and is flat across the middle, so a
             // stretched centre keeps one colour.
             const float in = static_cast<float>(inset);
             const float t = p.y < in ? 0.5f * (p.y - top) / (in - top)
                             : p.y > s - in ? 0.5f + 0.5f * (p.y - (s - in)) / (bottom - (s - in))
                                            : 0.5f;
             return mix(look.top, look.bottom, t);
         },
         all);
    if (look.highlight.a > 0) {
        const float y = top + 2.0f;
        fill(img, segment({c.x - half.x + look.radius, y}, {c.x + half.x - look.radius, y}, 1.0f), look.highlight, all);
    }
    return out;
}

} // namespace

Sliced panel() {
    return roundedBox(64, 22,
                      {rgb(0x26334a, 0.94f), rgb(0x151c29, 0.94f), rgb(0x5b6e8c), rgb(0xffffff, 0.12f), rgb(0x000000, 0.5f),
                       14, 2.5f, 3});
}

Sliced panelLight() {
    return roundedBox(64, 22,
                      {rgb(0xf4f1ea, 0.96f), rgb(0xdcd6ca, 0.96f), rgb(0x8a8270), rgb(0xffffff, 0.6f), rgb(0x000000, 0.35f),
                       14, 2.0f, 3});
}

Sliced button(ButtonLook look) {
    switch (look) {
    case ButtonLook::Hover:
        return roundedBox(64, 22, {rgb(0xffc35a), rgb(0xf08a24), rgb(0x7a360a), rgb(0xffffff, 0.55f), rgb(0x000000, 0.5f), 14, 2.5f, 3});
    case ButtonLook::Pressed:
        // Sunk: darker, the highlight gone and the shadow nearly so.
        return roundedBox(64, 22, {rgb(0xb85a12), rgb(0xd9781e), rgb(0x5e2806), rgb(0x000000, 0), rgb(0x000000, 0.5f), 14, 2.5f, 1});
    case ButtonLook::Disabled:
        return roundedBox(64, 22, {rgb(0x7d8189, 0.9f), rgb(0x5d6168, 0.9f), rgb(0x3b3e44, 0.9f), rgb(0xffffff, 0.15f), rgb(0x000000, 0.3f), 14, 2.5f, 3});
    case ButtonLook::Normal: break;
    }
    return roundedBox(64, 22, {rgb(0xf7a93e), rgb(0xd8691a), rgb(0x6e3008), rgb(0xffffff, 0.45f), rgb(0x000000, 0.5f), 14, 2.5f, 3});
}

Sliced barBack() {
    return roundedBox(32, 12, {rgb(0x0d1118, 0.85f), rgb(0x1c2330, 0.85f), rgb(0x5b6e8c), rgb(0x000000, 0), rgb(0x000000, 0), 8, 2, 0});
}

Sliced barFill() {
    return roundedBox(32, 12, {rgb(0x9ee35a), rgb(0x4fa82a), rgb(0x2d6414), rgb(0xffffff, 0.5f), rgb(0x000000, 0), 8, 1.5f, 0});
}

Pixmap dialFace() {
    constexpr int kSize = 256;
    const float s = kSize;
    const Vec2 c{s / 2, s / 2};
    Pixmap img(kSize, kSize);
    const Box all{0, 0, s, s};
    blend(img, [&](Vec2 p) { return clamp01(0.5f - (sdCircle(p, c + Vec2{0, 3}, 122) / 4.0f)) * 0.6f; }, rgb(0), all);
    fill(img, circle(c, 122), rgb(0x5b6e8c), all);
    fill(img, circle(c, 117),
         [&](Vec2 p) { return mix(rgb(0x26334a), rgb(0x0f141d), clamp01((p.y - c.y + 117) / 234.0f)); }, all);
    // Ticks over 270 degrees from lower left to lower right, every fifth one long; the last
    // quarter red, for the redline.
    const float start = static_cast<float>(kTau) * 0.375f, sweep = static_cast<float>(kTau) * 0.75f;
    for (int i = 0; i <= 40; ++i) {
        const float a = start + sweep * static_cast<float>(i) / 40.0f;
        const Vec2 dir{cosT(a), sinT(a)};
        const bool major = i % 5 == 0;
        const Vec2 from = c + dir * (major ? 88.0f : 98.0f), to = c + dir * 108.0f;
        const Color col = i >= 30 ? rgb(0xff4a3a) : rgb(0xe8edf5);
        fill(img, segment(from, to, major ? 2.6f : 1.3f), col, all);
    }
    fill(img, circle(c, 14), rgb(0x5b6e8c), all);
    fill(img, circle(c, 9), rgb(0x1a2230), all);
    return img;
}

Pixmap dialNeedle() {
    // Pointing right from the image's centre, so a turn of the image about its centre is the
    // needle's angle.
    constexpr int kSize = 256;
    const float s = kSize;
    const Vec2 c{s / 2, s / 2};
    Pixmap img(kSize, kSize);
    const Shape needle = polygon({c + Vec2{-18, -5}, c + Vec2{104, -1.5f}, c + Vec2{104, 1.5f}, c + Vec2{-18, 5}});
    fill(img, grow(needle, 1.5f), rgb(0x000000, 0.6f), Box{0, 0, s, s});
    fill(img, needle, rgb(0xff5a2a), Box{0, 0, s, s});
    fill(img, circle(c, 11), rgb(0xdfe5ee), Box{0, 0, s, s});
    return img;
}

std::string insetsJson(const Sliced& s) {
    return "{ \"insets\": { \"left\": " + std::to_string(s.left) + ", \"right\": " + std::to_string(s.right) +
           ", \"top\": " + std::to_string(s.top) + ", \"bottom\": " + std::to_string(s.bottom) + " } }\n";
}

} // namespace zw::tex
