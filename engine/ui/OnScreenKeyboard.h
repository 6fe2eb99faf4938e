// OnScreenKeyboard: the keys a touch-only player types with. The UI system opens it over the
// bottom of the screen while a text field has the focus and the last pointer that went down
// was a finger (a phone, a tablet, a desktop touch screen: the same keys everywhere), and
// closes it when the field lets go of the focus or a physical keyboard is typed on.
//
// Laid out for a landscape screen, in fractions of it: a strip showing the field's text (the
// keys may cover the field itself), then four rows of eleven columns:
//   1 2 3 4 5 6 7 8 9 0 Backspace
//   q w e r t y u i o p -
//   a s d f g h j k l Done(2)
//   Aa z x c v b n m Space(3)
// "Aa" switches capitals for the next letter; a field starts capitalised when it is empty, and
// again after a space, since what it mostly takes is a name.
#pragma once

#include <string>
#include <vector>

#include "engine/core/DrawList2D.h"
#include "engine/ui/Rect2D.h"

namespace zw {

class TextInput;

class OnScreenKeyboard {
public:
    enum class KeyKind { Character, Backspace, Shift, Space, Done };
    struct Key {
        KeyKind kind = KeyKind::Character;
        std::string text; // a character key's lower-case text; the name of the others
        Rect2D rect;      // pixels, y up
    };

    // Lays the keys out for a screen of this size in pixels (what open() and the UI system do).
    void layout(Vec2 screen);
    const std::vector<Key>& keys() const { return keys_; }
    // Everything the keyboard covers: pointers that go down in here are the keyboard's.
    const Rect2D& area() const { return area_; }
    // The strip above the keys that shows the field's text.
    const Rect2D& preview() const { return preview_; }
    // The key under a pixel, or null.
    const Key* keyAt(Vec2 p) const;
    // A key by its text ("a", "7", "Backspace", "Space", "Done", "Shift"), or null.
    const Key* find(const std::string& text) const;

    // Capitals for the next letter.
    bool shifted() const { return shifted_; }
    // Called as the keyboard opens on a field: an empty field starts with a capital.
    void start(const TextInput& field);
    // A key pressed and let go over the field: types into it, or lets it go (Done).
    void apply(const Key& key, TextInput& field);

    // Keys that went down and were not let go yet (drawn pressed).
    void setHeld(const Key* key) { held_ = key ? key - keys_.data() : -1; }

    // The keyboard over everything else, the field's text in its strip.
    void draw(DrawList2D& out, const TextInput& field, float now) const;

private:
    std::vector<Key> keys_;
    Rect2D area_, preview_;
    Vec2 screen_{-1, -1};
    bool shifted_ = false;
    long held_ = -1;
};

} // namespace zw
