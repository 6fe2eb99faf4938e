#include "tools/synth/Effects.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zw::synth {

namespace {

float rms(const Buffer& b) {
    double s = 0.0;
    for (float x : b) s += static_cast<double>(x) * x;
    return b.empty() ? 0.0f : static_cast<float>(std::sqrt(s / static_cast<double>(b.size())));
}

// Scales a component to a loudness (root mean square) before it joins the mix.
void setRms(Buffer& b, float target) {
    const float r = rms(b);
    if (r > 0.0f)
        for (float& x : b) x *= target / r;
}

Buffer whiteNoise(std::size_t n, Noise& rng) {
    Buffer b(n);
    for (float& x : b) x = rng.white();
    return b;
}

// Noise through one band filter, filtered as a circle so that it loops without a seam, at a
// loudness.
Buffer loopedBand(std::size_t n, Noise& rng, Biquad::Kind kind, float hz, float q, float loudness) {
    Buffer b = whiteNoise(n, rng);
    Biquad band(kind, hz, q);
    filterCircular(b, [&band](float x) { return band.process(x); });
    setRms(b, loudness);
    return b;
}

// A mix whose late pieces rang past its length: cut back to `n` samples, then finished.
Buffer finishCut(Buffer b, std::size_t n, float peak, double fade) {
    b.resize(n);
    return finishOneShot(std::move(b), peak, fade);
}

// A short filtered noise burst: the crack of wood, the tick of a switch.
Buffer burst(Noise& rng, float seconds, float tau, float centreHz, float q) {
    Buffer b(samplesFor(seconds));
    Biquad band(Biquad::Kind::BandPass, centreHz, q);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = band.process(rng.white()) * decay(timeOf(i), tau);
    return b;
}

// A damped sine: the ring of a struck body.
Buffer ring(float hz, float tau, float seconds) {
    Buffer b(samplesFor(seconds));
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = sineAt(hz, i) * decay(timeOf(i), tau);
    return b;
}

} // namespace

Buffer engineHum() {
    // 40 firings a second; 0.5 s holds exactly 20 of them and every partial below is a whole
    // number of cycles in that time, so the loop is seamless.
    constexpr double kFiring = 40.0;
    const std::size_t n = samplesFor(0.5);
    Noise rng(0xE1);
    Buffer out(n, 0.0f);
    double phases[14];
    for (double& p : phases) p = rng.uniform();
    for (int k = 1; k <= 14; ++k) {
        // Harmonics fall off, with the exhaust's resonance around the fifth (200 Hz).
        const float amp = (1.0f / k) * (1.0f + 1.5f * std::exp(-static_cast<float>((k - 5) * (k - 5)) / 4.0f));
        for (std::size_t i = 0; i < n; ++i) out[i] += amp * sineAt(kFiring * k, i, phases[k - 1]);
    }
    // Each firing pushes a puff of low noise: the chug under the drone.
    Buffer chug = whiteNoise(n, rng);
    OnePole lp;
    filterCircular(chug, [&lp](float x) { return lp.lowpass(x, 300.0f); });
    for (std::size_t i = 0; i < n; ++i) {
        const float pulse = std::pow(0.5f + 0.5f * sineAt(kFiring, i), 4.0f);
        chug[i] *= pulse;
    }
    setRms(chug, 0.25f * rms(out));
    mixInto(out, chug);
    // A slow unevenness (4 and 6 Hz: 2 and 3 cycles per loop) keeps it from sounding like an organ.
    for (std::size_t i = 0; i < n; ++i) out[i] *= 1.0f + 0.08f * sineAt(4.0, i) + 0.05f * sineAt(6.0, i, 0.3);
    normalise(out, 0.8f);
    return out;
}

Buffer thud() {
    const std::size_t n = samplesFor(0.5);
    Noise rng(0x7D);
    Buffer out(n, 0.0f);
    // The body: a low sine that drops from ~120 Hz to 45 Hz as it dies.
    Phasor body;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = timeOf(i);
        const float hz = 45.0f + 75.0f * std::exp(-t / 0.06f);
        out[i] = sine(body.next(hz)) * decay(t, 0.11f) * std::min(1.0f, t / 0.003f);
    }
    // The knock of the impact: dull low noise, then a short bright slap on contact.
    OnePole lp;
    Buffer knock(samplesFor(0.2));
    for (std::size_t i = 0; i < knock.size(); ++i) knock[i] = lp.lowpass(rng.white(), 500.0f) * decay(timeOf(i), 0.025f);
    setRms(knock, 0.5f * rms(out));
    mixInto(out, knock);
    Buffer slap = burst(rng, 0.05f, 0.008f, 1800.0f, 1.0f);
    setRms(slap, 0.3f * rms(out));
    mixInto(out, slap);
    return finishOneShot(out, 0.9f, 0.05);
}

Buffer crateCrack() {
    const std::size_t n = samplesFor(0.7);
    Noise rng(0xC4A7);
    Buffer out(n, 0.0f);
    // The first split and the boards it sets ringing.
    mixInto(out, burst(rng, 0.04f, 0.006f, 2200.0f, 1.5f), 0, 1.0f);
    mixInto(out, ring(230.0f, 0.05f, 0.3f), 0, 0.12f);
    mixInto(out, ring(410.0f, 0.04f, 0.3f), 0, 0.08f);
    mixInto(out, ring(690.0f, 0.03f, 0.3f), 0, 0.05f);
    // More boards giving way, each quieter.
    float gain = 0.8f;
    for (int c = 0; c < 5; ++c) {
        const std::size_t at = samplesFor(rng.range(0.015f, 0.3f));
        mixInto(out, burst(rng, 0.04f, rng.range(0.003f, 0.008f), rng.range(1200.0f, 3500.0f), 1.5f), at, gain);
        if (c == 1) mixInto(out, ring(300.0f, 0.04f, 0.25f), at, 0.06f);
        gain *= 0.75f;
    }
    // Splinters settling: sparse bright ticks that thin out.
    for (int s = 0; s < 14; ++s) {
        const float t = 0.1f + 0.5f * rng.uniform() * rng.uniform(); // more of them early
        mixInto(out, burst(rng, 0.01f, 0.0015f, 4000.0f, 2.0f), samplesFor(t), rng.range(0.05f, 0.2f));
    }
    return finishCut(out, n, 0.9f, 0.05);
}

Buffer metalCrash() {
    const std::size_t n = samplesFor(0.9);
    Noise rng(0x3E7A1);
    Buffer out(n, 0.0f);
    // The clang: inharmonic partials of a struck steel sheet, the high ones dying first.
    const float partials[][3] = {{180.0f, 0.25f, 0.5f}, {433.0f, 0.18f, 0.35f}, {817.0f, 0.12f, 0.3f},
                                 {1290.0f, 0.08f, 0.22f}, {2110.0f, 0.05f, 0.15f}};
    for (const auto& p : partials) mixInto(out, ring(p[0], p[1], 0.9f), 0, p[2]);
    // The hit itself: a bright, hard burst.
    mixInto(out, burst(rng, 0.05f, 0.006f, 3200.0f, 0.8f), 0, 0.9f);
    // Sheets and bolts clattering down after it, each quieter and duller.
    float gain = 0.5f;
    for (int c = 0; c < 7; ++c) {
        const std::size_t at = samplesFor(rng.range(0.08f, 0.6f));
        mixInto(out, burst(rng, 0.03f, 0.004f, rng.range(2500.0f, 5000.0f), 2.0f), at, gain);
        mixInto(out, ring(rng.range(600.0f, 1500.0f), 0.03f, 0.12f), at, gain * 0.25f);
        gain *= 0.8f;
    }
    return finishCut(out, n, 0.9f, 0.08);
}

Buffer explosion() {
    const std::size_t n = samplesFor(2.2);
    Noise rng(0xB00A);
    Buffer out(n, 0.0f);
    // The roar: noise through a low-pass that closes from bright to dull as the fireball grows.
    OnePole a, b;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = timeOf(i);
        const float cutoff = 150.0f + 3500.0f * std::exp(-t / 0.25f);
        out[i] = b.lowpass(a.lowpass(rng.white(), cutoff), cutoff) * decay(t, 0.55f) * std::min(1.0f, t / 0.005f);
    }
    setRms(out, 0.2f);
    // The blast front: a split second of full-band noise.
    Buffer blast(samplesFor(0.15));
    for (std::size_t i = 0; i < blast.size(); ++i) blast[i] = rng.white() * decay(timeOf(i), 0.03f);
    setRms(blast, 0.35f);
    mixInto(out, blast);
    // The rumble: a falling sub-bass tone and low noise that outlast the roar.
    Buffer rumble(n);
    Phasor sub;
    OnePole deep;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = timeOf(i);
        rumble[i] = sine(sub.next(28.0f + 27.0f * std::exp(-t / 0.4f))) * decay(t, 0.6f) +
                    3.0f * deep.lowpass(rng.white(), 80.0f) * decay(t, 0.9f);
    }
    setRms(rumble, 0.18f);
    mixInto(out, rumble);
    // Debris crackle, thinning out over the first second.
    for (int c = 0; c < 40; ++c) {
        const float t = 0.05f + 0.95f * rng.uniform() * rng.uniform();
        mixInto(out, burst(rng, 0.012f, 0.002f, rng.range(1500.0f, 4500.0f), 2.0f), samplesFor(t),
                rng.range(0.1f, 0.4f) * decay(t, 0.5f));
    }
    return finishCut(out, n, 0.95f, 0.25);
}

Buffer jet() {
    // One second, filtered as a circle so the hiss runs on without a seam; the whine and the
    // flutter fit whole cycles into it.
    const std::size_t n = samplesFor(1.0);
    Noise rng(0x1E7);
    const Buffer roar = loopedBand(n, rng, Biquad::Kind::LowPass, 350.0f, 0.7f, 0.25f);
    const Buffer hiss = loopedBand(n, rng, Biquad::Kind::BandPass, 3000.0f, 0.7f, 0.15f);
    Buffer out(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const float flutter = 1.0f + 0.1f * sineAt(12.0, i);
        out[i] = (roar[i] + hiss[i]) * flutter + 0.04f * sineAt(1400.0, i);
    }
    normalise(out, 0.8f);
    return out;
}

// Tyres sliding on tarmac: a narrow band of noise near 1.2 kHz with a fast, uneven chatter.
// Half a second, filtered as a circle; the chatter fits whole cycles, so the loop has no seam.
Buffer tyreSkid() {
    const std::size_t n = samplesFor(0.5);
    Noise rng(0x5C1D);
    const Buffer squeal = loopedBand(n, rng, Biquad::Kind::BandPass, 1200.0f, 4.0f, 0.3f);
    Buffer out(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const float chatter = 0.75f + 0.15f * sineAt(22.0, i) + 0.1f * sineAt(38.0, i, 0.4);
        out[i] = squeal[i] * chatter;
    }
    normalise(out, 0.7f);
    return out;
}

Buffer purchaseChime() {
    const std::size_t n = samplesFor(1.0);
    Buffer out(n, 0.0f);
    // A small bell: near-harmonic partials, the upper ones dying first.
    struct Partial {
        float ratio, amp, tau;
    };
    const Partial partials[] = {{1.0f, 1.0f, 0.45f}, {2.0f, 0.5f, 0.25f}, {3.0f, 0.25f, 0.15f}, {4.16f, 0.12f, 0.08f}};
    struct Note {
        float at, hz, gain;
    };
    const Note notes[] = {{0.0f, 1318.51f, 0.8f}, {0.11f, 1975.53f, 1.0f}}; // E6, then B6
    for (const Note& note : notes) {
        const std::size_t start = samplesFor(note.at);
        for (std::size_t i = start; i < n; ++i) {
            const float t = timeOf(i - start);
            const float attack = std::min(1.0f, t / 0.003f);
            float v = 0.0f;
            for (const Partial& p : partials) {
                // A copy a hair sharp makes the bell shimmer.
                const float hz = note.hz * p.ratio;
                v += p.amp * (sineAt(hz, i - start) + 0.5f * sineAt(hz * 1.003f, i - start)) * decay(t, p.tau);
            }
            out[i] += note.gain * attack * v;
        }
    }
    return finishOneShot(out, 0.85f, 0.1);
}

Buffer errorBuzz() {
    const std::size_t n = samplesFor(0.42);
    Buffer out(n, 0.0f);
    // Two detuned square waves beat against each other: a rough, unfriendly buzz, twice.
    const float starts[] = {0.0f, 0.22f};
    for (float s : starts) {
        Phasor a, b;
        Biquad soften(Biquad::Kind::LowPass, 1800.0f, 0.7f);
        const std::size_t at = samplesFor(s);
        for (std::size_t i = at; i < n; ++i) {
            const float t = timeOf(i - at);
            if (t >= 0.16f) break;
            const float pa = a.next(110.0f), pb = b.next(111.5f);
            const float v = pulse(pa, a.step) + pulse(pb, b.step);
            out[i] += soften.process(v) * attackRelease(t, 0.005f, 0.02f, 0.16f);
        }
    }
    return finishOneShot(out, 0.8f, 0.01);
}

Buffer zombieGroan() {
    const double length = 1.5;
    const std::size_t n = samplesFor(length);
    Noise rng(0x20B1E);
    Buffer out(n, 0.0f);
    Phasor voice;
    OnePole wobble, tremor, breathFilter;
    Biquad f1, f2(Biquad::Kind::BandPass, 950.0f, 6.0f), f3(Biquad::Kind::BandPass, 2500.0f, 8.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = timeOf(i);
        const float u = t / static_cast<float>(length);
        // A throat that sags in pitch, shakes a little and never holds steady.
        const float jitter = 60.0f * wobble.lowpass(rng.white(), 6.0f);
        const float hz = 92.0f - 18.0f * u + 3.0f * std::sin(kTwoPi * 4.5f * t) + jitter;
        const float p = voice.next(hz);
        const float fry = 1.0f + 0.3f * std::sin(kTwoPi * 30.0f * t); // the rattle of a dead voice
        const float source = 0.8f * saw(p, voice.step) * fry + 0.3f * breathFilter.lowpass(rng.white(), 3000.0f);
        // The mouth opens and closes: the first formant rises and falls ("uh-aw-uh").
        f1.set(Biquad::Kind::BandPass, 500.0f + 200.0f * std::sin(kPi * u), 5.0f);
        const float shaped = f1.process(source) + 0.6f * f2.process(source) + 0.25f * f3.process(source);
        const float shake = 1.0f + 2.5f * tremor.lowpass(rng.white(), 8.0f);
        out[i] = shaped * shake * attackRelease(t, 0.25f, 0.5f, static_cast<float>(length));
    }
    return finishOneShot(out, 0.9f, 0.05);
}

// Two short high tones, a dashboard's overheat alarm: clear over the engine and the music.
Buffer warningBeep() {
    const std::size_t n = samplesFor(0.26);
    Buffer out(n, 0.0f);
    for (const float start : {0.0f, 0.13f}) {
        const std::size_t at = samplesFor(start);
        for (std::size_t i = at; i < n; ++i) {
            const float t = timeOf(i - at);
            if (t >= 0.09f) break;
            out[i] += (0.8f * sineAt(1320.0, i) + 0.2f * sineAt(2640.0, i)) * attackRelease(t, 0.004f, 0.02f, 0.09f);
        }
    }
    return finishOneShot(out, 0.6f, 0.01);
}

Buffer buttonClick() {
    const std::size_t n = samplesFor(0.05);
    Noise rng(0xC11C);
    Buffer out(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = timeOf(i);
        out[i] = 0.7f * sineAt(1700.0, i) * decay(t, 0.006f) + 0.3f * sineAt(600.0, i) * decay(t, 0.01f);
    }
    OnePole lp;
    for (std::size_t i = 0; i < n; ++i) out[i] += 0.5f * lp.highpass(rng.white(), 2000.0f) * decay(timeOf(i), 0.0015f);
    return finishOneShot(out, 0.7f, 0.01);
}

const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> all = {
        {"engine_hum", true, &engineHum},
        {"thud", false, &thud},
        {"crate_crack", false, &crateCrack},
        {"explosion", false, &explosion},
        {"jet", true, &jet},
        {"tyre_skid", true, &tyreSkid},
        {"purchase_chime", false, &purchaseChime},
        {"error_buzz", false, &errorBuzz},
        {"music_loop", true, &musicLoop},
        {"menu_track", true, &menuTrack},
        {"race_track", true, &raceTrack},
        {"zombie_groan", false, &zombieGroan},
        {"button_click", false, &buttonClick},
        {"metal_crash", false, &metalCrash},
        {"upgrade_motor", false, &upgradeMotor},
        {"upgrade_transmission", false, &upgradeTransmission},
        {"upgrade_cooling", false, &upgradeCooling},
        {"upgrade_wheels", false, &upgradeWheels},
        {"upgrade_armor", false, &upgradeArmor},
        {"upgrade_weapon", false, &upgradeWeapon},
        {"upgrade_aerodynamics", false, &upgradeAerodynamics},
        {"upgrade_no2", false, &upgradeNO2},
        {"no_money", false, &noMoney},
        {"warning_beep", false, &warningBeep},
    };
    return all;
}

} // namespace zw::synth
