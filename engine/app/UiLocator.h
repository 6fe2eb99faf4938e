// Where the automation harness clicks: the screen centre of a UI object, from the UI toolkit.
#pragma once

#include "engine/app/ScriptPlayer.h"

namespace zw {

// The UI toolkit's locator (the centre of the object's laid-out screen rectangle), or an empty
// function in a build without the UI toolkit.
UiLocator uiLocator();

} // namespace zw
