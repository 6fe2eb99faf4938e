// Named profiles: PlayerInformation, its record SerializableData and the .vqd files.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/StateDump.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/io/App.h"
#include "engine/io/Files.h"
#include "engine/io/RecordBridge.h"
#include "engine/io/RecordFile.h"
#include "game/profile/Player.h"
#include "game/profile/PlayerInformation.h"
#include "game/profile/SaveSystem.h"
#include "game/profile/SerializableData.h"
#include "tests/game/profile/StateTestSupport.h"

namespace {

using zwtest::dump;

// Checks the static PlayerInformation fields, the SerializableData record that carries 45 of them
// and the .vqd file the record is stored in. Tests turn the statics into lists of "name=value"
// lines and compare whole lists, so a field that is lost, swapped or moved shows at once. Many
// tests first overwrite the statics with distinct values, act, and then compare with a dump taken
// earlier or built by informationDump. The order of the names below is part of what is checked, as
// the expected lists are built from it.
const std::vector<std::string> kKinds = {"engine", "transmission", "cooling", "armor",
                                         "weapon", "undercarriage", "aerodynamics", "NO2"};

// For car "Smart" and value "1" this gives eight lines, from "engineLevel_Smart=1" to
// "NO2Level_Smart=1".
std::vector<std::string> levels(const std::string& car, const std::string& value) {
    std::vector<std::string> out;
    for (const auto& k : kKinds) out.push_back(k + "Level_" + car + "=" + value);
    return out;
}

// PlayerInformation's 55 fields: money, the availability flags and every level as given.
std::vector<std::string> informationDump(const std::string& chosen, const std::string& money,
                                         const std::vector<std::string>& cars, const std::string& level,
                                         const std::string& currentCar, const std::vector<std::string>& stages) {
    // Strings stand in quotes here because the dump prints them so. The order counts too:
    // ClearAndCreateGiveABlankProfile replaces the name and avatar by their positions 1 and 2.
    std::vector<std::string> out = {"PlayerIsChoosen=" + chosen, "PlayerName=\"Unknown Vagabund\"",
                                    "PlayerAvatar=\"None\"", "PlayerMoney=" + money};
    // The flag and the levels of one car can use different names: isWanAvailable goes with the
    // levels ending in _Minivan. The caller's cars list follows this order and must hold five
    // entries, as it is indexed without a check.
    const std::vector<std::pair<std::string, std::string>> carFields = {
        {"isAClassAvailable", "AClass"}, {"isMuscleAvailable", "Muscle"}, {"is4x4Available", "4x4"},
        {"isWanAvailable", "Minivan"},   {"isTruckAvailable", "Truck"}};
    for (std::size_t i = 0; i < carFields.size(); ++i) {
        out.push_back(carFields[i].first + "=" + cars[i]);
        for (auto& l : levels(carFields[i].second, level)) out.push_back(l);
    }
    out.push_back("CurrentCarName=\"" + currentCar + "\"");
    // Stage names count from 1 while the vector counts from 0, so stages[0] becomes
    // isLevel_1_Available.
    for (std::size_t i = 0; i < stages.size(); ++i)
        out.push_back("isLevel_" + std::to_string(i + 1) + "_Available=" + stages[i]);
    return out;
}

class ProfileFiles : public zwtest::StateTest {
protected:
    // The check is an EXPECT because ASSERT needs a function returning void. After a failed read
    // the test runs on with whatever is in out.
    std::string bytesOf(const std::string& path) {
        std::string out;
        EXPECT_TRUE(zw::readFile(path, out, nullptr));
        return out;
    }
    // Replaces the whole file without going through RecordFile, so broken contents can be planted.
    // The stream closes on return, which puts the bytes in the file before the next read.
    void writeBytes(const std::string& path, const std::string& bytes) {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(ProfileFiles, PlayerInformationHasItsFieldsInOrderWithTheirInitialValues) {
    // The current car is "4X4" with a capital X, while the field names spell it 4x4.
    const auto expected = informationDump("false", "99999999", {"true", "true", "true", "true", "false"}, "0", "4X4",
                                          {"true", "true", "true", "true", "true"});
    // 4 leading fields, 5 cars with a flag and 8 levels (45), the current car and 5 stages make
    // 55. This guards the helper itself before its list is used as the measure.
    ASSERT_EQ(expected.size(), 55u);
    EXPECT_EQ(dump(reflectPlayerInformation), expected);
}

TEST_F(ProfileFiles, ClearAndCreateGiveABlankProfile) {
    // Filled with other values first, so a field that clearPlayerData forgets keeps its old value
    // and fails the comparison.
    zwtest::fillDistinct(reflectPlayerInformation, 3);
    PlayerInformation::clearPlayerData();
    EXPECT_EQ(dump(reflectPlayerInformation),
              informationDump("false", "200", {"true", "false", "false", "false", "false"}, "1", "Smart",
                              {"true", "false", "false", "false", "false"}));

    // Filled again, so createPlayer has to reset the fields itself and cannot profit from the
    // clear above.
    zwtest::fillDistinct(reflectPlayerInformation, 4);
    PlayerInformation::createPlayer("Ann", "female");
    // Apart from the name and avatar, a created player differs from a blank one in the chosen flag
    // alone, which is now true.
    auto expected = informationDump("true", "200", {"true", "false", "false", "false", "false"}, "1", "Smart",
                                    {"true", "false", "false", "false", "false"});
    expected[1] = "PlayerName=\"Ann\"";
    expected[2] = "PlayerAvatar=\"female\"";
    EXPECT_EQ(dump(reflectPlayerInformation), expected);
    EXPECT_TRUE(folderContents().empty()) << "creating writes no file";
}

// Every field distinct, so a swapped pair or a wrong car mapping shows.
TEST_F(ProfileFiles, TheRecordMapsSmartToTheAClassAndWanToTheMinivan) {
    zwtest::fillDistinct(reflectPlayerInformation, 2);
    // Constructing the record already copies PlayerInformation: no other call fills it before its
    // dump is compared below. The statics must therefore have their values before this line.
    SerializableData data;

    zwtest::NameLister names;
    data.reflect(names);
    std::vector<std::string> expectedNames = {"PlayerName", "PlayerAvatar", "PlayerMoney", "isSmartAvailable"};
    for (const auto& k : kKinds) expectedNames.push_back(k + "Level_Smart");
    expectedNames.push_back("isMuscleAvailable");
    for (const auto& k : kKinds) expectedNames.push_back(k + "Level_Muscle");
    expectedNames.push_back("is4x4Available");
    for (const auto& k : kKinds) expectedNames.push_back(k + "Level_4x4");
    expectedNames.push_back("isWanAvailable");
    for (const auto& k : kKinds) expectedNames.push_back(k + "Level_Wan");
    expectedNames.push_back("currentCar");
    for (int i = 1; i <= 5; ++i) expectedNames.push_back("isLevel_" + std::to_string(i) + "_Available");
    // 3 leading fields, 4 cars with 9 fields (36), the current car and 5 stages make 45. The ten
    // fields of PlayerInformation that are not in the record are the chosen flag and the Truck's
    // nine.
    ASSERT_EQ(expectedNames.size(), 45u);
    EXPECT_EQ(names.names, expectedNames);

    // Filled from PlayerInformation, name for name after the renaming.
    auto rename = [](std::string s) {
        // Turns a line such as "engineLevel_Minivan=7" into "engineLevel_Wan=7". isWanAvailable
        // has the same name on both sides and passes through unchanged.
        for (auto [from, to] : {std::pair{"AClass", "Smart"}, std::pair{"Minivan", "Wan"},
                                std::pair{"CurrentCarName", "currentCar"}}) {
            auto p = s.find(from);
            if (p != std::string::npos) s.replace(p, std::string(from).size(), to);
        }
        return s;
    };
    std::vector<std::string> fromInformation;
    for (const auto& line : dump(reflectPlayerInformation)) {
        // rfind with position 0 tests for a prefix. Dropping this line and the Truck's nine leaves
        // the 45 that the record holds, in the same order.
        if (line.rfind("PlayerIsChoosen", 0) == 0 || line.find("Truck") != std::string::npos) continue;
        fromInformation.push_back(rename(line));
    }
    EXPECT_EQ(dump(data), fromInformation);

    // And back: the Truck's fields and the chosen flag are left alone.
    const std::vector<std::string> before = dump(reflectPlayerInformation);
    // Another seed, so the statics no longer hold what the record holds and the copy back has real
    // work to do.
    zwtest::fillDistinct(reflectPlayerInformation, 5);
    // Sampled after the second fill and before the copy back, so these three show whether
    // fillPlayerInformation touches fields that the record lacks.
    const bool chosen = PlayerInformation::PlayerIsChoosen;
    const std::int32_t truckEngine = PlayerInformation::engineLevel_Truck;
    const bool truck = PlayerInformation::isTruckAvailable;
    data.fillPlayerInformation();
    EXPECT_EQ(PlayerInformation::PlayerIsChoosen, chosen);
    EXPECT_EQ(PlayerInformation::engineLevel_Truck, truckEngine);
    EXPECT_EQ(PlayerInformation::isTruckAvailable, truck);
    std::vector<std::string> after = dump(reflectPlayerInformation);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        // Both dumps list the same fields in the same order, so one index names the same field in
        // each and testing the name in before is enough.
        if (before[i].rfind("PlayerIsChoosen", 0) == 0 || before[i].find("Truck") != std::string::npos) continue;
        EXPECT_EQ(after[i], before[i]);
    }
}

TEST_F(ProfileFiles, CreateSaveAndLoadBack) {
    PlayerInformation::createPlayer("Ann", "female");
    PlayerInformation::PlayerMoney = 340;
    // The record calls this car Wan, so the value has to survive the renaming in both directions.
    PlayerInformation::armorLevel_Minivan = 4;
    PlayerInformation::isLevel_3_Available = true;
    SaveSystem::savePlayerData();
    EXPECT_EQ(folderContents(), std::vector<std::string>{"Ann.vqd"});
    std::optional<zw::Record> record = zw::RecordFile::read(file("Ann.vqd"), nullptr);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->className(), "SerializableData");
    EXPECT_EQ(record->fields().size(), 45u);

    const std::vector<std::string> saved = dump(reflectPlayerInformation);
    PlayerInformation::createPlayer("Bob", "male");
    // The chosen flag is not among the record's 45 fields. It is set to the value it has in Ann's
    // dump, so that the whole dumps can be compared without expecting the file to bring it back.
    PlayerInformation::PlayerIsChoosen = true;
    PlayerInformation::loadPlayerData("Ann");
    std::vector<std::string> now = dump(reflectPlayerInformation);
    EXPECT_EQ(now, saved);

    // savePlayerData on PlayerInformation is the same call.
    PlayerInformation::PlayerName = "Cy";
    PlayerInformation::savePlayerData();
    EXPECT_TRUE(zw::fileExists(file("Cy.vqd")));
}

TEST_F(ProfileFiles, AMissingProfileLogsItsPathAndChangesNothing) {
    zwtest::fillDistinct(reflectPlayerInformation, 6);
    const std::vector<std::string> before = dump(reflectPlayerInformation);
    zw::Log::clear();
    EXPECT_FALSE(SaveSystem::loadPlayerData("Nobody"));
    PlayerInformation::loadPlayerData("Nobody");
    // The text runs straight into the path: with the folder /data the line is "File is not found
    // in/data/Nobody.vqd".
    const std::string expected = "File is not found in" + dir() + "/Nobody.vqd";
    // One line comes from each of the two calls. Comparing the complete log also shows that
    // neither logs anything else.
    EXPECT_EQ(zw::Log::lines(), (std::vector<std::string>{expected, expected}));
    EXPECT_EQ(dump(reflectPlayerInformation), before);
}

TEST_F(ProfileFiles, AnEmptyNameGivesTheFileDotVqd) {
    PlayerInformation::createPlayer("", "None");
    SaveSystem::savePlayerData();
    EXPECT_EQ(folderContents(), std::vector<std::string>{".vqd"});
    // Moves the money away from the 200 that createPlayer gives, so finding 200 again proves that
    // the file was read.
    PlayerInformation::PlayerMoney = 1;
    PlayerInformation::loadPlayerData("");
    EXPECT_EQ(PlayerInformation::PlayerMoney, 200);
}

TEST_F(ProfileFiles, SavingAfterLoadingWritesUnderTheNameStoredInTheRecord) {
    PlayerInformation::createPlayer("Carl", "male");
    SaveSystem::savePlayerData();
    // From here the file's name and the name stored inside it differ.
    std::filesystem::rename(file("Carl.vqd"), file("Renamed.vqd"));
    PlayerInformation::createPlayer("Someone", "None");
    PlayerInformation::loadPlayerData("Renamed");
    EXPECT_EQ(PlayerInformation::PlayerName, "Carl");
    // Loading made PlayerName "Carl", so this save makes a new Carl.vqd and leaves Renamed.vqd
    // where it is.
    SaveSystem::savePlayerData();
    EXPECT_EQ(folderContents(), (std::vector<std::string>{"Carl.vqd", "Renamed.vqd"}));
}

// A profile whose stored name is not UTF-8 (a damaged or hand-made file) keeps the name it is
// filed under: the state dump can write it, and the next save goes to the same file.
TEST_F(ProfileFiles, ANameThatIsNotUtf8GivesWayToTheFilesName) {
    SerializableData data;
    // The byte FF never occurs in UTF-8, and the C3 in the avatar must be followed by a
    // continuation byte, which "l" is not.
    data.PlayerName = "A\xFFnn";
    data.PlayerAvatar = "ma\xC3le";
    data.PlayerMoney = 1234;
    ASSERT_TRUE(zw::RecordFile::write(file("Ann.vqd"), zw::toRecord("SerializableData", data), nullptr));
    PlayerInformation::createPlayer("Someone", "None");
    ASSERT_TRUE(PlayerInformation::loadPlayerData("Ann"));
    EXPECT_EQ(PlayerInformation::PlayerName, "Ann");
    // The name gives way as a whole, but in the avatar just the stray byte becomes U+FFFD and the
    // letters around it stay.
    EXPECT_EQ(PlayerInformation::PlayerAvatar, "ma\uFFFDle");
    EXPECT_EQ(PlayerInformation::PlayerMoney, 1234);
    zw::World w;
    EXPECT_NO_THROW((void)zw::dumpState(w, zw::TypeRegistry::global()).dump());
    ASSERT_TRUE(SaveSystem::savePlayerData());
    // A single file shows that the save used the name taken from the file and not the damaged one.
    EXPECT_EQ(folderContents(), (std::vector<std::string>{"Ann.vqd"}));
}

// Each kind of name that could place the file outside the data folder: nothing is written or
// read, and one line says why.
TEST_F(ProfileFiles, NamesThatWouldLeaveTheDataFolderAreRefused) {
    const std::filesystem::path parent = std::filesystem::path(dir()).parent_path();
    // If the test folder were /t/abc, this would be "abc-escape", and the name "../abc-escape"
    // would point to /t/abc-escape.vqd beside the folder.
    const std::string outsideName = std::filesystem::path(dir()).filename().string() + "-escape";
    // The subfolder has to exist, otherwise a save to "sub/evil" would fail for want of a folder
    // and the refusal would go untested.
    std::filesystem::create_directory(file("sub"));
    struct Case {
        const char* kind;
        // A std::string built with an explicit length keeps a NUL inside the name: the last case
        // has 8 characters, where a plain C string would end after "nul".
        std::string name;
    };
    const std::vector<Case> cases = {
        {"parent folder", "../" + outsideName},
        {"subfolder", "sub/evil"},
        {"absolute path", "/tmp/" + outsideName},
        {"dot", "."},
        {"dot dot", ".."},
        {"backslash", "..\\evil"},
        {"control character", "tab\there"},
        {"NUL inside", std::string("nul\0.txt", 8)},
    };
    // A failed ASSERT leaves the test at once and would skip the setEcho(true) at the end, so the
    // checks in between are EXPECTs.
    zw::Log::setEcho(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        PlayerInformation::createPlayer(c.name, "None");
        zw::Log::clear();
        EXPECT_FALSE(SaveSystem::savePlayerData());
        EXPECT_TRUE(zw::Log::contains("refused"));
        EXPECT_EQ(folderContents(), std::vector<std::string>{"sub"});
        EXPECT_TRUE(std::filesystem::is_empty(file("sub")));
        EXPECT_FALSE(std::filesystem::exists(parent / (outsideName + ".vqd")));
        EXPECT_FALSE(std::filesystem::exists("/tmp/" + outsideName + ".vqd"));
    }

    // A real profile where the parent-folder name points is not read through it.
    PlayerInformation::createPlayer("Escaped", "None");
    PlayerInformation::PlayerMoney = 5555;
    SaveSystem::savePlayerData();
    // The profile is saved under an acceptable name and then moved, since a save under the bad
    // name would be refused.
    std::filesystem::rename(file("Escaped.vqd"), parent / (outsideName + ".vqd"));
    PlayerInformation::createPlayer("Here", "None");
    const std::vector<std::string> before = dump(reflectPlayerInformation);
    zw::Log::clear();
    EXPECT_FALSE(SaveSystem::loadPlayerData("../" + outsideName));
    PlayerInformation::loadPlayerData("../" + outsideName);
    EXPECT_EQ(dump(reflectPlayerInformation), before);
    EXPECT_TRUE(zw::Log::contains("refused"));
    // A refused name must not be reported as a missing file, which would suggest that the path had
    // been looked up.
    EXPECT_FALSE(zw::Log::contains("File is not found in"));
    // This file lies beside the test folder and not in it, so the test removes it itself.
    std::filesystem::remove(parent / (outsideName + ".vqd"));
    zw::Log::setEcho(true);
}

TEST_F(ProfileFiles, AnUnreadableProfileEndsTheActionAndChangesNothing) {
    PlayerInformation::createPlayer("Dee", "female");
    SaveSystem::savePlayerData();
    const std::string good = bytesOf(file("Dee.vqd"));
    // Another profile is current during the loads, so any value taken from Dee's file would show
    // as a change.
    PlayerInformation::createPlayer("Other", "None");
    const std::vector<std::string> before = dump(reflectPlayerInformation);

    SerializableData data;
    zw::Record wrongKind = zw::toRecord("SerializableData", data);
    // The record still encodes as a well-formed file. The fault is that PlayerMoney, a whole
    // number in the profile, now holds a float.
    wrongKind.set("PlayerMoney", 3.5f);
    const std::vector<std::uint8_t> wrongBytes = zw::RecordFile::encode(wrongKind);
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"random", std::string(64, '\x5A')},
        {"a field of the wrong kind", std::string(wrongBytes.begin(), wrongBytes.end())},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        writeBytes(file("Dee.vqd"), bytes);
        EXPECT_FALSE(PlayerInformation::loadPlayerData("Dee"));
        EXPECT_EQ(dump(reflectPlayerInformation), before);
        // A failed load must neither repair nor delete the file.
        EXPECT_EQ(bytesOf(file("Dee.vqd")), bytes);
    }

    // A whole record of another class is simply not a profile.
    Player notAProfile;
    zw::RecordFile::write(file("Dee.vqd"), zw::toRecord("Player", notAProfile), nullptr);
    EXPECT_FALSE(SaveSystem::loadPlayerData("Dee"));
    // The two results differ here. SaveSystem says that no profile was loaded, while
    // PlayerInformation returns true although nothing changed, so its true does not prove that a
    // profile was read. For the unreadable files above it returned false.
    EXPECT_TRUE(PlayerInformation::loadPlayerData("Dee"));
    EXPECT_EQ(dump(reflectPlayerInformation), before);
}

TEST_F(ProfileFiles, AProfileSaveThatFailsMidwaySaysSoAndKeepsTheOldFile) {
    PlayerInformation::createPlayer("Eve", "female");
    SaveSystem::savePlayerData();
    const std::string old = bytesOf(file("Eve.vqd"));
    PlayerInformation::PlayerMoney = 9;
    // The write breaks off after 20 bytes, and this stays in force until
    // clearWriteFailureForTesting.
    zw::setWriteFailureForTesting(20);
    // Serials are compared because an earlier notice may still be the last one. A rise of exactly
    // one means that this save gave one notice.
    const std::uint64_t before = zw::App::lastNotice().serial;
    EXPECT_FALSE(SaveSystem::savePlayerData());
    const zw::App::Notice notice = zw::App::lastNotice();
    EXPECT_EQ(notice.serial, before + 1);
    // Just the beginning is fixed; the cause follows in the brackets.
    EXPECT_EQ(notice.text.rfind("The profile could not be saved (", 0), 0u) << notice.text;
    zw::clearWriteFailureForTesting();
    EXPECT_EQ(bytesOf(file("Eve.vqd")), old);
    // Nothing half-written may remain beside the old file.
    EXPECT_EQ(folderContents(), std::vector<std::string>{"Eve.vqd"});
}

} // namespace
