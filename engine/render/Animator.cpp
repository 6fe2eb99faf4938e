/*
 * Poses children as a function of time. resolve() looks up each channel's child once and records
 * its rest pose; apply() then starts from those rest poses, adds the channels' motions in scratch
 * arrays and writes each child once. Since nothing builds on the previous frame's pose, errors do
 * not pile up and frames can be skipped. onUpdate() advances the clock and may leave out the
 * posing when no renderer was in view.
 */
#include "engine/render/Animator.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

namespace zw {

void AnimatorChannel::reflect(Reflect& r) {
    r.field("child", child);
    r.field("motion", motion);
    r.field("axis", axis);
    r.field("amplitude", amplitude);
    r.field("frequency", frequency);
    r.field("phase", phase);
}

void Animator::resolve() {
    targets_.clear();
    channelTarget_.assign(channels.size(), -1);
    for (std::size_t i = 0; i < channels.size(); ++i) {
        SceneObject* o = object().findChild(channels[i].child);
        if (!o) {
            log("Animator on '" + object().name() + "': no child '" + channels[i].child + "'");
            continue;
        }
        // Channels naming the same child share one target, so their motions add up. Children LegL,
        // LegL, Head give the indices 0, 0, 1.
        int found = -1;
        for (std::size_t k = 0; k < targets_.size(); ++k)
            if (targets_[k].object.get() == o) found = static_cast<int>(k);
        if (found < 0) {
            // The pose the designer placed is the centre of every motion.
            targets_.push_back({Ref<SceneObject>(o), o->transform().localPosition(), o->transform().localRotation()});
            found = static_cast<int>(targets_.size() - 1);
        }
        channelTarget_[i] = found;
    }
    renderers_.clear();
    for (MeshRenderer* r : object().getAllInChildren<MeshRenderer>(true)) renderers_.emplace_back(r);
    // Set even when children were missing, so their log lines do not repeat every frame.
    resolved_ = true;
}

bool Animator::inView() const {
    // Seen in the frame before this one (the cameras look after the update).
    const std::uint64_t now = world().time().frameCount;
    // At frame 10 a renderer last seen in frame 9 counts, one seen in frame 8 does not. Zero is
    // ruled out, or it would pass as a sighting in the first frames.
    for (const Ref<MeshRenderer>& r : renderers_)
        if (const MeshRenderer* m = r.get(); m && m->lastSeenFrame() + 1 >= now && m->lastSeenFrame() != 0) return true;
    return false;
}

void Animator::apply(float t) {
    if (!resolved_ || channelTarget_.size() != channels.size()) resolve();
    // Every channel of a child adds to the same rest pose, so a leg can swing and bob at once.
    auto& pos = scratchPositions_;
    auto& rot = scratchRotations_;
    pos.resize(targets_.size());
    rot.resize(targets_.size());
    for (std::size_t target = 0; target < targets_.size(); ++target) {
        pos[target] = targets_[target].restPosition;
        rot[target] = targets_[target].restRotation;
    }
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const int targetIndex = channelTarget_[i];
        if (targetIndex < 0) continue;
        const AnimatorChannel& c = channels[i];
        const float cycle = c.frequency * t + c.phase;
        // With frequency 2, phase 0 and t = 0.125 the cycle is 0.25 and the wave peaks at 1; a
        // phase of 0.5 makes it -1.
        const float wave = std::sin(2.0f * kPi * cycle);
        const auto target = static_cast<std::size_t>(targetIndex);
        switch (c.motion) {
        // Multiplying from the left turns about the parent's axes. Several turns on one child
        // therefore depend on the order of the channels.
        case AnimatorMotion::Swing: rot[target] = Quat::angleAxis(c.amplitude * wave, c.axis) * rot[target]; break;
        // The axis is normalized so that amplitude alone sets the distance.
        case AnimatorMotion::Bob: pos[target] += c.axis.normalized() * (c.amplitude * wave); break;
        // Whole turns drop out, which keeps the angle small: cycle 2.25 gives 90 degrees.
        // Amplitude plays no part.
        case AnimatorMotion::Spin: rot[target] = Quat::angleAxis(360.0f * repeat(cycle, 1.0f), c.axis) * rot[target]; break;
        }
    }
    for (std::size_t target = 0; target < targets_.size(); ++target)
        if (SceneObject* o = targets_[target].object.get()) o->transform().setLocalPose(pos[target], rot[target]);
}

void Animator::onStart() { resolve(); }

void Animator::onUpdate() {
    time_ += world().time().delta * speed;
    // The motion is a function of time alone: coming back into view, it picks up where it
    // would have been.
    if (cullingMode == AnimatorCulling::BasedOnRenderers) {
        // Must come before inView(), which reads the renderers gathered by resolve(); with an
        // empty list it would return false and apply() would not be reached.
        if (!resolved_ || channelTarget_.size() != channels.size()) resolve();
        if (!inView()) return;
    }
    apply(time_);
}

void Animator::reflect(Reflect& r) {
    r.field("channels", channels);
    r.field("speed", speed);
    r.field("cullingMode", cullingMode);
}

} // namespace zw
