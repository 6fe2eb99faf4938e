// Input recordings: every input event of a run with the frame it arrived in, so a run can be
// played again headless and reach the same state.
//
//     zedway --headless --scene Level_1 --play race.json --record race.rec
//     zedway --replay race.rec --dump-state again.json
//
// The file is JSON lines: a first line with the scene, the frame time and the screen size, one
// line per event ({"frame": 12, "kind": "KeyDown", "key": "Up"}), and a last line with the
// number of frames run ({"frames": 3000}). A replay needs a fixed frame time, so only such runs
// record.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputBackend.h"

namespace zw {

struct RecordingHeader {
    std::string scene; // the first scene
    float dt = 1.0f / 60.0f;
    Vec2 screen{1280, 720};
};

// Passes the events of `inner` (or none) on and writes each one down with its frame (the number
// of polls before it: the input system polls once a frame).
class RecordingBackend final : public InputBackend {
public:
    RecordingBackend(std::unique_ptr<InputBackend> inner, std::ofstream out);
    // Opens `path` for writing; null and `error` when it cannot.
    static std::unique_ptr<RecordingBackend> open(const std::string& path, std::unique_ptr<InputBackend> inner,
                                                  std::string& error);
    // Filled in before the first frame; written with the first poll.
    RecordingHeader& header() { return header_; }

    void poll(std::vector<InputEvent>& out) override;
    Vec2 screenSize() const override { return inner_->screenSize(); }

    // Writes the last line, with the frames run. False and `error` when the file could not be
    // written (a full disk shows here).
    bool finish(std::int64_t frames, std::string& error);

private:
    void writeHeader();

    std::unique_ptr<InputBackend> inner_;
    std::ofstream out_;
    RecordingHeader header_;
    bool headerWritten_ = false;
    std::int64_t frame_ = 0;
};

struct InputRecording {
    RecordingHeader header;
    struct Timed {
        std::int64_t frame;
        InputEvent event;
    };
    std::vector<Timed> events; // by frame, in the order they arrived
    std::int64_t frames = 0;   // frames the recorded run ran
};

// Reads a recording. False and one line naming the file, the line and the fault otherwise.
bool loadRecording(const std::string& path, InputRecording& out, std::string& error);

// Hands out a recording's events at the frames they were recorded in.
class ReplayBackend final : public InputBackend {
public:
    explicit ReplayBackend(InputRecording recording) : recording_(std::move(recording)) {}
    void poll(std::vector<InputEvent>& out) override;
    Vec2 screenSize() const override { return recording_.header.screen; }

private:
    InputRecording recording_;
    std::size_t next_ = 0;
    std::int64_t frame_ = 0;
};

} // namespace zw
