// The start menu on a small UI built in code: listing the profiles, choosing and creating one,
// the photo tints, and starting only once a player is chosen.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/app/StateDump.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextLabel.h"
#include "game/profile/MenuStart.h"
#include "game/profile/PlayerInformation.h"
#include "game/profile/SaveSystem.h"
#include "tests/game/scenes/FlowFixture.h"

namespace {

// Sets up the start menu from named UI objects and files in the data folder, then drives MenuStart
// through its public calls and reads the labels, panels and drop-down back. The menu is handed no
// references, so the object names in build() are its link to the UI. PlayerInformation is the
// process-wide current player: choosing or creating one fills it, and SaveSystem keeps it in a
// .vqd file named after the player. Files for the list must be written before build(), since the
// menu reads the folder as it starts.
class MenuStartTest : public flow_test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // The player state is static and would carry over from the previous test, so it is cleared
        // first. The name set after it is the current player the menu goes on with when a chosen
        // profile is gone.
        PlayerInformation::clearPlayerData();
        PlayerInformation::PlayerName = "Unknown Vagabund";
    }

    // A file in the data folder, written `age` seconds ago.
    void writeFile(const std::string& name, int age) {
        // One letter is enough, as the list goes by name and age. The unnamed stream closes at the
        // end of the statement; a later close could set the time again and undo the age given
        // below.
        std::ofstream(file(name)) << "x";
        std::filesystem::last_write_time(file(name), std::filesystem::file_time_type::clock::now() - std::chrono::seconds(age));
    }
    // Saves a real profile through the game's own code, then clears the state, so the menu meets a
    // file on disk but no chosen player.
    void writeProfile(const std::string& name, const std::string& avatar) {
        PlayerInformation::createPlayer(name, avatar);
        ASSERT_TRUE(SaveSystem::savePlayerData());
        PlayerInformation::clearPlayerData();
    }

    // The menu's named objects, then the menu itself, started.
    void build() {
        std::string err;
        male = zw::Assets::load<zw::Picture>("ui/icon_zombie.png", err);
        female = zw::Assets::load<zw::Picture>("ui/icon_homer.png", err);
        ASSERT_TRUE(male && female) << err;
        zw::SceneObject& canvas = world.create("Canvas");
        canvas.add<zw::Canvas>();
        choose = &uiObject("PlayerChoosePanel", &canvas);
        zw::SceneObject& dd = uiObject("Dropdown_Players", choose);
        dropDown = &dd.add<zw::DropDown>();
        dropDown->setCaption("Pick a player");
        noPlayers = &uiObject("Text_NoPlayers", choose);
        noPlayers->add<zw::TextLabel>();
        create = &uiObject("NewPlayerPanel", &canvas);
        input = &uiObject("Input_name", create).add<zw::TextInput>();
        problem = &uiObject("Text_NameProblem", create);
        problem->add<zw::TextLabel>();
        maleButton = &uiObject("Button_male", create);
        maleButton->add<zw::Image>().picture = male;
        maleButton->add<zw::Button>();
        femaleButton = &uiObject("Button_female", create);
        femaleButton->add<zw::Image>().picture = female;
        femaleButton->add<zw::Button>();
        nameLabel = &uiObject("Text_PlayerName", &canvas).add<zw::TextLabel>();
        nameLabel->text = "No player yet";
        photo = &uiObject("Image_PlayerPhoto", &canvas).add<zw::Image>();
        // Comes last, when the objects it looks up by name exist; the frame then lets it start.
        menu = &world.create("Menu").add<MenuStart>();
        frames(1);
    }

    zw::Asset<zw::Picture> male, female;
    zw::SceneObject *choose = nullptr, *create = nullptr, *problem = nullptr, *maleButton = nullptr,
                    *femaleButton = nullptr, *noPlayers = nullptr;
    zw::DropDown* dropDown = nullptr;
    zw::TextInput* input = nullptr;
    zw::TextLabel* nameLabel = nullptr;
    zw::Image* photo = nullptr;
    MenuStart* menu = nullptr;
};

TEST_F(MenuStartTest, BothPanelsAreHiddenAtStart) {
    build();
    EXPECT_FALSE(choose->activeSelf());
    EXPECT_FALSE(create->activeSelf());
}

TEST_F(MenuStartTest, ListHoldsOnlyProfilesAndTheCaptionNamesTheNewest) {
    writeFile("Ada.vqd", 300);
    writeFile("Bert.vqd", 10); // the newest, though not last in the listing
    writeFile("Cleo.vqd", 200);
    writeFile("progress.dat", 100);               // the progress file
    writeFile("Dan.vqd.tmp-1a2b-3", 1);           // half of an atomic save
    writeFile("settings.json", 1);                // the options
    writeFile("zedway.lock", 0);                  // the running game's hold on the folder
    writeFile("notes.txt", 1);                    // anything else a player put there
    writeFile(".vqd", 1);                         // no name at all
    build();
    // Options stand in name order, while the caption goes by age: Bert at 10 seconds beats Cleo at
    // 200 and Ada at 300. Some other files are only 0 or 1 second old, so the newest is sought
    // among profiles alone.
    EXPECT_EQ(dropDown->options, (std::vector<std::string>{"Ada", "Bert", "Cleo"}));
    EXPECT_EQ(dropDown->caption(), "Bert");
    // Index 0 is Ada although the caption says Bert, so code that needs the player shown has to
    // read the caption, not the value.
    EXPECT_EQ(dropDown->value(), 0) << "the chosen option is not changed";
    EXPECT_FALSE(noPlayers->activeSelf());
}

// A file name may hold any bytes; the list shows it as UTF-8, so a query of the list (JSON)
// and the drop-down's text both take it.
TEST_F(MenuStartTest, AFileNameThatIsNotUtf8IsListedRepaired) {
    writeFile("Zo\xFF\xC3.vqd", 10);
    writeFile("Ada.vqd", 300);
    build();
    // 0xFF can't occur in UTF-8, and 0xC3 needs a continuation byte, which the dot after it isn't,
    // so each becomes a replacement character of its own.
    EXPECT_EQ(dropDown->options, (std::vector<std::string>{"Ada", "Zo\uFFFD\uFFFD"}));
    EXPECT_EQ(dropDown->caption(), "Zo\uFFFD\uFFFD");
    menu->playerChooseDialogShow();
    zw::StateQuery q;
    q.names = {"Dropdown_Players"};
    q.components = {"DropDown"};
    std::string text;
    ASSERT_NO_THROW(text = zw::queryState(world, zw::TypeRegistry::global(), q).dump());
    EXPECT_NE(text.find("Zo\uFFFD\uFFFD"), std::string::npos) << text;
}

TEST_F(MenuStartTest, AFolderWithoutProfilesSaysThereAreNoPlayersYet) {
    writeFile("progress.dat", 1);
    writeFile("settings.json", 1);
    build();
    EXPECT_TRUE(dropDown->options.empty());
    EXPECT_EQ(dropDown->caption(), "Pick a player");
    EXPECT_TRUE(noPlayers->activeSelf());

    menu->showNewPlayerDialog();
    input->text = "Ada";
    menu->createPlayer();
    EXPECT_EQ(dropDown->options, std::vector<std::string>{"Ada"});
    EXPECT_FALSE(noPlayers->activeSelf());
}

TEST_F(MenuStartTest, StartGameAsksForAPlayerUntilOneIsChosen) {
    writeProfile("Ada", "female");
    build();
    menu->startGame("One");
    frames(1);
    EXPECT_EQ(scenes.activeName(), "Zero");
    EXPECT_TRUE(choose->activeSelf());

    menu->choosePlayer();
    EXPECT_TRUE(PlayerInformation::PlayerIsChoosen);
    EXPECT_FALSE(choose->activeSelf());
    EXPECT_EQ(nameLabel->text, "Ada");
    EXPECT_EQ(photo->picture.get(), female.get());
    // An unusual scale, so that a reset to 0 or 1 would be noticed.
    world.time().scale = 0.0001f;
    menu->startGame("One");
    frames(1);
    EXPECT_EQ(scenes.activeName(), "One");
    EXPECT_EQ(world.time().scale, 0.0001f) << "starting leaves the time scale alone";
}

TEST_F(MenuStartTest, ACaptionNamingNoProfileGoesOnWithTheCurrentOne) {
    writeFile("Gone.vqd", 10);
    build();
    ASSERT_EQ(dropDown->caption(), "Gone");
    std::filesystem::remove(file("Gone.vqd")); // deleted while the menu was open
    zw::Log::clear();
    // The load fails and logs the path, but the menu carries on: the name from SetUp() stays, is
    // saved to a file of its own and counts as chosen. The log was cleared just before, so the
    // message comes from this call.
    menu->choosePlayer();
    EXPECT_TRUE(zw::Log::contains("File is not found in" + file("Gone.vqd")));
    EXPECT_TRUE(PlayerInformation::PlayerIsChoosen);
    EXPECT_EQ(nameLabel->text, "Unknown Vagabund");
    EXPECT_TRUE(zw::fileExists(file("Unknown Vagabund.vqd")));
}

TEST_F(MenuStartTest, CreatingSavesChoosesAndRefreshesTheList) {
    writeProfile("Ada", "female");
    build();
    menu->showNewPlayerDialog();
    // Ada is female on disk, so "male" read back at the end proves that the second press replaced
    // the file.
    menu->setPhotoMale();
    input->text = "Ada"; // an existing name: asked first, then its file is replaced
    menu->createPlayer();
    EXPECT_FALSE(PlayerInformation::PlayerIsChoosen);
    EXPECT_TRUE(create->activeSelf());
    EXPECT_EQ(problem->get<zw::TextLabel>()->text, "Overwrite Ada? Press Create again to replace that player.");
    menu->createPlayer();
    EXPECT_TRUE(PlayerInformation::PlayerIsChoosen);
    EXPECT_FALSE(create->activeSelf());
    EXPECT_EQ(nameLabel->text, "Ada");
    EXPECT_EQ(photo->picture.get(), male.get());
    EXPECT_EQ(dropDown->options, std::vector<std::string>{"Ada"});
    // Empties the state so that the avatar below comes from the file and not from memory.
    PlayerInformation::clearPlayerData();
    ASSERT_TRUE(PlayerInformation::loadPlayerData("Ada"));
    EXPECT_EQ(PlayerInformation::PlayerAvatar, "male");
}

TEST_F(MenuStartTest, WithoutAPhotoTheAvatarIsEmptyAndThePhotoStays) {
    build();
    // Gives the photo a picture first; with an empty one, staying unchanged and being cleared
    // would look alike.
    photo->picture = female;
    menu->showNewPlayerDialog();
    input->text = "Nobody";
    menu->createPlayer();
    EXPECT_EQ(PlayerInformation::PlayerAvatar, "");
    EXPECT_EQ(photo->picture.get(), female.get());
    EXPECT_EQ(dropDown->options, std::vector<std::string>{"Nobody"});
}

TEST_F(MenuStartTest, PickingMaleThenFemaleTintsOnlyTheFemaleButton) {
    build();
    const zw::Color yellow{1, 1, 0, 1}, plain{1, 1, 1, 1};
    auto tint = [](zw::SceneObject* b) { return b->get<zw::Image>()->color; };
    menu->setPhotoMale();
    EXPECT_EQ(tint(maleButton), yellow);
    EXPECT_EQ(tint(femaleButton), plain);
    // The second pick has to take the yellow off the first button as well as put it on its own.
    menu->setPhotoFemale();
    EXPECT_EQ(menu->photoName(), "female");
    EXPECT_EQ(tint(maleButton), plain);
    EXPECT_EQ(tint(femaleButton), yellow);
}

TEST_F(MenuStartTest, ARefusedNameCreatesNothingAndSaysWhy) {
    for (const char* name : {"", "   ", "../up", "a/b", ".."}) {
        SCOPED_TRACE(name);
        build();
        menu->showNewPlayerDialog();
        input->text = name;
        menu->createPlayer();
        EXPECT_FALSE(PlayerInformation::PlayerIsChoosen);
        EXPECT_TRUE(create->activeSelf()) << "the panel stays open";
        EXPECT_TRUE(problem->activeSelf());
        EXPECT_FALSE(problem->get<zw::TextLabel>()->text.empty());
        EXPECT_EQ(nameLabel->text, "No player yet");
        EXPECT_TRUE(folderContents().empty());
        // Typing again starts with the reason gone.
        menu->showNewPlayerDialog();
        EXPECT_FALSE(problem->activeSelf());
        std::string err;
        // Goes back to a fresh Zero, or the next build() would add a second set of objects under
        // the same names.
        ASSERT_TRUE(scenes.loadNow(world, "Zero", &err)) << err;
    }
}

// The question is asked again for another name, or when the panel is opened anew: the second
// press replaces a profile only when it follows the question about that same name.
TEST_F(MenuStartTest, OverwritingAProfileNeedsTheSecondPressForTheSameName) {
    writeProfile("Ada", "female");
    writeProfile("Bert", "female");
    build();
    // Clears before loading, so the answer comes from disk. It uses EXPECT because ASSERT returns
    // without a value and can't stand in a lambda that returns one.
    const auto avatarOf = [](const std::string& name) {
        PlayerInformation::clearPlayerData();
        EXPECT_TRUE(PlayerInformation::loadPlayerData(name));
        return PlayerInformation::PlayerAvatar;
    };
    menu->showNewPlayerDialog();
    menu->setPhotoMale();
    input->text = " Ada ";
    menu->createPlayer();  // asked about Ada: the spaces round a name are not part of it
    input->text = "Bert";
    menu->createPlayer();  // asked about Bert instead
    menu->showNewPlayerDialog();
    menu->setPhotoMale();
    input->text = "Bert";
    menu->createPlayer();  // the panel was opened anew: asked again
    // Three presses, three questions: about Ada, about Bert, and about Bert again after reopening.
    // Both files are still as first written.
    EXPECT_EQ(avatarOf("Ada"), "female");
    EXPECT_EQ(avatarOf("Bert"), "female");
    input->text = "Bert";
    // The fourth press follows the question about Bert with the same name, so this one replaces
    // Bert and leaves Ada alone.
    menu->createPlayer();
    EXPECT_EQ(avatarOf("Bert"), "male");
    EXPECT_EQ(avatarOf("Ada"), "female");
}

} // namespace
