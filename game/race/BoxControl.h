// A breakable box of one of the three counted kinds. When the car runs into it (or a barrel's
// blast reaches it) it is counted once, replaced by its broken copy half a unit higher, and
// gone at the end of the frame; the car loses hit points and speed. The broken copy lasts 2 s.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/sound/SoundSource.h"
#include "game/common/Enums.h"

class BoxControl : public zw::Component {
    ZW_COMPONENT(BoxControl)
public:
    // Boxes broken since the race began, by kind; zeroed by the race controller at the start.
    static inline std::int32_t WOODEN_BOXES_DOWN = 0;
    static inline std::int32_t ARMY_BOXES_DOWN = 0;
    static inline std::int32_t METAL_BOXES_DOWN = 0;

    BoxType boxType = BoxType::wooden;     // selects the counter
    zw::Ref<zw::SceneObject> brokenOne;    // template of the broken box that replaces this one
    zw::Ref<zw::SoundSource> soundOnBrake; // the broken copy's sound source
    bool isHit = false;                    // broken already
    float Damage = 1;                      // hit points taken from the car
    float VelocityDrop = 0.1f;             // share of the car's speed taken at velocityDrop 100

    // Breaks the box without touching any car (a barrel's blast).
    void BrakeTheBox();

    void onTriggerEnter(zw::Collider& other) override;
    void reflect(zw::Reflect& r) override;

private:
    // Counts the box, puts the broken copy in its place and sounds it; returns the copy.
    zw::SceneObject* breakApart();
    void finish(zw::SceneObject* copy);
};
