// Shows the name of the car on the garage stand, under the scroll arrows.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/TextLabel.h"

class GarageCarName : public zw::Component {
    ZW_COMPONENT(GarageCarName)
public:
    zw::Ref<zw::SceneObject> GarageController; // carries GarageControl
    zw::Ref<zw::TextLabel> NameText;

    void onLateUpdate() override;
    void reflect(zw::Reflect& r) override;
};
