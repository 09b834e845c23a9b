#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "app/JsonWriter.h"

namespace app {
namespace {

/// Records what the driver asks for as one line per call.
class FakeTarget : public DriverTarget {
public:
  // Each frame must last 1/60 s, whatever command caused it. Reaching endAfterFrames only clears
  // the running flag and logs nothing, so an "end" entry in the log proves that the driver itself
  // asked for the end.
  void runFrame(float dt) override {
    EXPECT_FLOAT_EQ(dt, 1.0f / 60.0f);
    ++frames;
    if (endAfterFrames > 0 && frames == endAfterFrames) running = false;
    flushFrames();
  }
  [[nodiscard]] bool isMainLoopRunning() const override { return running; }
  void endMainLoop() override {
    record("end");
    running = false;
  }
  void touchDown(engine::Vec2 p) override { record("down " + point(p)); }
  void touchMove(engine::Vec2 p) override { record("move " + point(p)); }
  void touchUp(engine::Vec2 p) override { record("up " + point(p)); }
  // Only back and space have names here; another key would be logged by its number.
  void pressKey(engine::KeyCode key) override {
    switch (key) {
      case engine::KeyCode::Back:
        record("back");
        break;
      case engine::KeyCode::Space:
        record("space");
        break;
      default:
        record("key " + std::to_string(static_cast<int>(key)));
        break;
    }
  }
  /// A 1920 x 1080 window showing a 960 x 1280 design area: 810 x 1080
  /// pixels from x = 555.
  [[nodiscard]] engine::Viewport getViewport() const override {
    return engine::Viewport::fit({960.0f, 1280.0f}, {1920.0f, 1080.0f});
  }
  // Logs the attempt before refusing the one special name, so a failed shot still appears in the
  // log.
  [[nodiscard]] bool saveScreenshot(const std::string& path) override {
    record("shot " + path);
    return path != "unwritable.png";
  }
  [[nodiscard]] std::string getSceneName() const override { return sceneName; }
  // Adds its field in the middle of the object that the driver is writing, which lets a test see
  // where the scene's fields are placed.
  void describeScene(JsonWriter& json) const override {
    if (withFields) json.field("balls", 2);
  }
  void setFocus(bool focused) override { record(focused ? "focus gained" : "focus lost"); }
  // Refuses only the name "bogus", again after logging the call.
  [[nodiscard]] bool setHostAnswer(const std::string& name, const std::string& value) override {
    record("host " + name + "=" + value);
    return name != "bogus";
  }

  /// Consecutive frames show as one "frames N" entry.
  void flushFrames() {
    // Searching backwards from position 0 can match only at the start of the entry, so this is a
    // prefix test. Any other last entry starts a new group.
    if (log.empty() || log.back().rfind("frames ", 0) != 0) {
      log.push_back("frames 1");
    } else {
      // "frames " is 7 characters long, so substr(7) is the number: "frames 2" becomes "frames 3".
      log.back() = "frames " + std::to_string(std::stoi(log.back().substr(7)) + 1);
    }
  }
  void record(std::string entry) { log.push_back(std::move(entry)); }
  static std::string point(engine::Vec2 p) {
    // A stream prints 10 and 0.5 in short form, where std::to_string would give 10.000000.
    std::ostringstream text;
    text << p.x << "," << p.y;
    return text.str();
  }

  std::vector<std::string> log;
  int frames = 0;
  int endAfterFrames = 0;  // the game ends the main loop after this many frames; 0 never
  bool running = true;
  bool withFields = false;
  std::string sceneName = "empty";
};

struct RunResult {
  int status;
  std::string out;
  std::string err;
};

class DriverTest : public ::testing::Test {
protected:
  // The target is not reset here, so a test that runs several scripts has to clear the parts it
  // compares.
  RunResult run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    std::ostringstream err;
    Driver driver(target, out, err);
    const int status = driver.run(in);
    return {status, out.str(), err.str()};
  }

  FakeTarget target;
};

TEST_F(DriverTest, RunsEveryCommandInOrder) {
  const RunResult result =
      run("frames 3\n"
          "tap 10 20\n"
          "down 1 2\nmove 1 50\nup 1 60\n"
          "key back\n"
          "key space\n"
          "shot a.png\n"
          "host banner 0.1\n"
          "focus lost\nfocus gained\n"
          "quit\n");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  // A tap expands to a touch down, one frame and a touch up, so the game sees the touch for a
  // frame. Separate down, move and up commands run no frames of their own.
  EXPECT_EQ(target.log,
            (std::vector<std::string>{"frames 3", "down 10,20", "frames 1", "up 10,20", "down 1,2",
                                      "move 1,50", "up 1,60", "back", "space", "shot a.png",
                                      "host banner=0.1", "focus lost", "focus gained", "end"}));
}

TEST_F(DriverTest, WaitRunsTheFramesThatReachTheTime) {
  struct Case {
    const char* seconds;
    int frames;
  };
  // A started frame counts as a whole one: 0.01 s is 0.6 frames and runs 1, 0.02 s is 1.2 frames
  // and runs 2. The value 0.0166667 is a hair above 1/60 s but must still give 1, so tiny rounding
  // differences do not add a frame.
  const Case cases[] = {{"0", 0},         {"0.5", 30}, {"1", 60},   {"0.01", 1},
                        {"0.0166667", 1}, {"0.02", 2}, {"2.5", 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    // The target keeps counting across runs, so each case starts from zero.
    target.frames = 0;
    EXPECT_EQ(run(std::string("wait ") + c.seconds + "\n").status, 0);
    EXPECT_EQ(target.frames, c.frames);
  }
}

TEST_F(DriverTest, StatePrintsSceneFrameTimeThenTheScenesFields) {
  target.withFields = true;
  // The first state comes before any frame and shows zero for both counters; the second shows 61 /
  // 60 = 1.0166667 seconds.
  const RunResult result = run("state\nframes 61\nstate\n");
  EXPECT_EQ(result.out,
            "{\"scene\":\"empty\",\"frame\":0,\"time\":0,\"balls\":2,"
            "\"view\":{\"design\":[960,1280],\"pixels\":[555,0,810,1080]}}\n"
            "{\"scene\":\"empty\",\"frame\":61,\"time\":1.0166667,\"balls\":2,"
            "\"view\":{\"design\":[960,1280],\"pixels\":[555,0,810,1080]}}\n");
}

TEST_F(DriverTest, ClickTapsTheDesignPointUnderTheWindowPixelAndNothingOnTheBars) {
  // Pixel (960, 540) is the viewport's centre: design (480, 640). Pixel
  // (555, 1079) is its lower-left pixel; (554, 540) and (1365, 540) lie on
  // the bars beside it.
  const RunResult result = run("click 960 540\nclick 555 1079.578125\nclick 554 540\nclick 1365 540\n");
  EXPECT_EQ(result.status, 0) << result.err;
  // The clicks on the bars send no touch but still run one frame each, which the log joins into
  // "frames 2".
  EXPECT_EQ(target.log, (std::vector<std::string>{"down 480,640", "frames 1", "up 480,640", "down 0,0.5",
                                                  "frames 1", "up 0,0.5", "frames 2"}));
}

TEST_F(DriverTest, ErrorsStopTheRunWithTheLineNumber) {
  struct Case {
    const char* script;
    const char* message;
    std::vector<std::string> log;  // what ran before the error
  };
  const Case cases[] = {
      {"frames 1\n# fine\n\nfly away\nframes 5\n", "script:4: unknown command 'fly'\n", {"frames 1"}},
      {"frames x\n", "script:1: frames: expected a frame count from 0 to 216000, got 'x'\n", {}},
      {"move 1 2\n", "script:1: no touch is down (start one with 'down X Y')\n", {}},
      {"up 1 2\n", "script:1: no touch is down (start one with 'down X Y')\n", {}},
      {"down 1 2\ntap 3 4\n", "script:2: a touch is already down (end it with 'up X Y')\n", {"down 1,2"}},
      {"down 1 2\ndown 3 4\n", "script:2: a touch is already down (end it with 'up X Y')\n", {"down 1,2"}},
      {"down 1 2\nclick 3 4\n", "script:2: a touch is already down (end it with 'up X Y')\n", {"down 1,2"}},
      {"state\nshot unwritable.png\nstate\n",
       "script:2: shot: cannot write 'unwritable.png'\n",
       {"shot unwritable.png"}},
      {"host bogus 1\n", "script:1: host: cannot set 'bogus' to '1'\n", {"host bogus=1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // Removes the previous case's entries, since the target is shared by all of them.
    target.log.clear();
    const RunResult result = run(c.script);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.message);
    EXPECT_EQ(target.log, c.log);
  }
}

TEST_F(DriverTest, AFolderIsNoScript) {
  std::ostringstream out;
  std::ostringstream err;
  Driver driver(target, out, err);
  // The system's temporary folder serves as a path that exists but is not a script.
  const std::string folder = std::filesystem::temp_directory_path().string();
  EXPECT_EQ(driver.runFile(folder), 1);
  EXPECT_EQ(err.str(), "script: '" + folder + "' is a folder, not a script\n");
  // The refusal comes before anything runs.
  EXPECT_EQ(target.frames, 0);
}

TEST_F(DriverTest, QuitEndsTheRunBeforeLaterLinesAreRead) {
  // The second line would be an unknown command, so a status of 0 shows that it was not parsed.
  const RunResult result = run("quit\nthis line is never read\nframes 3\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(target.log, (std::vector<std::string>{"end"}));
}

TEST_F(DriverTest, TheGameEndingTheMainLoopStopsFramesAndTheScript) {
  // The game stops in the middle of "frames 10": only 4 frames run, and the state command after it
  // prints nothing. The status stays 0, because a game that ends by itself is not a script error.
  target.endAfterFrames = 4;
  const RunResult result = run("frames 10\nstate\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(target.frames, 4);
  EXPECT_EQ(result.out, "");
}

}  // namespace
}  // namespace app
