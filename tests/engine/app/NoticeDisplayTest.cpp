// Notices reach the screen as a UI label for a few seconds, a newer one replacing the old.
#include <gtest/gtest.h>

#include "engine/app/HeadlessRunner.h"
#include "engine/app/NoticeDisplay.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/App.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"

namespace zw {
namespace {

std::string shownText(const NoticeDisplay& d) {
    SceneObject* root = d.shown();
    if (!root) return "";
    TextLabel* label = root->getInChildren<TextLabel>();
    return label ? label->text : "(no label)";
}

void frames(World& w, int n) { HeadlessRunner().run(w, nullptr, {n, 1.0f / 60.0f}); }

TEST(NoticeDisplay, ShowsEachNoticeOnTopForAFewSecondsOfRealTime) {
    Log::setEcho(false);
    World world;
    auto& display = world.addSystem<NoticeDisplay>();
    App::notify("Progress could not be saved (disk full)");
    frames(world, 1);
    EXPECT_EQ(shownText(display), "Progress could not be saved (disk full)");
    ASSERT_NE(display.shown()->get<Canvas>(), nullptr);
    EXPECT_GT(display.shown()->get<Canvas>()->sortOrder, 1000) << "above the scene's own canvases";

    // A paused game still lets the notice go away.
    world.time().scale = 0.0001f;
    App::notify("second");
    frames(world, 1);
    EXPECT_EQ(shownText(display), "second");
    frames(world, static_cast<int>(NoticeDisplay::kSeconds * 60) - 5);
    EXPECT_EQ(shownText(display), "second");
    frames(world, 10);
    EXPECT_EQ(display.shown(), nullptr);
    EXPECT_EQ(world.find("Notice"), nullptr) << "the label's objects are gone too";
    Log::setEcho(true);
}

} // namespace
} // namespace zw
