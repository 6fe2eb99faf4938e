#include "engine/render/Primitives.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace zw::primitives {

namespace {

// Collects triangles per sub-mesh, turning each so its front faces the way its normals point.
class Builder {
public:
    explicit Builder(std::string name, int subMeshes = 1) : parts_(static_cast<std::size_t>(subMeshes)) {
        mesh_ = std::make_shared<Mesh>();
        mesh_->name = std::move(name);
    }
    std::uint32_t vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
        mesh_->vertices.push_back({p, n.normalized(), uv});
        return static_cast<std::uint32_t>(mesh_->vertices.size() - 1);
    }
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, int part = 0) {
        const auto& v = mesh_->vertices;
        const Vec3 cr = Vec3::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        if (cr.sqrMagnitude() < 1e-14f) return; // degenerate (a pole of a sphere)
        const Vec3 n = v[a].normal + v[b].normal + v[c].normal;
        // Left-handed axes: a triangle that is counter-clockwise on screen has its cross
        // product pointing away from the viewer, so it must oppose the outward normal.
        if (Vec3::dot(cr, n) > 0) std::swap(b, c);
        auto& out = parts_[static_cast<std::size_t>(part)];
        out.insert(out.end(), {a, b, c});
    }
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, int part = 0) {
        triangle(a, b, c, part);
        triangle(a, c, d, part);
    }
    std::shared_ptr<Mesh> finish() {
        for (auto& p : parts_) {
            SubMesh s;
            s.firstIndex = static_cast<std::uint32_t>(mesh_->indices.size());
            s.indexCount = static_cast<std::uint32_t>(p.size());
            mesh_->indices.insert(mesh_->indices.end(), p.begin(), p.end());
            mesh_->subMeshes.push_back(s);
        }
        mesh_->computeBounds();
        return mesh_;
    }

private:
    std::shared_ptr<Mesh> mesh_;
    std::vector<std::vector<std::uint32_t>> parts_;
};

// One point of a lathe profile: distance from the axis, height along it, and the normal as
// (radial, axial) parts.
struct ProfilePoint {
    float radius, height, normalRadial, normalAxial;
};
struct Strip {
    ProfilePoint a, b;
    int part = 0;
};

// Turns each strip of a profile about an axis (y, or x for wheels). Strips keep their own
// vertices so edges between them stay hard.
void lathe(Builder& b, const std::vector<Strip>& strips, int segments, bool aboutX) {
    auto place = [aboutX](float r, float h, float theta) {
        const float s = std::sin(theta), c = std::cos(theta);
        return aboutX ? Vec3{h, r * c, r * s} : Vec3{r * s, h, r * c};
    };
    const float step = 2.0f * kPi / static_cast<float>(segments);
    for (std::size_t si = 0; si < strips.size(); ++si) {
        const Strip& st = strips[si];
        const float v0 = static_cast<float>(si) / static_cast<float>(strips.size());
        const float v1 = static_cast<float>(si + 1) / static_cast<float>(strips.size());
        std::vector<std::uint32_t> ring0, ring1;
        for (int j = 0; j <= segments; ++j) {
            const float t = step * static_cast<float>(j);
            const float u = static_cast<float>(j) / static_cast<float>(segments);
            const Vec3 na = place(st.a.normalRadial, st.a.normalAxial, t);
            const Vec3 nb = place(st.b.normalRadial, st.b.normalAxial, t);
            ring0.push_back(b.vertex(place(st.a.radius, st.a.height, t), na, {u, v0}));
            ring1.push_back(b.vertex(place(st.b.radius, st.b.height, t), nb, {u, v1}));
        }
        for (int j = 0; j < segments; ++j) {
            const auto k = static_cast<std::size_t>(j);
            b.triangle(ring0[k], ring0[k + 1], ring1[k + 1], st.part);
            b.triangle(ring0[k], ring1[k + 1], ring1[k], st.part);
        }
    }
}

// A cap or side of a cylinder-like shape as strips.
void addDisc(std::vector<Strip>& s, float radius, float height, float normalAxial, int part) {
    s.push_back({{0, height, 0, normalAxial}, {radius, height, 0, normalAxial}, part});
}
void addSide(std::vector<Strip>& s, float radius, float bottom, float top, int part) {
    s.push_back({{radius, bottom, 1, 0}, {radius, top, 1, 0}, part});
}
// Quarter circles of latitude from angle lo to hi (radians), centred at height `centre`.
void addArc(std::vector<Strip>& s, float radius, float centre, float lo, float hi, int rings) {
    for (int i = 0; i < rings; ++i) {
        const float a0 = lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(rings);
        const float a1 = lo + (hi - lo) * static_cast<float>(i + 1) / static_cast<float>(rings);
        s.push_back({{radius * std::cos(a0), centre + radius * std::sin(a0), std::cos(a0), std::sin(a0)},
                     {radius * std::cos(a1), centre + radius * std::sin(a1), std::cos(a1), std::sin(a1)},
                     0});
    }
}

} // namespace

std::shared_ptr<Mesh> cube() {
    Builder b("cube");
    const Vec3 axes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
    for (int a = 0; a < 3; ++a)
        for (float sgn : {-1.0f, 1.0f}) {
            const Vec3 n = axes[a] * sgn;
            const Vec3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
            const Vec3 c = n * 0.5f;
            const auto i0 = b.vertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
            const auto i1 = b.vertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
            const auto i2 = b.vertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
            const auto i3 = b.vertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
            b.quad(i0, i1, i2, i3);
        }
    return b.finish();
}

std::shared_ptr<Mesh> plane() {
    Builder b("plane");
    const Vec3 n = Vec3::up();
    const auto i0 = b.vertex({-5, 0, -5}, n, {0, 0});
    const auto i1 = b.vertex({5, 0, -5}, n, {1, 0});
    const auto i2 = b.vertex({5, 0, 5}, n, {1, 1});
    const auto i3 = b.vertex({-5, 0, 5}, n, {0, 1});
    b.quad(i0, i1, i2, i3);
    return b.finish();
}

std::shared_ptr<Mesh> sphere(int segments, int rings) {
    Builder b("sphere");
    std::vector<Strip> s;
    addArc(s, 0.5f, 0.0f, -kPi / 2, kPi / 2, rings);
    lathe(b, s, segments, false);
    return b.finish();
}

std::shared_ptr<Mesh> cylinder(int segments) {
    Builder b("cylinder");
    std::vector<Strip> s;
    addDisc(s, 0.5f, -1.0f, -1.0f, 0);
    addSide(s, 0.5f, -1.0f, 1.0f, 0);
    addDisc(s, 0.5f, 1.0f, 1.0f, 0);
    lathe(b, s, segments, false);
    return b.finish();
}

std::shared_ptr<Mesh> capsule(int segments, int ringsPerCap) {
    Builder b("capsule");
    std::vector<Strip> s;
    addArc(s, 0.5f, -0.5f, -kPi / 2, 0, ringsPerCap);
    addSide(s, 0.5f, -0.5f, 0.5f, 0);
    addArc(s, 0.5f, 0.5f, 0, kPi / 2, ringsPerCap);
    lathe(b, s, segments, false);
    return b.finish();
}

std::shared_ptr<Mesh> wheel(int segments) {
    Builder b("wheel", 2);
    const float r = 0.5f, half = 0.15f;
    std::vector<Strip> s;
    // Tyre: a tread with rounded shoulders (smooth across, so it reads as rubber, not a drum)
    // and flat sidewalls down to the rim.
    const float shoulder = 0.05f, treadHalf = half - shoulder;
    addSide(s, r, -treadHalf, treadHalf, 0);
    constexpr int kShoulderRings = 3;
    for (float side : {1.0f, -1.0f})
        for (int i = 0; i < kShoulderRings; ++i) {
            const float a0 = 0.5f * kPi * static_cast<float>(i) / kShoulderRings;
            const float a1 = 0.5f * kPi * static_cast<float>(i + 1) / kShoulderRings;
            auto at = [&](float a) {
                return ProfilePoint{r - shoulder + shoulder * std::cos(a), side * (treadHalf + shoulder * std::sin(a)),
                                    std::cos(a), side * std::sin(a)};
            };
            s.push_back({at(a0), at(a1), 0});
        }
    const float rimR = 0.35f;
    s.push_back({{rimR, half, 0, 1}, {r - shoulder, half, 0, 1}, 0});          // outer sidewall
    s.push_back({{rimR - 0.05f, -half, 0, -1}, {r - shoulder, -half, 0, -1}, 0}); // inner sidewall
    // Rim: a lip sloping into a shallowly dished face, a raised hub, and a plain back.
    const float dish = 0.015f, lipIn = 0.04f;
    const float ln = std::sqrt(dish * dish + lipIn * lipIn);
    s.push_back({{rimR, half, -dish / ln, lipIn / ln}, {rimR - lipIn, half - dish, -dish / ln, lipIn / ln}, 1});
    const float hubR = 0.09f;
    s.push_back({{hubR, half - dish, 0, 1}, {rimR - lipIn, half - dish, 0, 1}, 1});
    addSide(s, hubR, half - dish, half, 1);
    addDisc(s, hubR, half, 1.0f, 1);
    addDisc(s, rimR - 0.05f, -half, -1.0f, 1);
    lathe(b, s, segments, true);
    return b.finish();
}

} // namespace zw::primitives
