// Loads a scene by name in the background, showing its own loading canvas with the raw load
// progress. It outlives the scene that made it, together with its canvas and progress bar.
//
// Only one is kept: a scene that holds one is loaded again and again (the menu), and a second
// kept copy would draw a second loading canvas over the first. So a SceneLoader created while
// another is kept removes its own objects.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace zw {
class Canvas;
class SceneObject;
class Slider;
struct SceneLoadOperation;
} // namespace zw

class SceneLoader : public zw::Component {
    ZW_COMPONENT(SceneLoader)
public:
    zw::Ref<zw::Slider> progressBar;
    zw::Ref<zw::Canvas> loadingCanvas;

    void loadScene(std::string sceneName);
    bool loading() const { return operation != nullptr; }

    void onCreate() override;
    void reflect(zw::Reflect& r) override;

private:
    zw::Routine load(std::string sceneName);
    // The roots of the objects to keep: its own, the canvas's and the progress bar's.
    std::vector<zw::SceneObject*> keptRoots() const;

    std::shared_ptr<zw::SceneLoadOperation> operation;
};
