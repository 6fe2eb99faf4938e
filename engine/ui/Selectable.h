// Selectable: the base of the UI controls (Button, Slider, DropDown, TextInput). A control
// that is not interactable takes no pointer events: neither it nor the other components on its
// object hear downs, ups or clicks. Its state tints the graphics of its own object, and where a
// picture is set for the state, the images of its object show that picture, untinted.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Pointer.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Picture.h"

namespace zw {

enum class SelectionState : std::int32_t { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3 };

class Selectable : public Component {
public:
    bool interactable = true;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // Pictures for the states; an unset one keeps the image's own picture and the state's tint.
    Asset<Picture> highlightedPicture;
    Asset<Picture> pressedPicture;
    Asset<Picture> disabledPicture;

    // Disabled when not interactable, else pressed while a pointer that went down on it is
    // held, highlighted while the mouse is over it.
    SelectionState state() const;
    Color tint() const;
    // The picture set for the current state, or null.
    const Picture* statePicture() const;

    // Called by the UI system on top of the pointer hooks: a click is an up over the object
    // that took the down; a drag is every frame a pointer that went down here stays held.
    virtual void onPointerClick(const Pointer&) {}
    virtual void onPointerDrag(const Pointer&) {}
    // Content a control draws itself, after the graphics of its object.
    virtual void drawControl(UiDraw&) const {}

protected:
    void reflectSelectable(Reflect& r);

private:
    friend class UiSystem;
    bool pressed_ = false;
    bool hovered_ = false;
};

} // namespace zw
