/*
 * Produces sound sample by sample: noise and oscillator values go through filters and envelopes,
 * and the buffer functions then mix, scale, fade or loop the result. Oscillators and envelopes
 * depend only on their arguments, while noise and filters carry state between calls, so call order
 * changes their output.
 */
#include "tools/synth/Dsp.h"

#include <algorithm>
#include <cmath>

namespace zw::synth {

// A zero state would stay zero through every shift and xor, which is why the constructor swaps a
// zero seed for a constant.
std::uint64_t Noise::bits() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

// Keeps the top 24 bits, as many as a float holds exactly, so the largest result stays just below
// 1 instead of rounding up to it.
float Noise::uniform() { return static_cast<float>(bits() >> 40) / static_cast<float>(1ull << 24); }

float sine(float phase) { return std::sin(kTwoPi * phase); }

namespace {
// The poly-BLEP correction near a step edge at phase 0 (t in cycles, dt the step per sample).
float blep(float t, float dt) {
    // Just after the edge the correction starts at -1 and shrinks to 0 one step later: at phase 0,
    // saw gives 0 - 1 + 1 = 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}
float wrap(float p) { return p - std::floor(p); }
} // namespace

float saw(float phase, float step) { return 2.0f * phase - 1.0f - blep(phase, step); }

float pulse(float phase, float step, float width) {
    float v = phase < width ? 1.0f : -1.0f;
    v += blep(phase, step);
    v -= blep(wrap(phase - width), step);
    return v;
}

float triangle(float phase) { return 1.0f - 4.0f * std::fabs(phase - 0.5f); }

float OnePole::lowpass(float x, float cutoff) {
    const float a = 1.0f - std::exp(-kTwoPi * cutoff / kRate);
    y += a * (x - y);
    return y;
}

// Replaces only the coefficients and keeps the sample history, so a sweep can call it between
// samples without restarting the filter.
void Biquad::set(Kind kind, float hz, float q) {
    const float w = kTwoPi * std::clamp(hz, 10.0f, 0.45f * kRate) / kRate;
    const float c = std::cos(w), alpha = std::sin(w) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    switch (kind) {
    case Kind::LowPass:
        b0_ = (1.0f - c) / 2.0f;
        b1_ = 1.0f - c;
        b2_ = b0_;
        break;
    case Kind::HighPass:
        b0_ = (1.0f + c) / 2.0f;
        b1_ = -(1.0f + c);
        b2_ = b0_;
        break;
    case Kind::BandPass: // unity gain at the centre
        b0_ = alpha;
        b1_ = 0.0f;
        b2_ = -alpha;
        break;
    }
    b0_ /= a0;
    b1_ /= a0;
    b2_ /= a0;
    a1_ = -2.0f * c / a0;
    a2_ = (1.0f - alpha) / a0;
}

float Biquad::process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

float decay(float t, float tau) { return t < 0.0f ? 0.0f : std::exp(-t / tau); }

float attackRelease(float t, float attack, float release, float length) {
    if (t < 0.0f || t >= length) return 0.0f;
    float g = 1.0f;
    if (attack > 0.0f && t < attack) g = t / attack;
    if (release > 0.0f && t > length - release) g = std::min(g, (length - t) / release);
    return g;
}

void mixInto(Buffer& dst, const Buffer& src, std::size_t at, float gain) {
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

void normalise(Buffer& b, float peak) {
    float m = 0.0f;
    for (float x : b) m = std::max(m, std::fabs(x));
    // A silent or empty buffer has no peak to divide by, so it is left as it is.
    if (m <= 0.0f) return;
    const float g = peak / m;
    for (float& x : b) x *= g;
}

void fadeOut(Buffer& b, double seconds) {
    const std::size_t n = std::min(b.size(), samplesFor(seconds));
    for (std::size_t i = 0; i < n; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

Buffer finishOneShot(Buffer b, float peak, double fade, double fadeIn) {
    normalise(b, peak);
    const std::size_t in = std::min(b.size(), samplesFor(fadeIn));
    for (std::size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(in);
    fadeOut(b, fade);
    return b;
}

void foldLoop(Buffer& b, std::size_t length) {
    if (length == 0) return;
    if (b.size() < length) b.resize(length, 0.0f);
    // Writes land only below length, so the tail is read unaltered: with length 100, sample 250 is
    // added to sample 50.
    for (std::size_t i = length; i < b.size(); ++i) b[i % length] += b[i];
    b.resize(length);
}

} // namespace zw::synth
