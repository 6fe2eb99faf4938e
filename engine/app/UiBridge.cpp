/*
 * Copies one frame's pointer and keyboard state from Input into the UI's frame record, adding to
 * what it already holds.
 */
#include "engine/app/UiBridge.h"

#include "engine/input/Input.h"

namespace zw {

void InputUiSource::read(UiInputFrame& frame) {
    for (const PointerState& p : input_.pointers()) {
        PointerSample s;
        s.id = p.pointer.id;
        s.position = p.pointer.position;
        s.down = p.pressed;
        // A fresh press counts as held too, even when p.held is false.
        s.held = p.held || p.pressed;
        s.up = p.released;
        frame.pointers.push_back(s);
    }
    frame.text += input_.text();
    frame.backspaces += input_.presses(Key::Backspace);
    frame.deletes += input_.presses(Key::Delete);
    // Net steps to the right: three Rights and one Left add 2.
    frame.caretMoves += input_.presses(Key::Right) - input_.presses(Key::Left);
    frame.submit = frame.submit || input_.pressed(Key::Return);
}

} // namespace zw
