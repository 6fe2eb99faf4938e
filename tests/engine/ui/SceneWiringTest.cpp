#include <gtest/gtest.h>

#include <string>

#include "Receiver.h"
#include "UiFixture.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/PlatformOnly.h"
#include "engine/ui/register.h"

using namespace zw;
using zwtest::Receiver;

namespace {
std::string here() {
    std::string f = __FILE__;
    return f.substr(0, f.find_last_of('/'));
}
} // namespace

// The whole road: a scene file with a canvas, a wired button and a drop-down, loaded by the
// scene manager, clicked through the UI system.
TEST(SceneWiring, ButtonFromASceneFileCallsItsWiredMethods) {
    registerUiTypes();
    TypeRegistry::global().add<Receiver>();
    World w;
    ManualUiInput input;
    UiSystem& ui = w.addSystem<UiSystem>(&input);
    SceneManager& scenes = w.addSystem<SceneManager>(here());
    std::string error;
    ASSERT_TRUE(scenes.loadNow(w, "UiWiring", &error)) << error;
    w.frame(1.0f / 60);

    SceneObject* go = w.find("Go");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->get<UiRect>()->screenRect(), (Rect2D{{10, 10}, {110, 70}}));
    EXPECT_EQ(ui.hitTest({50, 40}), go);
    auto* drop = w.find("Players")->get<DropDown>();
    EXPECT_EQ(drop->caption(), "Choose");
    EXPECT_EQ(drop->options.size(), 2u);

    input.tap(0, {50, 40});
    w.frame(1.0f / 60);
    Receiver* r = w.find("Loader")->get<Receiver>();
    EXPECT_EQ(r->level, 3);
    EXPECT_EQ(r->name, "Garage");
    EXPECT_EQ(w.find("Panel"), nullptr); // switched off
    // The caption label drew some glyphs over the red button.
    bool red = false, glyph = false;
    for (const Quad2D& q : w.overlay().quads) {
        red = red || (q.color.r > 0.9f && q.color.g == 0 && q.color.b == 0 && !q.image); // tinted by the hover
        glyph = glyph || (q.image && q.min.x >= 10 && q.max.x <= 110);
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(glyph);
}

// Objects kept to some platforms: switched off as the scene starts elsewhere, and again when
// game code switches them on later.
TEST(SceneWiring, PlatformOnlyKeepsObjectsToTheirPlatforms) {
    registerUiTypes();
    for (const Platform p : {Platform::Desktop, Platform::Browser}) {
        PlatformOnly::setCurrent(p);
        World w;
        SceneManager& scenes = w.addSystem<SceneManager>(here());
        std::string error;
        ASSERT_TRUE(scenes.loadNow(w, "Platforms", &error)) << error;
        w.frame(1.0f / 60);
        const bool browser = p == Platform::Browser;
        SCOPED_TRACE(browser ? "browser" : "desktop");
        auto object = [&](const char* name) -> SceneObject* {
            for (SceneObject* r : w.roots())
                if (r->name() == name) return r;
            return nullptr;
        };
        auto active = [&](const char* name) { return object(name) && object(name)->activeSelf(); };
        EXPECT_TRUE(active("Everywhere"));
        EXPECT_EQ(active("DesktopOnly"), !browser);
        EXPECT_EQ(active("BrowserOnly"), browser);
        ASSERT_NE(object("LaterDesktopOnly"), nullptr);
        object("LaterDesktopOnly")->setActive(true);
        w.frame(1.0f / 60);
        EXPECT_EQ(active("LaterDesktopOnly"), !browser);
    }
    PlatformOnly::setCurrent(Platform::Desktop);
}
