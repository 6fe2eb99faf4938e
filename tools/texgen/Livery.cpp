#include "tools/texgen/Livery.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "tools/texgen/Lettering.h"
#include "tools/texgen/Raster.h"

namespace zw::tex {

const std::vector<LiveryRecipe>& liveryRecipes() {
    // The paint colours are the cars' paint materials' own, so a car keeps its colour; the
    // measures are the car generator's for each body.
    static const std::vector<LiveryRecipe> all = {
        {"aclass", "AClass", "car-aclass-blue", "A-CLASS", "7", Color{0.12f, 0.35f, 0.85f, 1}, rgb(0xf2f2ee),
         rgb(0xffc21a), rgb(0x0b1a3a), LiveryStyle::TwinStripes, {3.7f, 1.7f, 0.28f, 0.55f, 2.35f, 0.33f}},
        {"muscle", "Muscle", "car-muscle-orange", "MUSCLE", "71", Color{0.95f, 0.42f, 0.05f, 1}, rgb(0x111113),
         rgb(0xf2f2ee), rgb(0x111113), LiveryStyle::RockerStripe, {4.8f, 1.9f, 0.24f, 0.55f, 2.9f, 0.37f}},
        {"4x4", "4X4", "car-4x4-olive", "4X4", "4", Color{0.36f, 0.42f, 0.2f, 1}, rgb(0xc9b27a),
         rgb(0x16170f), rgb(0x16170f), LiveryStyle::RallyPanel, {4.3f, 1.95f, 0.5f, 0.8f, 2.7f, 0.48f}},
        {"minivan", "Minivan", "car-minivan-teal", "MINIVAN", "12", Color{0.1f, 0.6f, 0.6f, 1}, rgb(0xf2f2ee),
         rgb(0xffc21a), rgb(0x073033), LiveryStyle::Swoosh, {4.7f, 1.9f, 0.3f, 0.75f, 2.95f, 0.35f}},
        {"truck", "Truck", "car-truck-red", "TRUCK", "88", Color{0.75f, 0.1f, 0.1f, 1}, rgb(0xf2f2ee),
         rgb(0xffc21a), rgb(0x111113), LiveryStyle::Bands, {6.6f, 2.3f, 0.55f, 0.6f, 4.0f, 0.52f}},
    };
    return all;
}

namespace {

struct Scale {
    float k, kt, mid;
    explicit Scale(const CarBody& b) : k(448.0f / b.length), kt(0.55f * k), mid(b.clearance + b.height / 2) {}
};

// The rows each view is centred on; the side views run the full width.
constexpr float kRightRow = 64, kLeftRow = 192, kEndRow = 320, kPlanRow = 448;
constexpr float kRearCol = 128, kFrontCol = 384, kMidCol = 256;

} // namespace

Vec2 liveryPixel(const CarBody& body, Vec3 p, Vec3 n) {
    const Scale s(body);
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (ax >= ay - 1e-6f && ax >= az - 1e-6f)
        return n.x > 0 ? Vec2{kMidCol + s.k * p.z, kRightRow + s.k * (s.mid - p.y)}
                       : Vec2{kMidCol - s.k * p.z, kLeftRow + s.k * (s.mid - p.y)};
    if (ay >= az - 1e-6f) return {kMidCol + s.kt * p.z, kPlanRow + s.kt * p.x};
    if (n.z < 0) return {kRearCol + s.k * p.x, kEndRow + s.k * (s.mid - p.y)};
    return {kFrontCol - s.k * p.x, kEndRow + s.k * (s.mid - p.y)};
}

SideMarks sideMarks(const LiveryRecipe& r) {
    const CarBody& b = r.body;
    // Between the wheels, which stand proud of the sides and would hide anything over them.
    const float rear = -b.wheelbase / 2 + b.wheelRadius + 0.04f, front = b.wheelbase / 2 - b.wheelRadius - 0.04f;
    const float plate = std::min(0.66f * b.height, 0.46f);
    const float numberZ = front - plate / 2;
    const float nameFront = numberZ - plate / 2 - 0.08f;
    const float room = nameFront - rear;
    const float height = std::min({0.42f * b.height, 0.3f, room / (letteringWidth(r.name) + 0.3f)});
    float up = 0.6f; // share of the body's height, clear of each style's stripes
    switch (r.style) {
    case LiveryStyle::TwinStripes: up = 0.48f; break;
    case LiveryStyle::RockerStripe: up = 0.62f; break;
    case LiveryStyle::RallyPanel: up = 0.68f; break;
    case LiveryStyle::Swoosh: up = 0.58f; break;
    case LiveryStyle::Bands: up = 0.6f; break;
    }
    return {(rear + nameFront) / 2, b.clearance + up * b.height, height, numberZ, plate};
}

namespace {

struct Painter {
    const LiveryRecipe& r;
    Pixmap& img;
    Scale s;
    float bottom, top;

    Painter(const LiveryRecipe& recipe, Pixmap& image)
        : r(recipe), img(image), s(recipe.body), bottom(recipe.body.clearance), top(recipe.body.clearance + recipe.body.height) {}

    float yAt(float f) const { return bottom + f * r.body.height; }
    // A point of a side view: `dir` +1 for the right side, -1 for the left.
    Vec2 side(float dir, float z, float y) const {
        return {kMidCol + dir * s.k * z, (dir > 0 ? kRightRow : kLeftRow) + s.k * (s.mid - y)};
    }
    Box sideBox(float dir) const {
        const float row = dir > 0 ? kRightRow : kLeftRow;
        return {0, row - 64, static_cast<float>(kLiverySize), row + 64};
    }

    // A band the whole length of both sides, between two fractions of the body's height.
    void sideBand(float f0, float f1, Color c) {
        for (float dir : {1.0f, -1.0f}) {
            const Vec2 a = side(dir, 0, yAt(f1)), b = side(dir, 0, yAt(f0));
            fill(img, roundBox({kMidCol, (a.y + b.y) / 2}, {kMidCol + 8, (b.y - a.y) / 2}, 0), c, sideBox(dir));
        }
    }
    // A stripe along the top, |x| from x0 to x1 on each side of the middle (both at 0: one
    // stripe down the middle), carried down the front and the back.
    void topStripes(float x0, float x1, Color c) {
        for (float sign : {1.0f, -1.0f}) {
            const float a = sign * x0, b = sign * x1;
            const Box plan{0, kPlanRow - 64, static_cast<float>(kLiverySize), kPlanRow + 64};
            fill(img, roundBox({kMidCol, kPlanRow + s.kt * (a + b) / 2}, {kMidCol + 8, s.kt * std::fabs(b - a) / 2}, 0), c, plan);
            const Box rearBox{0, kEndRow - 64, kMidCol, kEndRow + 64}, frontBox{kMidCol, kEndRow - 64, 2 * kMidCol, kEndRow + 64};
            fill(img, roundBox({kRearCol + s.k * (a + b) / 2, kEndRow}, {s.k * std::fabs(b - a) / 2, 64}, 0), c, rearBox);
            fill(img, roundBox({kFrontCol - s.k * (a + b) / 2, kEndRow}, {s.k * std::fabs(b - a) / 2, 64}, 0), c, frontBox);
        }
    }
    // A closed outline given in (z, y) on both sides; mirrored to each side's view.
    void sidePolygon(const std::vector<Vec2>& zy, Color c) {
        for (float dir : {1.0f, -1.0f}) {
            std::vector<Vec2> pts;
            for (Vec2 q : zy) pts.push_back(side(dir, q.x, q.y));
            fill(img, polygon(std::move(pts)), c, sideBox(dir));
        }
    }
    // Lettering with an outline, at the same place on the car on both sides and reading from
    // outside on each.
    void sideText(const std::string& text, float z, float y, float height, float slant, Color fillC, Color outlineC) {
        for (float dir : {1.0f, -1.0f}) {
            const Lettering l = lettering(text, side(dir, z, y), height * s.k, slant);
            const float edge = std::max(1.5f, 0.045f * height * s.k);
            fill(img, grow(l.shape, edge), outlineC, l.bounds.grown(edge + 2));
            fill(img, l.shape, fillC, l.bounds);
        }
    }
    // The name across the back between the rear lights, above the bumper: what the chasing
    // camera sees of the car most of the time.
    void rearText(Color fillC, Color outlineC) {
        const CarBody& b = r.body;
        const float bevel = std::min(0.16f, b.height * 0.3f);
        const float room = 2 * (b.width / 2 - bevel - 0.33f) - 0.06f;
        const float height = std::min(0.13f, room / letteringWidth(r.name));
        const float y = (bottom + 0.24f + top - bevel) / 2;
        const Lettering l = lettering(r.name, {kRearCol, kEndRow + s.k * (s.mid - y)}, height * s.k);
        const float edge = std::max(1.2f, 0.06f * height * s.k);
        fill(img, grow(l.shape, edge), outlineC, l.bounds.grown(edge + 2));
        fill(img, l.shape, fillC, l.bounds);
    }
    void numberPlate(bool round, Color plateC, Color rimC, float slant) {
        const SideMarks m = sideMarks(r);
        for (float dir : {1.0f, -1.0f}) {
            const Vec2 c = side(dir, m.numberZ, s.mid);
            const float half = m.plateSize * s.k / 2;
            const Shape plate = round ? circle(c, half) : roundBox(c, {half * 0.9f, half}, half * 0.18f);
            const Box box = Box::around(c, half + 6);
            fill(img, grow(plate, std::max(1.5f, half * 0.08f)), rimC, box);
            fill(img, plate, plateC, box);
            const Lettering n = lettering(r.number, c, half * 1.2f, slant);
            fill(img, n.shape, r.ink, n.bounds);
        }
    }
    // The lower body darkens a little towards the sills, where road dirt and the body's own
    // shade gather; the sides read as rounded rather than flat.
    void sideShade() {
        for (float dir : {1.0f, -1.0f}) {
            forEachPixel(img, sideBox(dir), [&](Color& px, Vec2 p) {
                const float y = s.mid - (p.y - (dir > 0 ? kRightRow : kLeftRow)) / s.k;
                const float t = clamp01((y - bottom) / (0.45f * r.body.height));
                px = scaled(px, 0.8f + 0.2f * t * t * (3 - 2 * t));
            });
        }
    }
};

} // namespace

Pixmap livery(const LiveryRecipe& r) {
    Pixmap img(kLiverySize, kLiverySize, r.paint);
    Painter p(r, img);
    const SideMarks m = sideMarks(r);
    const float halfL = r.body.length / 2;
    switch (r.style) {
    case LiveryStyle::TwinStripes:
        p.topStripes(0.08f, 0.2f, r.trim);
        p.sideBand(0.8f, 0.86f, r.trim);
        p.sideBand(0.12f, 0.17f, r.accent);
        p.numberPlate(true, r.trim, r.accent, 0.0f);
        p.sideText(r.name, m.nameZ, m.nameY, m.nameHeight, 0.2f, r.trim, r.ink);
        break;
    case LiveryStyle::RockerStripe:
        p.topStripes(0.0f, 0.21f, r.trim);
        p.topStripes(0.245f, 0.275f, r.accent);
        p.sideBand(0.0f, 0.22f, r.trim);
        p.sideBand(0.26f, 0.3f, r.accent);
        p.numberPlate(false, r.accent, r.trim, 0.2f);
        p.sideText(r.name, m.nameZ, m.nameY, m.nameHeight, 0.25f, r.trim, r.accent);
        break;
    case LiveryStyle::RallyPanel: {
        // A sand-coloured lower panel with a saw-tooth top edge, like a rally car's mud flaps.
        std::vector<Vec2> panel{{halfL + 0.3f, p.yAt(-0.2f)}};
        const int teeth = 14;
        for (int i = 0; i <= teeth; ++i) {
            const float z = halfL + 0.3f - (r.body.length + 0.6f) * static_cast<float>(i) / teeth;
            panel.push_back({z, p.yAt(i % 2 ? 0.4f : 0.52f)});
        }
        panel.push_back({-halfL - 0.3f, p.yAt(-0.2f)});
        p.sidePolygon(panel, r.trim);
        p.sideBand(0.86f, 0.9f, r.accent);
        p.topStripes(0.0f, 0.14f, r.trim);
        p.numberPlate(false, rgb(0xf2f2ee), r.accent, 0.0f);
        p.sideText(r.name, m.nameZ, m.nameY, m.nameHeight, 0.0f, rgb(0xf2f2ee), r.accent);
        break;
    }
    case LiveryStyle::Swoosh: {
        // A white sweep rising from the front wheel to the back, lined in yellow above.
        auto sweep = [&](float lift) {
            std::vector<Vec2> pts;
            const int steps = 24;
            for (int i = 0; i <= steps; ++i) {
                const float t = static_cast<float>(i) / steps;
                const float z = halfL + 0.3f - t * (r.body.length + 0.6f);
                pts.push_back({z, p.yAt(0.1f + lift + 0.22f * t * t)});
            }
            pts.push_back({-halfL - 0.3f, p.yAt(-0.2f)});
            pts.push_back({halfL + 0.3f, p.yAt(-0.2f)});
            return pts;
        };
        p.sidePolygon(sweep(0.07f), r.accent);
        p.sidePolygon(sweep(0.0f), r.trim);
        p.topStripes(0.3f, 0.38f, r.trim);
        p.numberPlate(true, r.trim, r.ink, 0.0f);
        p.sideText(r.name, m.nameZ, m.nameY, m.nameHeight, 0.15f, r.trim, r.ink);
        break;
    }
    case LiveryStyle::Bands:
        p.sideBand(0.06f, 0.2f, r.trim);
        p.sideBand(0.25f, 0.31f, r.accent);
        p.sideBand(0.9f, 0.94f, r.trim);
        p.numberPlate(false, r.accent, r.ink, 0.0f);
        p.sideText(r.name, m.nameZ, m.nameY, m.nameHeight, 0.0f, r.trim, r.ink);
        break;
    }
    p.rearText(r.style == LiveryStyle::RallyPanel ? rgb(0xf2f2ee) : r.trim, r.style == LiveryStyle::RockerStripe ? r.accent : r.ink);
    p.sideShade();
    return img;
}

std::vector<Output> liveryOutputs() {
    std::vector<Output> out;
    for (const LiveryRecipe& r : liveryRecipes())
        out.push_back({"textures/livery-" + r.key + ".png", [&r] { return livery(r); }, 3, {}});
    return out;
}

} // namespace zw::tex
