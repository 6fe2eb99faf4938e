// Moving between scenes: the loader by build number (panel, hint, slider, pause), the kept
// loader by name, the splash's three phases, the start control, the music holder.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/io/App.h"
#include "engine/sound/SoundSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/profile/PlayerInfo.h"
#include "game/scenes/LoaderControl.h"
#include "game/scenes/MusicController.h"
#include "game/scenes/SceneLoader.h"
#include "game/scenes/SplashController.h"
#include "game/scenes/StartGame.h"
#include "game/scenes/Test.h"
#include "tests/game/scenes/FlowFixture.h"

namespace {

using flow_test::FlowTest;

// A loader as a scene would set it up: a hidden loading panel with a slider and a hint label.
struct Loader {
    LoaderControl* control;
    zw::SceneObject* panel;
    zw::Slider* slider;
    zw::TextLabel* hint;
};

class LoaderTest : public FlowTest {
protected:
    // Builds canvas, panel, then bar and hint under the panel. With withHint false the label still
    // exists and is returned, but the control is not given it, so a test can check that its text
    // stayed as it was.
    Loader loader(std::vector<std::string> messages, bool withHint = true) {
        zw::SceneObject& canvas = world.create("Canvas");
        canvas.add<zw::Canvas>();
        zw::SceneObject& panel = uiObject("LoadingPanel", &canvas);
        zw::SceneObject& bar = uiObject("Bar", &panel);
        auto& slider = bar.add<zw::Slider>();
        zw::SceneObject& text = uiObject("Hint", &panel);
        auto& hint = text.add<zw::TextLabel>();
        hint.text = "as the scene set it";
        panel.setActive(false);
        auto& c = world.create("LoaderController").add<LoaderControl>();
        c.loadingPanel = &panel;
        // The control is given the object that carries the slider, not the slider component
        // itself.
        c.slider = &bar;
        if (withHint) c.MessageText = &hint;
        c.Messages = std::move(messages);
        return {&c, &panel, &slider, &hint};
    }
};

TEST_F(LoaderTest, LoadSceneShowsThePanelAndSwitchesToThatBuildNumber) {
    Loader l = loader({"Upgrade the armor first"});
    // The panel and the hint change within the call, before any frame has run; the switch of scene
    // takes the next frame. With a single message the random pick can only be that one.
    l.control->LoadScene(3);
    EXPECT_TRUE(l.panel->activeSelf());
    EXPECT_EQ(l.hint->text, "Upgrade the armor first");
    frames(1);
    EXPECT_EQ(scenes.activeName(), "Garage");
    // An object of the new scene is looked up as well, so a changed name alone would not pass.
    EXPECT_NE(world.find("InGarage"), nullptr);
}

TEST_F(LoaderTest, HintIsLeftAloneWithoutMessagesOrWithoutALabel) {
    for (bool withHint : {true, false}) {
        SCOPED_TRACE(withHint);
        // First round: a label but no messages. Second round: two messages but no label connected.
        Loader l = loader(withHint ? std::vector<std::string>{} : std::vector<std::string>{"a", "b"}, withHint);
        l.control->LoadScene(1);
        // Read before the frame, because the frame may switch scenes and these are plain pointers
        // into the scene being left.
        EXPECT_EQ(l.hint->text, "as the scene set it");
        frames(1);
    }
}

TEST(LoaderHint, EveryHintIsDrawnTheLastOneToo) {
    const struct {
        std::size_t count;
        // With no messages the index is -1, which stands for no hint; otherwise it runs from 0 to
        // count - 1.
        std::set<int> expected;
    } cases[] = {{0, {-1}}, {1, {0}}, {2, {0, 1}}, {3, {0, 1, 2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        zw::Random random(7);
        std::set<int> seen;
        // With three hints, the chance that 500 even draws miss one is negligible, and the fixed
        // seed makes each run draw the same. Comparing whole sets also catches an index out of
        // range.
        for (int i = 0; i < 500; ++i) seen.insert(LoaderControl::hintIndex(random, c.count));
        EXPECT_EQ(seen, c.expected);
    }
}

TEST(LoaderSlider, ReportedProgressIsStretchedOverTheWholeBar) {
    const struct {
        float progress, value;
    } cases[] = {{0, 0}, {0.45f, 0.5f}, {0.9f, 1}, {1, 1}, {-0.1f, 0}};
    // The value is progress / 0.9 held within 0 to 1: 0.45 gives 0.5 and 0.9 already fills the
    // bar, while 1 would give 1.11 and is cut to 1, and -0.1 is raised to 0.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(LoaderControl::sliderValue(c.progress), c.value) << c.progress;
}

TEST_F(LoaderTest, ALoadByNumberEndsAPauseAtOnceButALoadByNameLeavesIt) {
    Loader l = loader({});
    world.time().scale = 0.0001f;
    l.control->LoadScene(1);
    // No frame has run yet, so the time scale is put back by the call itself and not when the new
    // scene arrives.
    EXPECT_EQ(world.time().scale, 1.0f);

    std::string err;
    ASSERT_TRUE(scenes.loadNow(world, "Kept", &err)) << err;
    frames(1);
    world.time().scale = 0.0001f;
    // The scale is lowered again because the load by number reset it. This load must finish in two
    // frames although game time is nearly still, so it cannot depend on scaled time passing.
    world.findFirst<SceneLoader>()->loadScene("Zero");
    frames(2);
    EXPECT_EQ(scenes.activeName(), "Zero");
    EXPECT_EQ(world.time().scale, 0.0001f);
}

TEST_F(LoaderTest, CurrentLevelLoadsTheLevelPickedButNeverTheFifth) {
    const struct {
        std::int32_t scene;
        const char* loaded; // nullptr: refused, nothing shown
    } cases[] = {{4, "L1"}, {7, "L4"}, {8, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        std::string err;
        // Each round starts again from Zero, since an accepted load ends in another scene and the
        // refused one is recognised by still being in Zero.
        ASSERT_TRUE(scenes.loadNow(world, "Zero", &err)) << err;
        Loader l = loader({"hint"});
        PlayerInfo::ACTIVE_LEVEL_SCENENUMBER = c.scene;
        l.control->LoadCurrentLevel();
        // Panel and hint are checked before the frame: a refusal must leave both untouched, not
        // show them and take them back.
        EXPECT_EQ(l.panel->activeSelf(), c.loaded != nullptr);
        EXPECT_EQ(l.hint->text, c.loaded ? "hint" : "as the scene set it");
        frames(1);
        EXPECT_EQ(scenes.activeName(), c.loaded ? c.loaded : "Zero");
    }
}

TEST_F(LoaderTest, AFailedLoadTakesThePanelAwayAgain) {
    Loader l = loader({});
    l.control->LoadScene(2); // no scene has that number
    // Within these two frames the load has failed and the panel is hidden again, while the scene
    // that asked stays active.
    frames(2);
    EXPECT_EQ(scenes.activeName(), "Zero");
    EXPECT_FALSE(l.panel->activeSelf());
}

// Notes, after the routines of each frame, whether the loading panel is up.
class PanelProbe : public zw::Component {
    ZW_COMPONENT(PanelProbe)
public:
    // A Ref turns empty when its object is destroyed, so a panel that went with its scene is noted
    // as not up.
    zw::Ref<zw::SceneObject> panel;
    // Borrowed from the test and written without a null check, so it must be set before the first
    // frame.
    std::vector<bool>* seen = nullptr;
    void onLateUpdate() override { seen->push_back(panel && panel->activeSelf()); }
};

TEST_F(LoaderTest, ASecondPressReplacesTheLoadAndKeepsThePanelUp) {
    Loader l = loader({});
    std::vector<bool> seen;
    auto& probe = world.create("Probe").add<PanelProbe>();
    probe.panel = l.panel;
    probe.seen = &seen;
    l.control->LoadScene(4);
    // Number 4 would open L1 and 5 opens L2. Both are asked for before a frame runs, so the second
    // request meets the first one still pending.
    l.control->LoadScene(5);
    frames(1);
    EXPECT_EQ(scenes.activeName(), "L2");
    // Exactly one entry is expected, for the one frame run. If the routine of the replaced load
    // had hidden the panel on ending, that entry would be false.
    EXPECT_EQ(seen, std::vector<bool>{true}) << "the replaced load's routine left the panel alone";
}

TEST_F(LoaderTest, QuitAndLinks) {
    Loader l = loader({});
    std::vector<std::string> opened;
    // The opener is shared by the whole program and holds a reference to the local list, so it has
    // to be taken out again before the test returns.
    zw::App::setLinkOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    l.control->OpenLink("https://zedway.example/support");
    // This address must not reach the opener; the list compared below holds the web address alone.
    l.control->OpenLink("file:///etc/passwd");
    zw::App::setLinkOpener({});
    EXPECT_EQ(opened, std::vector<std::string>{"https://zedway.example/support"});
    // Cleared first so that an earlier request cannot pass for this one, and cleared afterwards so
    // that later tests do not see it.
    zw::App::clearQuit();
    l.control->QuitGame();
    EXPECT_TRUE(zw::App::quitRequested());
    zw::App::clearQuit();
}

TEST_F(FlowTest, SceneLoaderShowsRawProgressAndHidesItsCanvasWhenDone) {
    std::string err;
    ASSERT_TRUE(scenes.loadNow(world, "Kept", &err)) << err;
    frames(1);
    SceneLoader* loader = world.findFirst<SceneLoader>();
    ASSERT_NE(loader, nullptr);
    zw::SceneObject* canvas = world.find("LoadingCanvas");
    ASSERT_NE(canvas, nullptr);
    // The canvas is hidden and the bar moved to 0.7 beforehand, so the checks after loadScene
    // prove that it shows the one and resets the other.
    canvas->setActive(false);
    zw::Slider* bar = loader->progressBar.get();
    bar->setValue(0.7f);
    loader->loadScene("L2");
    EXPECT_TRUE(canvas->activeSelf());
    EXPECT_EQ(bar->value(), 0.0f);
    EXPECT_TRUE(loader->loading());
    frames(2);
    EXPECT_EQ(scenes.activeName(), "L2");
    // It came along, with its canvas, and is idle again.
    ASSERT_EQ(world.findFirst<SceneLoader>(), loader);
    EXPECT_FALSE(loader->loading());
    EXPECT_FALSE(canvas->activeSelf());
}

TEST_F(FlowTest, ReturningToASceneKeepsOneLoaderAndOneMusic) {
    std::string err;
    // Each return to Kept brings in the scene's own loader and music again beside those already
    // kept; the extra ones have to go, along with their canvas and sound.
    for (const char* scene : {"Kept", "L1", "Kept", "Zero", "Kept"}) {
        ASSERT_TRUE(scenes.loadNow(world, scene, &err)) << err;
        frames(1);
    }
    EXPECT_EQ(world.findAll<SceneLoader>(true).size(), 1u);
    EXPECT_EQ(world.findAll<MusicController>(true).size(), 1u);
    int canvases = 0;
    // The comparison adds 1 for each canvas of that name and 0 for the others.
    for (zw::Canvas* c : world.findAll<zw::Canvas>(true)) canvases += c->object().name() == "LoadingCanvas";
    EXPECT_EQ(canvases, 1);
    std::vector<zw::SoundSource*> playing;
    for (zw::SoundSource* s : world.findAll<zw::SoundSource>(true))
        if (s->playing()) playing.push_back(s);
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0]->clip.path, "sounds/thud");
}

TEST_F(FlowTest, AnotherTrackTakesOverTheKeptMusic) {
    std::string err;
    ASSERT_TRUE(scenes.loadNow(world, "Kept", &err)) << err;
    frames(1);
    ASSERT_TRUE(scenes.loadNow(world, "OtherTrack", &err)) << err;
    frames(1);
    auto music = world.findAll<MusicController>(true);
    ASSERT_EQ(music.size(), 1u);
    // Unlike a return to the same track, a different one replaces the holder's music: one holder
    // is left and it carries the new clip.
    EXPECT_EQ(music[0]->object().get<zw::SoundSource>()->clip.path, "sounds/jet");
    ASSERT_TRUE(scenes.loadNow(world, "Zero", &err)) << err;
    frames(1);
    EXPECT_EQ(world.findAll<MusicController>(true).size(), 1u) << "kept across a scene without music";
}

TEST_F(FlowTest, StartGameHidesItsControlAndLoadsByName) {
    std::string err;
    // Kept is loaded first so that a SceneLoader is in the world when the control is pressed.
    ASSERT_TRUE(scenes.loadNow(world, "Kept", &err)) << err;
    frames(1);
    zw::SceneObject& button = world.create("Start");
    auto& start = button.add<StartGame>();
    EXPECT_EQ(start.sceneToLoad, "Level_1");
    start.sceneToLoad = "L3";
    start.startGame();
    EXPECT_FALSE(button.activeSelf());
    frames(2);
    EXPECT_EQ(scenes.activeName(), "L3");
}

TEST_F(FlowTest, TestMovesItsCubeTwoUnitsAlongItsRightEveryFrame) {
    zw::SceneObject& cube = world.create("Cube");
    cube.transform().setRotation(zw::Quat::euler(0, 90, 0)); // right is -z
    // The leading :: picks the game's class; inside a test body plain Test would name the base
    // class from gtest.
    world.create("Mover").add<::Test>().cube = &cube;
    // The step is per frame and not per second: three frames give 6 units, where 2 units a second
    // would give 1.5 over these 0.75 s.
    frames(3, 0.25f);
    EXPECT_NEAR(cube.transform().position().x, 0, 1e-4f);
    EXPECT_NEAR(cube.transform().position().z, -6, 1e-4f);
}

// The splash at a fixed 0.25 s frame: the cover after each frame, up to the frame that brings
// it back to black, asks for scene 1 and so ends in that scene.
TEST_F(FlowTest, SplashPhasesHandOverWithinTheFrame) {
    const struct {
        const char* name;
        // The ramps are changes of cover per second and presence is in seconds: a ramp of 2 moves
        // the cover by 0.5 in a 0.25 s frame.
        float up, down, presence;
        std::vector<float> cover; // after frames 1, 2, ...
    } cases[] = {
        // Fade-in ends in frame 2; with no hold the fade-out starts in that same frame.
        {"no hold", 2, 2, 0, {0.5f, 0.5f, 1}},
        // The frame that began the hold counts: 0.25 s is already held in frame 2.
        {"hold of one frame", 2, 2, 0.25f, {0.5f, 0.5f, 1}},
        {"hold of two frames", 2, 2, 0.5f, {0.5f, 0, 0.5f, 1}},
        // All three phases in the first frame.
        {"fast fade-in", 4, 1, 0.25f, {0.25f, 0.5f, 0.75f, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string err;
        ASSERT_TRUE(scenes.loadNow(world, "Zero", &err)) << err;
        zw::SceneObject& loaderObject = world.create("Loader");
        loaderObject.add<LoaderControl>();
        zw::SceneObject& cover = world.create("Cover");
        auto& image = cover.add<zw::Image>();
        auto& splash = cover.add<SplashController>();
        splash.LoaderController = &loaderObject;
        splash.SplashRampUp = c.up;
        splash.SplashRampDown = c.down;
        splash.SplashPresenceTime = c.presence;
        float shownBefore = 1;
        // The last frame is left out of the loop because it switches the scene, after which the
        // image and the splash must not be read. Arriving in scene One stands for the final cover
        // of 1.
        for (std::size_t f = 0; f + 1 < c.cover.size(); ++f) {
            SCOPED_TRACE(f + 1);
            frames(1, 0.25f);
            // The image shows the cover as it was at the end of the frame before.
            EXPECT_FLOAT_EQ(image.color.a, shownBefore);
            EXPECT_EQ(image.color.r, 0.0f);
            EXPECT_FLOAT_EQ(splash.cover(), c.cover[f]);
            EXPECT_EQ(scenes.activeName(), "Zero");
            shownBefore = c.cover[f];
        }
        frames(1, 0.25f);
        EXPECT_EQ(scenes.activeName(), "One");
    }
}

} // namespace
