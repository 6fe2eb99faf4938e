// Loads a scene by build number in the background behind a loading panel: a progress slider
// and one hint drawn from Messages. Also the scene's way to quit and to open a web link.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "game/common/BackgroundLoader.h"

namespace zw {
class SceneObject;
class TextLabel;
struct SceneLoadOperation;
} // namespace zw

class LoaderControl : public zw::Component, public BackgroundLoader {
    ZW_COMPONENT(LoaderControl)
public:
    zw::Ref<zw::SceneObject> loadingPanel; // shown when a load starts
    zw::Ref<zw::SceneObject> slider;       // carries the Slider that shows the progress
    zw::Ref<zw::TextLabel> MessageText;    // receives the hint; may be unset
    std::vector<std::string> Messages;     // the hints; may be empty

    void LoadScene(std::int32_t sceneIndex) override;
    // The level picked on the map; a level still coming soon (the fifth, 8) is refused.
    void LoadCurrentLevel();
    void QuitGame();
    void OpenLink(std::string link);

    // The hint shown for a list of `count` hints: uniform over all of them; -1 with none.
    static int hintIndex(zw::Random& random, std::size_t count);
    // Slider value for a reported load progress (0 → 0.9 while loading).
    static float sliderValue(float progress);

    void reflect(zw::Reflect& r) override;

private:
    zw::Routine loading(std::shared_ptr<zw::SceneLoadOperation> op);

    std::shared_ptr<zw::SceneLoadOperation> latest_; // the load asked for last
};
