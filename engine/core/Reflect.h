// Reflection: a component lists its designer fields and its wirable methods once, in
// `void reflect(Reflect& r)`. Visitors (scene loading, spawn copies, state dumps, UI wiring)
// walk those lists.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectEnum.h"
#include "engine/core/ReflectList.h"
#include "engine/core/Watched.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace zw {

class SceneObject;
class Component;
class Reflect;

// What a Ref field may point at, so a scene file's "@id" can be resolved by type.
struct RefType {
    const char* typeName;              // "SceneObject" or the component's registered name
    bool isObject;                     // Ref<SceneObject>
    Object* (*fromObject)(SceneObject&); // the object itself, or its first component of the type
    bool (*accepts)(Object*);          // type check for a candidate target
};

// Elements of a std::vector field, type-erased.
class VectorAccess {
public:
    virtual ~VectorAccess() = default;
    virtual std::size_t size() const = 0;
    virtual void resize(std::size_t n) = 0;
    virtual void element(std::size_t i, Reflect& r) = 0;
};

// A wired call's argument: none, bool, int, float or string.
using MethodArg = std::variant<std::monostate, bool, std::int32_t, float, std::string>;
// Invokes a method on a component of the right type; false when the argument does not fit.
using MethodInvoker = std::function<bool(Component&, const MethodArg&)>;

template <class T> RefType refTypeOf();

class Reflect {
public:
    virtual ~Reflect() = default;

    template <class T>
    void field(const char* name, T& value);

    // A method that scene wiring may call, with no argument or one bool/int/float/string.
    template <class C, class R>
    void method(const char* name, R (C::*fn)());
    template <class C, class R, class A>
    void method(const char* name, R (C::*fn)(A));

    // Visitor hooks: one per stored kind. Enums arrive as int32 through visitEnum, with their
    // value names; a visitor that has no use for names gets plain visit(int32).
    virtual void visit(const char* name, bool& v) = 0;
    virtual void visit(const char* name, std::int32_t& v) = 0;
    virtual void visit(const char* name, float& v) = 0;
    virtual void visit(const char* name, std::string& v) = 0;
    virtual void visit(const char* name, Vec2& v) = 0;
    virtual void visit(const char* name, Vec3& v) = 0;
    virtual void visit(const char* name, Color& v) = 0;
    virtual void visitEnum(const char* name, std::int32_t& v, const EnumNames& /*names*/) { visit(name, v); }
    virtual void visitRef(const char* name, RefBase& ref, const RefType& type) = 0;
    virtual void visitAsset(const char* name, AssetHandle& asset, const char* kind) = 0;
    // A nested struct with its own reflect(); the visitor calls `inner` to walk it.
    virtual void visitStruct(const char* name, const std::function<void(Reflect&)>& inner) = 0;
    virtual void visitVector(const char* name, VectorAccess& elements) = 0;

    virtual bool wantsMethods() const { return false; }
    virtual void visitMethod(const char* /*name*/, MethodInvoker /*invoker*/) {}
};

namespace detail {
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsAsset : std::false_type {};
template <class T> struct IsAsset<Asset<T>> : std::true_type { using Target = T; };
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Element = T; };
template <class T>
concept HasReflect = requires(T& t, Reflect& r) { t.reflect(r); };

template <class T>
class VectorAccessT final : public VectorAccess {
public:
    explicit VectorAccessT(std::vector<T>& v) : v_(v) {}
    std::size_t size() const override { return v_.size(); }
    void resize(std::size_t n) override { v_.resize(n); }
    void element(std::size_t i, Reflect& r) override { r.field("", v_[i]); }

private:
    std::vector<T>& v_;
};

template <class A>
bool argAs(const MethodArg& arg, A& out) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>) {
        if (auto p = std::get_if<bool>(&arg)) { out = *p; return true; }
    } else if constexpr (std::is_enum_v<D> || std::is_integral_v<D>) {
        if (auto p = std::get_if<std::int32_t>(&arg)) { out = static_cast<D>(*p); return true; }
    } else if constexpr (std::is_floating_point_v<D>) {
        if (auto p = std::get_if<float>(&arg)) { out = *p; return true; }
        if (auto p = std::get_if<std::int32_t>(&arg)) { out = static_cast<D>(*p); return true; }
    } else if constexpr (std::is_same_v<D, std::string>) {
        if (auto p = std::get_if<std::string>(&arg)) { out = *p; return true; }
    }
    return false;
}
} // namespace detail

template <class T>
void Reflect::field(const char* name, T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> ||
                  std::is_same_v<T, std::string> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                  std::is_same_v<T, Color>) {
        visit(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(std::underlying_type_t<T>) == 4, "enums are stored as 32-bit integers");
        std::int32_t tmp = static_cast<std::int32_t>(value);
        visitEnum(name, tmp, enumNames<T>());
        value = static_cast<T>(tmp);
    } else if constexpr (detail::IsWatched<T>::value) {
        // Through a copy, so a visitor that writes tells the owner, and one that reads does not.
        typename detail::IsWatched<T>::Value tmp = value.get();
        field(name, tmp);
        value = tmp;
    } else if constexpr (detail::IsRef<T>::value) {
        static const RefType type = refTypeOf<typename detail::IsRef<T>::Target>();
        visitRef(name, value, type);
    } else if constexpr (detail::IsAsset<T>::value) {
        visitAsset(name, value, detail::IsAsset<T>::Target::kAssetKind);
    } else if constexpr (detail::IsVector<T>::value) {
        static_assert(!std::is_same_v<typename detail::IsVector<T>::Element, bool>, "use std::vector<int32_t>");
        detail::VectorAccessT<typename detail::IsVector<T>::Element> access(value);
        visitVector(name, access);
    } else if constexpr (detail::HasReflect<T>) {
        visitStruct(name, [&value](Reflect& r) { value.reflect(r); });
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be reflected");
    }
}

template <class C, class R>
void Reflect::method(const char* name, R (C::*fn)()) {
    if (!wantsMethods()) return;
    visitMethod(name, [fn](Component& c, const MethodArg&) -> bool {
        C* self = dynamic_cast<C*>(&c);
        if (!self) return false;
        (self->*fn)();
        return true;
    });
}

template <class C, class R, class A>
void Reflect::method(const char* name, R (C::*fn)(A)) {
    if (!wantsMethods()) return;
    visitMethod(name, [fn](Component& c, const MethodArg& arg) -> bool {
        C* self = dynamic_cast<C*>(&c);
        if (!self) return false;
        std::decay_t<A> a{};
        if (!detail::argAs(arg, a)) return false;
        (self->*fn)(a);
        return true;
    });
}

} // namespace zw
