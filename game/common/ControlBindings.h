// The player's controls: which keyboard key and which game-controller controls count for each
// of the five driving actions and the pause. Everything that reads the player's keys for these
// asks here (the car's input, the race screen's pause), the options panel rebinds them, and the
// settings file keeps them. The defaults are the arrow keys, Space and Escape, and on a
// controller the right trigger or A (gas), the left trigger or B (reverse), the left stick or
// the D-pad (steering), X or a shoulder (NO2) and Start (pause).
//
// No control does two things: binding one that another action holds is refused, with a message
// that says which action holds it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputBackend.h"
#include "engine/input/Key.h"

namespace zw {
class Input;
}

enum class ControlAction : std::int32_t { Gas, Reverse, SteerLeft, SteerRight, NO2, Pause };
inline constexpr std::size_t kControlActionCount = 6;

// One control of a game controller: a button, or an axis pushed one way past its threshold (a
// trigger pulled, a stick pushed left).
struct PadControl {
    enum class Kind : std::uint8_t { Button, AxisPlus, AxisMinus };
    Kind kind = Kind::Button;
    zw::PadButton button = zw::PadButton::A;
    zw::PadAxis axis = zw::PadAxis::LeftX;

    static PadControl of(zw::PadButton b) { return {Kind::Button, b, zw::PadAxis::LeftX}; }
    static PadControl plus(zw::PadAxis a) { return {Kind::AxisPlus, zw::PadButton::A, a}; }
    static PadControl minus(zw::PadAxis a) { return {Kind::AxisMinus, zw::PadButton::A, a}; }

    bool held(const zw::Input& in) const;
    // The settings file's name ("A", "DpadLeft", "RightTrigger", "LeftX-") and back; nothing
    // for a name no bindable control has (the Guide button is the system's, a trigger has no
    // minus side).
    std::string name() const;
    static std::optional<PadControl> fromName(std::string_view name);
    // As the options panel shows it: "A", "LB", "RT", "Stick left", "D-pad left".
    std::string label() const;
    // Every control a player can bind, buttons first.
    static const std::vector<PadControl>& all();

    bool operator==(const PadControl& o) const {
        return kind == o.kind && (kind == Kind::Button ? button == o.button : axis == o.axis);
    }
};

class ControlBindings {
public:
    ControlBindings() = delete;

    static std::array<zw::Key, kControlActionCount> defaultKeys();
    static std::array<std::vector<PadControl>, kControlActionCount> defaultPads();

    static inline std::array<zw::Key, kControlActionCount> keys = defaultKeys();
    static inline std::array<std::vector<PadControl>, kControlActionCount> pads = defaultPads();

    static void resetToDefaults();
    static zw::Key defaultKey(ControlAction a) { return defaultKeys()[index(a)]; }
    static std::vector<PadControl> defaultPad(ControlAction a) { return defaultPads()[index(a)]; }

    static zw::Key key(ControlAction a) { return keys[index(a)]; }
    static const std::vector<PadControl>& pad(ControlAction a) { return pads[index(a)]; }

    // "gas", "reverse", "steerLeft", "steerRight", "NO2", "pause": the settings file's names.
    static const char* id(ControlAction a);
    static std::optional<ControlAction> fromId(std::string_view id);
    // "Gas", "Reverse", "Steer left", "Steer right", "NO2", "Pause": as the player reads them.
    static const char* title(ControlAction a);

    // Binds the key (or the one controller control) to the action, in place of what it had.
    // Returns "" when done, else why not ("W is already bound to Reverse"), and nothing changes.
    static std::string bindKey(ControlAction a, zw::Key k);
    static std::string bindPad(ControlAction a, PadControl c);

    // The action that holds the key or the control, if any.
    static std::optional<ControlAction> holderOf(zw::Key k);
    static std::optional<ControlAction> holderOf(const PadControl& c);

    // Held on the keyboard or on any controller.
    static bool held(const zw::Input& in, ControlAction a);
    static bool keyboardHeld(const zw::Input& in, ControlAction a);
    static bool keyboardPressed(const zw::Input& in, ControlAction a);
    static bool padHeld(const zw::Input& in, ControlAction a);

    // The controls as the options panel lists them: "Up"; "RT / A".
    static std::string keyLabel(ControlAction a);
    static std::string padLabel(ControlAction a);

    static std::size_t index(ControlAction a) {
        const auto i = static_cast<std::size_t>(a);
        return i < kControlActionCount ? i : 0;
    }
    static ControlAction action(std::size_t i) { return static_cast<ControlAction>(i); }
};
