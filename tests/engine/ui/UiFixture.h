// A world with a UI system fed by hand and one 1280 × 720 canvas, plus helpers to place boxes.
#pragma once

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace zwtest {

inline std::vector<std::string>& uiJournal() {
    static std::vector<std::string> j;
    return j;
}

// Writes the pointer hooks it hears into the journal.
class PointerProbe : public zw::Component {
    ZW_COMPONENT(PointerProbe)
public:
    void onPointerDown(const zw::Pointer& p) override {
        uiJournal().push_back(object().name() + ".down" + std::to_string(p.id));
    }
    void onPointerUp(const zw::Pointer& p) override {
        uiJournal().push_back(object().name() + ".up" + std::to_string(p.id));
    }
};

struct UiFixture {
    zw::World w;
    zw::ManualUiInput input;
    zw::UiSystem& ui;
    zw::SceneObject& canvas;

    UiFixture() : ui(w.addSystem<zw::UiSystem>(&input)), canvas(w.create("Canvas")) {
        canvas.add<zw::Canvas>();
        uiJournal().clear();
    }

    // An object with a UiRect pinned at the bottom-left of its parent: pivot at its own
    // bottom-left, so `at` is its lower-left corner in canvas units.
    zw::SceneObject& box(const std::string& name, zw::Vec2 at, zw::Vec2 size, zw::SceneObject* parent = nullptr) {
        zw::SceneObject& o = w.create(name, parent ? parent : &canvas);
        auto& r = o.add<zw::UiRect>();
        r.anchorMin = r.anchorMax = r.pivot = {0, 0};
        r.anchoredPosition = at;
        r.size = size;
        o.add<zw::Image>();
        return o;
    }
    // A box with a button that journals its clicks, and a probe for downs and ups.
    zw::SceneObject& button(const std::string& name, zw::Vec2 at, zw::Vec2 size, zw::SceneObject* parent = nullptr) {
        zw::SceneObject& o = box(name, at, size, parent);
        o.add<zw::Button>().addListener([&o] { uiJournal().push_back(o.name() + ".click"); });
        o.add<PointerProbe>();
        return o;
    }
    void frame() { w.frame(1.0f / 60.0f); }
};

} // namespace zwtest
