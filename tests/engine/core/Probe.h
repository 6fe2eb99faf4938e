// Test components that write every hook call into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/core/World.h"

namespace zwtest {

inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

class Probe : public zw::Component {
    ZW_COMPONENT(Probe)
public:
    std::string label = "p";
    zw::Ref<zw::SceneObject> other;
    zw::Ref<Probe> peer;
    std::vector<zw::Ref<zw::SceneObject>> list;
    int updates = 0; // run-time only, not reflected

    void reflect(zw::Reflect& r) override {
        r.field("label", label);
        r.field("other", other);
        r.field("peer", peer);
        r.field("list", list);
    }
    void onCreate() override { journal().push_back(object().name() + ".create"); }
    void onEnable() override { journal().push_back(object().name() + ".enable"); }
    void onStart() override { journal().push_back(object().name() + ".start"); }
    void onUpdate() override {
        ++updates;
        journal().push_back(object().name() + ".update");
    }
    void onPhysicsStep() override { journal().push_back(object().name() + ".physics"); }
    void onLateUpdate() override { journal().push_back(object().name() + ".late"); }
    void onDisable() override { journal().push_back(object().name() + ".disable"); }
    void onDestroy() override { journal().push_back(object().name() + ".destroy"); }
};

// Goes first by execution order.
class EarlyProbe : public zw::Component {
    ZW_COMPONENT(EarlyProbe)
public:
    static constexpr int executionOrder = -100;
    void onStart() override { journal().push_back("early.start"); }
    void onUpdate() override { journal().push_back("early.update"); }
};

// A live object with one Probe; the journal names it by the object's name.
inline Probe& probeObject(zw::World& w, const std::string& name, zw::SceneObject* parent = nullptr) {
    return w.create(name, parent).add<Probe>();
}

} // namespace zwtest
