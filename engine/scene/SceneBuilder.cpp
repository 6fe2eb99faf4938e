/*
 * Builds live objects from a parsed scene or template file in two passes. The first walks the
 * object list, creates objects or copies templates, places them, adds their components and queues
 * the components' fields. The second fills those fields by reflection, applies the overrides of
 * template instances and asks the components whether the result is acceptable. The split is needed
 * because an "@id" reference may point at an object further down the file. Both passes share one
 * context holding the ids, the object budget and the first error, and a failure in either one
 * destroys the roots built so far.
 */
#include "engine/scene/SceneBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/JsonText.h"
#include "engine/scene/SceneDesc.h"
#include "engine/scene/SceneValues.h"
#include "engine/scene/TemplateCache.h"

namespace zw {

using nlohmann::json;

namespace {

// What the second pass needs to resolve "@id" references and template paths.
struct Context {
    // These references are borrowed for one buildScene call. The queued jobs also point into the
    // document behind desc, so it must stay unchanged until the second pass is over.
    World& world;
    const SceneDesc& desc;
    TemplateCache& templates;
    World::Build kind;
    std::unordered_map<std::string, SceneObject*> ids;
    std::string error;
    // The world's object count when this load began: templates built on the way count too.
    std::size_t startCount = world.objectCount();
    std::unordered_map<const SceneObject*, std::size_t> templateSizes; // objects in each template used

    // Keeps the first message and ignores later ones, so the error names the cause and not what
    // followed from it. The result is false in either case, which lets callers write "return
    // ctx_.fail(...)".
    bool fail(const std::string& objPath, const std::string& what) {
        if (error.empty()) error = shownFile(desc.file) + ": " + objPath + ": " + what;
        return false;
    }
};

std::string describe(const json& j) { return describeJson(j, 40); }

// Levels of children below a root object. Real hierarchies are a handful deep; the limit keeps a
// damaged file from building (and later walking) an absurd chain.
constexpr std::size_t kMaxChildDepth = 64;

// Objects in a hierarchy, counted once per template.
std::size_t hierarchySize(const SceneObject& root) {
    // Starts at 1 for the object itself, then adds the size of each child's hierarchy: a root with
    // two childless children gives 3.
    std::size_t n = 1;
    for (std::size_t i = 0; i < root.transform().childCount(); ++i) n += hierarchySize(root.transform().child(i).object());
    return n;
}

// Fills a component's reflected fields from its JSON entry. Keys the component does not know are
// errors, so a misspelt field never goes unnoticed.
class FieldLoader final : public Reflect {
public:
    explicit FieldLoader(Context& ctx) : ctx_(ctx) {
        // One loader serves all the components of a load. Clearing a vector keeps its capacity, so
        // these buffers are seldom allocated again.
        frames_.reserve(8);
        used_.reserve(128);
    }

    // Reads every field present in `entry`; `skip` lists keys that are not fields.
    bool load(Component& c, std::string_view typeName, const json& entry, std::initializer_list<std::string_view> skip) {
        // The entry becomes the bottom frame, and the component's reflect() then calls back into
        // the visit methods below, which look their names up in the top frame. Leftovers have to
        // be checked before the frame is popped, because popping forgets which keys were read.
        // Fields set before a failure keep their new values; it is the caller that throws the
        // whole load away.
        typeName_ = typeName;
        frames_.clear();
        used_.clear();
        failed_.clear();
        pushObject(entry, nullptr);
        c.reflect(*this);
        checkLeftovers(skip);
        popFrame();
        return ok();
    }
    bool ok() const { return failed_.empty(); }
    const std::string& message() const { return failed_; }

    void visit(const char* name, bool& v) override {
        // A key missing from the file gives null here and leaves the field at the value it had,
        // its default or the template's. The other visit methods follow the same rule.
        if (const json* j = take(name)) {
            if (j->is_boolean()) v = j->get<bool>();
            else fail(name, "expected true or false, found " + describe(*j));
        }
    }
    void visit(const char* name, std::int32_t& v) override {
        if (const json* j = take(name)) {
            if (!readInt32(*j, v)) fail(name, "expected a whole number, found " + describe(*j));
        }
    }
    // By name ("Box") or by number; either must be one of the enumeration's values.
    void visitEnum(const char* name, std::int32_t& v, const EnumNames& names) override {
        const json* j = take(name);
        if (!j) return;
        // Without a list of names there is nothing to check the number against, so whatever fits
        // 32 bits is taken.
        if (names.empty()) {
            if (!readInt32(*j, v)) fail(name, "expected a whole number, found " + describe(*j));
            return;
        }
        if (j->is_string()) {
            const std::string& s = j->get_ref<const std::string&>();
            if (const EnumName* n = names.find(s)) v = n->value;
            else fail(name, "unknown name " + quote(s) + "; expected one of " + names.list());
            return;
        }
        // Read into a local first, so a number outside the enumeration does not reach the field.
        std::int32_t x = 0;
        if (!readInt32(*j, x) || names.nameOf(x).empty())
            fail(name, "expected one of " + names.list() + " (or its number), found " + describe(*j));
        else v = x;
    }
    void visit(const char* name, float& v) override {
        if (const json* j = take(name)) {
            if (!readFloat(*j, v))
                fail(name, "expected a number, found " + describe(*j) + (j->is_number() ? " (beyond a float)" : ""));
        }
    }
    void visit(const char* name, std::string& v) override {
        if (const json* j = take(name)) {
            if (j->is_string()) v = j->get<std::string>();
            // A number or true/false keeps its JSON text: wired-call arguments are written
            // "arg": 3 and converted to what the method takes when it is called.
            else if (j->is_number() || j->is_boolean()) v = j->dump();
            else fail(name, "expected a string, found " + describe(*j));
        }
    }
    void visit(const char* name, Vec2& v) override {
        if (const json* j = take(name)) {
            // Read into a local array, so a list that is wrong halfway through leaves the field
            // untouched.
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
            // Only the first slash splits id from child path. For "@car/Body/Door" the slash is at
            // 4, the id is the 3 characters from 1, "car", and "Body/Door" goes to findChild. For
            // "@car" there is no slash, and the id is all that follows the "@".
            const std::size_t slash = s.find('/');
            const std::string id = s.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
            auto it = ctx_.ids.find(id);
            if (it == ctx_.ids.end()) {
                fail(name, "no object with id " + quote(id) + " in this file");
                return;
            }
            obj = it->second;
            if (slash != std::string::npos) {
                const std::string rest = s.substr(slash + 1);
                obj = obj->findChild(rest);
                if (!obj) {
                    fail(name, quote("@" + id) + " has no child " + quote(rest));
                    return;
                }
            }
        } else {
            std::string err;
            // Anything without a leading "@" is a template path, the empty string included. The
            // reference ends up on the template's original, not on a copy. Asking for it may build
            // the template now, and its objects then count towards this load's limit.
            obj = ctx_.templates.get(ctx_.world, s, &err);
            if (!obj) {
                fail(name, "template " + quote(s) + ": " + err);
                return;
            }
        }
        // The field's type picks what it wants from the object found. Null means that the object
        // is there but lacks it, which gets its own message.
        Object* target = type.fromObject(*obj);
        if (!target) {
            fail(name, quote(s) + " has no " + type.typeName + " component");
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
            fail(name, std::string("no loader for ") + kind + " assets (path " + quote(path) + ")");
            return;
        }
        std::string err;
        auto data = Assets::load(kind, path, err);
        if (!data) {
            // The loader's message may quote the whole path again: shown cut, as all input is.
            fail(name, std::string(kind) + " " + quote(path) + ": " + cutForMessage(err, 4 * kMaxQuoted));
            return;
        }
        // Path and data are set together, and only after the load has succeeded, so a failed load
        // does not leave a new path beside old data.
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
        // While this frame is on top, the visits made by inner() search the nested object instead
        // of the component's entry. It gets its own leftover check with nothing to skip, so a
        // misspelt key is caught at this level too.
        pushObject(*j, name);
        inner(*this);
        checkLeftovers({});
        popFrame();
    }
    void visitVector(const char* name, VectorAccess& elements) override {
        const json* j = take(name);
        if (!j) return;
        if (!j->is_array()) {
            fail(name, "expected a list, found " + describe(*j));
            return;
        }
        // The list in the file replaces the old one outright: an empty list empties the field, and
        // a longer one makes room before the elements are read.
        elements.resize(j->size());
        for (std::size_t i = 0; i < j->size(); ++i) {
            // An element has no key, so its frame holds the value itself and the next visit takes
            // it whatever name it passes. An element that is a struct takes it through
            // visitStruct, which pushes an object frame on top of this one.
            frames_.push_back(Frame{nullptr, &(*j)[i], false, used_.size(), name, static_cast<long>(i)});
            elements.element(i, *this);
            popFrame();
        }
    }

private:
    struct Frame {
        // Exactly one of obj and single is set. take() and checkLeftovers() use that to tell an
        // object from a list element.
        const json* obj;    // an object whose keys are field names
        const json* single; // or one value (a list element), taken by the next visit
        bool taken;
        std::size_t used;   // used_[used …]: the values of the object's keys read so far
        const char* name;   // the field this frame is, for messages ("Type.field[2].inner")
        long index;         // list element number, or -1
    };

    void pushObject(const json& obj, const char* name) {
        frames_.push_back(Frame{&obj, nullptr, false, used_.size(), name, -1});
    }
    void popFrame() {
        // Cuts used_ back to its length when the frame was pushed. Inner frames add their entries
        // after the outer ones, so the outer object's record survives.
        used_.resize(frames_.back().used);
        frames_.pop_back();
    }

    const json* take(const char* name) {
        Frame& f = frames_.back();
        if (f.single) {
            // The element's value is handed out once; a second visit in the same frame finds
            // nothing, as if the key were absent.
            if (f.taken) return nullptr;
            f.taken = true;
            return f.single;
        }
        // Looked up by a view of the name (the object's keys compare transparently), no string built.
        const auto it = f.obj->find(std::string_view(name));
        if (it == f.obj->end()) return nullptr;
        const json* value = &*it;
        // A key reflected twice is noted once, because checkLeftovers() compares counts. Noted
        // twice, "speed" in an object with "speed" and a misspelt "sped" would make 2 of 2, and
        // the mistake would pass.
        if (std::find(used_.begin() + static_cast<std::ptrdiff_t>(f.used), used_.end(), value) == used_.end())
            used_.push_back(value);
        return value;
    }
    // Built only for messages.
    std::string framePath() const {
        std::string p(typeName_);
        // Starts at 1 because frame 0 is the component's own entry, which the type name already
        // stands for.
        for (std::size_t k = 1; k < frames_.size(); ++k) {
            const Frame& f = frames_[k];
            if (f.name && *f.name) p += std::string(".") + f.name;
            if (f.index >= 0) p += "[" + std::to_string(f.index) + "]";
        }
        return p;
    }
    std::string pathOf(const char* name) const {
        const Frame& f = frames_.back();
        // For a list element the frame path already ends in the field and its index, so the name
        // passed by the visit adds nothing.
        if (f.single) return framePath();
        return framePath() + "." + name;
    }
    void fail(const char* name, const std::string& what) {
        // Reflection goes on after a failure, as the visits return nothing; keeping the first
        // message makes the later ones harmless.
        if (failed_.empty()) failed_ = pathOf(name) + ": " + what;
    }
    void checkLeftovers(std::initializer_list<std::string_view> skip) {
        const Frame& f = frames_.back();
        if (!f.obj) return;
        const auto usedFrom = used_.begin() + static_cast<std::ptrdiff_t>(f.used);
        // Counts the skip keys that are present but were not also read as fields, since those are
        // in used_ already and would count twice. An entry with "type", "enabled" and one field
        // that was read gives 1 + 2 = 3, its size, and the walk below is not needed.
        std::size_t skipped = 0;
        for (std::string_view s : skip)
            if (const auto it = f.obj->find(s); it != f.obj->end() && std::find(usedFrom, used_.end(), &*it) == used_.end())
                ++skipped;
        // Every key read or skipped: nothing left over (the common case, without a walk).
        if (static_cast<std::size_t>(used_.end() - usedFrom) + skipped == f.obj->size()) return;
        for (auto it = f.obj->begin(); it != f.obj->end(); ++it) {
            const std::string& key = it.key();
            if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
            if (std::find(usedFrom, used_.end(), &*it) != used_.end()) continue;
            if (failed_.empty()) failed_ = framePath() + "." + cutForMessage(key) + ": no such field";
        }
    }

    Context& ctx_;
    std::string_view typeName_;
    std::vector<Frame> frames_;
    std::vector<const json*> used_; // the values read, of every open object frame, in frame order
    std::string failed_;
};

// "Race/Camera" from names, root first, each cut for messages; a deep path keeps its first two
// and last three names around "…".
std::string joinPath(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // With eight names, a to h, the indices 2, 3 and 4 are left out and the result is
        // "a/b/…/f/g/h". Six names or fewer are shown in full.
        if (names.size() > 6 && i >= 2 && i + 3 < names.size()) {
            if (i == 2) out += "/\u2026";
            continue;
        }
        if (!out.empty()) out += "/";
        out += cutForMessage(names[i]);
    }
    return out;
}

// Where an object sits in the file, turned into "Race/Camera" text only when a message needs it,
// so a good load never pays for paths.
struct Where {
    // Points at the caller's Where on the stack, so a chain is valid only while the buildObject
    // calls that made it are still running. Do not store one for the second pass.
    const Where* parent;
    const std::string* name; // null or empty: the entry's index stands in for it
    std::size_t index;
    std::size_t depth() const { return parent ? parent->depth() + 1 : 0; }
    std::string text() const {
        std::vector<std::string> names;
        // Climbs from the object to its root, so the names come out backwards and are reversed
        // below. An unnamed third child of "Race" reads "Race/[2]".
        for (const Where* w = this; w; w = w->parent)
            names.push_back(w->name && !w->name->empty() ? *w->name : "[" + std::to_string(w->index) + "]");
        std::reverse(names.begin(), names.end());
        return joinPath(names);
    }
};

// The path of a built object, from its names.
std::string pathOf(const SceneObject& o) {
    // The second pass uses this for its messages, since the Where chain of the first pass is gone
    // by then.
    std::vector<std::string> names;
    for (const SceneObject* s = &o; s; s = s->transform().parent() ? &s->transform().parent()->object() : nullptr)
        names.push_back(s->name());
    std::reverse(names.begin(), names.end());
    return joinPath(names);
}

// Work left for the second pass, once every object of the file exists.
struct FieldJob {
    // Both pointers are borrowed: the component belongs to its object, the entry to the parsed
    // document.
    Component* component;
    const json* entry;
};
struct SetJob {
    SceneObject* object;
    const json* set;
};

// Looks at the object's own components, then goes through the children depth first, and stops at
// the first match. When a hierarchy holds two components of one type, an override reaches the
// first in that order.
Component* findComponent(SceneObject& root, std::string_view type) {
    for (const auto& c : root.components())
        if (type == c->typeName()) return c.get();
    for (std::size_t i = 0; i < root.transform().childCount(); ++i)
        if (Component* c = findComponent(root.transform().child(i).object(), type)) return c;
    return nullptr;
}

// Unknown has to stay last: its value, 12, is the number of real keys and sizes the slot array in
// buildObject. A new key goes before it and into the table in keyOf.
enum class Key { Id, Name, Tag, Layer, Active, Position, Rotation, Scale, Components, Children, Template, Set, Unknown };

Key keyOf(const std::string& k) {
    static const std::pair<std::string_view, Key> kKeys[] = {
        {"id", Key::Id},         {"name", Key::Name},         {"tag", Key::Tag},           {"layer", Key::Layer},
        {"active", Key::Active}, {"position", Key::Position}, {"rotation", Key::Rotation}, {"scale", Key::Scale},
        {"components", Key::Components}, {"children", Key::Children}, {"template", Key::Template}, {"set", Key::Set}};
    for (const auto& [name, key] : kKeys)
        if (k == name) return key;
    return Key::Unknown;
}

// Runs both passes and holds the queues between them. buildList and buildObject call each other
// down the tree and fill fields_ and sets_; applyFields works through them and must come after.
// All of them return false as soon as something fails, with the message already in the context.
class Builder {
public:
    explicit Builder(Context& ctx) : ctx_(ctx), loader_(ctx) {}

    bool buildList(const json& list, SceneObject* parent, const Where* parentWhere) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!buildObject(list[i], parent, parentWhere, i)) return false;
        return true;
    }

    bool applyFields() {
        // Entries come before overrides, so where both name the same field the "set" value wins.
        for (const FieldJob& job : fields_) {
            if (!loader_.load(*job.component, job.component->typeName(), *job.entry, {"type", "enabled"}))
                return ctx_.fail(pathOf(job.component->object()), loader_.message());
        }
        for (const SetJob& job : sets_) {
            for (auto it = job.set->begin(); it != job.set->end(); ++it) {
                const std::string& key = it.key();
                // "Light.color" has its dot at 5 and splits into "Light" and "color". A dot at
                // either end would leave one half empty and is refused. Later dots stay in the
                // field name, so "set" does not reach into nested structs.
                const std::size_t dot = key.find('.');
                if (dot == std::string::npos || dot == 0 || dot + 1 == key.size())
                    return ctx_.fail(pathOf(*job.object), "set: " + quote(key) + " is not \"Type.field\"");
                const std::string type = key.substr(0, dot);
                Component* c = findComponent(*job.object, type);
                if (!c)
                    return ctx_.fail(pathOf(*job.object),
                                     "set: " + quote(key) + ": the instance has no " + quote(type) + " component");
                // Wrapped as an entry with a single field, the override goes through the same
                // loader as a component's own entry and gets the same type and unknown-field
                // checks.
                json one = json::object();
                one[key.substr(dot + 1)] = *it;
                if (!loader_.load(*c, type, one, {})) return ctx_.fail(pathOf(*job.object), "set: " + loader_.message());
                // Asked right after the override, so the message is put down to "set" and to the
                // instance, not to the component's own entry.
                if (const std::string why = c->fieldProblem(); !why.empty())
                    return ctx_.fail(pathOf(*job.object), "set: " + std::string(type) + "." + why);
            }
        }
        // Asked last, when fields, references and overrides are all in place, so a component
        // judges its final values.
        for (const FieldJob& job : fields_)
            if (const std::string why = job.component->fieldProblem(); !why.empty())
                return ctx_.fail(pathOf(job.component->object()), std::string(job.component->typeName()) + "." + why);
        return true;
    }

    std::vector<SceneObject*> built; // every root made, even by a load that then failed

private:
    bool buildObject(const json& e, SceneObject* parent, const Where* parentWhere, std::size_t index) {
        if (!e.is_object()) return ctx_.fail(Where{parentWhere, nullptr, index}.text(), "expected an object, found " + describe(e));
        // One pass over the keys: sort them out, catch unknown ones.
        const json* slot[static_cast<int>(Key::Unknown)] = {};
        for (auto it = e.begin(); it != e.end(); ++it) {
            const Key k = keyOf(it.key());
            if (k == Key::Unknown) {
                // The name may not have reached its slot yet when an unknown key turns up, so it
                // is looked up afresh for the message. One that is not a string counts as no name.
                const json* n = e.contains("name") && e["name"].is_string() ? &e["name"] : nullptr;
                const std::string name = n ? n->get<std::string>() : std::string();
                return ctx_.fail(Where{parentWhere, &name, index}.text(), "unknown key " + quote(it.key()));
            }
            slot[static_cast<int>(k)] = &*it;
        }
        auto at = [&](Key k) { return slot[static_cast<int>(k)]; };
        // Static, so the name pointer has something lasting to point at when the file gives none.
        // Empty means "not given" from here on.
        static const std::string kEmpty;
        const std::string* name = &kEmpty;
        if (const json* n = at(Key::Name)) {
            if (!n->is_string()) return ctx_.fail(Where{parentWhere, nullptr, index}.text(), "name: expected a string, found " + describe(*n));
            name = &n->get_ref<const std::string&>();
        }
        const Where here{parentWhere, name, index};

        SceneObject* o;
        if (const json* t = at(Key::Template)) {
            if (!t->is_string()) return ctx_.fail(here.text(), "template: expected a template path, found " + describe(*t));
            const std::string& path = t->get_ref<const std::string&>();
            std::string err;
            SceneObject* original = ctx_.templates.get(ctx_.world, path, &err);
            if (!original) return ctx_.fail(here.text(), "template " + quote(path) + ": " + err);
            // Measured on first use and remembered, as a scene may place one template many times.
            // The room is checked before copying, so the limit holds before the objects exist. A
            // template of 5 objects built during this load and placed three times takes 5 + 15 =
            // 20.
            auto size = ctx_.templateSizes.find(original);
            if (size == ctx_.templateSizes.end()) size = ctx_.templateSizes.emplace(original, hierarchySize(*original)).first;
            if (!roomFor(size->second)) return ctx_.fail(here.text(), tooMany());
            o = &ctx_.world.copyHierarchy(*original, parent, ctx_.kind);
            // Without a name in the file the instance keeps the one it was copied with.
            if (!name->empty()) o->setName(*name);
        } else {
            if (at(Key::Set)) return ctx_.fail(here.text(), "'set' is only for template instances");
            if (!roomFor(1)) return ctx_.fail(here.text(), tooMany());
            o = &ctx_.world.build(name->empty() ? "Object" : *name, parent, ctx_.kind);
        }
        // Registered before anything can fail, so a failed load discards it with the rest.
        if (!parent) built.push_back(o);

        if (const json* id = at(Key::Id)) {
            if (!id->is_string() || id->get_ref<const std::string&>().empty())
                return ctx_.fail(here.text(), "id: expected a non-empty string, found " + describe(*id));
            // emplace leaves an existing entry alone and reports it, which is how a duplicate is
            // found. The table belongs to one buildScene call, so two files may use the same id.
            // On a template instance the id stands for the root of the copy.
            if (!ctx_.ids.emplace(id->get<std::string>(), o).second)
                return ctx_.fail(here.text(), "id: " + quote(id->get_ref<const std::string&>()) + " is used twice in this file");
        }
        if (const json* tag = at(Key::Tag)) {
            if (!tag->is_string()) return ctx_.fail(here.text(), "tag: expected a string, found " + describe(*tag));
            o->setTag(tag->get<std::string>());
        }
        if (const json* layer = at(Key::Layer)) {
            if (layer->is_string()) {
                std::string why;
                const std::optional<int> named = ctx_.world.layerByName(layer->get_ref<const std::string&>(), &why);
                if (!named) return ctx_.fail(here.text(), "layer: " + why);
                o->setLayer(*named);
            } else {
                // Read wide: a 64-bit number cut to int could land in 0-31 by chance.
                if (!layer->is_number_integer() || layer->get<std::int64_t>() < 0 || layer->get<std::int64_t>() > 31)
                    return ctx_.fail(here.text(), "layer: expected a layer name or a whole number 0-31, found " +
                                                      describe(*layer));
                // The cast cannot lose anything, as only 0 to 31 get here. 4294967299, which would
                // be 3 if cut to 32 bits, has been refused above.
                o->setLayer(static_cast<int>(layer->get<std::int64_t>()));
            }
        }
        if (const json* active = at(Key::Active)) {
            if (!active->is_boolean()) return ctx_.fail(here.text(), "active: expected true or false, found " + describe(*active));
            o->setActive(active->get<bool>());
        }
        // Shared by the three transform keys; each fills it before use. A key that is missing
        // leaves the object as it was made, so a template instance keeps the original's value.
        float v[3];
        if (const json* j = at(Key::Position)) {
            if (!readFloats(*j, v, 3)) return ctx_.fail(here.text(), "position: expected [x, y, z], found " + describe(*j));
            if (!placeable(v, 3))
                return ctx_.fail(here.text(), "position: " + describe(*j) + " is out of range (" + placementRange() + ")");
            o->transform().setLocalPosition(Vec3{v[0], v[1], v[2]});
        }
        // Angles have no range check, unlike position and scale; they are turned into a quaternion
        // straight away.
        if (const json* j = at(Key::Rotation)) {
            if (!readFloats(*j, v, 3))
                return ctx_.fail(here.text(), "rotation: expected Euler angles [x, y, z] in degrees, found " + describe(*j));
            o->transform().setLocalRotation(Quat::euler(Vec3{v[0], v[1], v[2]}));
        }
        if (const json* j = at(Key::Scale)) {
            if (!readFloats(*j, v, 3)) return ctx_.fail(here.text(), "scale: expected [x, y, z], found " + describe(*j));
            if (!placeable(v, 3))
                return ctx_.fail(here.text(), "scale: " + describe(*j) + " is out of range (" + placementRange() + ")");
            o->transform().setLocalScale(Vec3{v[0], v[1], v[2]});
        }
        if (const json* list = at(Key::Components)) {
            if (!list->is_array()) return ctx_.fail(here.text(), "components: expected a list, found " + describe(*list));
            for (const json& c : *list) {
                auto type = c.is_object() ? c.find("type") : c.end();
                if (!c.is_object() || type == c.end() || !type->is_string())
                    return ctx_.fail(here.text(), "components: each entry needs a \"type\" string, found " + describe(c));
                const std::string& typeName = type->get_ref<const std::string&>();
                // The lookup uses the global registry, so a component type has to be registered
                // there before a file that names it is built.
                const TypeInfo* info = TypeRegistry::global().find(typeName);
                if (!info) return ctx_.fail(here.text(), "unknown component type " + quote(typeName));
                std::unique_ptr<Component> comp = info->create();
                if (auto en = c.find("enabled"); en != c.end()) {
                    if (!en->is_boolean())
                        return ctx_.fail(here.text(), typeName + ".enabled: expected true or false, found " + describe(*en));
                    comp->setEnabled(en->get<bool>());
                }
                Component& added = o->addComponent(std::move(comp));
                // The fields wait for the second pass, as a reference among them may name an
                // object not built yet. Jobs queue in file order, an object's own components
                // before those of its children.
                fields_.push_back(FieldJob{&added, &c});
            }
        }
        // Queued as well, so an override can use ids from anywhere in the file and can reach
        // components in the children added below.
        if (const json* set = at(Key::Set)) {
            if (!set->is_object())
                return ctx_.fail(here.text(), "set: expected an object of \"Type.field\": value, found " + describe(*set));
            sets_.push_back(SetJob{o, set});
        }
        if (const json* children = at(Key::Children)) {
            if (!children->is_array()) return ctx_.fail(here.text(), "children: expected a list, found " + describe(*children));
            // A root has depth 0, so an object at depth 64 may exist but may not have children: 64
            // + 1 is over the limit. An empty list is fine at any depth. Levels inside a template
            // are not counted here, only those written in this file.
            if (!children->empty() && here.depth() + 1 > kMaxChildDepth)
                return ctx_.fail(here.text(), "children: nested more than " + std::to_string(kMaxChildDepth) + " levels deep");
            if (!buildList(*children, o, &here)) return false;
        }
        return true;
    }

    // Room for `n` more objects in this load.
    bool roomFor(std::size_t n) const { return ctx_.world.objectCount() - ctx_.startCount + n <= kMaxObjectsPerLoad; }
    static std::string tooMany() {
        return "the load would make more than " + std::to_string(kMaxObjectsPerLoad) + " objects (templates count each object they hold)";
    }

    Context& ctx_;
    FieldLoader loader_;
    std::vector<FieldJob> fields_;
    std::vector<SetJob> sets_;
};

} // namespace

bool buildScene(World& w, const SceneDesc& desc, World::Build kind, TemplateCache& templates,
                std::vector<SceneObject*>& roots, std::string* error) {
    // The initialisers follow the order of the members. The object count is taken before anything
    // is built, as the limit covers what this load adds and not what the world already held.
    Context ctx{w, desc, templates, kind, {}, {}, w.objectCount(), {}};
    Builder b(ctx);
    // The document is const here, and looking up a missing key that way is undefined in the
    // library, so desc must arrive with its "objects" list in place.
    const json& list = desc.doc["objects"];
    const bool ok = b.buildList(list, nullptr, nullptr) && b.applyFields();
    if (!ok) {
        // The list holds roots only, since the objects made below them hang from those. Templates
        // the cache built on the way are not in it.
        for (SceneObject* o : b.built) w.destroyImmediate(*o);
        if (error) *error = ctx.error;
        return false;
    }
    // Replaces whatever the caller's list held. After a failure that list is left as it was.
    roots = std::move(b.built);
    return true;
}

} // namespace zw
