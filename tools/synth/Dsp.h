// Building blocks of the sound synthesiser: seeded noise, oscillators, filters, envelopes and
// buffer helpers. Everything is plain arithmetic on floats at one sample rate, so the same seed
// gives the same sound on every run.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zw::synth {

constexpr int kRate = 22050; // samples per second of every generated clip (mono)
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

using Buffer = std::vector<float>;

inline std::size_t samplesFor(double seconds) { return static_cast<std::size_t>(seconds * kRate + 0.5); }
inline float timeOf(std::size_t i) { return static_cast<float>(i) / kRate; }

// ------------------------------------------------------------------ noise
// xorshift64*: our own generator, so the output does not depend on the standard library's
// distributions (which differ between implementations).
class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    std::uint64_t bits();
    float uniform();                   // [0, 1)
    float white() { return 2.0f * uniform() - 1.0f; } // [-1, 1)
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

private:
    std::uint64_t state_;
};

// ------------------------------------------------------------------ oscillators
// Phase in cycles, [0, 1); `step` is frequency / kRate.
float sine(float phase);
// Band-limited sawtooth and pulse (poly-BLEP edges), so high notes do not alias into hiss.
float saw(float phase, float step);
float pulse(float phase, float step, float width = 0.5f);
float triangle(float phase);

// An oscillator that keeps its phase while the frequency changes (sweeps, vibrato).
struct Phasor {
    float phase = 0;
    float step = 0;
    // Advances by `hz` and returns the phase before the step.
    float next(float hz) {
        step = hz / kRate;
        const float p = phase;
        phase += step;
        phase -= static_cast<float>(static_cast<int>(phase));
        return p;
    }
};

// ------------------------------------------------------------------ filters
// One-pole low-pass; `cutoff` in Hz may change every sample.
struct OnePole {
    float y = 0;
    float lowpass(float x, float cutoff);
    float highpass(float x, float cutoff) { return x - lowpass(x, cutoff); }
};

// Second-order filter (the usual cookbook biquads), coefficients set once or per block.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };
    Biquad() = default;
    Biquad(Kind kind, float hz, float q) { set(kind, hz, q); }
    void set(Kind kind, float hz, float q);
    float process(float x);

private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Runs a filter over a buffer as if it repeated forever: one pass to settle, then the pass that
// is kept, so the end flows into the start and the buffer loops without a click.
// `step(x)` filters one sample and keeps its own state (a lambda over a filter).
template <class Step>
void filterCircular(Buffer& b, Step&& step) {
    for (float x : b) step(x);
    for (float& x : b) x = step(x);
}

// ------------------------------------------------------------------ envelopes
// sin(2π · hz · i / kRate) with the phase kept in double, so a loop whose frequencies fit a
// whole number of cycles ends exactly where it began.
inline float sineAt(double hz, std::size_t i, double phase = 0.0) {
    const double cycles = hz * static_cast<double>(i) / kRate + phase;
    return static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * (cycles - std::floor(cycles))));
}
// exp(−t / tau): the decay of struck things; tau in seconds.
float decay(float t, float tau);
// 0 → 1 over `attack` seconds, hold, 1 → 0 over the last `release` seconds of `length`.
float attackRelease(float t, float attack, float release, float length);

// ------------------------------------------------------------------ buffers
// Adds `src` × gain into `dst` from sample `at`, growing `dst` when needed.
void mixInto(Buffer& dst, const Buffer& src, std::size_t at = 0, float gain = 1.0f);
// Scales so that the loudest sample is `peak`.
void normalise(Buffer& b, float peak);
// Fades the last `seconds` to silence (no click when a one-shot ends).
void fadeOut(Buffer& b, double seconds);
// One-shots never start or end with a click: normalised to `peak`, faded in over `fadeIn`
// seconds and out over the last `fade`.
Buffer finishOneShot(Buffer b, float peak, double fade, double fadeIn = 0.001);
// Wraps everything past `length` back onto the start and cuts there: notes that ring past the
// end of a loop carry on at its beginning, as they would when it repeats.
void foldLoop(Buffer& b, std::size_t length);

} // namespace zw::synth
