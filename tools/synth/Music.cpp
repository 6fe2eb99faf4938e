// The music loop: eight bars in A minor at 147 beats a minute (exactly 9,000 samples a beat),
// with drums, a driving bass, an arpeggio and a lead with an echo. Everything that rings past
// the last bar is folded back onto the first, so the loop repeats without a seam.
#include <cmath>

#include "tools/synth/Effects.h"

namespace zw::synth {

namespace {

constexpr std::size_t kBeat = 9000; // samples: 60 / 147 s at kRate
constexpr std::size_t kEighth = kBeat / 2;
constexpr std::size_t kSixteenth = kBeat / 4;
constexpr int kBars = 8;
constexpr std::size_t kLoop = kBars * 4 * kBeat;

float hzOf(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

struct Chord {
    int root;      // bass note (MIDI)
    int tones[3];  // arpeggio notes (MIDI)
};
// Am F C G Am F G E: the E major turns the last bar back toward A minor.
const Chord kChords[kBars] = {
    {45, {69, 72, 76}}, {41, {65, 69, 72}}, {48, {67, 72, 76}}, {43, {67, 71, 74}},
    {45, {69, 72, 76}}, {41, {65, 69, 72}}, {43, {67, 71, 74}}, {40, {64, 68, 71}},
};

struct LeadNote {
    int eighths; // length
    int midi;
};
// The tune, bar by bar; each bar's lengths add up to eight eighths.
const std::vector<std::vector<LeadNote>> kTune = {
    {{2, 76}, {1, 74}, {1, 72}, {2, 69}, {2, 72}},
    {{2, 72}, {1, 69}, {1, 72}, {3, 77}, {1, 76}},
    {{2, 79}, {2, 76}, {2, 72}, {2, 76}},
    {{3, 74}, {1, 71}, {2, 67}, {2, 71}},
    {{2, 76}, {1, 74}, {1, 72}, {2, 69}, {2, 81}},
    {{2, 77}, {1, 76}, {1, 74}, {2, 72}, {2, 69}},
    {{2, 71}, {2, 74}, {2, 79}, {1, 77}, {1, 74}},
    {{4, 76}, {2, 68}, {2, 71}},
};

Buffer kick() {
    Buffer b(samplesFor(0.3));
    Phasor p;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = timeOf(i);
        b[i] = sine(p.next(45.0f + 75.0f * std::exp(-t / 0.04f))) * decay(t, 0.18f);
    }
    return b;
}

Buffer snare(Noise& rng) {
    Buffer b(samplesFor(0.25));
    Biquad band(Biquad::Kind::BandPass, 1800.0f, 0.8f);
    Phasor tone;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = timeOf(i);
        b[i] = 2.0f * band.process(rng.white()) * decay(t, 0.09f) + 0.5f * sine(tone.next(190.0f)) * decay(t, 0.05f);
    }
    return b;
}

Buffer hat(Noise& rng) {
    Buffer b(samplesFor(0.08));
    Biquad high(Biquad::Kind::HighPass, 7000.0f, 0.7f);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = high.process(rng.white()) * decay(timeOf(i), 0.02f);
    return b;
}

// A plucked saw through a low-pass that closes as the note dies.
Buffer bassNote(int midi, std::size_t length) {
    Buffer b(length + samplesFor(0.02));
    Phasor p;
    Biquad lp;
    const float hz = hzOf(midi);
    const float gate = static_cast<float>(length) / kRate;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = timeOf(i);
        if (i % 32 == 0) lp.set(Biquad::Kind::LowPass, 250.0f + 900.0f * decay(t, 0.08f), 1.2f);
        b[i] = lp.process(saw(p.next(hz), p.step)) * attackRelease(t, 0.003f, 0.015f, gate + 0.02f);
    }
    return b;
}

Buffer arpNote(int midi) {
    Buffer b(samplesFor(0.15));
    Phasor p;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = timeOf(i);
        b[i] = triangle(p.next(hzOf(midi))) * decay(t, 0.06f) * std::min(1.0f, t / 0.002f);
    }
    return b;
}

// A reedy pulse with a vibrato that comes in as the note is held.
Buffer leadNote(int midi, std::size_t length) {
    Buffer b(length + samplesFor(0.04));
    Phasor p;
    Biquad soften(Biquad::Kind::LowPass, 3200.0f, 0.7f);
    const float hz = hzOf(midi);
    const float gate = static_cast<float>(length) / kRate;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = timeOf(i);
        const float vibrato = 1.0f + 0.006f * std::min(1.0f, t / 0.3f) * std::sin(kTwoPi * 5.5f * t);
        const float ph = p.next(hz * vibrato);
        const float v = 0.6f * pulse(ph, p.step, 0.3f) + 0.4f * saw(ph, p.step);
        const float level = 0.7f + 0.3f * decay(t, 0.08f);
        b[i] = soften.process(v) * level * attackRelease(t, 0.005f, 0.03f, gate + 0.04f);
    }
    return b;
}

// Echo at three sixteenths, fading by `feedback` each repeat.
void echo(Buffer& b, std::size_t delay, float feedback) {
    for (std::size_t i = delay; i < b.size(); ++i) b[i] += feedback * b[i - delay];
}

} // namespace

Buffer musicLoop() {
    Noise rng(0x3A5C);
    const std::size_t total = kLoop + samplesFor(1.5); // room for the tails before folding
    Buffer drums(total, 0.0f), bass(total, 0.0f), arp(total, 0.0f), lead(total, 0.0f);

    const Buffer kickHit = kick();
    for (int bar = 0; bar < kBars; ++bar) {
        const std::size_t barStart = static_cast<std::size_t>(bar) * 4 * kBeat;
        for (int beat = 0; beat < 4; ++beat) {
            const std::size_t at = barStart + static_cast<std::size_t>(beat) * kBeat;
            mixInto(drums, kickHit, at, 1.0f);
            if (beat == 1 || beat == 3) mixInto(drums, snare(rng), at, 0.5f);
            mixInto(drums, hat(rng), at, 0.12f);
            mixInto(drums, hat(rng), at + kEighth, 0.25f); // off-beats lead
        }
        // A snare roll into the top of the loop.
        if (bar == kBars - 1)
            for (int s = 1; s < 4; ++s) mixInto(drums, snare(rng), barStart + 3 * kBeat + s * kSixteenth, 0.2f + 0.1f * s);

        // Bass: eighths on the root, jumping to the octave and the fifth.
        const int offsets[8] = {0, 0, 12, 0, 0, 7, 12, 0};
        for (int e = 0; e < 8; ++e)
            mixInto(bass, bassNote(kChords[bar].root + offsets[e], kEighth * 8 / 10), barStart + e * kEighth, 1.0f);

        // Arpeggio: the chord's notes climbing in sixteenths.
        for (int s = 0; s < 16; ++s) {
            const int octave = (s / 3) % 2 == 0 ? 0 : 12;
            mixInto(arp, arpNote(kChords[bar].tones[s % 3] + octave), barStart + s * kSixteenth, 1.0f);
        }

        std::size_t at = barStart;
        for (const LeadNote& note : kTune[static_cast<std::size_t>(bar)]) {
            const std::size_t length = static_cast<std::size_t>(note.eighths) * kEighth;
            mixInto(lead, leadNote(note.midi, length - kSixteenth / 2), at, 1.0f);
            at += length;
        }
    }
    echo(lead, 3 * kSixteenth, 0.3f);

    Buffer out(total, 0.0f);
    mixInto(out, drums, 0, 0.9f);
    mixInto(out, bass, 0, 0.45f);
    mixInto(out, arp, 0, 0.12f);
    mixInto(out, lead, 0, 0.3f);
    out.resize(total);
    foldLoop(out, kLoop);
    normalise(out, 0.85f);
    return out;
}

} // namespace zw::synth

namespace zw::synth {

namespace {

// A soft, detuned saw chord that swells in and out over its length.
Buffer padChord(const int (&tones)[3], std::size_t length) {
    Buffer b(length, 0.0f);
    Biquad lp(Biquad::Kind::LowPass, 1400.0f, 0.6f);
    Phasor ph[6];
    const float len = static_cast<float>(length) / kRate;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = timeOf(i);
        float v = 0;
        for (int k = 0; k < 6; ++k) {
            const float hz = hzOf(tones[k % 3] - 12) * (k < 3 ? 1.003f : 0.997f);
            v += saw(ph[k].next(hz), ph[k].step);
        }
        b[i] = lp.process(v / 6) * attackRelease(t, 0.6f, 0.8f, len);
    }
    return b;
}

} // namespace

// The menus' track: the same chords at half the drive, 98 beats a minute (13,500 samples a
// beat), a pad, a slow bass and a sparse bell arpeggio; eight bars, folded like the race loop.
Buffer menuTrack() {
    constexpr std::size_t beat = 13500, eighth = beat / 2;
    constexpr std::size_t loop = kBars * 4 * beat;
    const std::size_t total = loop + samplesFor(2.0);
    Buffer pad(total, 0.0f), bass(total, 0.0f), bells(total, 0.0f), drums(total, 0.0f);
    Noise rng(0x6E2F);
    const Buffer kickHit = kick();
    for (int bar = 0; bar < kBars; ++bar) {
        const std::size_t start = static_cast<std::size_t>(bar) * 4 * beat;
        mixInto(pad, padChord(kChords[bar].tones, 4 * beat), start, 1.0f);
        mixInto(bass, bassNote(kChords[bar].root, 3 * beat), start, 1.0f);
        mixInto(bass, bassNote(kChords[bar].root + 7, beat * 8 / 10), start + 3 * beat, 0.8f);
        for (int e = 0; e < 8; e += (bar % 2 == 0 ? 3 : 2))
            mixInto(bells, arpNote(kChords[bar].tones[e % 3] + 12), start + static_cast<std::size_t>(e) * eighth, 1.0f);
        mixInto(drums, kickHit, start, 0.8f);
        mixInto(drums, kickHit, start + 2 * beat + eighth, 0.5f);
        for (int b = 0; b < 4; ++b) mixInto(drums, hat(rng), start + b * beat + eighth, 0.15f);
    }
    echo(bells, 3 * eighth / 2, 0.45f);
    Buffer out(total, 0.0f);
    mixInto(out, pad, 0, 0.5f);
    mixInto(out, bass, 0, 0.35f);
    mixInto(out, bells, 0, 0.18f);
    mixInto(out, drums, 0, 0.45f);
    foldLoop(out, loop);
    normalise(out, 0.8f);
    return out;
}

// The race's track: the driving loop pushed harder, with a double-time kick under it.
Buffer raceTrack() {
    Buffer out = musicLoop();
    const Buffer kickHit = kick();
    Buffer extra(out.size() + kickHit.size(), 0.0f);
    for (std::size_t at = kEighth; at < out.size(); at += kBeat) mixInto(extra, kickHit, at, 0.35f);
    extra.resize(kLoop + kickHit.size());
    foldLoop(extra, kLoop);
    mixInto(out, extra, 0, 1.0f);
    for (float& s : out) s = std::tanh(1.6f * s) / std::tanh(1.6f);
    normalise(out, 0.85f);
    return out;
}

} // namespace zw::synth
