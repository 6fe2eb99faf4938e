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
//   Image            picture (Asset<Picture>) or plain colour; color, raycastTarget; a picture
//                    with insets (its .json beside it) draws nine-slice, corners at borderScale
//   nineSlice(...)   the up to nine pieces of a sliced picture over a rectangle
//   TextLabel        text, fontSize, alignment (TextAlignment), color, wrap, bold,
//                    outlineColor/outlineWidth, shadowColor/shadowOffset
// Controls (Selectable: interactable, normal/highlighted/pressed/disabled colours, and
//   highlighted/pressed/disabledPicture shown instead of the image's picture in that state)
//   Button           onClick (wired UiCall list), addListener, click(); icon, iconColor, iconPadding
//   Slider           value()/setValue, minValue, maxValue, wholeNumbers, addListener, fillPicture
//   DropDown         options, value()/setValue, caption()/setCaption, ClearOptions, AddOptions,
//                    expanded(), addListener
//   TextInput        text, placeholder, focused(), caret(), characterLimit, addSubmitListener
// Platforms
//   PlatformOnly     desktop, browser: the object is switched off on a platform set false
//   OnScreenKeyboard the keys a finger types with; UiSystem::shownKeyboard() while it is up
// Pointers
//   Component::onPointerDown / onPointerUp  the top-most raycast target under a pointer
//   ManualUiInput    tests and automation: press, moveTo, release, tap, hover, type, submit
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/Image.h"
#include "engine/ui/NineSlice.h"
#include "engine/ui/OnScreenKeyboard.h"
#include "engine/ui/PlatformOnly.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/register.h"
