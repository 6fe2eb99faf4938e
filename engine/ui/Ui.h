// The UI toolkit at a glance (include what you use; this header pulls in all of it).
//
// Setup
//   world.addSystem<UiSystem>(&input)      lays out, routes pointers and text, fills world.overlay()
//   ui.setScreenSize({w, h})               the window in pixels (default 1280 × 720)
//   registerUiTypes()                      component types for scene files, the "image" asset kind
// Layout
//   Canvas           root of a screen UI: referenceResolution, matchWidthOrHeight, sortOrder
//   UiRect           anchorMin, anchorMax, pivot, anchoredPosition, size -> rect(), screenRect()
//                    its transform's position is the pivot in pixels; moving it moves the rect
// Graphics
//   Image            picture (Asset<Picture>) or plain colour; color, raycastTarget
//   TextLabel        text, fontSize, alignment (TextAlignment), color, wrap
// Controls (Selectable: interactable, normal/highlighted/pressed/disabled colours)
//   Button           onClick (wired UiCall list), addListener, click()
//   Slider           value()/setValue, minValue, maxValue, wholeNumbers, addListener
//   DropDown         options, value()/setValue, caption()/setCaption, ClearOptions, AddOptions,
//                    expanded(), addListener
//   TextInput        text, placeholder, focused(), caret(), characterLimit, addSubmitListener
// Pointers
//   Component::onPointerDown / onPointerUp  the top-most raycast target under a pointer
//   ManualUiInput    tests and automation: press, moveTo, release, tap, hover, type, submit
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/register.h"
