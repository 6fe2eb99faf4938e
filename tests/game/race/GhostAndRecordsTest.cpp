// The ghost of a level's best run and the level's own records: the ghost file's form and its
// damaged variants, the pose between two frames, a real race recorded and driven again beside
// its ghost, and the records a race beats.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "LevelFixture.h"
#include "engine/io/App.h"
#include "engine/render/MeshRenderer.h"
#include "game/profile/GameSettings.h"
#include "game/profile/LevelRecords.h"
#include "game/profile/MapRecords.h"
#include "game/race/GhostCar.h"
#include "game/race/RaceProgressControl.h"
#include "game/race/hud/RaceRecords.h"

namespace race_test {
namespace {

// A data folder of the test's own, gone afterwards.
struct ScratchDataDir {
    std::string dir;
    ScratchDataDir() {
        // mkdtemp writes over the six X's in place, so it needs a writable, zero-terminated
        // buffer, which data() of a non-const string gives.
        std::string pattern = (std::filesystem::temp_directory_path() / "zedway-ghost-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir = pattern;
        // The folder is set before the cached records are dropped, so the next lookup reads from
        // here and not from what an earlier test left in memory.
        zw::App::setDataDir(dir);
        LevelRecords::forget();
    }
    ~ScratchDataDir() {
        zw::App::setDataDir("");
        LevelRecords::forget();
        // With an error code remove_all reports a failure instead of throwing; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Frame i lies at 0.02·i s with z = 10·i and steer = 2·i, so the three frames have z 0, 10, 20 and
// steer 0, 2, 4. The expected values in the file and pose tests come from these numbers and must
// change with them.
GhostRun sampleRun() {
    GhostRun run;
    run.level = "Level_1";
    run.money = 420;
    run.progress = 61.5f;
    for (int i = 0; i < 3; ++i)
        run.frames.push_back({i * 0.02f, {0.5f * i, 1, 10.0f * i}, zw::Quat::euler(0, 5.0f * i, 0), 2.0f * i});
    return run;
}

TEST(GhostFile, ARunComesBackAsItWasAndDamagedFilesAreRefused) {
    const GhostRun run = sampleRun();
    const std::vector<std::uint8_t> bytes = run.encode();
    std::string why;
    std::optional<GhostRun> back = GhostRun::decode(bytes.data(), bytes.size(), &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->level, "Level_1");
    EXPECT_EQ(back->money, 420);
    EXPECT_FLOAT_EQ(back->progress, 61.5f);
    ASSERT_EQ(back->frames.size(), 3u);
    EXPECT_FLOAT_EQ(back->frames[2].position.z, 20);
    EXPECT_FLOAT_EQ(back->frames[2].steer, 4);

    // Each call changes a fresh copy, so the damages do not add up. True means the decoder still
    // accepted the bytes.
    const auto damaged = [&](auto&& change) {
        std::vector<std::uint8_t> b = bytes;
        change(b);
        return GhostRun::decode(b.data(), b.size(), &why).has_value();
    };
    // A frame takes 36 bytes, nine 4-byte floats: the time, three for the position, four for the
    // rotation, one for the steering. The three frames close the file, so the first starts 108
    // bytes before its end.
    const std::size_t firstFrame = bytes.size() - 3 * 36;
    EXPECT_FALSE(damaged([](auto& b) { b[0] = 'X'; })) << "another kind of file";
    EXPECT_FALSE(damaged([](auto& b) { b.pop_back(); })) << "cut short";
    EXPECT_FALSE(damaged([](auto& b) { b.push_back(0); })) << "padded";
    EXPECT_FALSE(damaged([](auto& b) { b.resize(5); })) << "only a header";
    // The offset of 4 skips the time and lands on the first float of the position, which is 0 in
    // this frame. With 0x7F and 0xC0 as its top two bytes, little-endian, it reads 0x7FC00000.
    EXPECT_FALSE(damaged([&](auto& b) { b[firstFrame + 4 + 3] = 0x7F, b[firstFrame + 4 + 2] = 0xC0; })) << "a NaN";
    // The first frame moves to 9 s while the next one stays at 0.02 s.
    EXPECT_FALSE(damaged([&](auto& b) {
        const float late = 9;
        std::memcpy(&b[firstFrame], &late, 4);
    })) << "frames going back in time";
    // These bytes belong to the length of the name; at 0xFF both, they make it at least 65535.
    EXPECT_FALSE(damaged([](auto& b) { b[8] = 0xFF, b[9] = 0xFF; })) << "a name longer than the file";
}

TEST(GhostFile, MoreMoneyBeatsAndAsMuchMoneyBeatsOnlyWhenFarther) {
    GhostRun kept = sampleRun(), other = sampleRun();
    // An equal run does not win. That is why a second race driven the same way leaves the kept
    // file untouched.
    EXPECT_FALSE(other.beats(kept));
    other.progress = 70;
    EXPECT_TRUE(other.beats(kept));
    // Money decides before progress: 421 wins with progress 10 against 61.5, and 419 loses even
    // with 100.
    other.progress = 10;
    other.money = 421;
    EXPECT_TRUE(other.beats(kept));
    other.money = 419;
    other.progress = 100;
    EXPECT_FALSE(other.beats(kept));
}

TEST(GhostPose, BetweenTwoFramesItIsHalfWayAndOutsideItHoldsTheEnds) {
    const GhostRun run = sampleRun();
    // 0.01 s is half way from frame 0 to frame 1, so z is 5 between 0 and 10, and steer 1 between
    // 0 and 2.
    const GhostFrame mid = GhostCar::poseAt(run, 0.01f);
    EXPECT_NEAR(mid.position.z, 5, 1e-4f);
    EXPECT_NEAR(mid.steer, 1, 1e-4f);
    EXPECT_NEAR(GhostCar::poseAt(run, 0.02f).position.z, 10, 1e-5f);
    // Times before the first frame or after the last, at 0.04 s, are clamped and not extrapolated.
    EXPECT_NEAR(GhostCar::poseAt(run, -1).position.z, 0, 1e-5f);
    EXPECT_NEAR(GhostCar::poseAt(run, 5).position.z, 20, 1e-5f);
}

// Runs whole races: start(), driveToResults(), then end() before the next start(). Races of one
// test share the data folder, so the ghost and records kept by one are what the next one meets.
class GhostRaceTest : public LevelTest {
protected:
    ScratchDataDir data;

    // Plain pointers to what the world owns; they dangle once end() has run.
    struct Race {
        RaceControl* rc;
        GhostCar* ghost;
        RaceRecords* records;
    };
    Race start() {
        // The fixture's constructor has put a gliding sled here. Both values must be set before
        // the first frame, which is when the controller spawns its car.
        PlayerInfo::CURRENT_CAR = CarType::CarAclass;
        PlayerInfo::CAR_ACLASS = nullptr; // the stock car, on real physics
        RaceControl& rc = level(1);
        // level() has put the finish at 1000; this shorter track is reached well within the step
        // limit of driveToResults().
        rc.FinishPosition->transform().setPosition({0, 0, 120});
        zw::SceneObject& marker = uiObject("CarMarker", {0, 0.2f}, {0.05f, 0.8f});
        auto& bar = marker.add<RaceProgressControl>();
        bar.StartPositionLabel = rc.StartPositionLabel;
        bar.FinishPositionLabel = rc.FinishPositionLabel;
        bar.RaceController = &rc.object();
        // The ghost and the records sit on one object, so end() removes both by destroying the
        // ghost's object.
        zw::SceneObject& o = world.create("RaceScreenParts");
        GhostCar& g = o.add<GhostCar>();
        g.raceController = &rc.object();
        g.levelName = "Level_T";
        RaceRecords& r = o.add<RaceRecords>();
        r.raceController = &rc.object();
        r.levelName = "Level_T";
        r.moneyMark = &world.create("RecordMoney");
        return {&rc, &g, &r};
    }
    void end(Race& race) {
        // The car was spawned as a child of the start and goes with it. The shown ghost is an
        // object of its own and may be null, and it has to be asked for while its GhostCar still
        // lives.
        world.destroyImmediate(*race.rc->StartPosition);
        if (zw::SceneObject* shown = race.ghost->ghost()) world.destroyImmediate(*shown);
        world.destroyImmediate(race.ghost->object());
        world.destroyImmediate(race.rc->object());
        world.destroyImmediate(*world.find("CarMarker"));
        keys->release(zw::Key::Up);
        world.time().scale = 1; // as the next scene's load sets it after the frozen result screen
        steps(1);
    }
    // Drives with Up from the first step to the result screen; the car's pose at every step.
    std::vector<zw::Vec3> driveToResults(Race& race, std::vector<zw::Vec3>* ghostPoses = nullptr) {
        std::vector<zw::Vec3> poses;
        // Held before the first step, so that two races get the same input from the same frame on;
        // the frame-for-frame comparison depends on it.
        keys->hold(zw::Key::Up);
        // At 0.02 s a step this gives up after 60 s of game time.
        for (int i = 0; i < 3000 && !race.rc->getResutlIsShown(); ++i) {
            steps(1);
            // A pose is added only when the recording has grown past the list, so poses[i] belongs
            // to recorded frame i. Steps before the recording starts or after it stops add
            // nothing.
            if (race.rc->currentCar && race.ghost->recording().frames.size() > poses.size())
                poses.push_back(race.rc->currentCar->transform().position());
            if (ghostPoses && race.ghost->ghost()) ghostPoses->push_back(race.ghost->ghost()->transform().position());
        }
        // EXPECT and not ASSERT, because an ASSERT returns without a value and this function must
        // return the poses.
        EXPECT_TRUE(race.rc->getResutlIsShown()) << "status " << int(race.rc->getRaceStatus()) << " progress "
                                                  << race.rc->percentCompleted << " car "
                                                  << (race.rc->currentCar ? race.rc->currentCar->transform().position().z : -999.0f)
                                                  << " frames " << poses.size();
        steps(1); // the ghost and the records book the result after it is shown
        return poses;
    }
};

// A race is recorded pose for pose and kept; the next race with the same driving shows the
// ghost exactly where the first car was, frame for frame, and does not replace it (it is not
// better). The ghost is only a look: it has no body, no collider, and is tagged "Ghost".
TEST_F(GhostRaceTest, TheGhostDrivesTheRecordedLineFrameForFrame) {
    // The stock car runs on real physics and needs ground; the fixture's sleds have gravity off
    // and do without.
    ground(-100, 300);
    Race first = start();
    const std::vector<zw::Vec3> poses = driveToResults(first);
    // Without a minimum length the comparison loops below could pass on hardly any frames.
    ASSERT_GT(poses.size(), 100u);
    const std::string path = GhostRun::pathFor("Level_T");
    std::optional<GhostRun> kept = GhostRun::load("Level_T", nullptr);
    ASSERT_TRUE(kept) << "the first run is kept";
    ASSERT_EQ(kept->frames.size(), poses.size());
    for (std::size_t i = 0; i < poses.size(); i += 37) EXPECT_NEAR((kept->frames[i].position - poses[i]).magnitude(), 0, 1e-5f);
    EXPECT_EQ(kept->money, first.rc->getMoneyEarned());
    // Compared again after the second race: a rewritten file would carry a later time.
    const auto written = std::filesystem::last_write_time(path);
    end(first);

    Race second = start();
    std::vector<zw::Vec3> ghostPoses;
    driveToResults(second, &ghostPoses);
    ASSERT_NE(second.ghost->ghost(), nullptr);
    zw::SceneObject& ghost = *second.ghost->ghost();
    EXPECT_TRUE(ghost.hasTag("Ghost"));
    // The second car drives exactly where the ghost is, so a body or collider on the ghost would
    // disturb it.
    EXPECT_TRUE(ghost.getAllInChildren<zw::RigidBody>(true).empty());
    EXPECT_TRUE(ghost.getAllInChildren<zw::Collider>(true).empty());
    // Without this check an empty object would pass the two above.
    EXPECT_FALSE(ghost.getAllInChildren<zw::MeshRenderer>(true).empty());
    // The ghost may have one pose fewer than the recording, so the loop leaves out the last: of
    // 400 poses it compares 0 to 398.
    ASSERT_GE(ghostPoses.size(), poses.size() - 1);
    for (std::size_t i = 0; i + 1 < poses.size(); ++i)
        ASSERT_NEAR((ghostPoses[i] - poses[i]).magnitude(), 0, 1e-5f) << "frame " << i;
    EXPECT_EQ(std::filesystem::last_write_time(path), written) << "as good is not better: the first is kept";
    end(second);

    // The kept file is still there, so only the option can explain a missing ghost. The flag is
    // static and outlives the test, hence the reset at the end.
    GameSettings::showGhost = false; // the player's option
    Race third = start();
    driveToResults(third);
    EXPECT_EQ(third.ghost->ghost(), nullptr) << "the option turns the ghost off";
    end(third);
    GameSettings::showGhost = true;
}

TEST_F(GhostRaceTest, ADamagedGhostIsIgnoredWithOneLineAndReplacedByTheNextRun) {
    ground(-100, 300);
    // An ofstream creates no folders; without this one the write below would fail silently.
    std::filesystem::create_directories(data.dir + "/ghosts");
    std::ofstream(GhostRun::pathFor("Level_T"), std::ios::binary) << "ZWGHOST1 and then nonsense";
    zw::Log::clear();
    Race race = start();
    steps(2);
    EXPECT_FALSE(race.ghost->kept());
    EXPECT_EQ(logLinesWith("Ghost of Level_T ignored"), 1);
    driveToResults(race);
    EXPECT_EQ(race.ghost->ghost(), nullptr) << "nothing to show";
    // A refused file counts as no kept run, so there is no score the new one has to beat.
    EXPECT_TRUE(GhostRun::load("Level_T", nullptr)) << "the run replaced the damaged file";
    end(race);
}

// The first race sets every record it scores; the money's "New record!" shows. A worse race
// beats nothing and shows no mark; the map tells the best progress and money.
TEST_F(GhostRaceTest, ARaceThatBeatsTheLevelsBestSaysSoAndIsStored) {
    ground(-100, 300);
    Race first = start();
    // Set before the zombie is hit, so that knocking it down brings money. It stands at z 40, on
    // the way to the finish at 120.
    first.rc->PriceZombies = 10;
    zombie({0, 1, 40});
    driveToResults(first);
    EXPECT_TRUE(first.records->news().zombies);
    EXPECT_TRUE(first.records->news().money);
    EXPECT_TRUE(first.records->moneyMark->activeSelf());
    const LevelRecord stored = LevelRecords::of("Level_T");
    EXPECT_EQ(stored.zombies, 1);
    EXPECT_EQ(stored.money, first.rc->getMoneyEarned());
    // A race can complete from 99 percent on, so exactly 100 is not asked for.
    EXPECT_GT(stored.progress, 99);
    LevelRecords::forget(); // read back from the file
    EXPECT_EQ(LevelRecords::of("Level_T").money, stored.money);
    EXPECT_EQ(MapRecords::textFor(LevelRecords::of("Level_T")),
              "Best 100 %  \u00b7  " + std::to_string(stored.money));
    end(first);

    Race second = start(); // no zombie this time
    driveToResults(second);
    EXPECT_FALSE(second.records->news().zombies);
    EXPECT_FALSE(second.records->news().money);
    EXPECT_FALSE(second.records->moneyMark->activeSelf());
    // The best of 1 stays; a later race with none does not lower it.
    EXPECT_EQ(LevelRecords::of("Level_T").zombies, 1);
    end(second);
}

TEST(LevelRecordsFile, ADamagedFileGivesNoRecordsWithOneLineAndIsReplacedAtTheNextRecord) {
    ScratchDataDir data;
    // In turn: no JSON, JSON of the wrong shape, a negative count, and text where a number
    // belongs. The last one also holds a valid money of 5, which must not be taken over, since the
    // file is refused as a whole.
    const struct {
        const char* text;
    } cases[] = {{"not json"}, {"[]"}, {R"({"levels": {"Level_1": {"zombies": -1}}})"},
                 {R"({"levels": {"Level_1": {"zombies": 1, "homers": 0, "woodenBoxes": 0, "armyBoxes": 0,
                     "metalBoxes": 0, "money": 5, "progress": "far"}}})"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(LevelRecords::filePath()) << c.text;
        // Dropping the cache after writing makes the next lookup read the damaged text; clearing
        // the log then leaves just the line of that read to count.
        LevelRecords::forget();
        zw::Log::clear();
        EXPECT_FALSE(LevelRecords::of("Level_1").raced);
        EXPECT_EQ(zw::Log::lines().size(), 1u);
        LevelRecord run;
        run.money = 7;
        EXPECT_TRUE(LevelRecords::book("Level_1", run).money);
        // Forgotten once more, so the 7 has to come from the file and not from memory.
        LevelRecords::forget();
        EXPECT_EQ(LevelRecords::of("Level_1").money, 7) << "the file was written anew";
    }
}

} // namespace
} // namespace race_test
