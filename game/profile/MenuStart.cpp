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
zw::Image* imageOf(const zw::Ref<zw::Button>& b) { return b ? b->object().get<zw::Image>() : nullptr; }

// Colours are given on a 0-255 scale; what reaches the screen is clamped to 0-1.
zw::Color drawn(const zw::Color& c) {
    return {zw::clamp01(c.r), zw::clamp01(c.g), zw::clamp01(c.b), zw::clamp01(c.a)};
}

std::string withoutExtension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}
} // namespace

bool MenuStart::listsAsProfile(const std::string& fileName) {
    if (fileName == GameSettings::kFileName) return false;
    return fileName.find(".tmp-") == std::string::npos;
}

std::string MenuStart::nameProblem(const std::string& name) {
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
    if (zw::Image* img = imageOf(button_male)) maleSprite = img->picture;
    if (zw::Image* img = imageOf(button_female)) femaleSprite = img->picture;
    if (zw::SceneObject* o = world().find("Dropdown_Players")) playersList = o->get<zw::DropDown>();
    nameProblemText = world().find("Text_NameProblem");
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
    if (isPlayerListLoaded) return;
    namespace fs = std::filesystem;
    const std::string dir = zw::App::dataDir() + "/";
    bool any = false;
    fs::file_time_type newest{};
    for (const std::string& file : zw::listFiles(dir, "")) {
        if (!listsAsProfile(file)) continue;
        const std::string name = zw::validUtf8(withoutExtension(file)); // a file name may hold any bytes
        if (playersList) playersList->AddOption(name);
        std::error_code ec;
        const fs::file_time_type written = fs::last_write_time(dir + file, ec);
        if (ec) continue;
        if (!any || written > newest) {
            any = true;
            newest = written;
            if (playersList) playersList->setCaption(name);
        }
    }
    isPlayerListLoaded = true;
}

void MenuStart::startGame(std::string sceneToOpen) {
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

void MenuStart::showNewPlayerDialog() {
    if (nameProblemText) nameProblemText->setActive(false);
    if (newPlayerPanel) newPlayerPanel->setActive(true);
}

void MenuStart::choosePlayer() {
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
    // An empty name would make a file named after nothing; one that leaves the data folder is
    // refused by the save anyway. Either way nothing is created and the panel stays, saying why.
    const std::string problem = nameProblem(typed);
    if (!problem.empty()) {
        if (nameProblemText) {
            if (zw::TextLabel* label = nameProblemText->get<zw::TextLabel>()) label->text = problem;
            nameProblemText->setActive(true);
        }
        return;
    }
    activePlayerName = typed;
    showName();
    showPhoto(activePhotoName);
    PlayerInformation::createPlayer(activePlayerName, activePhotoName);
    hidePanels();
    if (!SaveSystem::savePlayerData()) return;
    if (playersList) playersList->ClearOptions();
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
    if (zw::Image* m = imageOf(button_male)) m->color = drawn(maleActive ? photo_active_color : photo_nonActive_color);
    if (zw::Image* f = imageOf(button_female)) f->color = drawn(maleActive ? photo_nonActive_color : photo_active_color);
}

void MenuStart::showPhoto(const std::string& avatar) {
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
    r.method("startGame", &MenuStart::startGame);
    r.method("loadPlayersList", &MenuStart::loadPlayersList);
    r.method("playerChooseDialogShow", &MenuStart::playerChooseDialogShow);
    r.method("choosePlayer", &MenuStart::choosePlayer);
    r.method("showNewPlayerDialog", &MenuStart::showNewPlayerDialog);
    r.method("setPhotoMale", &MenuStart::setPhotoMale);
    r.method("setPhotoFemale", &MenuStart::setPhotoFemale);
    r.method("createPlayer", &MenuStart::createPlayer);
    r.method("exitGame", &MenuStart::exitGame);
}
