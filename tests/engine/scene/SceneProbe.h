// A component with one field of every kind a scene file can set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace zwtest {

// The names and their order appear word for word in expected error messages, and the error table
// uses 3 as a number without a name, so adding a fourth entry would break those tests.
enum class Mode : std::int32_t { Off, Slow, Fast };

// A plain struct with its own reflect, which makes it a nested field: its members are reported
// with a dotted path such as SceneProbe.limits.lo.
struct Limits {
    float low = 0, high = 0;
    void reflect(zw::Reflect& r) {
        r.field("low", low);
        r.field("high", high);
    }
};

class SceneProbe : public zw::Component {
    ZW_COMPONENT(SceneProbe)
public:
    bool flag = false;
    std::int32_t count = 0;
    float speed = 0;
    std::string label;
    zw::Vec2 offset;
    zw::Vec3 target;
    zw::Color tint;
    Mode mode = Mode::Off;
    std::vector<std::int32_t> counts;
    Limits limits;
    zw::Ref<zw::SceneObject> start;
    zw::Ref<zw::SceneObject> hud;
    // Typed as a component and not an object, so a reference to an object is resolved to the
    // SceneProbe on it.
    zw::Ref<SceneProbe> peer;
    zw::Ref<zw::SceneObject> spawnable;
    std::vector<zw::Ref<zw::SceneObject>> checkpoints;
    // Left out of reflect, so a scene file cannot set it. It counts onCreate calls: 1 on a live
    // object, 0 on a template's original.
    int created = 0; // run-time only

    // The strings are the keys used in scene files and in messages, so renaming one breaks files
    // even if the member keeps its name.
    void reflect(zw::Reflect& r) override {
        r.field("flag", flag);
        r.field("count", count);
        r.field("speed", speed);
        r.field("label", label);
        r.field("offset", offset);
        r.field("target", target);
        r.field("tint", tint);
        r.field("mode", mode);
        r.field("counts", counts);
        r.field("limits", limits);
        r.field("start", start);
        r.field("hud", hud);
        r.field("peer", peer);
        r.field("spawnable", spawnable);
        r.field("checkpoints", checkpoints);
    }
    void onCreate() override { ++created; }
};

// A type that only exists to be asked for and not found.
class OtherProbe : public zw::Component {
    ZW_COMPONENT(OtherProbe)
public:
    // Asks for the component's own type, so pointing it at an object without an OtherProbe gives
    // the wrong-type error.
    zw::Ref<OtherProbe> self;
    void reflect(zw::Reflect& r) override { r.field("self", self); }
};

// Tests call this again and again in one process, so adding a type that is already registered has
// to be harmless. It must run before a scene that uses either type is loaded.
inline void registerSceneProbes() {
    zw::TypeRegistry::global().add<SceneProbe>();
    zw::TypeRegistry::global().add<OtherProbe>();
}

} // namespace zwtest
