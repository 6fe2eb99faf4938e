/*
 * Runs scene loads frame by frame and checks which scene is active before, at and after the
 * switch. Each test gives a fresh World a SceneManager on the fixtures folder, loads Start at once
 * with loadNow, then asks for a second scene and steps w.frame. The shared load operation carries
 * progress, done and error from the manager back to the waiting code, while the old scene stays
 * active until the switch inside a frame. A load that needs real reading time is polled with a
 * frame limit; blocking mode lets the other tests name the exact frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "SceneProbe.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneDesc.h"
#include "engine/scene/SceneManager.h"

using namespace zw;

namespace {

const std::string kFixtures = std::string(ZEDWAY_FIXTURES_DIR) + "/scene";

// Waits for a background load the way a loading screen does.
class Loader : public Component {
    ZW_COMPONENT(Loader)
public:
    // Must be set before the first frame, because run reads it once, when the routine starts.
    std::string scene;
    std::vector<float> seen; // progress each frame while waiting
    bool resumed = false;
    void onStart() override { startRoutine("load", run()); }
    // The shared op lives in the coroutine and so survives each suspension. Progress is stored
    // before the wait, so a load that finishes in the very frame that asked for it still leaves
    // one value in seen.
    Routine run() {
        auto op = SceneManager::of(world()).loadInBackground(scene);
        while (!op->done) {
            seen.push_back(op->progress);
            co_await nextFrame();
        }
        resumed = true;
    }
};

} // namespace

TEST(SceneAsync, ProgressStaysBelowOneUntilTheSwitchThenKeptObjectsSurvive) {
    zwtest::registerSceneProbes();
    World w;
    SceneManager& scenes = w.addSystem<SceneManager>(kFixtures);
    std::string err;
    ASSERT_TRUE(scenes.loadBuildList(&err)) << err;
    ASSERT_TRUE(scenes.loadNow(w, "Start", &err)) << err;
    SceneObject* keeper = w.find("Keeper");
    w.keepAcrossLoads(*keeper);
    // A Ref turns false once its object is destroyed, so it can be tested after the switch, where
    // a raw pointer would dangle. The keeper can stay a raw pointer because it is kept across
    // loads.
    Ref<SceneObject> sign = w.find("Sign");

    auto op = scenes.loadInBackground(1);
    EXPECT_FALSE(op->done);
    EXPECT_LE(op->progress, 0.9f);
    // With a sleep of 1 ms per frame, 5000 frames give the load at least five seconds before the
    // test fails instead of hanging.
    int frames = 0;
    // Frames take microseconds here, so give the reading thread real time between them.
    while (!op->done && frames < 5000) {
        EXPECT_LE(op->progress, 0.9f);
        EXPECT_EQ(scenes.activeName(), op->done ? "Track" : "Start");
        EXPECT_TRUE(sign) << "the old scene stays until the switch";
        w.frame(1 / 60.f);
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(op->done);
    EXPECT_TRUE(op->error.empty()) << op->error;
    EXPECT_FLOAT_EQ(op->progress, 1);
    EXPECT_EQ(scenes.activeName(), "Track");
    EXPECT_FALSE(sign);
    EXPECT_EQ(w.find("Keeper"), keeper);
    EXPECT_NE(w.find("Race"), nullptr);
    waitForDisposals();
}

TEST(SceneAsync, ARoutineWaitsForTheLoadAndBlockingModeSwitchesInTheSameFrame) {
    zwtest::registerSceneProbes();
    World w;
    SceneManager& scenes = w.addSystem<SceneManager>(kFixtures);
    scenes.setBlockingBackgroundLoads(true);
    std::string err;
    ASSERT_TRUE(scenes.loadBuildList(&err)) << err;
    ASSERT_TRUE(scenes.loadNow(w, "Start", &err)) << err;
    SceneObject& holder = w.create("Holder");
    // The routine runs on this object. Without the keep, the switch would destroy the holder and
    // leave the loader reference dangling for the checks below.
    w.keepAcrossLoads(holder);
    Loader& loader = holder.add<Loader>();
    loader.scene = "Track";

    w.frame(1 / 60.f); // starts the routine, which asks for the load; the switch ends this frame
    EXPECT_EQ(scenes.activeName(), "Track");
    EXPECT_FALSE(loader.resumed) << "the routine resumes in a later frame";
    w.frame(1 / 60.f);
    EXPECT_TRUE(loader.resumed);
    ASSERT_FALSE(loader.seen.empty());
    EXPECT_LE(loader.seen.front(), 0.9f);
    waitForDisposals();
}

TEST(SceneAsync, AFailedBackgroundLoadReportsAndKeepsTheScene) {
    zwtest::registerSceneProbes();
    World w;
    SceneManager& scenes = w.addSystem<SceneManager>(kFixtures);
    std::string err;
    ASSERT_TRUE(scenes.loadNow(w, "Start", &err)) << err;
    // Echo is off only while the expected failure runs. It comes back on before the first ASSERT,
    // whose early return would otherwise leave it off for later tests.
    Log::setEcho(false);
    auto op = scenes.loadInBackground("Missing");
    for (int i = 0; i < 5000 && !op->done; ++i) {
        w.frame(1 / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Log::setEcho(true);
    // A failed load ends with done set too; only a non-empty error tells it from a successful one.
    ASSERT_TRUE(op->done);
    EXPECT_NE(op->error.find("scenes/Missing.json"), std::string::npos) << op->error;
    EXPECT_EQ(scenes.activeName(), "Start");
    EXPECT_NE(w.find("Sign"), nullptr);
}

// A scene whose files are still on their way: both kinds of switch wait, the old scene staying
// and the load not done, until the files are said to be there; other scenes are not held up.
TEST(SceneAsync, ASwitchWaitsUntilTheScenesFilesAreThere) {
    zwtest::registerSceneProbes();
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "loadInBackground" : "load");
        World w;
        SceneManager& scenes = w.addSystem<SceneManager>(kFixtures);
        scenes.setBlockingBackgroundLoads(true);
        std::string err;
        ASSERT_TRUE(scenes.loadBuildList(&err)) << err;
        std::vector<std::string> asked;
        bool arrived = false;
        // Start is answered with true, so only the switch to Track is held back. The names are
        // recorded to show that the manager keeps asking.
        scenes.setFilesReady([&](const std::string& s) {
            asked.push_back(s);
            return s != "Track" || arrived;
        });
        ASSERT_TRUE(scenes.loadNow(w, "Start", &err)) << err;
        // Stays null for the plain load, so the checks on the operation are skipped in that round.
        std::shared_ptr<SceneLoadOperation> op;
        if (background) op = scenes.loadInBackground("Track");
        else scenes.load("Track");
        for (int i = 0; i < 5; ++i) w.frame(1 / 60.f);
        EXPECT_EQ(scenes.activeName(), "Start");
        EXPECT_NE(w.find("Sign"), nullptr);
        if (op) {
            EXPECT_FALSE(op->done);
        }
        EXPECT_GE(std::count(asked.begin(), asked.end(), "Track"), 5) << "asked again each frame";
        arrived = true;
        w.frame(1 / 60.f);
        EXPECT_EQ(scenes.activeName(), "Track");
        if (op) {
            EXPECT_TRUE(op->done && op->error.empty()) << op->error;
        }
        EXPECT_NE(w.find("Race"), nullptr);
        waitForDisposals();
    }
}
