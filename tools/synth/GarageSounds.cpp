// The garage's purchase sounds: one per upgrade kind, each a short picture of the part (a motor
// revving, gears meshing, a cooling hiss, tyres bouncing, armour clanking, a blade drawn, air
// rushing past, a gas burst) ending on the same bright "bought" ping, and a falling two-note
// "not enough" for a purchase the player cannot pay for.
#include <algorithm>
#include <cmath>
#include <utility>

#include "tools/synth/Effects.h"

namespace zw::synth {

namespace {

// The garage's sounds ease in over two milliseconds.
Buffer finish(Buffer b, float peak, double fade) {
    return finishOneShot(std::move(b), peak, fade, 0.002);
}

// The shared "bought" ping: a small two-partial bell at `hz`, starting at `at` seconds.
void ping(Buffer& out, double at, float hz, float gain) {
    const std::size_t start = samplesFor(at);
    const std::size_t n = samplesFor(0.45);
    if (out.size() < start + n) out.resize(start + n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = timeOf(i);
        const float v = sineAt(hz, i) * decay(t, 0.16f) + 0.4f * sineAt(hz * 2.76, i) * decay(t, 0.07f);
        out[start + i] += gain * std::min(1.0f, t / 0.002f) * v;
    }
}

// Band-passed noise with a centre that moves from `from` to `to` Hz over the buffer.
Buffer sweptNoise(double seconds, float from, float to, float q, std::uint64_t seed) {
    const std::size_t n = samplesFor(seconds);
    Buffer out(n, 0.0f);
    Noise rng(seed);
    Biquad band;
    for (std::size_t i = 0; i < n; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(n);
        if (i % 64 == 0) band.set(Biquad::Kind::BandPass, from * std::pow(to / from, u), q);
        out[i] = band.process(rng.white()) * std::sin(3.14159265f * u);
    }
    return out;
}

// A struck metal body: inharmonic partials, the high ones dying first.
void clank(Buffer& out, double at, float hz, float gain) {
    const float ratios[] = {1.0f, 2.32f, 4.25f, 6.63f};
    const float taus[] = {0.22f, 0.12f, 0.07f, 0.04f};
    const std::size_t start = samplesFor(at);
    const std::size_t n = samplesFor(0.4);
    if (out.size() < start + n) out.resize(start + n, 0.0f);
    Noise rng(static_cast<std::uint64_t>(hz * 1000));
    for (std::size_t i = 0; i < n; ++i) {
        const float t = timeOf(i);
        float v = 0.6f * rng.white() * decay(t, 0.006f);
        for (int k = 0; k < 4; ++k) v += sineAt(hz * ratios[k], i) * decay(t, taus[k]) / static_cast<float>(k + 1);
        out[start + i] += gain * v;
    }
}

// How every upgrade sound ends: the shared ping over it, then the finish.
Buffer finishUpgrade(Buffer out, double pingAt, float pingHz, float pingGain, float peak, double fade) {
    ping(out, pingAt, pingHz, pingGain);
    return finish(std::move(out), peak, fade);
}

} // namespace

Buffer upgradeMotor() {
    // A short rev: a buzzy engine note climbing and falling back, then the ping.
    const std::size_t n = samplesFor(0.7);
    Buffer out(n, 0.0f);
    Phasor crank;
    OnePole tone;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = timeOf(i);
        const float rev = t < 0.35f ? t / 0.35f : std::max(0.0f, 1.0f - (t - 0.35f) / 0.35f);
        const float hz = 55.0f + 120.0f * rev * rev;
        const float p = crank.next(hz);
        const float v = saw(p, crank.step) + 0.5f * pulse(std::fmod(p * 2.0f, 1.0f), crank.step * 2.0f, 0.3f);
        out[i] = tone.lowpass(v, 500.0f + 1800.0f * rev) * attackRelease(t, 0.02f, 0.15f, 0.7f);
    }
    return finishUpgrade(out, 0.55, 1567.98f, 0.7f, 0.85f, 0.05); // ping G6
}

Buffer upgradeTransmission() {
    // Two gear clunks and a whine that rises between them.
    const std::size_t n = samplesFor(0.6);
    Buffer out(n, 0.0f);
    Phasor whine;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = timeOf(i);
        out[i] = 0.25f * triangle(whine.next(600.0f + 900.0f * t)) * attackRelease(t, 0.05f, 0.1f, 0.5f);
    }
    clank(out, 0.0, 180.0f, 0.8f);
    clank(out, 0.3, 240.0f, 0.8f);
    return finishUpgrade(out, 0.5, 1760.0f, 0.6f, 0.85f, 0.05); // ping A6
}

Buffer upgradeCooling() {
    // A falling hiss of cold air over a soft low hum.
    Buffer out = sweptNoise(0.7, 6000.0f, 1500.0f, 1.2f, 0xC001);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] += 0.15f * sineAt(220.0, i) * decay(timeOf(i), 0.4f);
    return finishUpgrade(out, 0.5, 2093.0f, 0.5f, 0.8f, 0.05); // ping C7
}

Buffer upgradeWheels() {
    // Three rubbery bounces, each a low thump whose pitch drops.
    const std::size_t n = samplesFor(0.6);
    Buffer out(n, 0.0f);
    const double starts[] = {0.0, 0.14, 0.25};
    for (double s : starts) {
        Phasor body;
        const std::size_t at = samplesFor(s);
        for (std::size_t i = at; i < n; ++i) {
            const float t = timeOf(i - at);
            if (t > 0.2f) break;
            out[i] += sine(body.next(160.0f * std::exp(-t * 12.0f) + 50.0f)) * decay(t, 0.06f);
        }
    }
    return finishUpgrade(out, 0.4, 1396.91f, 0.6f, 0.85f, 0.05); // ping F6
}

Buffer upgradeArmor() {
    // Heavy plates bolted on: two deep clanks.
    Buffer out(samplesFor(0.7), 0.0f);
    clank(out, 0.0, 95.0f, 1.0f);
    clank(out, 0.18, 120.0f, 0.8f);
    return finishUpgrade(out, 0.5, 1318.51f, 0.5f, 0.85f, 0.05); // ping E6
}

Buffer upgradeWeapon() {
    // A blade drawn: a rising scrape into a high ring.
    Buffer out = sweptNoise(0.35, 2500.0f, 9000.0f, 4.0f, 0x5B1DE);
    out.resize(samplesFor(0.75), 0.0f);
    const std::size_t at = samplesFor(0.3);
    for (std::size_t i = at; i < out.size(); ++i) {
        const float t = timeOf(i - at);
        out[i] += 0.5f * (sineAt(3150.0, i) + 0.6f * sineAt(4470.0, i)) * decay(t, 0.18f);
    }
    return finishUpgrade(out, 0.55, 2349.32f, 0.4f, 0.8f, 0.06); // ping D7
}

Buffer upgradeAerodynamics() {
    // Air rushing past: a whoosh up and back down.
    Buffer rise = sweptNoise(0.35, 400.0f, 3000.0f, 2.0f, 0xA1E0);
    Buffer fall = sweptNoise(0.3, 3000.0f, 600.0f, 2.0f, 0xA1E1);
    Buffer out;
    mixInto(out, rise, 0);
    mixInto(out, fall, samplesFor(0.25));
    return finishUpgrade(out, 0.5, 1975.53f, 0.5f, 0.8f, 0.05); // ping B6
}

Buffer upgradeNO2() {
    // A valve cracked open: a sharp burst of gas that climbs, then the ping.
    const std::size_t n = samplesFor(0.6);
    Buffer out(n, 0.0f);
    Noise rng(0x02);
    OnePole hp;
    Biquad band;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = timeOf(i);
        if (i % 64 == 0) band.set(Biquad::Kind::BandPass, 1500.0f + 5000.0f * std::min(1.0f, t / 0.4f), 0.8f);
        out[i] = band.process(hp.highpass(rng.white(), 300.0f)) * attackRelease(t, 0.01f, 0.2f, 0.5f);
    }
    return finishUpgrade(out, 0.45, 2637.02f, 0.5f, 0.8f, 0.05); // ping E7
}

Buffer noMoney() {
    // Two falling, muted notes: "uh-oh".
    const std::size_t n = samplesFor(0.5);
    Buffer out(n, 0.0f);
    const struct {
        double at;
        float hz;
    } notes[] = {{0.0, 392.0f}, {0.2, 311.13f}}; // G4, then E flat 4
    for (const auto& note : notes) {
        Phasor p;
        OnePole soft;
        const std::size_t at = samplesFor(note.at);
        for (std::size_t i = at; i < n; ++i) {
            const float t = timeOf(i - at);
            if (t > 0.28f) break;
            const float bend = 1.0f - 0.04f * t / 0.28f;
            const float ph = p.next(note.hz * bend);
            out[i] += soft.lowpass(pulse(ph, p.step, 0.4f), 1400.0f) * attackRelease(t, 0.01f, 0.08f, 0.28f);
        }
    }
    return finish(out, 0.75f, 0.03);
}

} // namespace zw::synth
