// The start menu: choose a saved profile from a drop-down list or create one with a name and a
// male or female photo; the game starts only once a player is chosen. Works on the class-wide
// PlayerInformation and the profile files, never on PlayerInfo or the progress file.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace zw {
class SceneObject;
class Button;
class DropDown;
struct Picture;
} // namespace zw

class MenuStart : public zw::Component {
    ZW_COMPONENT(MenuStart)
public:
    void startGame(std::string sceneToOpen);
    void loadPlayersList();
    void playerChooseDialogShow();
    void choosePlayer();
    void showNewPlayerDialog();
    void setPhotoMale();
    void setPhotoFemale();
    void createPlayer();
    void exitGame() {}

    // Whether a file of the data folder is listed as a player: profile files (.vqd) only. The
    // list shows each name without its extension, in listing order.
    static bool listsAsProfile(const std::string& fileName);

    // Why a typed name cannot become a profile, or "" when it can.
    static std::string nameProblem(const std::string& name);

    const std::string& photoName() const { return activePhotoName; }
    const std::string& playerName() const { return activePlayerName; }

    void onStart() override;
    void reflect(zw::Reflect& r) override;

private:
    void showPhoto(const std::string& avatar);
    void showName();
    void hidePanels();
    void tintPhotos(bool maleActive);
    void sayNameProblem(const std::string& text);

    zw::Ref<zw::SceneObject> choosePlayerPanel;
    zw::Ref<zw::SceneObject> newPlayerPanel;
    std::string activePhotoName;
    std::string activePlayerName = "Unknown";
    zw::Ref<zw::Button> button_male;
    zw::Ref<zw::Button> button_female;
    zw::Ref<zw::DropDown> playersList;
    zw::Asset<zw::Picture> maleSprite;
    zw::Asset<zw::Picture> femaleSprite;
    bool isPlayerListLoaded = false;
    std::string overwriteAsked; // the existing profile's name the player was asked about
    zw::Color photo_active_color{255, 100, 0, 200};
    zw::Color photo_nonActive_color{255, 225, 225, 200};
    // The new-player panel's line that says why a name was refused (optional in the scene).
    zw::Ref<zw::SceneObject> nameProblemText;
    // The choosing panel's line that says there are no players yet (optional in the scene).
    zw::Ref<zw::SceneObject> noPlayersText;
};
