#include "engine/scene/SceneBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneDesc.h"
#include "engine/scene/TemplateCache.h"

namespace zw {

using nlohmann::json;

namespace {

// What the second pass needs to resolve "@id" references and template paths.
struct Context {
    World& world;
    const SceneDesc& desc;
    TemplateCache& templates;
    World::Build kind;
    std::unordered_map<std::string, SceneObject*> ids;
    std::string error;

    bool fail(const std::string& objPath, const std::string& what) {
        if (error.empty()) error = desc.file + ": " + objPath + ": " + what;
        return false;
    }
};

std::string describe(const json& j) {
    std::string s = j.dump();
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

bool readFloats(const json& j, float* out, std::size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

bool readColor(const json& j, Color& c) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float v[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            v[i] = j[i].get<float>();
        }
        c = Color{v[0], v[1], v[2], v[3]};
        return true;
    }
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        float v[4] = {0, 0, 0, 1};
        for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            int byte = 0;
            for (std::size_t d = i; d < i + 2; ++d) {
                const char ch = s[d];
                int x;
                if (ch >= '0' && ch <= '9') x = ch - '0';
                else if (ch >= 'a' && ch <= 'f') x = ch - 'a' + 10;
                else if (ch >= 'A' && ch <= 'F') x = ch - 'A' + 10;
                else return false;
                byte = byte * 16 + x;
            }
            v[k] = byte / 255.0f;
        }
        c = Color{v[0], v[1], v[2], v[3]};
        return true;
    }
    return false;
}

// Fills a component's reflected fields from its JSON entry. Keys the component does not know are
// errors, so a misspelt field never goes unnoticed.
class FieldLoader final : public Reflect {
public:
    FieldLoader(Context& ctx, std::string objPath, std::string typeName)
        : ctx_(ctx), objPath_(std::move(objPath)), typeName_(std::move(typeName)) {}

    // Reads every field present in `entry`; `skip` lists keys that are not fields.
    bool load(Component& c, const json& entry, std::initializer_list<std::string_view> skip) {
        frames_.push_back(Frame{&entry, nullptr, false, {}, typeName_});
        c.reflect(*this);
        checkLeftovers(skip);
        frames_.pop_back();
        return ok();
    }
    bool ok() const { return failed_.empty(); }
    const std::string& message() const { return failed_; }

    void visit(const char* name, bool& v) override {
        if (const json* j = take(name)) {
            if (j->is_boolean()) v = j->get<bool>();
            else fail(name, "expected true or false, found " + describe(*j));
        }
    }
    void visit(const char* name, std::int32_t& v) override {
        if (const json* j = take(name)) {
            double d = j->is_number() ? j->get<double>() : 0.5;
            if (!j->is_number() || d != std::floor(d) || d < std::numeric_limits<std::int32_t>::min() ||
                d > std::numeric_limits<std::int32_t>::max())
                fail(name, "expected a whole number, found " + describe(*j));
            else v = static_cast<std::int32_t>(d);
        }
    }
    void visit(const char* name, float& v) override {
        if (const json* j = take(name)) {
            if (j->is_number()) v = j->get<float>();
            else fail(name, "expected a number, found " + describe(*j));
        }
    }
    void visit(const char* name, std::string& v) override {
        if (const json* j = take(name)) {
            if (j->is_string()) v = j->get<std::string>();
            else fail(name, "expected a string, found " + describe(*j));
        }
    }
    void visit(const char* name, Vec2& v) override {
        if (const json* j = take(name)) {
            float f[2];
            if (readFloats(*j, f, 2)) v = Vec2{f[0], f[1]};
            else fail(name, "expected [x, y], found " + describe(*j));
        }
    }
    void visit(const char* name, Vec3& v) override {
        if (const json* j = take(name)) {
            float f[3];
            if (readFloats(*j, f, 3)) v = Vec3{f[0], f[1], f[2]};
            else fail(name, "expected [x, y, z], found " + describe(*j));
        }
    }
    void visit(const char* name, Color& v) override {
        if (const json* j = take(name)) {
            if (!readColor(*j, v)) fail(name, "expected [r, g, b], [r, g, b, a] or \"#rrggbb\", found " + describe(*j));
        }
    }
    void visitRef(const char* name, RefBase& ref, const RefType& type) override {
        const json* j = take(name);
        if (!j) return;
        if (j->is_null()) {
            ref.reset();
            return;
        }
        if (!j->is_string()) {
            fail(name, std::string("expected \"@id\" or a template path, found ") + describe(*j));
            return;
        }
        const std::string& s = j->get_ref<const std::string&>();
        SceneObject* obj = nullptr;
        if (!s.empty() && s[0] == '@') {
            const std::size_t slash = s.find('/');
            const std::string id = s.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
            auto it = ctx_.ids.find(id);
            if (it == ctx_.ids.end()) {
                fail(name, "no object with id '" + id + "' in this file");
                return;
            }
            obj = it->second;
            if (slash != std::string::npos) {
                const std::string rest = s.substr(slash + 1);
                obj = obj->findChild(rest);
                if (!obj) {
                    fail(name, "'@" + id + "' has no child '" + rest + "'");
                    return;
                }
            }
        } else {
            std::string err;
            obj = ctx_.templates.get(ctx_.world, s, &err);
            if (!obj) {
                fail(name, "template '" + s + "': " + err);
                return;
            }
        }
        Object* target = type.fromObject(*obj);
        if (!target) {
            fail(name, "'" + s + "' has no " + type.typeName + " component");
            return;
        }
        ref.reset(target);
    }
    void visitAsset(const char* name, AssetHandle& asset, const char* kind) override {
        const json* j = take(name);
        if (!j) return;
        if (j->is_null()) {
            asset = AssetHandle{};
            return;
        }
        if (!j->is_string()) {
            fail(name, std::string("expected a ") + kind + " path, found " + describe(*j));
            return;
        }
        const std::string path = j->get<std::string>();
        if (!Assets::hasLoader(kind)) {
            fail(name, std::string("no loader for ") + kind + " assets (path '" + path + "')");
            return;
        }
        std::string err;
        auto data = Assets::load(kind, path, err);
        if (!data) {
            fail(name, std::string(kind) + " '" + path + "': " + err);
            return;
        }
        asset.path = path;
        asset.data = std::move(data);
    }
    void visitStruct(const char* name, const std::function<void(Reflect&)>& inner) override {
        const json* j = take(name);
        if (!j) return;
        if (!j->is_object()) {
            fail(name, "expected an object, found " + describe(*j));
            return;
        }
        frames_.push_back(Frame{j, nullptr, false, {}, pathOf(name)});
        inner(*this);
        checkLeftovers({});
        frames_.pop_back();
    }
    void visitVector(const char* name, VectorAccess& elements) override {
        const json* j = take(name);
        if (!j) return;
        if (!j->is_array()) {
            fail(name, "expected a list, found " + describe(*j));
            return;
        }
        const std::string base = pathOf(name);
        elements.resize(j->size());
        for (std::size_t i = 0; i < j->size(); ++i) {
            frames_.push_back(Frame{nullptr, &(*j)[i], false, {}, base + "[" + std::to_string(i) + "]"});
            elements.element(i, *this);
            frames_.pop_back();
        }
    }

private:
    struct Frame {
        const json* obj;    // an object whose keys are field names
        const json* single; // or one value (a list element), taken by the next visit
        bool taken;
        std::vector<std::string_view> used;
        std::string path; // "Type.field[2].inner", for messages
    };

    const json* take(const char* name) {
        Frame& f = frames_.back();
        if (f.single) {
            if (f.taken) return nullptr;
            f.taken = true;
            return f.single;
        }
        auto it = f.obj->find(name);
        if (it == f.obj->end()) return nullptr;
        f.used.push_back(it.key());
        return &*it;
    }
    std::string pathOf(const char* name) const {
        const Frame& f = frames_.back();
        if (f.single) return f.path;
        return f.path + "." + name;
    }
    void fail(const char* name, const std::string& what) {
        if (failed_.empty()) failed_ = pathOf(name) + ": " + what;
    }
    void checkLeftovers(std::initializer_list<std::string_view> skip) {
        const Frame& f = frames_.back();
        if (!f.obj) return;
        for (auto it = f.obj->begin(); it != f.obj->end(); ++it) {
            const std::string& key = it.key();
            if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
            if (std::find(f.used.begin(), f.used.end(), key) != f.used.end()) continue;
            if (failed_.empty()) failed_ = f.path + "." + key + ": no such field";
        }
    }

    Context& ctx_;
    std::string objPath_;
    std::string typeName_;
    std::vector<Frame> frames_;
    std::string failed_;
};

// Work left for the second pass, once every object of the file exists.
struct FieldJob {
    Component* component;
    const json* entry;
    std::string objPath;
};
struct SetJob {
    SceneObject* object;
    const json* set;
    std::string objPath;
};

constexpr std::string_view kObjectKeys[] = {"id",    "name",       "tag",      "layer",    "active", "position",
                                            "rotation", "scale",   "components", "children", "template", "set"};

Component* findComponent(SceneObject& root, std::string_view type) {
    for (const auto& c : root.components())
        if (type == c->typeName()) return c.get();
    for (std::size_t i = 0; i < root.transform().childCount(); ++i)
        if (Component* c = findComponent(root.transform().child(i).object(), type)) return c;
    return nullptr;
}

class Builder {
public:
    explicit Builder(Context& ctx) : ctx_(ctx) {}

    bool buildList(const json& list, SceneObject* parent, const std::string& parentPath,
                   std::vector<SceneObject*>* roots) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            SceneObject* o = buildObject(list[i], parent, parentPath, i);
            if (!o) return false;
            if (roots) roots->push_back(o);
        }
        return true;
    }

    bool applyFields() {
        for (const FieldJob& job : fields_) {
            FieldLoader loader(ctx_, job.objPath, job.component->typeName());
            if (!loader.load(*job.component, *job.entry, {"type", "enabled"}))
                return ctx_.fail(job.objPath, loader.message());
        }
        for (const SetJob& job : sets_) {
            for (auto it = job.set->begin(); it != job.set->end(); ++it) {
                const std::string& key = it.key();
                const std::size_t dot = key.find('.');
                if (dot == std::string::npos || dot == 0 || dot + 1 == key.size())
                    return ctx_.fail(job.objPath, "set: '" + key + "' is not \"Type.field\"");
                const std::string type = key.substr(0, dot);
                Component* c = findComponent(*job.object, type);
                if (!c) return ctx_.fail(job.objPath, "set: '" + key + "': the instance has no " + type + " component");
                json one = json::object();
                one[key.substr(dot + 1)] = *it;
                FieldLoader loader(ctx_, job.objPath, type);
                if (!loader.load(*c, one, {})) return ctx_.fail(job.objPath, "set: " + loader.message());
            }
        }
        return true;
    }

private:
    SceneObject* buildObject(const json& e, SceneObject* parent, const std::string& parentPath, std::size_t index) {
        const std::string fallback = parentPath + "[" + std::to_string(index) + "]";
        if (!e.is_object()) {
            ctx_.fail(fallback, "expected an object, found " + describe(e));
            return nullptr;
        }
        auto str = [&](const char* key, std::string& out, const std::string& where) {
            auto it = e.find(key);
            if (it == e.end()) return true;
            if (!it->is_string()) return ctx_.fail(where, std::string(key) + ": expected a string, found " + describe(*it));
            out = it->get<std::string>();
            return true;
        };
        std::string name, templatePath;
        if (!str("name", name, fallback) || !str("template", templatePath, fallback)) return nullptr;
        const std::string here = parentPath.empty() ? (name.empty() ? fallback : name)
                                                    : parentPath + "/" + (name.empty() ? "[" + std::to_string(index) + "]" : name);
        for (auto it = e.begin(); it != e.end(); ++it)
            if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), it.key()) == std::end(kObjectKeys)) {
                ctx_.fail(here, "unknown key '" + it.key() + "'");
                return nullptr;
            }

        SceneObject* o;
        if (!templatePath.empty()) {
            std::string err;
            SceneObject* original = ctx_.templates.get(ctx_.world, templatePath, &err);
            if (!original) {
                ctx_.fail(here, "template '" + templatePath + "': " + err);
                return nullptr;
            }
            o = &ctx_.world.copyHierarchy(*original, parent, ctx_.kind);
            if (!name.empty()) o->setName(name);
        } else {
            if (e.contains("set")) {
                ctx_.fail(here, "'set' is only for template instances");
                return nullptr;
            }
            o = &ctx_.world.build(name.empty() ? "Object" : name, parent, ctx_.kind);
        }
        // Registered before anything can fail, so a failed load discards it with the rest.
        if (!parent) built_.push_back(o);

        if (auto it = e.find("id"); it != e.end()) {
            if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
                ctx_.fail(here, "id: expected a non-empty string, found " + describe(*it));
                return nullptr;
            }
            if (!ctx_.ids.emplace(it->get<std::string>(), o).second) {
                ctx_.fail(here, "id: '" + it->get<std::string>() + "' is used twice in this file");
                return nullptr;
            }
        }
        std::string tag;
        if (!str("tag", tag, here)) return nullptr;
        if (e.contains("tag")) o->setTag(tag);
        if (auto it = e.find("layer"); it != e.end()) {
            if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 31) {
                ctx_.fail(here, "layer: expected a whole number 0-31, found " + describe(*it));
                return nullptr;
            }
            o->setLayer(it->get<int>());
        }
        if (auto it = e.find("active"); it != e.end()) {
            if (!it->is_boolean()) {
                ctx_.fail(here, "active: expected true or false, found " + describe(*it));
                return nullptr;
            }
            o->setActive(it->get<bool>());
        }
        float v[3];
        if (auto it = e.find("position"); it != e.end()) {
            if (!readFloats(*it, v, 3)) {
                ctx_.fail(here, "position: expected [x, y, z], found " + describe(*it));
                return nullptr;
            }
            o->transform().setLocalPosition(Vec3{v[0], v[1], v[2]});
        }
        if (auto it = e.find("rotation"); it != e.end()) {
            if (!readFloats(*it, v, 3)) {
                ctx_.fail(here, "rotation: expected Euler angles [x, y, z] in degrees, found " + describe(*it));
                return nullptr;
            }
            o->transform().setLocalRotation(Quat::euler(Vec3{v[0], v[1], v[2]}));
        }
        if (auto it = e.find("scale"); it != e.end()) {
            if (!readFloats(*it, v, 3)) {
                ctx_.fail(here, "scale: expected [x, y, z], found " + describe(*it));
                return nullptr;
            }
            o->transform().setLocalScale(Vec3{v[0], v[1], v[2]});
        }
        if (auto it = e.find("components"); it != e.end()) {
            if (!it->is_array()) {
                ctx_.fail(here, "components: expected a list, found " + describe(*it));
                return nullptr;
            }
            for (const json& c : *it) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    ctx_.fail(here, "components: each entry needs a \"type\" string, found " + describe(c));
                    return nullptr;
                }
                const std::string& type = c["type"].get_ref<const std::string&>();
                const TypeInfo* info = TypeRegistry::global().find(type);
                if (!info) {
                    ctx_.fail(here, "unknown component type '" + type + "'");
                    return nullptr;
                }
                std::unique_ptr<Component> comp = info->create();
                if (auto en = c.find("enabled"); en != c.end()) {
                    if (!en->is_boolean()) {
                        ctx_.fail(here, type + ".enabled: expected true or false, found " + describe(*en));
                        return nullptr;
                    }
                    comp->setEnabled(en->get<bool>());
                }
                Component& added = o->addComponent(std::move(comp));
                fields_.push_back(FieldJob{&added, &c, here});
            }
        }
        if (auto it = e.find("set"); it != e.end()) {
            if (!it->is_object()) {
                ctx_.fail(here, "set: expected an object of \"Type.field\": value, found " + describe(*it));
                return nullptr;
            }
            sets_.push_back(SetJob{o, &*it, here});
        }
        if (auto it = e.find("children"); it != e.end()) {
            if (!it->is_array()) {
                ctx_.fail(here, "children: expected a list, found " + describe(*it));
                return nullptr;
            }
            if (!buildList(*it, o, here, nullptr)) return nullptr;
        }
        return o;
    }

public:
    std::vector<SceneObject*> built_; // every root made, even by a load that then failed

private:
    Context& ctx_;
    std::vector<FieldJob> fields_;
    std::vector<SetJob> sets_;
};

} // namespace

bool buildScene(World& w, const SceneDesc& desc, World::Build kind, TemplateCache& templates,
                std::vector<SceneObject*>& roots, std::string* error) {
    Context ctx{w, desc, templates, kind, {}, {}};
    Builder b(ctx);
    const json& list = desc.doc["objects"];
    const bool ok = b.buildList(list, nullptr, "", nullptr) && b.applyFields();
    if (!ok) {
        for (SceneObject* o : b.built_) w.destroyImmediate(*o);
        if (error) *error = ctx.error;
        return false;
    }
    roots = b.built_;
    return true;
}

} // namespace zw
