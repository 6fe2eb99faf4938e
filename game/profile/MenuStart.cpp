/*
 * Runs the menu's player selection: it lists the profiles in the data folder, loads or creates
 * one, and opens a scene once a player is chosen. onStart() looks up the widgets by name and the
 * other methods use what it found, skipping any that are absent. The chosen player lives in
 * PlayerInformation, outside this component, so a later visit to the menu can show it again.
 * Choosing and creating both end by showing name and photo, hiding the panels and saving.
 */
#include "game/profile/MenuStart.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/io/App.h"
#include "engine/io/Files.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextLabel.h"
#include "game/profile/GameSettings.h"
#include "game/profile/PlayerInformation.h"
#include "game/profile/SaveSystem.h"

namespace {
// Null when there is no button or its object has no image, so callers test the result.
zw::Image* imageOf(const zw::Ref<zw::Button>& b) { return b ? b->object().get<zw::Image>() : nullptr; }

// Colours are given on a 0-255 scale; what reaches the screen is clamped to 0-1.
zw::Color drawn(const zw::Color& c) {
    return {zw::clamp01(c.r), zw::clamp01(c.g), zw::clamp01(c.b), zw::clamp01(c.a)};
}

std::string withoutExtension(const std::string& name) {
    // Only the last dot counts: "J.R.vqd" gives "J.R".
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}
} // namespace

bool MenuStart::listsAsProfile(const std::string& fileName) {
    // Profiles only: not the progress file, the settings, the lock or a save's temporary files.
    constexpr std::string_view kProfile = ".vqd";
    // Strictly longer than the extension, so a file called just ".vqd", which would list as an
    // empty name, is left out.
    return fileName.size() > kProfile.size() && fileName.ends_with(kProfile);
}

std::string MenuStart::nameProblem(const std::string& name) {
    // all_of is true for an empty range, so an empty name gets this answer as well as one of
    // blanks only.
    if (std::all_of(name.begin(), name.end(), [](unsigned char c) { return c == ' ' || c == '\t'; }))
        return "Type a name first";
    if (!zw::isSafeBaseName(name)) return "A name cannot contain / or \\, nor be . or ..";
    return "";
}

void MenuStart::onStart() {
    choosePlayerPanel = world().find("PlayerChoosePanel");
    newPlayerPanel = world().find("NewPlayerPanel");
    if (zw::SceneObject* o = world().find("Button_male")) button_male = o->get<zw::Button>();
    if (zw::SceneObject* o = world().find("Button_female")) button_female = o->get<zw::Button>();
    // The two photo buttons supply the pictures showPhoto() uses, so they are read before the
    // chosen player's photo is shown below.
    if (zw::Image* img = imageOf(button_male)) maleSprite = img->picture;
    if (zw::Image* img = imageOf(button_female)) femaleSprite = img->picture;
    if (zw::SceneObject* o = world().find("Dropdown_Players")) playersList = o->get<zw::DropDown>();
    nameProblemText = world().find("Text_NameProblem");
    noPlayersText = world().find("Text_NoPlayers");
    if (nameProblemText) nameProblemText->setActive(false);
    loadPlayersList();
    hidePanels();
    // Back in the menu later in the run: the player chosen before is still the one playing.
    if (PlayerInformation::PlayerIsChoosen) {
        activePlayerName = PlayerInformation::PlayerName;
        showName();
        showPhoto(PlayerInformation::PlayerAvatar);
    }
}

void MenuStart::loadPlayersList() {
    // Guards against listing each profile twice; createPlayer() clears the flag when it wants a
    // fresh list.
    if (isPlayerListLoaded) return;
    namespace fs = std::filesystem;
    const std::string dir = zw::App::dataDir() + "/";
    bool any = false;
    fs::file_time_type newest{};
    int listed = 0;
    for (const std::string& file : zw::listFiles(dir, "")) {
        if (!listsAsProfile(file)) continue;
        const std::string name = zw::validUtf8(withoutExtension(file)); // a file name may hold any bytes
        if (playersList) playersList->AddOption(name);
        ++listed;
        std::error_code ec;
        const fs::file_time_type written = fs::last_write_time(dir + file, ec);
        // A file whose time cannot be read stays in the list but cannot become the caption.
        if (ec) continue;
        // The first readable time is taken whatever its value, since a default file time need not
        // be earlier than real ones. After that a later one wins: of profiles written at 10:00 and
        // 12:00 the second ends up as the caption, and a tie keeps the one listed first.
        if (!any || written > newest) {
            any = true;
            newest = written;
            if (playersList) playersList->setCaption(name);
        }
    }
    isPlayerListLoaded = true;
    if (noPlayersText) noPlayersText->setActive(listed == 0);
}

void MenuStart::startGame(std::string sceneToOpen) {
    // Without a player no scene is loaded; the choose panel opens instead, and the game has to be
    // started again after choosing.
    if (!PlayerInformation::PlayerIsChoosen) {
        playerChooseDialogShow();
        return;
    }
    if (zw::SceneManager* scenes = world().system<zw::SceneManager>()) scenes->load(sceneToOpen);
}

void MenuStart::playerChooseDialogShow() {
    if (choosePlayerPanel) choosePlayerPanel->setActive(true);
    if (newPlayerPanel) newPlayerPanel->setActive(false);
}

void MenuStart::sayNameProblem(const std::string& text) {
    if (!nameProblemText) return;
    if (zw::TextLabel* label = nameProblemText->get<zw::TextLabel>()) label->text = text;
    nameProblemText->setActive(true);
}

void MenuStart::showNewPlayerDialog() {
    // Opening the dialog drops a pending overwrite question, so a press from an earlier visit does
    // not count as the first of two.
    overwriteAsked.clear();
    if (nameProblemText) nameProblemText->setActive(false);
    if (newPlayerPanel) newPlayerPanel->setActive(true);
}

void MenuStart::choosePlayer() {
    // The caption is the selection: loadPlayersList() presets it to the most recently written
    // profile.
    const std::string name = playersList ? playersList->caption() : std::string();
    if (!PlayerInformation::loadPlayerData(name)) return; // the file exists but cannot be read
    activePlayerName = PlayerInformation::PlayerName;
    showName();
    showPhoto(PlayerInformation::PlayerAvatar);
    PlayerInformation::PlayerIsChoosen = true;
    hidePanels();
    SaveSystem::savePlayerData();
}

void MenuStart::createPlayer() {
    std::string typed;
    if (zw::SceneObject* o = world().find("Input_name"))
        if (zw::TextInput* in = o->get<zw::TextInput>()) typed = in->text;
    // "Ada " and "Ada" are one player to whoever reads the list.
    const std::size_t first = typed.find_first_not_of(" \t");
    // For "  Ada " first is 2 and the last non-blank is at 4, so 4 - 2 + 1 = 3 characters remain.
    // Blanks only give an empty string, which nameProblem() then reports.
    typed = first == std::string::npos ? std::string() : typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
    // An empty name would make a file named after nothing; one that leaves the data folder is
    // refused by the save anyway. Either way nothing is created and the panel stays, saying why.
    const std::string problem = nameProblem(typed);
    if (!problem.empty()) {
        sayNameProblem(problem);
        return;
    }
    // Another player's profile under that name would be replaced: the first press asks, a second
    // press with the same name replaces it.
    if (zw::fileExists(zw::App::dataDir() + "/" + typed + ".vqd") && overwriteAsked != typed) {
        overwriteAsked = typed;
        sayNameProblem("Overwrite " + typed + "? Press Create again to replace that player.");
        return;
    }
    // Forgotten once accepted, so a later attempt to create the same name has to ask again.
    overwriteAsked.clear();
    activePlayerName = typed;
    showName();
    showPhoto(activePhotoName);
    PlayerInformation::createPlayer(activePlayerName, activePhotoName);
    hidePanels();
    // When the save fails the list is left as it was, since no new profile can be counted on.
    if (!SaveSystem::savePlayerData()) return;
    if (playersList) playersList->ClearOptions();
    // Must be reset after emptying the list, or loadPlayersList() would return at once and leave
    // it empty.
    isPlayerListLoaded = false;
    loadPlayersList();
}

void MenuStart::setPhotoMale() {
    activePhotoName = "male";
    tintPhotos(true);
}

void MenuStart::setPhotoFemale() {
    activePhotoName = "female";
    tintPhotos(false);
}

void MenuStart::tintPhotos(bool maleActive) {
    // Exactly one of the two photos gets the active colour; the other always gets the inactive
    // one.
    if (zw::Image* m = imageOf(button_male)) m->color = drawn(maleActive ? photo_active_color : photo_nonActive_color);
    if (zw::Image* f = imageOf(button_female)) f->color = drawn(maleActive ? photo_nonActive_color : photo_active_color);
}

void MenuStart::showPhoto(const std::string& avatar) {
    // An avatar other than "male" or "female", such as an empty one when no photo was picked,
    // leaves the shown picture as it is.
    const zw::Asset<zw::Picture>* pic = avatar == "male" ? &maleSprite : avatar == "female" ? &femaleSprite : nullptr;
    if (!pic) return;
    if (zw::SceneObject* o = world().find("Image_PlayerPhoto"))
        if (zw::Image* img = o->get<zw::Image>()) {
            img->picture = *pic;
            img->color = zw::Color::white(); // the scene may dim it while no photo is shown
        }
}

void MenuStart::showName() {
    if (zw::SceneObject* o = world().find("Text_PlayerName"))
        if (zw::TextLabel* label = o->get<zw::TextLabel>()) label->text = activePlayerName;
}

void MenuStart::hidePanels() {
    if (newPlayerPanel) newPlayerPanel->setActive(false);
    if (choosePlayerPanel) choosePlayerPanel->setActive(false);
}

void MenuStart::reflect(zw::Reflect& r) {
    ZW_METHODS(r, MenuStart, startGame, loadPlayersList, playerChooseDialogShow, choosePlayer,
               showNewPlayerDialog, setPhotoMale, setPhotoFemale, createPlayer, exitGame);
}
