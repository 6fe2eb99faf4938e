/*
 * Turns SDL's event queue into the engine's InputEvents, with positions in drawable pixels counted
 * from the bottom. Each poll first works out the window-to-drawable scale, then drains the queue,
 * passing every event through a window stage (quit, close, resize) and, unless only window events
 * are wanted, an input stage that translates through the small SDL-to-engine lookups. Controllers
 * are opened and closed from within that same loop as SDL announces them, and their handles stay
 * in a list keyed by instance id until they are unplugged or the backend is destroyed.
 */
#include "engine/input/sdl/SdlInputBackend.h"

#include <SDL.h>

namespace zw {

// Letters, digits and F-keys are mapped by offset, so those runs in Key must stay contiguous and
// in SDL's order: SDLK_c lies 2 past SDLK_a and gives Key::A + 2, which is Key::C. Inserting a key
// inside a run would shift the ones after it.
Key keyFromSdl(int code) {
    if (code >= SDLK_a && code <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_SPACE: return Key::Space;
    case SDLK_ESCAPE: return Key::Escape;
    // The keypad's Enter is folded into Return, so callers can't tell the two apart.
    case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftCtrl;
    case SDLK_RCTRL: return Key::RightCtrl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    default: return Key::Unknown;
    }
}

// Text input is switched on for the backend's whole life, because SDL sends SDL_TEXTINPUT events
// only while it is active.
SdlInputBackend::SdlInputBackend(SDL_Window* window) : window_(window) {
    SDL_StartTextInput();
}

SdlInputBackend::~SdlInputBackend() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    SDL_StopTextInput();
}

// Takes a device index, which is valid only at the moment of plugging in. The pad is stored under
// its instance id instead, since later button, axis and removal events carry that id.
void SdlInputBackend::openPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    const std::int64_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    for (auto& p : pads_)
        if (p.first == id) { // SDL reports a pad present at start-up again as added
            // SDL counts opens of the same controller, so this gives back only the extra one and
            // the stored handle stays open.
            SDL_GameControllerClose(pad);
            return;
        }
    pads_.emplace_back(id, pad);
}

// Expects an instance id, not a device index. An id that isn't in the list is ignored.
void SdlInputBackend::closePad(std::int64_t id) {
    for (auto it = pads_.begin(); it != pads_.end(); ++it)
        if (it->first == id) {
            SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
            pads_.erase(it);
            return;
        }
}

namespace {

// Writes `out` only when it returns true; callers pass an uninitialised variable and must not read
// it after false.
bool padButtonFromSdl(int b, PadButton& out) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A: out = PadButton::A; return true;
    case SDL_CONTROLLER_BUTTON_B: out = PadButton::B; return true;
    case SDL_CONTROLLER_BUTTON_X: out = PadButton::X; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = PadButton::Y; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Back; return true;
    case SDL_CONTROLLER_BUTTON_GUIDE: out = PadButton::Guide; return true;
    case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = PadButton::LeftStick; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = PadButton::RightStick; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = PadButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = PadButton::RightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::DpadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::DpadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::DpadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::DpadRight; return true;
    default: return false;
    }
}

bool padAxisFromSdl(int a, PadAxis& out) {
    switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: out = PadAxis::LeftX; return true;
    case SDL_CONTROLLER_AXIS_LEFTY: out = PadAxis::LeftY; return true;
    case SDL_CONTROLLER_AXIS_RIGHTX: out = PadAxis::RightX; return true;
    case SDL_CONTROLLER_AXIS_RIGHTY: out = PadAxis::RightY; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = PadAxis::LeftTrigger; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = PadAxis::RightTrigger; return true;
    default: return false;
    }
}

} // namespace

// In the drawable's pixels, which the UI is laid out in; SDL gives the mouse in window units,
// fewer than those on a high-density screen (a phone's browser).
Vec2 SdlInputBackend::screenSize() const {
    // This size stands when there is no window.
    int w = 1280, h = 720;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlInputBackend::poll(std::vector<InputEvent>& out) {
    const Vec2 size = screenSize();
    int windowW = 0, windowH = 0;
    if (window_) SDL_GetWindowSize(window_, &windowW, &windowH);
    // Scale from window units to drawable pixels, or 1 when the window size is unknown. With an
    // 800x600 window and a 1600x1200 drawable both factors are 2, so a mouse at (100, 50) from the
    // top becomes (200, 1200 - 100) = (200, 1100).
    const float sx = windowW > 0 ? size.x / static_cast<float>(windowW) : 1.0f;
    const float sy = windowH > 0 ? size.y / static_cast<float>(windowH) : 1.0f;
    // SDL counts y from the top; we count it from the bottom.
    auto px = [&](int x, int y) { return Vec2(static_cast<float>(x) * sx, size.y - static_cast<float>(y) * sy); };
    auto button = [](Uint8 b, MouseButton& out) {
        switch (b) {
        case SDL_BUTTON_LEFT: out = MouseButton::Left; return true;
        case SDL_BUTTON_RIGHT: out = MouseButton::Right; return true;
        case SDL_BUTTON_MIDDLE: out = MouseButton::Middle; return true;
        default: return false;
        }
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            if (onQuit_) onQuit_();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                if (onQuit_) onQuit_();
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                out.push_back(InputEvent::resize(static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)));
            }
            break;
        default:
            break;
        }
        // In window-only mode the event has been taken off SDL's queue all the same, so keys,
        // mouse, touches and pads are dropped here rather than kept for later.
        if (windowOnly_) continue;
        switch (e.type) {
        case SDL_WINDOWEVENT:
            // Keys held when another window takes over never come up here: the game pauses.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) out.push_back(InputEvent::focusLost());
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device `which` is a device index, while for a removed one it is the
            // instance id, hence the different arguments to openPad and closePad.
            openPad(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            closePad(e.cdevice.which);
            // Sent even if the pad was not in the list, so that whatever it held is let go.
            out.push_back(InputEvent::padRemoved(e.cdevice.which));
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton b;
            if (padButtonFromSdl(e.cbutton.button, b))
                out.push_back(InputEvent::padButtonEvent(e.cbutton.which, b, e.type == SDL_CONTROLLERBUTTONDOWN));
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            PadAxis a;
            if (!padAxisFromSdl(e.caxis.axis, a)) break;
            // SDL's sticks count y downwards; ours count it up, like the screen's y.
            float v = static_cast<float>(e.caxis.value) / 32767.0f;
            // Triggers keep their sign, as they run from 0 up. A stick pushed halfway up reads
            // about -16384 in SDL and leaves here as about +0.5.
            if (a == PadAxis::LeftY || a == PadAxis::RightY) v = -v;
            out.push_back(InputEvent::padAxisEvent(e.caxis.which, a, v));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Key k = keyFromSdl(e.key.keysym.sym);
            if (k == Key::Unknown) break;
            // Auto-repeats are passed on with their flag, so the receiver can tell them from a
            // fresh press.
            out.push_back(e.type == SDL_KEYDOWN ? InputEvent::keyDown(k, e.key.repeat != 0) : InputEvent::keyUp(k));
            break;
        }
        case SDL_MOUSEMOTION:
            // SDL_TOUCH_MOUSEID marks mouse events that SDL made up from a finger. The finger's
            // own events arrive as well, and the flag keeps it from being counted twice.
            out.push_back(InputEvent::mouseMove(px(e.motion.x, e.motion.y), e.motion.which == SDL_TOUCH_MOUSEID));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            MouseButton b;
            if (!button(e.button.button, b)) break;
            const Vec2 p = px(e.button.x, e.button.y);
            const bool touch = e.button.which == SDL_TOUCH_MOUSEID;
            out.push_back(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::mouseDown(b, p, touch)
                                                        : InputEvent::mouseUp(b, p, touch));
            break;
        }
        case SDL_MOUSEWHEEL: {
            InputEvent w;
            w.kind = InputEvent::Kind::MouseWheel;
            // With flipped ("natural") scrolling SDL reports the opposite sign, so it is turned
            // back: a flipped -2 becomes 2.
            w.wheel = static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
            out.push_back(w);
            break;
        }
        // Fingers skip the mouse's scale factors, because 0..1 maps straight onto the drawable:
        // (0.25, 0.25) on 1600x1200 gives (400, 900).
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions come normalised to the window.
            const Vec2 p(e.tfinger.x * size.x, (1.0f - e.tfinger.y) * size.y);
            const auto kind = e.type == SDL_FINGERDOWN   ? InputEvent::Kind::TouchDown
                              : e.type == SDL_FINGERUP   ? InputEvent::Kind::TouchUp
                                                         : InputEvent::Kind::TouchMove;
            out.push_back(InputEvent::touch(kind, static_cast<std::int64_t>(e.tfinger.fingerId), p));
            break;
        }
        case SDL_TEXTINPUT:
            // The text is copied into a std::string here, before the next SDL_PollEvent overwrites
            // `e`.
            out.push_back(InputEvent::typed(e.text.text));
            break;
        default:
            break;
        }
    }
}

} // namespace zw
