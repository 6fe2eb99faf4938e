// ScriptPlayer: plays an automation script through a scripted input backend, one step at a
// time, and says when the run should stop and whether it failed.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "engine/app/AutomationScript.h"
#include "engine/app/FrameDriver.h"

namespace zw {

class ScriptedInputBackend;
class SceneObject;
class TypeRegistry;

// The centre of a UI object on screen (pixels, y from the bottom), or nothing when the object
// has no laid-out screen rectangle.
using UiLocator = std::function<std::optional<Vec2>(World&, SceneObject&)>;
// Writes a picture of the frame just drawn; false and `error` when it cannot.
using Screenshotter = std::function<bool(World&, const std::string& path, std::string& error)>;

class ScriptPlayer final : public FrameDriver {
public:
    enum class Status { Running, Finished, Failed };

    // `locate` may be empty (then click and press fail, saying why); `screenshot` may be empty
    // (headless: screenshot steps are logged and skipped).
    ScriptPlayer(AutomationScript script, ScriptedInputBackend& input, UiLocator locate, Screenshotter screenshot);

    // True: the run stops once the steps run out (headless). False: the player keeps playing
    // after the script, until `end`.
    void setStopWhenDone(bool on) { stopWhenDone_ = on; }
    // Steps that keep coming after the script's own (`--play -`): read whenever the steps so far
    // are done; the script ends when the stream does. Played steps are dropped as it goes.
    void setStepStream(StepStream* stream);
    // Where `query` steps write their line, and whose class-wide blocks they read. Without this
    // they write to stdout from the global registry.
    void setQueryOutput(std::ostream& out, const TypeRegistry& registry) {
        queryOut_ = &out;
        registry_ = &registry;
    }

    bool beforeFrame(World& w) override;
    bool afterFrame(World& w) override;

    Status status() const { return status_; }
    // "step 3 (waitScene "Menu" within 600 frames): still in "Splash" after 600 frames".
    const std::string& failure() const { return failure_; }
    // The failure was a streamed line that is not a step (bad input, not a step giving up).
    bool failedOnInput() const { return badInput_; }
    // 0-based index of the step now playing (the number of steps once finished).
    std::size_t currentStep() const { return dropped_ + index_; }
    // The step now playing, as "step 3 (…)", for messages when the run is cut short.
    std::string where() const;

private:
    void fail(const std::string& why);
    bool keepRunning() const;
    void advance();
    // True when there is a step to play at index_, reading it from the stream if need be.
    bool haveStep();
    // False when the step must wait for later frames.
    bool startOrContinue(World& w, const ScriptStep& s);
    // The steps startOrContinue plays, one per action; each returns as it does.
    void beginPhase(int phase); // the step's next phase, its frames counted from 0
    bool playHold(const ScriptStep& s);
    bool playPad(const ScriptStep& s);
    void setPad(const ScriptStep& s, bool set); // the step's controls to their values, or all to 0
    bool playRelease(const ScriptStep& s);
    bool playClick(World& w, const ScriptStep& s); // click and press
    bool playTap(const ScriptStep& s);
    bool playType(const ScriptStep& s);
    bool playWaitScene(World& w, const ScriptStep& s);
    bool playScreenshot(const ScriptStep& s);
    bool playQuery(World& w, const ScriptStep& s);
    bool playEnd();
    std::optional<Vec2> findTarget(World& w, const ScriptStep& s, std::string& why);

    AutomationScript script_;
    ScriptedInputBackend& input_;
    UiLocator locate_;
    Screenshotter screenshot_;
    bool stopWhenDone_ = true;
    StepStream* stream_ = nullptr;
    std::ostream* queryOut_ = nullptr;
    const TypeRegistry* registry_ = nullptr;

    Status status_ = Status::Running;
    std::string failure_;
    bool ended_ = false; // an `end` step ran
    bool badInput_ = false;
    std::size_t index_ = 0;
    std::size_t dropped_ = 0; // streamed steps played and dropped before steps[0]
    int phase_ = 0;
    std::int64_t elapsed_ = 0; // frames since the step (or its current phase) began
    Vec2 point_;
    std::int64_t finger_ = 0;
};

} // namespace zw
