// A zombie on the track: an animated figure whose body parts only report contacts until the
// car (or a barrel's blast) knocks it down. Then it is counted once, falls as a rag doll on the
// knocked-down layer, slows the car that hit it, groans, and is gone 3 seconds later.
//
// When it starts it adds itself to the race controller's zombie list (found on the object named
// "RaceController"), which the distance culling walks.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/sound/SoundSource.h"

class ZombieControl : public zw::Component {
    ZW_COMPONENT(ZombieControl)
public:
    // Zombies and homers knocked down since the race began; the race controller zeroes them at
    // the start of a race and reads them. Nothing here ever decrements them.
    static inline std::int32_t ZOMBIES_DOWN = 0;
    static inline std::int32_t HOMERS_DOWN = 0;

    zw::Ref<zw::Animator> anim;            // the zombie's own animator, taken at start
    float Weight = 50;                     // kg given to the zombie's own body when it goes down
    bool isPlayed = false;                 // knocked down already
    bool isHomer = false;                  // counts in HOMERS_DOWN instead of ZOMBIES_DOWN
    zw::Ref<zw::SoundSource> soundOnBrake; // the zombie's own sound source, taken when it goes down

    // Knocks the zombie down without touching any car (a barrel's blast).
    void KillZombie();

    void onStart() override;
    void onTriggerEnter(zw::Collider& other) override;
    void reflect(zw::Reflect& r) override;

private:
    // Counts the zombie and turns it into a rag doll.
    void fall();
    // Sound, layer, own body and the timed destroy: what follows the fall either way.
    void settle();
};
