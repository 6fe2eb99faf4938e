/*
 * Adds the UI component classes to a type registry and gives the asset system a loader for
 * pictures; the loader goes into Assets itself, whichever registry is passed in.
 */
#include "engine/ui/register.h"

#include "engine/core/Asset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/Image.h"
#include "engine/ui/PlatformOnly.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TouchRect.h"
#include "engine/ui/UiRect.h"

namespace zw {

void registerUiTypes(TypeRegistry& registry) {
    registry.add<Canvas>();
    registry.add<UiRect>();
    registry.add<Image>();
    registry.add<TextLabel>();
    registry.add<Button>();
    registry.add<Slider>();
    registry.add<DropDown>();
    registry.add<TextInput>();
    registry.add<PlatformOnly>();
    registry.add<TouchRect>();
    // The cast shares ownership with the loaded Picture, so its own destructor still runs when the
    // last untyped pointer goes.
    Assets::registerLoader(Picture::kAssetKind, [](const std::string& path, std::string& error) {
        return std::static_pointer_cast<const void>(Picture::load(path, error));
    });
}

void registerUiTypes() { registerUiTypes(TypeRegistry::global()); }

} // namespace zw
