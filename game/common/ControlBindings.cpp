/*
 * Answers whether the player's six actions are held, and lets the player change which control
 * serves which action. Two shared static arrays, keys and pads, hold the current bindings, indexed
 * by the action's enum value. The held and label queries read them, while bindKey and bindPad
 * change them after asking holderOf whether another action has the control. PadControl's list of
 * bindable controls serves both to read a name back and to accept a controller binding.
 */
#include "game/common/ControlBindings.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace {

using zw::PadAxis;
using zw::PadButton;

struct ActionNames {
    const char* id;
    const char* title;
};
// The rows stand in the order of ControlAction, since id(), title() and fromId() go by index. The
// ids are the settings file's names, so changing one makes fromId miss whatever was saved under
// the old text.
constexpr ActionNames kActions[kControlActionCount] = {
    {"gas", "Gas"},           {"reverse", "Reverse"}, {"steerLeft", "Steer left"},
    {"steerRight", "Steer right"}, {"NO2", "NO2"},   {"pause", "Pause"},
};

bool isTrigger(PadAxis a) { return a == PadAxis::LeftTrigger || a == PadAxis::RightTrigger; }

const char* buttonLabel(PadButton b) {
    switch (b) {
    case PadButton::LeftShoulder: return "LB";
    case PadButton::RightShoulder: return "RB";
    case PadButton::LeftStick: return "LS";
    case PadButton::RightStick: return "RS";
    case PadButton::DpadUp: return "D-pad up";
    case PadButton::DpadDown: return "D-pad down";
    case PadButton::DpadLeft: return "D-pad left";
    case PadButton::DpadRight: return "D-pad right";
    default: return zw::padButtonName(b);
    }
}

std::string joined(const std::vector<PadControl>& controls) {
    std::string out;
    for (const PadControl& c : controls) out += (out.empty() ? "" : " / ") + c.label();
    return out.empty() ? "None" : out;
}

} // namespace

// ---- PadControl ------------------------------------------------------------------------------

bool PadControl::held(const zw::Input& in) const {
    switch (kind) {
    case Kind::Button: return in.padHeld(button);
    case Kind::AxisPlus:
        // A value exactly at the threshold does not count as held. Triggers and sticks have
        // separate thresholds, picked by the axis.
        return in.padAxis(axis) > (isTrigger(axis) ? zw::Input::kTriggerThreshold : zw::Input::kStickThreshold);
    case Kind::AxisMinus: return in.padAxis(axis) < -zw::Input::kStickThreshold;
    }
    return false;
}

std::string PadControl::name() const {
    if (kind == Kind::Button) return zw::padButtonName(button);
    const std::string axisName = zw::padAxisName(axis);
    // A trigger moves one way only, so its name has no sign: RightTrigger, against LeftX+ and
    // LeftX- for a stick.
    if (isTrigger(axis)) return axisName;
    return axisName + (kind == Kind::AxisPlus ? "+" : "-");
}

std::optional<PadControl> PadControl::fromName(std::string_view name) {
    // Searching by name() keeps a single definition of the spelling; the match is exact, case
    // included.
    for (const PadControl& c : all())
        if (c.name() == name) return c;
    return std::nullopt;
}

std::string PadControl::label() const {
    if (kind == Kind::Button) return buttonLabel(button);
    switch (axis) {
    case PadAxis::LeftTrigger: return "LT";
    case PadAxis::RightTrigger: return "RT";
    case PadAxis::LeftX: return kind == Kind::AxisPlus ? "Stick right" : "Stick left";
    case PadAxis::LeftY: return kind == Kind::AxisPlus ? "Stick up" : "Stick down";
    case PadAxis::RightX: return kind == Kind::AxisPlus ? "R-stick right" : "R-stick left";
    case PadAxis::RightY: return kind == Kind::AxisPlus ? "R-stick up" : "R-stick down";
    case PadAxis::Count: break;
    }
    // Reached only for an axis value with no label of its own, which then shows its settings name.
    return name();
}

const std::vector<PadControl>& PadControl::all() {
    static const std::vector<PadControl> list = [] {
        std::vector<PadControl> out;
        for (std::size_t i = 0; i < zw::kPadButtonCount; ++i) {
            const auto b = static_cast<PadButton>(i);
            if (b != PadButton::Guide) out.push_back(of(b)); // the system's own button
        }
        for (std::size_t i = 0; i < zw::kPadAxisCount; ++i) {
            const auto a = static_cast<PadAxis>(i);
            out.push_back(plus(a));
            // A stick axis gives two controls, a trigger one.
            if (!isTrigger(a)) out.push_back(minus(a));
        }
        return out;
    }();
    return list;
}

// ---- ControlBindings ---------------------------------------------------------------------------

std::array<zw::Key, kControlActionCount> ControlBindings::defaultKeys() {
    using zw::Key;
    // In ControlAction order: Gas is Up, Reverse is Down, and so on to Pause on Escape.
    return {Key::Up, Key::Down, Key::Left, Key::Right, Key::Space, Key::Escape};
}

std::array<std::vector<PadControl>, kControlActionCount> ControlBindings::defaultPads() {
    using C = PadControl;
    return {std::vector<C>{C::plus(PadAxis::RightTrigger), C::of(PadButton::A)},
            std::vector<C>{C::plus(PadAxis::LeftTrigger), C::of(PadButton::B)},
            std::vector<C>{C::minus(PadAxis::LeftX), C::of(PadButton::DpadLeft)},
            std::vector<C>{C::plus(PadAxis::LeftX), C::of(PadButton::DpadRight)},
            std::vector<C>{C::of(PadButton::X), C::of(PadButton::LeftShoulder), C::of(PadButton::RightShoulder)},
            std::vector<C>{C::of(PadButton::Start)}};
}

void ControlBindings::resetToDefaults() {
    // Writes both arrays whole, without the checks of bindKey and bindPad, so the defaults must
    // themselves give no control to two actions.
    keys = defaultKeys();
    pads = defaultPads();
}

const char* ControlBindings::id(ControlAction a) { return kActions[index(a)].id; }
const char* ControlBindings::title(ControlAction a) { return kActions[index(a)].title; }

std::optional<ControlAction> ControlBindings::fromId(std::string_view id) {
    for (std::size_t i = 0; i < kControlActionCount; ++i)
        if (id == kActions[i].id) return action(i);
    return std::nullopt;
}

std::optional<ControlAction> ControlBindings::holderOf(zw::Key k) {
    for (std::size_t i = 0; i < kControlActionCount; ++i)
        if (keys[i] == k) return action(i);
    return std::nullopt;
}

std::optional<ControlAction> ControlBindings::holderOf(const PadControl& c) {
    // PadControl's equality compares only the field its kind uses, so a button matches whatever
    // axis it carries.
    for (std::size_t i = 0; i < kControlActionCount; ++i)
        if (std::find(pads[i].begin(), pads[i].end(), c) != pads[i].end()) return action(i);
    return std::nullopt;
}

std::string ControlBindings::bindKey(ControlAction a, zw::Key k) {
    if (k == zw::Key::Unknown || static_cast<std::size_t>(k) >= zw::kKeyCount) return "That key cannot be bound";
    const std::optional<ControlAction> holder = holderOf(k);
    // An action may be given the key it already has; only another holder refuses it. With the
    // defaults, Down for Gas is refused because Reverse holds it, and Gas stays on Up.
    if (holder && *holder != a) return std::string(zw::keyName(k)) + " is already bound to " + title(*holder);
    keys[index(a)] = k;
    return "";
}

std::string ControlBindings::bindPad(ControlAction a, PadControl c) {
    // Guide is left out of all(), so its name finds nothing and it is refused here.
    if (!PadControl::fromName(c.name())) return "That control cannot be bound";
    const std::optional<ControlAction> holder = holderOf(c);
    if (holder && *holder != a) return c.label() + " is already bound to " + title(*holder);
    // Replaces the whole list. With the defaults, binding A to Gas passes, since Gas itself holds
    // it, and leaves A alone there: the right trigger no longer gives gas.
    pads[index(a)] = {c};
    return "";
}

bool ControlBindings::keyboardHeld(const zw::Input& in, ControlAction a) { return in.keyboardHeld(key(a)); }
bool ControlBindings::keyboardPressed(const zw::Input& in, ControlAction a) { return in.keyboardPressed(key(a)); }

bool ControlBindings::padHeld(const zw::Input& in, ControlAction a) {
    const std::vector<PadControl>& list = pad(a);
    return std::any_of(list.begin(), list.end(), [&in](const PadControl& c) { return c.held(in); });
}

bool ControlBindings::held(const zw::Input& in, ControlAction a) { return keyboardHeld(in, a) || padHeld(in, a); }

std::string ControlBindings::keyLabel(ControlAction a) { return std::string(zw::keyName(key(a))); }
std::string ControlBindings::padLabel(ControlAction a) { return joined(pad(a)); }
