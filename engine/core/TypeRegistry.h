// The registry of component types by name (scene files name them), their wirable methods, and
// the class-wide state blocks the automation harness dumps.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace zw {

// What the registry knows of one component type: how to build it and which methods can be called
// by name.
struct TypeInfo {
    std::string name;
    int executionOrder = 0;
    std::function<std::unique_ptr<Component>()> create;
    // std::less<> allows lookup by string_view without building a std::string.
    std::map<std::string, MethodInvoker, std::less<>> methods;
};

class TypeRegistry {
public:
    static TypeRegistry& global();

    // One or more component types, each under its kTypeName: r.add<RaceControl, ZombieControl>().
    template <class... Ts>
        requires(sizeof...(Ts) > 0)
    void add() {
        (addOne<Ts>(), ...);
    }
    const TypeInfo* find(std::string_view name) const;
    std::vector<std::string> typeNames() const;

    // A block of class-wide fields (e.g. the player state), walked by `--dump-state`.
    void addStatics(const std::string& name, std::function<void(Reflect&)> reflectFn);
    const std::vector<std::pair<std::string, std::function<void(Reflect&)>>>& statics() const { return statics_; }

private:
    template <class T>
    void addOne() {
        TypeInfo info;
        info.name = T::kTypeName;
        info.executionOrder = detail::executionOrderOf<T>();
        info.create = [] { return std::make_unique<T>(); };
        T probe;
        MethodCollector collector(info.methods);
        probe.reflect(collector);
        addType(std::move(info));
    }

    // Collects methods only; ignores fields.
    class MethodCollector final : public Reflect {
    public:
        explicit MethodCollector(std::map<std::string, MethodInvoker, std::less<>>& m) : m_(m) {}
        void visit(const char*, bool&) override {}
        void visit(const char*, std::int32_t&) override {}
        void visit(const char*, float&) override {}
        void visit(const char*, std::string&) override {}
        void visit(const char*, Vec2&) override {}
        void visit(const char*, Vec3&) override {}
        void visit(const char*, Color&) override {}
        void visitRef(const char*, RefBase&, const RefType&) override {}
        void visitAsset(const char*, AssetHandle&, const char*) override {}
        void visitStruct(const char*, const std::function<void(Reflect&)>&) override {}
        void visitVector(const char*, VectorAccess&) override {}
        bool wantsMethods() const override { return true; }
        // A method name visited twice keeps the later invoker.
        void visitMethod(const char* name, MethodInvoker inv) override { m_[name] = std::move(inv); }

    private:
        std::map<std::string, MethodInvoker, std::less<>>& m_;
    };
    void addType(TypeInfo info);

    // Sorted by name, which is also the order typeNames() returns.
    std::map<std::string, TypeInfo, std::less<>> types_;
    // A vector, so blocks stay in the order they were first added.
    std::vector<std::pair<std::string, std::function<void(Reflect&)>>> statics_;
};

} // namespace zw
