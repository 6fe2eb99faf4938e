// The game's own sound effects, each made from scratch by a small recipe. Every clip is mono at
// kRate; looping clips repeat without a click (their end flows into their start), one-shots end
// in silence. The noise in each recipe has a fixed seed: the same files on every run.
#pragma once

#include <vector>

#include "tools/synth/Dsp.h"

namespace zw::synth {

Buffer engineHum();     // loop, 0.5 s: a low four-cylinder drone; the car varies its pitch
Buffer thud();          // the car body hitting something heavy
Buffer crateCrack();    // a wooden crate splitting
Buffer metalCrash();    // a steel box bursting: a clang, then loose sheets clattering
Buffer explosion();     // a barrel going up: blast, roar, rumble
Buffer jet();           // loop, 1 s: the NO2 flame's hiss and roar
Buffer purchaseChime(); // two rising bell notes: an upgrade bought
Buffer errorBuzz();     // two low buzzes: not enough money
Buffer zombieGroan();   // a low, wavering moan
Buffer buttonClick();   // a short tick for UI buttons
Buffer musicLoop();     // loop, 13 s: eight bars of driving minor-key tune (Music.cpp)

// The garage (GarageSounds.cpp): a purchase sound per upgrade kind, and "not enough money".
Buffer upgradeMotor();
Buffer upgradeTransmission();
Buffer upgradeCooling();
Buffer upgradeWheels();
Buffer upgradeArmor();
Buffer upgradeWeapon();
Buffer upgradeAerodynamics();
Buffer upgradeNO2();
Buffer noMoney();

struct Recipe {
    const char* name; // file name without ".wav"; scene files say "sounds/<name>"
    bool loops;
    Buffer (*make)();
};
// Every clip the synthesiser writes, in the order it writes them.
const std::vector<Recipe>& recipes();

} // namespace zw::synth
