// The UI templates (assets/templates/ui) compose into a scene: set fields land on the right
// parts, the pictures and their insets load, and a templated button is wired like any other.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "Receiver.h"
#include "UiFixture.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/register.h"

using namespace zw;
using zwtest::Receiver;

namespace {

// An assets folder holding this test's scene beside the game's own templates and pictures.
struct AssetsWithScene {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zw-ui-templates-" + std::to_string(::getpid()));
    AssetsWithScene() {
        namespace fs = std::filesystem;
        const std::string f = __FILE__;
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        fs::copy_file(f.substr(0, f.find_last_of('/')) + "/scenes/UiTemplates.json", dir / "scenes/UiTemplates.json");
        fs::create_directory_symlink(std::string(ZEDWAY_ASSETS_DIR) + "/templates", dir / "templates");
    }
    ~AssetsWithScene() { std::filesystem::remove_all(dir); }
};

} // namespace

TEST(UiTemplates, ComposeIntoAScene) {
    registerUiTypes();
    TypeRegistry::global().add<Receiver>();
    World w;
    ManualUiInput input;
    UiSystem& ui = w.addSystem<UiSystem>(&input);
    AssetsWithScene assets;
    SceneManager& scenes = w.addSystem<SceneManager>(assets.dir.string());
    std::string error;
    ASSERT_TRUE(scenes.loadNow(w, "UiTemplates", &error)) << error;
    w.frame(1.0f / 60);

    SceneObject* panel = w.find("Settings");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->get<UiRect>()->size, (Vec2{500, 300}));
    EXPECT_EQ(panel->transform().child(0).object().get<TextLabel>()->text, "Settings");
    const Image* plate = panel->get<Image>();
    ASSERT_TRUE(plate->picture);
    EXPECT_TRUE(plate->picture->insets.any()); // its .json came along

    SceneObject* race = w.find("Race");
    ASSERT_NE(race, nullptr);
    const Button* b = race->get<Button>();
    EXPECT_TRUE(b->highlightedPicture && b->pressedPicture && b->disabledPicture);
    SceneObject* caption = race->transform().childCount() ? &race->transform().child(0).object() : nullptr;
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->get<TextLabel>()->text, "Race!");
    EXPECT_TRUE(caption->get<TextLabel>()->bold);

    EXPECT_EQ(w.find("Left")->get<Button>()->icon.path, "ui/icon_arrow_left.png");
    EXPECT_FLOAT_EQ(w.find("Progress")->get<Slider>()->value(), 0.25f);
    EXPECT_EQ(w.find("Speed")->transform().child(0).object().get<TextLabel>()->text, "88");

    // The templated button is pressed through the UI like a hand-made one.
    const Vec2 at = race->get<UiRect>()->screenRect().center();
    EXPECT_EQ(ui.hitTest(at), race);
    input.tap(0, at);
    w.frame(1.0f / 60);
    EXPECT_EQ(w.find("Loader")->get<Receiver>()->level, 4);
}
