#include "engine/core/TypeRegistry.h"
#include "game/scenes/TitleScreen.h"

void registerSceneFlowTypes(zw::TypeRegistry& r) { r.add<TitleScreen>(); }
