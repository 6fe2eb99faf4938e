// Input recordings: what is written comes back event for event at the same frames, and a
// damaged file is refused with its path and line.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <tuple>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/app/AutomationScript.h"
#include "engine/app/InputRecording.h"

namespace zw {
namespace {

// Gives a path in a folder named after the process id, so test processes running at once don't
// overwrite each other's files. The folder is created but the file is not, and the same name gives
// the same path again within one process.
std::string scratchFile(const std::string& name) {
    const std::string dir = testing::TempDir() + "zw_rec_" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    return dir + "/" + name;
}

// Hands out a fixed list of events per poll.
class Canned final : public InputBackend {
public:
    // A poll number without an entry stands for a frame with no events.
    std::map<int, std::vector<InputEvent>> at; // poll number → events
    // Adds to what the caller's vector already holds, without clearing it. The counter rises by
    // one per call, so with one poll per frame the poll number is the frame number.
    void poll(std::vector<InputEvent>& out) override {
        // The map's operator[] inserts an empty list for a number it lacks, so unlisted polls hand
        // out nothing and need no check.
        for (const InputEvent& e : at[polls_++]) out.push_back(e);
    }
    Vec2 screenSize() const override { return {800, 600}; }

private:
    int polls_ = 0;
};

// Compares the stored bytes, not the values: 0.0f and -0.0f differ here although == calls them
// equal, and a NaN matches its own copy. A float that lost its last digit on the way through the
// file fails.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Compares the fields without looking at the kind, so a field the kind does not use must also come
// back with the value it had when it was recorded.
void expectSame(const InputEvent& a, const InputEvent& b) {
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.key, b.key);
    EXPECT_EQ(a.button, b.button);
    EXPECT_EQ(a.fromTouch, b.fromTouch);
    EXPECT_EQ(a.repeat, b.repeat);
    EXPECT_EQ(a.finger, b.finger);
    EXPECT_TRUE(sameBits(a.position.x, b.position.x) && sameBits(a.position.y, b.position.y))
        << a.position.x << "," << a.position.y << " vs " << b.position.x << "," << b.position.y;
    EXPECT_TRUE(sameBits(a.wheel, b.wheel));
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.pad, b.pad);
    EXPECT_EQ(a.padButton, b.padButton);
    EXPECT_EQ(a.padAxis, b.padAxis);
    EXPECT_TRUE(sameBits(a.axisValue, b.axisValue)) << a.axisValue << " vs " << b.axisValue;
}

TEST(InputRecording, EveryKindOfEventComesBackAtItsFrame) {
    auto canned = std::make_unique<Canned>();
    InputEvent wheel;
    wheel.kind = InputEvent::Kind::MouseWheel;
    // Neither -0.3f nor the position below has an exact binary value, so writing too few digits
    // would show up in the bit comparison.
    wheel.wheel = -0.3f;
    wheel.position = {0.1f, 719.9f};
    canned->at[0] = {InputEvent::keyDown(Key::Up), InputEvent::keyDown(Key::Left, true)};
    canned->at[3] = {InputEvent::mouseMove({640.25f, 1e-7f}, true), InputEvent::mouseDown(MouseButton::Right, {3, 4}),
                     InputEvent::mouseUp(MouseButton::Middle, {3, 4}), wheel};
    // Two fingers interleave in one frame, which checks order as well as ids. One id is negative
    // and the other, 1234567890123, does not fit in 32 bits, so a narrower type anywhere on the
    // way would change it.
    canned->at[4] = {InputEvent::touch(InputEvent::Kind::TouchDown, -77, {1.5f, 2.5f}),
                     InputEvent::touch(InputEvent::Kind::TouchMove, 1234567890123, {1.75f, 2.5f}),
                     InputEvent::touch(InputEvent::Kind::TouchUp, -77, {1.75f, 2.5f})};
    // A controller and a window losing the focus: the kinds added after the first recordings.
    canned->at[6] = {InputEvent::padButtonEvent(3, PadButton::DpadLeft, true), InputEvent::padAxisEvent(-5, PadAxis::RightTrigger, 0.75f),
                     InputEvent::padAxisEvent(3, PadAxis::LeftY, -1e-6f), InputEvent::padButtonEvent(3, PadButton::A, false),
                     InputEvent::padRemoved(3), InputEvent::focusLost()};
    // The text holds a quote, a backslash, a two-byte UTF-8 character and a newline. The recording
    // has one JSON object per line, so an unescaped newline would cut this event in two.
    canned->at[9] = {InputEvent::typed("\"zombie\" \\ \xc3\xa9\n"), InputEvent::resize(1024, 768), InputEvent::keyUp(Key::F12)};
    // Copied before the backend is moved into the recorder, since canned is null after that.
    std::map<int, std::vector<InputEvent>> expected = canned->at;

    const std::string path = scratchFile("every.rec");
    std::string error;
    auto recorder = RecordingBackend::open(path, std::move(canned), error);
    ASSERT_TRUE(recorder) << error;
    EXPECT_EQ(recorder->screenSize(), (Vec2{800, 600}));
    // Scene and frame time are set after open and before the first poll. The screen size is not
    // set here, yet the loaded header must have it, so it has to come from the wrapped backend.
    recorder->header().scene = "Level_1";
    recorder->header().dt = 1.0f / 60.0f;
    std::vector<InputEvent> passed;
    // The polls add up in one vector: 2 + 4 + 3 + 6 + 3 events from frames 0, 3, 4, 6 and 9 make
    // the 18 expected below.
    for (int frame = 0; frame < 12; ++frame) recorder->poll(passed);
    EXPECT_EQ(passed.size(), 18u) << "the events still reach the game";
    // The count passed here is what the loaded recording reports as its frames. It has to lie
    // above the last event's frame, 9 here.
    ASSERT_TRUE(recorder->finish(12, error)) << error;
    recorder.reset();

    InputRecording rec;
    ASSERT_TRUE(loadRecording(path, rec, error)) << error;
    EXPECT_EQ(rec.header.scene, "Level_1");
    EXPECT_TRUE(sameBits(rec.header.dt, 1.0f / 60.0f));
    EXPECT_EQ(rec.header.screen, (Vec2{800, 600}));
    EXPECT_EQ(rec.frames, 12);
    ReplayBackend replay(rec);
    EXPECT_EQ(replay.screenSize(), (Vec2{800, 600}));
    // Runs two frames past the 12 recorded. For 12 and 13 the expected map gives empty lists, so a
    // replay must stay silent after its end rather than start over or repeat events.
    for (int frame = 0; frame < 14; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        std::vector<InputEvent> got;
        replay.poll(got);
        const std::vector<InputEvent>& want = expected[frame];
        // Must stop the test on a mismatch, because the loop below indexes both lists by the size
        // of one.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) expectSame(got[i], want[i]);
    }
}

TEST(InputRecording, DamagedFilesAreRefusedWithTheirLine) {
    const std::string head = R"({"format": "zedway-input", "version": 1, "scene": "Level_1", "dt": 0.02, "screen": [1280, 720]})";
    struct Case {
        const char* label;
        std::string text;
        const char* says;
    };
    // Each text has one fault meant to be met first, and the message must name its line. An empty
    // file and one cut short have no faulty line, so they expect none. Frames count from 0: with
    // "frames" 5 the last valid event frame is 4, which is why an event at 5 is refused.
    const std::vector<Case> cases = {
        {"empty", "", "empty file"},
        {"not a recording", R"({"steps": []})" "\n" R"({"frames": 1})", "line 1: not an input recording"},
        {"bad frame time", R"({"format": "zedway-input", "version": 1, "scene": "A", "dt": 0, "screen": [1, 1]})", "line 1: \"dt\""},
        // A field of the wrong type is named, not thrown.
        {"format null", R"({"format": null, "version": 1, "scene": "A", "dt": 0.02, "screen": [1, 1]})", "line 1: \"format\" must be"},
        {"format a number", R"({"format": 7, "version": 1})", "line 1: \"format\" must be"},
        {"version a string", R"({"format": "zedway-input", "version": "1", "scene": "A", "dt": 0.02, "screen": [1, 1]})",
         "line 1: \"version\" must be the whole number 1"},
        {"version a fraction", R"({"format": "zedway-input", "version": 1.5})", "line 1: \"version\" must be"},
        {"version missing", R"({"format": "zedway-input"})", "line 1: \"version\" must be"},
        {"version 2", R"({"format": "zedway-input", "version": 2})", "line 1: \"version\" 2 is not one this build reads"},
        {"screen past a headless run's", R"({"format": "zedway-input", "version": 1, "scene": "A", "dt": 0.02, "screen": [16384, 720]})",
         "line 1: \"screen\" must be [width, height], each at most 8192"},
        {"scene a number", R"({"format": "zedway-input", "version": 1, "scene": 5, "dt": 0.02, "screen": [1, 1]})", "line 1: \"scene\""},
        {"unknown button", head + "\n" + R"({"frame": 0, "kind": "PadButtonDown", "padButton": "Z"})", "line 2: \"padButton\""},
        {"unknown axis", head + "\n" + R"({"frame": 0, "kind": "PadAxisMove", "padAxis": 3})", "line 2: \"padAxis\""},
        {"axis value too big", head + "\n" + R"({"frame": 0, "kind": "PadAxisMove", "axisValue": 1e300})", "line 2: \"axisValue\""},
        {"pad not whole", head + "\n" + R"({"frame": 0, "kind": "PadRemoved", "pad": "1"})", "line 2: \"pad\""},
        {"no scene", R"({"format": "zedway-input", "version": 1, "dt": 0.02, "screen": [1, 1]})", "line 1: \"scene\""},
        {"not json", head + "\n{\"frame\": 1,", "line 2: not a JSON object"},
        {"unknown kind", head + "\n" + R"({"frame": 0, "kind": "KeyPress", "key": "Up"})", "line 2: \"kind\""},
        {"unknown key", head + "\n" + R"({"frame": 0, "kind": "KeyDown", "key": "Hyper"})", "line 2: \"key\" is not a key name"},
        {"unknown field", head + "\n" + R"({"frame": 0, "kind": "KeyDown", "kye": "Up"})", "line 2: unknown key \"kye\""},
        {"no frame", head + "\n" + R"({"kind": "KeyDown", "key": "Up"})", "line 2: an event needs \"frame\""},
        {"backwards", head + "\n" + R"({"frame": 5, "kind": "KeyDown", "key": "Up"})" "\n" R"({"frame": 4, "kind": "KeyUp", "key": "Up"})",
         "line 3: the frames go backwards"},
        {"event past the end", head + "\n" + R"({"frame": 5, "kind": "KeyDown", "key": "Up"})" "\n" R"({"frames": 5})",
         "line 3: events come after the last frame"},
        {"cut short", head + "\n" + R"({"frame": 5, "kind": "KeyDown", "key": "Up"})", "no \"frames\" line"},
        {"after the end", head + "\n" + R"({"frames": 5})" "\n" R"({"frame": 5, "kind": "KeyDown", "key": "Up"})",
         "line 3: nothing may follow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share one file, so it is truncated on each write; leftovers of a longer case
        // would otherwise follow a shorter one.
        const std::string path = scratchFile("bad.rec");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        InputRecording rec;
        std::string error;
        EXPECT_FALSE(loadRecording(path, rec, error));
        // Searching backwards from position 0 can only match at the start, so this checks that the
        // message begins with the path.
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    InputRecording rec;
    std::string error;
    // Relies on no other test writing this name in the scratch folder.
    EXPECT_FALSE(loadRecording(scratchFile("missing.rec"), rec, error));
    EXPECT_NE(error.find("missing.rec: cannot open"), std::string::npos) << error;
    // The null backend is enough here, as opening has to fail on the missing folder before there
    // is anything to poll.
    EXPECT_FALSE(RecordingBackend::open("/nonexistent/dir/r.rec", nullptr, error));
    EXPECT_NE(error.find("/nonexistent/dir/r.rec"), std::string::npos) << error;
}

// What --play and --replay are given is read as the data files are: a pipe is refused rather
// than waited on, a device rather than read without end, and a file past the size limit
// before any of it is read.
TEST(InputFiles, ScriptsAndRecordingsComeOnlyFromRegularFilesOfASaneSize) {
    const std::string fifo = scratchFile("pipe");
    // mkfifo fails if the name exists, and a folder left by an earlier process with the same id
    // could still hold one.
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = scratchFile("big.json");
    std::filesystem::remove(big);
    { std::ofstream(big) << "[]"; }
    // The file starts with a valid empty JSON array and is then stretched to 314572800 bytes, so
    // the size has to be what refuses it.
    std::filesystem::resize_file(big, 300u * 1024 * 1024); // sparse: no disk is used
    struct Case {
        std::string path;
        const char* says;
    };
    const std::vector<Case> cases = {
        {fifo, "cannot read a pipe"},
        {"/dev/zero", "expected a regular file"},
        {testing::TempDir(), "expected a regular file"},
        {big, "more than the"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Runs on its own thread because opening a pipe that has no writer can block forever; the
        // wait below turns that into a failure.
        auto attempt = std::async(std::launch::async, [&] {
            std::string scriptError, recordingError;
            AutomationScript script;
            InputRecording rec;
            // The recording is tried only if the script was refused. When both refuse, as they
            // should, both messages are filled; if the script is accepted, the test fails on the
            // result anyway.
            const bool either = loadScript(c.path, script, scriptError) || loadRecording(c.path, rec, recordingError);
            return std::make_tuple(either, scriptError, recordingError);
        });
        ASSERT_EQ(attempt.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the read waited";
        const auto [either, scriptError, recordingError] = attempt.get();
        EXPECT_FALSE(either);
        // Both loaders have to give the same reason, each message starting with the path.
        for (const std::string& e : {scriptError, recordingError}) {
            EXPECT_EQ(e.rfind(c.path, 0), 0u) << e;
            EXPECT_NE(e.find(c.says), std::string::npos) << e;
        }
    }
    std::filesystem::remove(big);
}

} // namespace
} // namespace zw
