#include "engine/core/ReflectCopy.h"

#include <cassert>
#include <variant>
#include <vector>

namespace zw {

namespace {

struct RefValue {
    // The target as resolved while recording; null when the reference was empty or its object was
    // gone.
    Object* target;
};
using Value = std::variant<bool, std::int32_t, float, std::string, Vec2, Vec3, Color, RefValue, AssetHandle, std::size_t>;

// Records the source's fields in visiting order.
class Writer final : public Reflect {
public:
    std::vector<Value> values;
    void visit(const char*, bool& v) override { values.emplace_back(v); }
    void visit(const char*, std::int32_t& v) override { values.emplace_back(v); }
    void visit(const char*, float& v) override { values.emplace_back(v); }
    void visit(const char*, std::string& v) override { values.emplace_back(v); }
    void visit(const char*, Vec2& v) override { values.emplace_back(v); }
    void visit(const char*, Vec3& v) override { values.emplace_back(v); }
    void visit(const char*, Color& v) override { values.emplace_back(v); }
    void visitRef(const char*, RefBase& r, const RefType&) override { values.emplace_back(RefValue{r.raw()}); }
    void visitAsset(const char*, AssetHandle& a, const char*) override { values.emplace_back(a); }
    // A nested struct adds no entry of its own: its fields join the same flat sequence, and Reader
    // descends at the same point.
    void visitStruct(const char*, const std::function<void(Reflect&)>& inner) override { inner(*this); }
    void visitVector(const char*, VectorAccess& v) override {
        // The size goes ahead of the elements: an int vector {5, 7} is recorded as 2, 5, 7, so
        // Reader can resize before it reads them.
        values.emplace_back(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) v.element(i, *this);
    }
};

// Replays them onto the destination, which visits the same fields in the same order. The
// recorded values are moved out (each was copied once from the source already), so a string or
// an asset's path is allocated once per copy, not twice.
class Reader final : public Reflect {
public:
    Reader(std::vector<Value>& v, const RefRemap* remap) : values_(v), remap_(remap) {}
    void visit(const char*, bool& v) override { v = next<bool>(); }
    void visit(const char*, std::int32_t& v) override { v = next<std::int32_t>(); }
    void visit(const char*, float& v) override { v = next<float>(); }
    void visit(const char*, std::string& v) override { v = std::move(next<std::string>()); }
    void visit(const char*, Vec2& v) override { v = next<Vec2>(); }
    void visit(const char*, Vec3& v) override { v = next<Vec3>(); }
    void visit(const char*, Color& v) override { v = next<Color>(); }
    void visitRef(const char*, RefBase& r, const RefType& type) override {
        Object* t = next<RefValue>().target;
        if (t && remap_) {
            auto it = remap_->find(t);
            if (it != remap_->end() && type.accepts(it->second)) t = it->second;
        }
        r.reset(t);
    }
    void visitAsset(const char*, AssetHandle& a, const char*) override { a = std::move(next<AssetHandle>()); }
    void visitStruct(const char*, const std::function<void(Reflect&)>& inner) override { inner(*this); }
    void visitVector(const char*, VectorAccess& v) override {
        const std::size_t n = next<std::size_t>();
        v.resize(n);
        for (std::size_t i = 0; i < n; ++i) v.element(i, *this);
    }

private:
    template <class T> T& next() {
        assert(pos_ < values_.size() && std::holds_alternative<T>(values_[pos_]) &&
               "reflect() must visit the same fields on every object of a type");
        return std::get<T>(values_[pos_++]);
    }
    std::vector<Value>& values_;
    const RefRemap* remap_;
    std::size_t pos_ = 0;
};

} // namespace

void copyReflected(const std::function<void(Reflect&)>& walkSrc, const std::function<void(Reflect&)>& walkDst,
                   const RefRemap* remap) {
    // One record buffer per thread, kept between copies: a spawn copies every component of a
    // hierarchy, and a level builds thousands of them. A copy made from inside a copy (no
    // reflect() does that today) gets a buffer of its own.
    thread_local Writer shared;
    thread_local bool busy = false;
    Writer own;
    Writer& w = busy ? own : shared;
    const bool outer = !busy;
    busy = true;
    w.values.clear();
    walkSrc(w);
    Reader r(w.values, remap);
    walkDst(r);
    w.values.clear();
    if (outer) busy = false;
}

} // namespace zw
