// The desktop backend: drains SDL's event queue each frame and turns keyboard, mouse, finger,
// game controller and text events into input events. Window-level events (close, resize) are passed on too, so the
// program around it can stop cleanly.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/input/InputBackend.h"

struct SDL_Window;

namespace zw {

class SdlInputBackend final : public InputBackend {
public:
    // `window` gives the size that positions are measured against. SDL's video subsystem must
    // be initialised. Starts SDL text input for text entry fields.
    explicit SdlInputBackend(SDL_Window* window);
    ~SdlInputBackend() override;

    void poll(std::vector<InputEvent>& out) override;
    Vec2 screenSize() const override;

    // Called when the player closes the window.
    void setOnQuit(std::function<void()> onQuit) { onQuit_ = std::move(onQuit); }

    // Only window events (close, resize) are handled; input events are dropped. For automated
    // play on a desktop, where a script is the input.
    void setWindowEventsOnly(bool on) { windowOnly_ = on; }

private:
    SDL_Window* window_;
    // Open controllers by their instance id; plugged in and out while the game runs.
    std::vector<std::pair<std::int64_t, void*>> pads_;
    void openPad(int deviceIndex);
    void closePad(std::int64_t id);
    std::function<void()> onQuit_;
    bool windowOnly_ = false;
};

// SDL's key code to ours; Key::Unknown for keys we do not name.
Key keyFromSdl(int sdlKeycode);

} // namespace zw
