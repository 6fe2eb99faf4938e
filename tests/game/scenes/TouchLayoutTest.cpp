// The shipped screens under the touch layout of a phone: 2340 x 1080 pixels at a pixel ratio of
// 3 (780 x 360 page pixels), with cut-outs at the sides. On every screen and each of its panels,
// every control a finger can press is at least 44 page pixels (132 pixels) on its smaller side,
// lies inside the safe area, and no two of them share pixels (unless one lies wholly over
// another, as a button on a surface that turns the camera).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TouchLayout.h"
#include "engine/ui/UiSystem.h"
#include "game/profile/GameSettings.h"
#include "tests/game/scenes/ShippedScenes.h"

namespace {

constexpr float kRatio = 3;
constexpr zw::SafeInsets kInsets{40, 0, 40, 8}; // page pixels: a notch on either side, a bar below
constexpr std::int32_t kUiScales[] = {90, 100, 130};

class TouchLayoutTest : public zwtest::ShippedScenesTest {
protected:
    void SetUp() override {
        zwtest::ShippedScenesTest::SetUp();
        zw::TouchLayout::set(true, kRatio, kInsets);
        game.resize(2340, 1080);
    }
    void TearDown() override {
        zw::TouchLayout::set(false);
        GameSettings::uiScale = GameSettings::kUiScaleDefault;
        GameSettings::applyUiScale();
        zwtest::ShippedScenesTest::TearDown();
    }

    // What is wrong with the controls laid out now, one line each; empty when nothing is. With
    // a panel open, only its own controls are compared for overlaps: it lies over the rest and
    // takes the pointers there.
    std::string problems(const std::string& where, zw::SceneObject* panel = nullptr) {
        game.ui().layout(world);
        const zw::Rect2D safe = zw::TouchLayout::safeArea({2340, 1080});
        const float least = zw::TouchLayout::minTargetPixels() - 0.01f;
        const auto controls = game.ui().controlRects();
        std::string out;
        auto say = [&](const std::string& s) { out += where + ": " + s + "\n"; };
        for (const auto& c : controls) {
            const zw::Rect2D& r = c.rect;
            if (std::min(r.width(), r.height()) < least)
                say(c.object->name() + " is " + std::to_string(int(r.width())) + "x" + std::to_string(int(r.height())));
            if (r.min.x < safe.min.x - 0.5f || r.min.y < safe.min.y - 0.5f || r.max.x > safe.max.x + 0.5f || r.max.y > safe.max.y + 0.5f)
                say(c.object->name() + " leaves the safe area");
        }
        auto inside = [](const zw::Rect2D& a, const zw::Rect2D& b) {
            return a.min.x >= b.min.x && a.min.y >= b.min.y && a.max.x <= b.max.x && a.max.y <= b.max.y;
        };
        auto layer = [&](zw::SceneObject* o) {
            for (zw::Transform* t = &o->transform(); t; t = t->parent())
                if (&t->object() == panel) return true;
            return panel == nullptr;
        };
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                if (!layer(controls[i].object) || !layer(controls[j].object)) continue;
                const zw::Rect2D &a = controls[i].rect, &b = controls[j].rect;
                const bool meet = a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f && b.min.y < a.max.y - 0.5f;
                if (meet && !inside(a, b) && !inside(b, a))
                    say(controls[i].object->name() + " overlaps " + controls[j].object->name());
            }
        if (controls.empty()) say("no controls at all");
        return out;
    }

    // The scene as it opens (with `alongside`, the parts that come on over it, such as the
    // driving buttons), then each panel under its canvases on its own, at each UI scale.
    void checkScene(const char* scene, int settle = 3, const std::vector<std::string>& alongside = {}) {
        std::string err;
        ASSERT_TRUE(scenes.loadNow(world, scene, &err)) << err;
        frames(settle);
        std::vector<zw::SceneObject*> panels;
        for (zw::Canvas* canvas : world.live<zw::Canvas>())
            for (zw::Transform* child : canvas->transform().children()) {
                zw::SceneObject& o = child->object();
                if (std::find(alongside.begin(), alongside.end(), o.name()) != alongside.end()) o.setActive(true);
                else if (!o.activeSelf()) panels.push_back(&o);
            }
        for (const std::string& name : alongside) EXPECT_NE(world.find(name), nullptr) << name;
        for (std::int32_t scale : kUiScales) {
            GameSettings::uiScale = scale;
            GameSettings::applyUiScale();
            const std::string at = std::string(scene) + " at " + std::to_string(scale) + " %";
            EXPECT_EQ(problems(at), "");
            for (zw::SceneObject* p : panels) {
                p->setActive(true);
                EXPECT_EQ(problems(at + " with " + p->name(), p), "");
                p->setActive(false);
            }
        }
    }
};

TEST_F(TouchLayoutTest, TheStartMenuAndItsPanels) { checkScene("Menu"); }
TEST_F(TouchLayoutTest, TheMapAndThePlayerPanel) { checkScene("Map"); }
TEST_F(TouchLayoutTest, TheGarage) { checkScene("Garage"); }
TEST_F(TouchLayoutTest, TheRaceScreenWithItsButtonsPauseAndResults) { checkScene("Level_1", 10, {"TouchButtons"}); }

// Off, the touch layout leaves a desktop screen as it was laid out: the same rectangles.
TEST_F(TouchLayoutTest, OffChangesNothing) {
    zw::TouchLayout::set(false);
    game.resize(1280, 720);
    std::string err;
    ASSERT_TRUE(scenes.loadNow(world, "Garage", &err)) << err;
    frames(2);
    game.ui().layout(world);
    const auto before = game.ui().controlRects();
    zw::TouchLayout::set(false, 3, kInsets); // insets and a ratio do nothing while it is off
    game.ui().layout(world);
    const auto after = game.ui().controlRects();
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i].rect.min, after[i].rect.min) << before[i].object->name();
        EXPECT_EQ(before[i].rect.max, after[i].rect.max) << before[i].object->name();
    }
}

} // namespace
