/*
 * Plays script steps one at a time by queuing input before a frame and counting frames after it.
 * beforeFrame() starts or continues the step at index_ and goes straight on to the next while
 * steps report that they are done; afterFrame() counts the frame and takes a pending screenshot.
 * phase_ and elapsed_ hold the current step's progress and are reset by advance(), so a step's
 * function can be called again each frame without repeating what it did on entry. When the
 * script's own steps run out, haveStep() asks the stream, if there is one, for another.
 */
#include "engine/app/ScriptPlayer.h"

#include <iostream>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/scripted/ScriptedInputBackend.h"
#include "engine/scene/JsonText.h"

namespace zw {

ScriptPlayer::ScriptPlayer(AutomationScript script, ScriptedInputBackend& input, UiLocator locate,
                           Screenshotter screenshot)
    : script_(std::move(script)), input_(input), locate_(std::move(locate)), screenshot_(std::move(screenshot)) {
    if (script_.steps.empty()) status_ = Status::Finished;
}

// The stream is kept as a plain pointer and must outlive its use here. A player that already met
// an `end` step is not revived.
void ScriptPlayer::setStepStream(StepStream* stream) {
    stream_ = stream;
    // An empty script is not done while its stream may still bring steps.
    if (stream && status_ == Status::Finished && !ended_) status_ = Status::Running;
}

// Steps are numbered from 1 and include dropped ones: with 5 dropped and index_ 0 this says "step
// 6".
std::string ScriptPlayer::where() const {
    if (index_ >= script_.steps.size()) return "the end of the script";
    return "step " + std::to_string(currentStep() + 1) + " (" + script_.steps[index_].describe() + ")";
}

// index_ is not moved, so where() and currentStep() still name the failed step afterwards.
void ScriptPlayer::fail(const std::string& why) {
    failure_ = where() + ": " + why;
    status_ = Status::Failed;
}

// With a stream attached, running past the last step leaves the status at Running; haveStep()
// decides whether more is coming.
void ScriptPlayer::advance() {
    ++index_;
    phase_ = 0;
    elapsed_ = 0;
    if (index_ >= script_.steps.size() && !stream_) status_ = Status::Finished;
}

// May clear the step list, so a reference to a step must not be kept across this call.
bool ScriptPlayer::haveStep() {
    if (status_ != Status::Running) return false;
    if (index_ < script_.steps.size()) return true;
    if (!stream_) {
        status_ = Status::Finished;
        return false;
    }
    // A long streamed run would otherwise keep every step it ever played.
    dropped_ += script_.steps.size();
    script_.steps.clear();
    index_ = 0;
    ScriptStep next;
    std::string error;
    switch (stream_->next(next, error)) {
    case StepStream::Next::Step: script_.steps.push_back(std::move(next)); return true;
    case StepStream::Next::End: status_ = Status::Finished; return false;
    case StepStream::Next::Bad:
        // Set directly and not through fail(): the list is empty here, so where() would wrongly
        // say the end of the script.
        failure_ = error;
        badInput_ = true;
        status_ = Status::Failed;
        return false;
    }
    return false;
}

// A step that fails or ends the script must return false, or this loop would advance past it.
bool ScriptPlayer::beforeFrame(World& w) {
    // Steps that need no frame of their own finish here, and the next one starts at once.
    while (haveStep() && startOrContinue(w, script_.steps[index_])) advance();
    return keepRunning();
}

// A failure or an `end` step stops the run whatever setStopWhenDone() said; merely running out of
// steps obeys it.
bool ScriptPlayer::keepRunning() const {
    if (status_ == Status::Failed || ended_) return false;
    return !(status_ == Status::Finished && stopWhenDone_);
}

// Frames are counted after they run. A hold of 3 frames presses before the first, reaches 3 after
// the third and releases before the fourth.
bool ScriptPlayer::afterFrame(World& w) {
    if (status_ == Status::Running && index_ < script_.steps.size()) {
        ++elapsed_;
        const ScriptStep& s = script_.steps[index_];
        if (s.action == ScriptStep::Action::Screenshot && phase_ == 1) {
            std::string error;
            if (screenshot_(w, s.target, error)) advance();
            else fail(error);
        }
    }
    return keepRunning();
}

std::optional<Vec2> ScriptPlayer::findTarget(World& w, const ScriptStep& s, std::string& why) {
    SceneObject* obj = w.find(s.target);
    if (!obj) {
        why = "no active object named \"" + cutForMessage(s.target) + "\"";
        return std::nullopt;
    }
    if (!locate_) {
        why = "clicking needs the UI toolkit, and this build has none";
        return std::nullopt;
    }
    auto p = locate_(w, *obj);
    if (!p) why = "\"" + cutForMessage(s.target) + "\" has no rectangle on screen";
    return p;
}

// Returns true when the step is finished and needs no further frame, false to be called again
// before the next one.
bool ScriptPlayer::startOrContinue(World& w, const ScriptStep& s) {
    using A = ScriptStep::Action;
    switch (s.action) {
    case A::Hold: return playHold(s);
    case A::Pad: return playPad(s);
    case A::Release: return playRelease(s);
    case A::Wait: return elapsed_ >= s.frames;
    case A::Click:
    case A::Press: return playClick(w, s);
    case A::Tap: return playTap(s);
    case A::Type: return playType(s);
    case A::WaitScene: return playWaitScene(w, s);
    case A::Screenshot: return playScreenshot(s);
    case A::Query: return playQuery(w, s);
    case A::End: return playEnd();
    }
    return true;
}

// ---- the steps, one each, in the order startOrContinue lists them -------------------------------

void ScriptPlayer::beginPhase(int phase) {
    phase_ = phase;
    elapsed_ = 0;
}

bool ScriptPlayer::playHold(const ScriptStep& s) {
    if (phase_ == 0) {
        for (Key k : s.keys) input_.hold(k);
        if (s.frames < 0) return true; // held until a release step
        beginPhase(1);
    }
    if (elapsed_ < s.frames) return false;
    for (Key k : s.keys) input_.release(k);
    return true;
}

bool ScriptPlayer::playPad(const ScriptStep& s) {
    if (phase_ == 0) {
        setPad(s, true);
        if (s.frames < 0) return true; // left as set until another pad step
        beginPhase(1);
    }
    if (elapsed_ < s.frames) return false;
    setPad(s, false);
    return true;
}

// A button counts as pressed for any value other than 0, so 0.2 presses it. Clearing sends 0 to
// the step's own controls and leaves others alone.
void ScriptPlayer::setPad(const ScriptStep& s, bool set) {
    for (const ScriptStep::PadControl& c : s.pad) {
        const float v = set ? c.value : 0.0f;
        if (c.axis) input_.padAxis(static_cast<PadAxis>(c.index), v);
        else input_.padButton(static_cast<PadButton>(c.index), v != 0);
    }
}

bool ScriptPlayer::playRelease(const ScriptStep& s) {
    if (phase_ == 0) {
        for (Key k : s.keys) input_.release(k);
        beginPhase(1);
    }
    // A negative frame count is treated as 0, so the next step starts before the same frame.
    return elapsed_ >= std::max<std::int64_t>(s.frames, 0);
}

// Phase 0 looks for the target again each frame, so a step may wait for a button to appear. With
// `within` 60 it looks at counts 0 to 60 and then fails; without a locator it fails at once.
bool ScriptPlayer::playClick(World& w, const ScriptStep& s) {
    if (phase_ == 0) {
        std::string why;
        auto p = findTarget(w, s, why);
        if (!p) {
            if (!locate_ || elapsed_ >= s.within) fail(why + (locate_ ? " within " + std::to_string(s.within) + " frames" : ""));
            return false;
        }
        // Kept for the release, so that it lands where the press did even if the object has since
        // moved or gone.
        point_ = *p;
        input_.moveMouse(point_);
        input_.mouseDown(point_);
        beginPhase(1);
        return false;
    }
    if (phase_ == 1) {
        if (elapsed_ < s.frames) return false;
        input_.mouseUp(point_);
        phase_ = 2;
        return false; // the up gets a frame of its own
    }
    return true;
}

bool ScriptPlayer::playTap(const ScriptStep& s) {
    if (phase_ == 0) {
        // The id returned here ties the later touchUp to this touch.
        finger_ = input_.touchDown(s.point);
        beginPhase(1);
        return false;
    }
    if (phase_ == 1) {
        if (elapsed_ < s.frames) return false;
        input_.touchUp(finger_, s.point);
        phase_ = 2;
        return false;
    }
    return true;
}

bool ScriptPlayer::playType(const ScriptStep& s) {
    // Typed into whatever text field has the focus, in one frame, as a keyboard would.
    if (phase_ == 0) {
        input_.type(s.target);
        phase_ = 1;
        return false;
    }
    // Reached one frame later, so the text is delivered before the next step begins.
    return true;
}

bool ScriptPlayer::playWaitScene(World& w, const ScriptStep& s) {
    // Compared before the limit is tested, so a scene that arrives on the last permitted frame
    // still counts.
    if (w.activeScene().name == s.target) return true;
    if (elapsed_ >= s.within)
        fail("still in \"" + w.activeScene().name + "\" after " + std::to_string(s.within) + " frames");
    return false;
}

bool ScriptPlayer::playScreenshot(const ScriptStep& s) {
    if (!screenshot_) {
        log("screenshot \"" + s.target + "\" skipped: nothing is drawn in a headless run");
        return true;
    }
    phase_ = 1; // taken in afterFrame, once the frame is drawn
    return false;
}

// Needs no frame of its own, so several queries in a row all answer before the same frame.
bool ScriptPlayer::playQuery(World& w, const ScriptStep& s) {
    std::ostream& out = queryOut_ ? *queryOut_ : std::cout;
    // Flushed at once: the program reading it answers before the next step is read.
    out << queryState(w, registry_ ? *registry_ : TypeRegistry::global(), s.query).dump() << std::endl;
    if (!out) fail("the answer could not be written");
    return !!out;
}

bool ScriptPlayer::playEnd() {
    // ended_ makes keepRunning() false, so the coming frame is not run, and setStepStream() can't
    // restart the player.
    ended_ = true;
    status_ = Status::Finished;
    return false;
}

} // namespace zw
