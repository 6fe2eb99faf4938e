/*
 * Writes scene, object and class-wide state as JSON, either as a file or as the answer to a query.
 * JsonWriter is a Reflect visitor: an object's or block's own reflection calls it field by field,
 * and it stores each value in the JSON node it was given. Structs and vectors are handled by a
 * second writer on a new node, which is then moved into the parent. Strings pass through validUtf8
 * and floats through floatJson, so that the library can print them.
 */
#include "engine/app/StateDump.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <unordered_set>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Utf8.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/physics/RigidBody.h"

namespace zw {

namespace {

// 0.1f as 0.1, not 0.10000000149011612.
nlohmann::json floatJson(float f) {
    // JSON has no NaN or infinity, so both become null.
    if (!std::isfinite(f)) return nullptr;
    char buf[32];
    // to_chars gives the shortest text that reads back as the same float, well under 32
    // characters, so there is room for the terminator that strtod needs.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc()) return static_cast<double>(f);
    *end = '\0';
    return std::strtod(buf, nullptr);
}

// One class fills both objects and arrays; put() chooses by the kind of node. The target is held
// by reference, so it must outlive the writer and must not be moved while the writer is still in
// use.
class JsonWriter final : public Reflect {
public:
    explicit JsonWriter(nlohmann::json& target) : target_(target) {}

    void visit(const char* n, bool& v) override { put(n, v); }
    void visit(const char* n, std::int32_t& v) override { put(n, v); }
    // By name, as scene files write them; a value without a name stays a number.
    void visitEnum(const char* n, std::int32_t& v, const EnumNames& names) override {
        const std::string_view name = names.nameOf(v);
        if (name.empty()) put(n, v);
        else put(n, std::string(name));
    }
    void visit(const char* n, float& v) override { put(n, floatJson(v)); }
    // The JSON writer takes UTF-8 only, and a string may come from a file name or a save.
    void visit(const char* n, std::string& v) override { put(n, validUtf8(v)); }
    void visit(const char* n, Vec2& v) override { put(n, {floatJson(v.x), floatJson(v.y)}); }
    void visit(const char* n, Vec3& v) override { put(n, {floatJson(v.x), floatJson(v.y), floatJson(v.z)}); }
    void visit(const char* n, Color& v) override {
        put(n, {floatJson(v.r), floatJson(v.g), floatJson(v.b), floatJson(v.a)});
    }
    // A reference is written as a name and not followed, so objects that refer to each other can't
    // cause endless recursion. A component is shown by the name of the object that owns it.
    void visitRef(const char* n, RefBase& ref, const RefType& type) override {
        Object* o = ref.raw();
        if (!o) return put(n, nullptr);
        if (type.isObject) return put(n, validUtf8(static_cast<SceneObject*>(o)->name()));
        put(n, validUtf8(static_cast<Component*>(o)->object().name()));
    }
    void visitAsset(const char* n, AssetHandle& a, const char*) override {
        if (a.path.empty()) put(n, nullptr);
        else put(n, validUtf8(a.path));
    }
    void visitStruct(const char* n, const std::function<void(Reflect&)>& inner) override {
        nlohmann::json obj = nlohmann::json::object();
        JsonWriter w(obj);
        inner(w);
        put(n, std::move(obj));
    }
    void visitVector(const char* n, VectorAccess& elements) override {
        nlohmann::json arr = nlohmann::json::array();
        // The writer's target is an array, so each visited element is appended and its name
        // ignored.
        JsonWriter w(arr);
        for (std::size_t i = 0; i < elements.size(); ++i) elements.element(i, w);
        put(n, std::move(arr));
    }

private:
    // In an object, a second field of the same name replaces the first.
    void put(const char* name, nlohmann::json v) {
        if (target_.is_array()) target_.push_back(std::move(v));
        else target_[name] = std::move(v);
    }
    nlohmann::json& target_;
};

} // namespace

namespace {

nlohmann::json vec3Json(const Vec3& v) { return {floatJson(v.x), floatJson(v.y), floatJson(v.z)}; }

// The blocks named in `only`, or all of them when `only` is null.
nlohmann::json staticsJson(const TypeRegistry& registry, const std::vector<std::string>* only) {
    nlohmann::json statics = nlohmann::json::object();
    for (const auto& [name, reflectFn] : registry.statics()) {
        // A requested name that is not registered is left out without an error. A list that is
        // present but empty selects nothing, unlike null.
        if (only && std::find(only->begin(), only->end(), name) == only->end()) continue;
        nlohmann::json block = nlohmann::json::object();
        JsonWriter w(block);
        reflectFn(w);
        statics[name] = std::move(block);
    }
    return statics;
}

} // namespace

nlohmann::json dumpState(World& world, const TypeRegistry& registry) {
    nlohmann::json out = nlohmann::json::object();
    out["scene"] = validUtf8(world.activeScene().name);
    out["statics"] = staticsJson(registry, nullptr);
    return out;
}

nlohmann::json queryState(World& world, const TypeRegistry& registry, const StateQuery& query) {
    nlohmann::json out = nlohmann::json::object();
    out["frame"] = world.time().frameCount;
    out["scene"] = validUtf8(world.activeScene().name);
    nlohmann::json objects = nlohmann::json::array();
    std::unordered_set<const SceneObject*> listed;
    auto add = [&](SceneObject* o) {
        // Names that find nothing are skipped, so the answer simply lacks them. An object matching
        // both a name and a tag, or two tags, is listed once, at its first match.
        if (!o || !listed.insert(o).second) return;
        nlohmann::json j = {{"name", validUtf8(o->name())}, {"tag", validUtf8(o->tag())}, {"position", vec3Json(o->transform().position())},
                            {"rotation", vec3Json(o->transform().eulerAngles())}};
        if (const RigidBody* rb = o->get<RigidBody>()) j["velocity"] = vec3Json(rb->velocity());
        if (!query.components.empty()) {
            nlohmann::json comps = nlohmann::json::object();
            for (const auto& c : o->components()) {
                const std::string type = c->typeName();
                // Only the first component of a type is written, since the type name is the key
                // and a second would overwrite it.
                if (comps.contains(type) ||
                    std::find(query.components.begin(), query.components.end(), type) == query.components.end())
                    continue;
                nlohmann::json fields = nlohmann::json::object();
                JsonWriter w(fields);
                c->reflect(w);
                comps[type] = std::move(fields);
            }
            j["components"] = std::move(comps);
        }
        objects.push_back(std::move(j));
    };
    // Names come before tags, so objects asked for by name lead the list in the order requested.
    for (const std::string& n : query.names) add(world.find(n));
    for (const std::string& t : query.tags)
        for (SceneObject* o : world.findWithTag(t)) add(o);
    out["objects"] = std::move(objects);
    // Asking for all blocks wins over a list of names; with neither, the "statics" key is absent.
    if (query.allStatics) out["statics"] = staticsJson(registry, nullptr);
    else if (!query.statics.empty()) out["statics"] = staticsJson(registry, &query.statics);
    return out;
}

bool writeStateDump(const std::string& path, World& world, const TypeRegistry& registry, std::string& error) {
    // The text is built before the file is opened, so an exception while reading state leaves an
    // existing dump as it was.
    const std::string text = dumpState(world, registry).dump(2) + "\n";
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) {
        error = "cannot write the state dump to " + printablePath(path);
        return false;
    }
    f << text;
    // Closing flushes the buffer, so the test after it also catches a write that failed only at
    // that point, such as on a full disk.
    f.close();
    if (!f) {
        error = "writing the state dump to " + printablePath(path) + " failed";
        return false;
    }
    return true;
}

} // namespace zw
