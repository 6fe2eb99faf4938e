// ScriptPlayer: plays an automation script through a scripted input backend, one step at a
// time, and says when the run should stop and whether it failed.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/app/AutomationScript.h"
#include "engine/app/FrameDriver.h"

namespace zw {

class ScriptedInputBackend;
class SceneObject;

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

    bool beforeFrame(World& w) override;
    bool afterFrame(World& w) override;

    Status status() const { return status_; }
    // "step 3 (waitScene "Menu" within 600 frames): still in "Splash" after 600 frames".
    const std::string& failure() const { return failure_; }
    // 0-based index of the step now playing (steps.size() once finished).
    std::size_t currentStep() const { return index_; }
    // The step now playing, as "step 3 (…)", for messages when the run is cut short.
    std::string where() const;

private:
    void fail(const std::string& why);
    bool keepRunning() const;
    void advance();
    // False when the step must wait for later frames.
    bool startOrContinue(World& w, const ScriptStep& s);
    std::optional<Vec2> findTarget(World& w, const ScriptStep& s, std::string& why);

    AutomationScript script_;
    ScriptedInputBackend& input_;
    UiLocator locate_;
    Screenshotter screenshot_;
    bool stopWhenDone_ = true;

    Status status_ = Status::Running;
    std::string failure_;
    bool ended_ = false; // an `end` step ran
    std::size_t index_ = 0;
    int phase_ = 0;
    std::int64_t elapsed_ = 0; // frames since the step (or its current phase) began
    Vec2 point_;
    std::int64_t finger_ = 0;
};

} // namespace zw
