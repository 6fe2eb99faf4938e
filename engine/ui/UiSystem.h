// UiSystem: lays out every canvas, routes pointers and typed text to UI objects, and fills the
// world's overlay with the UI's quads.
//
// Pointer routing: a pointer goes down on the top-most raycast target under it (the last one
// drawn); every enabled component of that object hears onPointerDown. When that pointer lifts,
// wherever it is, the same object hears onPointerUp (unless it was switched off or destroyed
// meanwhile), and if the pointer came up over that object (or one of its children) its
// controls get a click. An object whose control is not interactable takes no events and still
// blocks what lies under it.
//
// An object's own rotation about z turns what it draws about its UiRect's pivot, children
// included (dial needles); hit tests follow the turned shape. Controls that read where the
// pointer is (slider, drop-down list) read it as laid out, unturned.
//
// Text fields by touch: while a field has the focus and the last pointer that went down was a
// finger, the on-screen keyboard lies over the bottom of the screen and takes the pointers that
// go down on it; typing on a physical keyboard puts it away (a tap on the field brings it back).
//
// Register it before the renderer, so the overlay is filled before the renderer draws it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/DrawList2D.h"
#include "engine/core/Pointer.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/ui/OnScreenKeyboard.h"
#include "engine/ui/Rect2D.h"
#include "engine/ui/UiInput.h"

namespace zw {

class Component;
class SceneObject;
class Graphic;
class Selectable;
class TextInput;

class UiSystem : public System {
public:
    explicit UiSystem(UiInputSource* input = nullptr) : input_(input) {}

    static UiSystem* of(World& w);

    // Starts the world's list of live canvases while the world is still (nearly) empty, so it is
    // kept as components come and go: first asked for at the first layout, it walked every
    // component of a loaded level.
    void addedTo(World& w) override;

    void setInput(UiInputSource* input) { input_ = input; }
    // The window in pixels (1280 × 720 until told otherwise).
    void setScreenSize(Vec2 pixels) { screen_ = pixels; }
    Vec2 screenSize() const { return screen_; }

    // Phase 1: lays out, then routes this frame's pointers and text.
    void pollInput(World& w) override;
    // Phase 8: lays out again (game code may have moved things) and fills world.overlay(),
    // unless the overlay is marked unseen.
    void render(World& w) override;

    // Computes every UiRect's rectangle now.
    void layout(World& w);
    // The object a pointer at this pixel would go down on (from the last layout), or null.
    SceneObject* hitTest(Vec2 pixels) const;
    // A text field has the focus: the app should have the platform's text entry on.
    bool wantsTextInput() const;
    // The text field that has the focus, or null.
    TextInput* focusedInput() const;
    // The on-screen keyboard when it is shown (laid out for this screen), else null.
    const OnScreenKeyboard* shownKeyboard() const;

    // Every control laid out by the last layout (an object with an enabled Selectable), in draw
    // order, with its rectangle in pixels before any turn: what a finger has to hit.
    struct ControlRect {
        SceneObject* object;
        Rect2D rect;
    };
    std::vector<ControlRect> controlRects() const;

    // Routing one pointer sample by hand (what pollInput does for each).
    void route(World& w, const PointerSample& sample);

private:
    // A turn of the screen plane, x ↦ R(degrees)·x + offset, in pixels: what the turned
    // objects above (and including) a UI object do to what it draws.
    struct Turn {
        float degrees = 0;
        float cs = 1, sn = 0;
        Vec2 offset{0, 0};
        bool none() const { return degrees == 0 && offset.x == 0 && offset.y == 0; }
        Vec2 apply(Vec2 p) const { return {p.x * cs - p.y * sn + offset.x, p.x * sn + p.y * cs + offset.y}; }
        Vec2 undo(Vec2 p) const {
            const Vec2 d{p.x - offset.x, p.y - offset.y};
            return {d.x * cs + d.y * sn, -d.x * sn + d.y * cs};
        }
        // This turn after a turn by `deg` about `pivot`.
        Turn about(Vec2 pivot, float deg) const;
        // Turns a quad already laid out (and perhaps turned about its own pivot) by this.
        void applyTo(Quad2D& q) const { place(q, about(q.pivot, q.rotation)); }
        // Places a quad by `all`, what about(q.pivot, q.rotation) gave.
        static void place(Quad2D& q, const Turn& all);
    };

    struct Entry {
        SceneObject* object = nullptr;
        Rect2D rect; // pixels, before the turn
        float scale = 1;
        Turn turn;
        std::vector<Graphic*> graphics;
        std::vector<Selectable*> controls;
    };
    struct Press {
        Ref<SceneObject> target; // empty: went down on nothing, or on something that takes no events
        Vec2 at;
        int key = -1; // went down on the on-screen keyboard: the key's index (-2: between keys)
    };
    void walk(SceneObject& obj, const Rect2D& parent, float scale, bool isCanvas, const Turn& turn, bool belowCanvas = false);
    // Whether a component's class draws (Graphic) or takes input (Selectable), worked out once
    // per class: two dynamic_casts for every component of the UI, each layout, add up.
    struct UiKind {
        bool graphic = false, selectable = false, rect = false;
    };
    const UiKind& kindOf(const Component& c);
    // The map is the record; a few slots by the type_info's address answer nearly every ask.
    struct KindSlot {
        const std::type_info* type = nullptr;
        const UiKind* kind = nullptr;
    };
    KindSlot kindSlots_[64];
    static bool takesEvents(SceneObject& obj);
    void pointerDown(const PointerSample& s);
    void pointerUp(const PointerSample& s);
    void pointerHeld(const PointerSample& s);
    void refreshControlStates();
    void applyText(const UiInputFrame& frame);
    // No typing, no button, and the mouse (if any) where it was last seen.
    bool quiet(const UiInputFrame& frame) const;

    // The keyboard shows (and is laid out) when a field has the focus and typing is by touch;
    // a field that just got it starts the keyboard afresh.
    void followKeyboard();

    UiInputSource* input_ = nullptr;
    Vec2 screen_{1280, 720};
    OnScreenKeyboard keyboard_;
    bool touchTyping_ = false;           // the last pointer down was a finger
    const TextInput* keyboardFor_ = nullptr; // the field it was last started on; compared, never used
    bool keyboardShown_ = false;
    Vec2 canvasOrigin_; // world position of the canvas being laid out
    Rect2D safeRect_;   // the screen's safe area in the units of the canvas being laid out
    std::vector<Entry> entries_; // draw order
    std::size_t used_ = 0;       // entries filled by the layout under way
    std::map<int, Press> presses_;
    Ref<SceneObject> hovered_; // under the mouse
    std::optional<Vec2> hoverAt_; // where the mouse was last seen
    struct LayoutStamp {
        bool valid = false;
        std::uint64_t liveChanges = 0;
        Vec2 screen;
        float uiScale = 1; // Canvas::uiScale
        unsigned touch = 0; // TouchLayout::generation()
    } lastLayout_;
    // By the address of the class's type_info: the answer holds for any object standing for the class.
    std::unordered_map<const std::type_info*, UiKind> kinds_;
};

} // namespace zw
