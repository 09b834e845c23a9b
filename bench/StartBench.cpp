// Start-up: the real executable started headless until it prints the title
// scene's first `state` line, beside a bare SDL program (bench_bare_start)
// that makes the same offscreen renderer, loads the same three sprite sheets
// and opens the font. Both are started as new processes, in turn within every
// iteration, each timed from the spawn to its line on standard output; the
// counters are the medians of those times and "ratio" is their quotient,
// yulox / bare.
//
// The windowed start does the same in a window. The executable opens its
// default window and prints a `state` line before its first frame, after the
// boot scene's 35th and after the 36th, the title's first (each frame drawn
// and presented, so the renderer's vsync paces them). Its time is the spawn
// to the first line (window, renderer, sheets, font, the boot scene made)
// plus the 36th frame (the title scene made, drawn and presented): the start
// to the title's first frame less the 35 boot frames that fill the boot
// scene's 0.6 s of real time in play. `bench_bare_start --window` opens a
// window of the same size with the same renderer kind, makes the three sheets
// textures, opens the font, presents one frame and prints its line. Without a
// display the windowed start is skipped.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchReport.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

/// The boot scene hands over to the title 0.6 s of game time after launch:
/// in the 36th frame of 1/60 s.
constexpr const char* kTitleScript = "frames 36\nstate\nquit\n";
/// The same with a line before the first frame and after the boot scene's last.
constexpr const char* kWindowedScript = "state\nframes 35\nstate\nframes 1\nstate\nquit\n";

/// A child process with its standard input and output on pipes.
class Child {
public:
  /// Starts `argv[0]` with `argv`; `input` is written to its standard input,
  /// which is then closed. Standard error goes to /dev/null.
  Child(const std::vector<std::string>& argv, const std::string& input) {
    std::array<int, 2> in{-1, -1};
    std::array<int, 2> out{-1, -1};
    if (pipe(in.data()) != 0 || pipe(out.data()) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    for (const int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    if (!input.empty()) (void)!write(in[1], input.data(), input.size());
    close(in[1]);
    output_ = out[0];
  }
  ~Child() { (void)finish(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  /// Reads lines until one starts with `prefix`; false at the end of output.
  bool waitForLine(const std::string& prefix) {
    std::string line;
    char c = 0;
    while (pid_ > 0 && read(output_, &c, 1) == 1) {
      if (c != '\n') {
        line += c;
        continue;
      }
      if (line.starts_with(prefix)) return true;
      line.clear();
    }
    return false;
  }

  /// Reads the rest of the output and waits for the end; the exit status,
  /// or -1 when the program did not start or did not exit normally.
  int finish() {
    if (output_ >= 0) {
      std::array<char, 4096> rest{};
      while (read(output_, rest.data(), rest.size()) > 0) {
      }
      close(output_);
      output_ = -1;
    }
    if (pid_ <= 0) return -1;
    int status = 0;
    const pid_t ended = waitpid(pid_, &status, 0);
    pid_ = -1;
    return ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

private:
  pid_t pid_ = -1;
  int output_ = -1;
};

/// Seconds from the spawn of `argv` to its line starting with `prefix`;
/// nullopt when it never prints one.
std::optional<double> timeToLine(const std::vector<std::string>& argv, const std::string& input,
                                 const std::string& prefix) {
  const Clock::time_point start = Clock::now();
  Child child(argv, input);
  if (!child.waitForLine(prefix)) return std::nullopt;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

/// The windowed game's start less its 35 boot frames (see the top); nullopt
/// when a line is missing.
std::optional<double> windowedStart(const std::vector<std::string>& argv) {
  const Clock::time_point start = Clock::now();
  Child child(argv, kWindowedScript);
  if (!child.waitForLine("{\"scene\":\"boot\",\"frame\":0,")) return std::nullopt;
  const Clock::time_point ready = Clock::now();
  if (!child.waitForLine("{\"scene\":\"boot\",\"frame\":35,")) return std::nullopt;
  const Clock::time_point bootEnd = Clock::now();
  if (!child.waitForLine("{\"scene\":\"title\",\"frame\":36,")) return std::nullopt;
  const Clock::time_point title = Clock::now();
  return std::chrono::duration<double>((ready - start) + (title - bootEnd)).count();
}

/// The middle value: one start slowed by another program's burst on a shared
/// machine does not move it.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

/// A fresh store folder for the runs, removed at the end.
class DataFolder {
public:
  DataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bench_start.XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~DataFolder() {
    std::error_code error;
    if (!path_.empty()) std::filesystem::remove_all(path_, error);
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;
  [[nodiscard]] const std::string& path() const { return path_; }

private:
  std::string path_;
};

/// The title's line and the bare program's.
const std::string kTitleLine = "{\"scene\":\"title\"";
const std::string kReadyLine = "{\"scene\":\"ready\"";

/// The exit status of `bench_bare_start --window` when no display is there.
constexpr int kNoDisplay = 3;

/// Times `game` and `bare` in turn in every iteration (after one untimed start
/// of each: the first start makes the store, the timed ones find it, as a
/// player's do) and reports their medians and quotient.
void interleaved(benchmark::State& state, const std::function<std::optional<double>()>& game,
                 const std::vector<std::string>& bare) {
  if (!game() || !timeToLine(bare, "", kReadyLine)) {
    state.SkipWithError("a program did not reach its line");
    return;
  }
  std::vector<double> gameTimes;
  std::vector<double> bareTimes;
  for (auto _ : state) {
    const std::optional<double> g = game();
    const std::optional<double> b = timeToLine(bare, "", kReadyLine);
    if (!g || !b) {
      state.SkipWithError("a program did not reach its line");
      return;
    }
    gameTimes.push_back(*g);
    bareTimes.push_back(*b);
    state.SetIterationTime(*g + *b);
  }
  const double gameTime = median(gameTimes);
  const double bareTime = median(bareTimes);
  state.counters["game_ms"] = gameTime * 1000.0;
  state.counters["bare_ms"] = bareTime * 1000.0;
  state.counters["ratio"] = gameTime / bareTime;
}

void headless(benchmark::State& state) {
  const DataFolder data;
  const std::vector<std::string> game = {YULOX_EXECUTABLE, "--headless", "--assets", YULOX_ASSETS_DIR,
                                         "--data",         data.path(),  "--script", "-"};
  interleaved(state, [&] { return timeToLine(game, kTitleScript, kTitleLine); },
              {BARE_START_EXECUTABLE, YULOX_ASSETS_DIR});
}

void windowed(benchmark::State& state) {
  const DataFolder data;
  const std::vector<std::string> game = {
      YULOX_EXECUTABLE, "--assets", YULOX_ASSETS_DIR, "--data", data.path(), "--script", "-"};
  interleaved(state, [&] { return windowedStart(game); },
              {BARE_START_EXECUTABLE, "--window", YULOX_ASSETS_DIR});
}

/// Whether a window can be opened: the bare windowed program says so by its exit status.
bool hasDisplay() {
  Child probe({BARE_START_EXECUTABLE, "--window", YULOX_ASSETS_DIR}, "");
  return probe.finish() != kNoDisplay;
}

constexpr const char* kHeadlessName = "start/headless_title_vs_bare_sdl";
constexpr const char* kWindowedName = "start/windowed_title_vs_bare_sdl";

BENCHMARK(headless)->Name(kHeadlessName)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
  // Sound as in the headless start: the devices of the machine are not measured.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const bool display = hasDisplay();
  if (display) {
    benchmark::RegisterBenchmark(kWindowedName, windowed)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(3.0);
  }
  const bench::BenchResults results = bench::runAndReport(argc, argv);
  const double ratio = results.counter(kHeadlessName, "ratio");
  if (ratio > 0.0) {
    std::printf(
        "start to the title's first state: %.1f ms, bare SDL start with the same sheets and font: %.1f ms, "
        "ratio %.2f (goal <= 1.15)\n",
        results.counter(kHeadlessName, "game_ms"), results.counter(kHeadlessName, "bare_ms"), ratio);
  }
  const double windowedRatio = results.counter(kWindowedName, "ratio");
  if (!display) {
    std::printf("%s: skipped: no display\n", kWindowedName);
  } else if (windowedRatio > 0.0) {
    std::printf(
        "windowed start to the title's first frame (less the boot scene's 0.6 s): %.1f ms, bare SDL window "
        "with "
        "the same sheets, font and one frame: %.1f ms, ratio %.2f (goal <= 1.15)\n",
        results.counter(kWindowedName, "game_ms"), results.counter(kWindowedName, "bare_ms"), windowedRatio);
  }
  return 0;
}
