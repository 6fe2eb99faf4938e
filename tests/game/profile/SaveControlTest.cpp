// The progress file: loading, saving, every kind of bad file, refused names, failed saves.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/App.h"
#include "engine/io/Files.h"
#include "engine/io/RecordBridge.h"
#include "engine/io/RecordFile.h"
#include "game/profile/Player.h"
#include "game/profile/PlayerInfo.h"
#include "game/profile/SaveControl.h"
#include "tests/game/profile/StateTestSupport.h"

namespace {

using zwtest::dump;

// Checks SaveControl, which carries progress between the PlayerInfo statics and the file named
// FileName plus ".dat". Tests set the statics, save or load, and then compare text dumps and raw
// file bytes. SetUp notes what the Default profile looks like and then scrambles the statics, so a
// load that does nothing cannot pass for one that fell back to Default. That fallback is the
// expected end of every bad file and refused name here, with the file left as it was. Failed saves
// must keep the old file, and the last test covers the save made when the game ends.
std::string bytesOf(const std::string& path) {
    std::string out;
    EXPECT_TRUE(zw::readFile(path, out, nullptr));
    return out;
}

// Plants bytes as they are, without the checks and encoding of RecordFile. The stream closes on
// return, so a load right after sees them all.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// PlayerInfo's data fields as the Default profile leaves them.
std::vector<std::string> defaultProfileState() {
    // Taking this dump overwrites PlayerInfo, so values that are still needed must be read before
    // the call.
    Player(PlayerType::Default).SetDataToPlayerInfo();
    return dump(reflectPlayerInfo);
}

class ProgressFile : public zwtest::StateTest {
protected:
    // The order matters: defaultProfileState leaves the Default values in PlayerInfo, and the
    // scramble after it replaces them.
    void SetUp() override {
        StateTest::SetUp();
        save.FileName = "progress";
        defaultState = defaultProfileState();
        zwtest::scramblePlayerData(4);
    }

    // A good progress file holding PlayerInfo as it is now; returns its bytes.
    std::string writeGoodFile() {
        // Works through save.FileName while the read uses path(), so the name must still be
        // "progress" when this is called.
        save.SavePlayer();
        return bytesOf(path());
    }
    // Fixed to "progress.dat"; it does not follow later changes to save.FileName.
    std::string path() const { return file("progress.dat"); }

    // Belongs to no world, so no frame drives it and the tests call LoadPlayer and SavePlayer
    // themselves.
    SaveControl save;
    std::vector<std::string> defaultState;
};

TEST_F(ProgressFile, FirstRunWithoutAFileLoadsTheDefaultProfileAndWritesNothing) {
    save.LoadPlayer();
    EXPECT_EQ(dump(reflectPlayerInfo), defaultState);
    // defaultState comes from the same Player(PlayerType::Default) code, so the comparison above
    // could not notice a wrong default. These literal values can.
    EXPECT_EQ(PlayerInfo::MONEY, 500);
    EXPECT_TRUE(PlayerInfo::LEVEL_1_AVAILABLE);
    EXPECT_FALSE(PlayerInfo::LEVEL_2_AVAILABLE);
    EXPECT_TRUE(PlayerInfo::CAR_ACLASS_ISAVAILABLE);
    EXPECT_FALSE(PlayerInfo::CAR_MUSCLE_ISAVAILABLE);
    EXPECT_TRUE(folderContents().empty());
}

TEST_F(ProgressFile, SavedProgressLoadsBackAsItWas) {
    const std::vector<std::string> saved = dump(reflectPlayerInfo);
    writeGoodFile();
    // Another seed, so the saved values can come back from nowhere but the file.
    zwtest::scramblePlayerData(9);
    save.LoadPlayer();
    EXPECT_EQ(dump(reflectPlayerInfo), saved);
    EXPECT_EQ(folderContents(), std::vector<std::string>{"progress.dat"});
}

TEST_F(ProgressFile, TheFileHoldsOnePlayerRecordOfTheDefaultType) {
    PlayerInfo::MONEY = 777;
    writeGoodFile();
    std::optional<zw::Record> record = zw::RecordFile::read(path(), nullptr);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->className(), "Player");
    Player fields;
    zwtest::NameLister names;
    fields.reflect(names);
    ASSERT_EQ(record->fields().size(), 76u);
    for (std::size_t i = 0; i < names.names.size(); ++i) EXPECT_EQ(record->fields()[i].name, names.names[i]);
    // The type starts at -1 because the expected value is 0: a get that left it alone would
    // otherwise go unnoticed.
    std::int32_t type = -1, money = 0;
    EXPECT_TRUE(record->get("_playerType", type));
    EXPECT_EQ(type, 0);
    EXPECT_TRUE(record->get("MONEY", money));
    EXPECT_EQ(money, 777);
}

TEST_F(ProgressFile, DeveloperModeIgnoresTheFileAndTheNextSaveWritesTheDeveloperValues) {
    const std::string before = writeGoodFile();
    save.DeveloperMode = true;
    save.LoadPlayer();
    EXPECT_EQ(PlayerInfo::MONEY, 999999999);
    EXPECT_TRUE(PlayerInfo::LEVEL_4_AVAILABLE);
    EXPECT_FALSE(PlayerInfo::LEVEL_5_AVAILABLE);
    EXPECT_TRUE(PlayerInfo::CAR_TRUCK_ISAVAILABLE);
    EXPECT_EQ(PlayerInfo::RACES_COUNT, 0);
    // Loading in developer mode must not write; the file changes at the SavePlayer below.
    EXPECT_EQ(bytesOf(path()), before);

    save.SavePlayer();
    std::optional<zw::Record> record = zw::RecordFile::read(path(), nullptr);
    ASSERT_TRUE(record);
    std::int32_t type = -1, money = 0;
    EXPECT_TRUE(record->get("_playerType", type));
    EXPECT_TRUE(record->get("MONEY", money));
    // The developer's values are saved, but under type 0 like any other progress, so the file does
    // not show which profile they came from.
    EXPECT_EQ(type, 0);
    EXPECT_EQ(money, 999999999);
}

TEST_F(ProgressFile, LoadsWhenItStartsOnlyIfAskedTo) {
    for (bool loadAtStart : {true, false}) {
        SCOPED_TRACE(loadAtStart);
        // A value that differs from the Default profile's 500, so the two outcomes can be told
        // apart.
        PlayerInfo::MONEY = 12345;
        zw::World world;
        SaveControl& c = world.create("SaveController").add<SaveControl>();
        c.FileName = "progress";
        // Set after the component is added but before the first frame, which is when the flag
        // takes effect.
        c.LoadDataWhenStart = loadAtStart;
        world.frame(1 / 60.f);
        // There is no file, so a load at the start gives the Default 500; without one the 12345
        // stays.
        EXPECT_EQ(PlayerInfo::MONEY, loadAtStart ? 500 : 12345);
    }
}

TEST_F(ProgressFile, BadFilesLoadAsTheDefaultProfileAndStayUntouched) {
    const std::string good = writeGoodFile();
    // The lengths used below follow the file's layout: 4 bytes of magic, 2 of version, 4 of name
    // length, 6 for "Player" and 4 of field count. So cut(6) ends after the version, cut(12) two
    // letters into the name, and cut(20) right after the count.
    auto cut = [&](std::size_t n) { return good.substr(0, n); };

    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 rng(1234);
    std::string noise(300, '\0');
    for (char& c : noise) c = static_cast<char>(rng() & 0xFF);

    // A record of another class, and Player records that are not whole snapshots.
    auto encoded = [](const zw::Record& r) {
        std::vector<std::uint8_t> b = zw::RecordFile::encode(r);
        return std::string(b.begin(), b.end());
    };
    Player p;
    // The fields are a Player's own and just the class name differs, so the name alone has to be
    // enough to turn it down.
    zw::Record other = zw::toRecord("SerializableData", p);
    // Two of a Player's 76 fields. The MONEY of 40000 must not be taken over while the rest is
    // filled in.
    zw::Record missingField("Player");
    missingField.set("_playerType", std::int32_t{0});
    missingField.set("MONEY", std::int32_t{40000});
    zw::Record wrongKind = zw::toRecord("Player", p);
    wrongKind.set("MONEY", std::string("lots"));

    // The magic, version 1, then a class name that claims 4 GB.
    std::string hugeLength = std::string("ZWRC") + '\x01' + '\x00' + "\xF0\xFF\xFF\xFF" + "Player";
    // A field count far past what the bytes could hold.
    std::string hugeCount = std::string("ZWRC") + '\x01' + '\x00' + '\x06' + std::string(3, '\0') + "Player" +
                            "\xFF\xFF\xFF\x7F";

    struct Case {
        std::string what;
        std::string bytes;
    };
    // Numbers are stored low byte first: 06 00 00 00 is 6. The huge name length is therefore
    // 0xFFFFFFF0, where adding 16 in 32 bits wraps to 0, and the huge field count is 0x7FFFFFFF,
    // or 2147483647.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"cut after 1 byte", cut(1)},
        {"cut inside the magic", cut(3)},
        {"cut after the version", cut(6)},
        {"cut inside the class name", cut(12)},
        {"cut after the field count", cut(20)},
        {"cut in the middle", cut(good.size() / 2)},
        {"last byte missing", cut(good.size() - 1)},
        {"a byte too many", good + '\0'},
        {"random bytes", noise},
        {"random bytes after a good header", cut(20) + noise},
        {"a record of another class", encoded(other)},
        {"a Player record missing fields", encoded(missingField)},
        {"a Player record with a field of the wrong kind", encoded(wrongKind)},
        {"a huge declared name length", hugeLength},
        {"a huge declared field count", hugeCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path(), c.bytes);
        // Scrambled in every round, because the round before left the Default values behind and a
        // load that did nothing would pass.
        zwtest::scramblePlayerData(6);
        save.LoadPlayer();
        EXPECT_EQ(dump(reflectPlayerInfo), defaultState);
        EXPECT_EQ(bytesOf(path()), c.bytes);
        EXPECT_EQ(folderContents(), std::vector<std::string>{"progress.dat"});
    }
}

TEST_F(ProgressFile, AFolderAPipeOrAnOversizedFileInItsPlaceLoadsAsTheDefaultProfile) {
    std::filesystem::create_directory(path());
    save.LoadPlayer();
    EXPECT_EQ(dump(reflectPlayerInfo), defaultState);
    std::filesystem::remove(path());

    // Nothing will ever write into the pipe: the load must not wait for it.
    ASSERT_EQ(::mkfifo(path().c_str(), 0644), 0);
    zwtest::scramblePlayerData(7);
    // Opening a pipe for reading normally blocks until somebody opens it for writing, so a plain
    // open would hang the test here.
    save.LoadPlayer();
    EXPECT_EQ(dump(reflectPlayerInfo), defaultState);
    EXPECT_TRUE(std::filesystem::is_fifo(path())) << "left alone until the next save";
    std::filesystem::remove(path());

    // Sparse, so it costs no disk; the size alone must refuse it before anything is read.
    writeBytes(path(), "ZWRC");
    // One byte over the limit is the smallest size that must be refused.
    std::filesystem::resize_file(path(), zw::RecordFile::kMaxFileBytes + 1);
    zwtest::scramblePlayerData(6);
    save.LoadPlayer();
    EXPECT_EQ(dump(reflectPlayerInfo), defaultState);
    EXPECT_EQ(std::filesystem::file_size(path()), zw::RecordFile::kMaxFileBytes + 1);
}

TEST_F(ProgressFile, ASaveThatFailsMidwayKeepsThePreviousProgress) {
    const std::vector<std::string> first = dump(reflectPlayerInfo);
    const std::string firstBytes = writeGoodFile();
    // The write fails before the first byte, inside the header, halfway, and after as many bytes
    // as the old file has. Even the last must count as a failed save.
    for (std::size_t failAfter : {std::size_t{0}, std::size_t{10}, firstBytes.size() / 2, firstBytes.size()}) {
        SCOPED_TRACE(failAfter);
        // New values, so the new file would differ from the old one if any of it got through.
        zwtest::scramblePlayerData(5);
        zw::setWriteFailureForTesting(failAfter);
        const std::uint64_t noticesBefore = zw::App::lastNotice().serial;
        save.SavePlayer();
        zw::clearWriteFailureForTesting();
        // The game goes on, but the player is told the progress was not kept.
        const zw::App::Notice notice = zw::App::lastNotice();
        EXPECT_EQ(notice.serial, noticesBefore + 1);
        EXPECT_EQ(notice.text.rfind("Progress could not be saved (", 0), 0u) << notice.text;
        EXPECT_EQ(bytesOf(path()), firstBytes);
        EXPECT_EQ(folderContents(), std::vector<std::string>{"progress.dat"}); // no temp file left
        // The kept file must also still load, giving the values from before the first failed save.
        save.LoadPlayer();
        EXPECT_EQ(dump(reflectPlayerInfo), first);
    }
}

TEST_F(ProgressFile, AnEmptyFileNameGivesTheFileDotDat) {
    save.FileName = "";
    PlayerInfo::MONEY = 4321;
    save.SavePlayer();
    EXPECT_EQ(folderContents(), std::vector<std::string>{".dat"});
    PlayerInfo::MONEY = 1;
    save.LoadPlayer();
    EXPECT_EQ(PlayerInfo::MONEY, 4321);
}

TEST_F(ProgressFile, ANameThatWouldLeaveTheDataFolderIsRefused) {
    // A file the bad names would reach if they were used: it must be neither read nor replaced.
    const std::string outside = std::filesystem::path(dir()).parent_path().string() + "/" +
                                std::filesystem::path(dir()).filename().string() + "-outside";
    std::filesystem::create_directory(outside);
    // Needs the name "progress", so it runs before FileName changes. The bytes are kept and the
    // file is removed, which leaves the folder empty for the checks below.
    const std::string goodBytes = writeGoodFile();
    std::filesystem::remove(path());
    // If the test folder were /t/abc, this name would lead to /t/abc-outside/progress.dat, in a
    // folder that really exists.
    save.FileName = "../" + std::filesystem::path(outside).filename().string() + "/progress";
    std::filesystem::create_directory(file("sub"));

    const std::vector<std::string> badNames = {
        save.FileName, "sub/progress", "/tmp/progress", "..", ".", "back\\slash", "line\nbreak", std::string("nul\0x", 5),
    };
    zw::Log::setEcho(false);
    for (const std::string& name : badNames) {
        SCOPED_TRACE(name);
        save.FileName = name;
        zw::Log::clear();
        save.SavePlayer();
        const std::vector<std::string> logged = zw::Log::lines();
        // Exactly one line, so a refusal is neither silent nor logged twice. It also has to hold
        // before logged[0] is read.
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find("refused"), std::string::npos) << "a refused name is logged";
        // Control characters in the name cannot break or hide the line.
        for (char c : logged[0]) EXPECT_GE(static_cast<unsigned char>(c), 0x20);
        EXPECT_EQ(folderContents(), std::vector<std::string>{"sub"});
        EXPECT_TRUE(std::filesystem::is_empty(file("sub")));
        EXPECT_TRUE(std::filesystem::is_empty(outside));
    }
    zw::Log::setEcho(true);

    // Loading through a refused name reads nothing: a good file where the name points is not
    // taken, and the Default profile loads instead.
    writeBytes(outside + "/progress.dat", goodBytes);
    // The loop left FileName at its last bad name. The file now waiting at this path holds
    // scrambled values, so reading it would not give defaultState.
    save.FileName = "../" + std::filesystem::path(outside).filename().string() + "/progress";
    save.LoadPlayer();
    EXPECT_EQ(dump(reflectPlayerInfo), defaultState);
    std::filesystem::remove_all(outside);
}

} // namespace

// When the game ends, progress the file lacks is written, but only over a file this run has
// read or written: a run that never loaded it holds start-up values, not the player's.
TEST_F(ProgressFile, TheGameEndingSavesOnlyProgressTheKnownFileLacks) {
    const struct {
        const char* name;
        bool loadFirst;
        // What is expected both of hasUnsavedProgress before the end and of the file's existence
        // after it.
        bool gainAfter;
        bool written;
    } cases[] = {
        {"loaded, then a gain", true, true, true},
        {"loaded, nothing new", true, false, false},
        {"never loaded nor saved", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path());
        zw::World world;
        SaveControl& saver = world.create("SaveController").add<SaveControl>();
        // The cases use progress-lg, progress-ls and progress-ng, so none of them finds a file
        // left by another.
        saver.FileName = "progress-" + std::string(c.loadFirst ? "l" : "n") + (c.gainAfter ? "g" : "s");
        const std::string file = zw::App::dataDir() + "/" + saver.FileName + ".dat";
        saver.LoadDataWhenStart = c.loadFirst;
        // The first frame does the load if asked. No file exists yet, so it ends in the Default
        // profile, and even that counts as having loaded: the first case is still written at the
        // end.
        world.frame(1 / 60.f);
        if (c.gainAfter) PlayerInfo::MONEY += 250;
        // In the first case this is the Default 500 plus 250, so 750 must come back from the file.
        const std::int32_t money = PlayerInfo::MONEY;
        EXPECT_EQ(saver.hasUnsavedProgress(), c.written);
        world.announceQuit();
        // An ASSERT, because the rest of the round reads the file back.
        ASSERT_EQ(std::filesystem::exists(file), c.written);
        if (!c.written) continue;
        zwtest::scramblePlayerData(3);
        saver.LoadPlayer();
        EXPECT_EQ(PlayerInfo::MONEY, money);
        EXPECT_FALSE(saver.hasUnsavedProgress()) << "what was just loaded is what the file holds";
    }
}
