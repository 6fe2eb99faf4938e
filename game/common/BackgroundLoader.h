// What a menu asks of the scene loader carried by its LoaderController object: load a scene by
// build number in the background, behind the loading panel. LoaderControl (game/scenes) is
// one; the map, in a folder below the loader's, asks its LoaderController for this rather than
// for LoaderControl itself, so the folders keep pointing one way.
#pragma once

#include <cstdint>

class BackgroundLoader {
public:
    virtual void LoadScene(std::int32_t sceneIndex) = 0;

protected:
    ~BackgroundLoader() = default;
};
