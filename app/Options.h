#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace app {

/// The command line of `yulox`. Every option is optional; see `helpText`.
struct Options {
  /// Screen size in pixels: the offscreen surface when headless, the window
  /// otherwise (then nullopt means "fitted to the display").
  struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
  };
  /// The offscreen surface of a headless run without --size.
  static constexpr PixelSize kDefaultHeadlessSize{1080, 1920};

  bool headless = false;                                  // offscreen renderer, fixed 1/60 s frames
  std::optional<PixelSize> size;                          // --size WxH
  std::string assetsDir;                                  // "" = found next to the executable
  std::string dataDir;                                    // "" = the user's data folder, yulox/ in it
  std::optional<std::uint32_t> seed;                      // seeds rand() and the engine's engine
  std::optional<std::string> scriptPath;                  // "-" = standard input
  std::vector<std::pair<std::string, std::string>> host;  // scripted host answers, in order
  bool logHost = false;                                   // host calls as JSON lines on stdout
  std::string url;                                        // --url: the game's web page; "" = none
  bool help = false;
  bool version = false;
  // The solver (run alone, then exit): --solve FILE with its own options.
  std::optional<std::string> solvePath;  // --solve: the level file whose maps are searched
  std::vector<std::string> solveMaps;    // --map NAME (repeatable): only these maps; empty = all
  bool json = false;                     // --json: one JSON document instead of one line per map
  int jobs = 1;                          // --jobs N: maps searched at once, each in a child process
  double budget = 60.0;                  // --budget SECONDS: wall-clock search time per map
  std::string proofsDir;                 // --proofs DIR: each proof also written to DIR; "" = none
  std::optional<std::string>
      hintsPath;              // --hints FILE: an earlier --json document whose plans are replayed first
  bool solveRecords = false;  // --solve-records: one record line per map, for --jobs
  bool figures = true;        // false with --no-figures: plans and proofs only, no difficulty figures
  std::optional<std::string> replayPath;  // --replay PROOF: a proof played in a window in real time
  bool realTime = false;  // a windowed script waits for the wall clock at each frame (--replay)

  bool operator==(const Options&) const = default;

  /// The screen size this run uses: --size, else the headless default, else
  /// nullopt (a window fitted to the display).
  [[nodiscard]] std::optional<PixelSize> screenSize() const;
  /// True when the host bridge is the scripted one: a headless or scripted run,
  /// or --host / --log-host given. Tests get the answers they set, not the
  /// desktop's.
  [[nodiscard]] bool usesScriptedHost() const;
};

/// Parses `args` (without the program name). Returns the options, or the
/// message for the first bad argument ("--size: expected WxH, got 'x'").
[[nodiscard]] std::variant<Options, std::string> parseOptions(std::span<const std::string_view> args);

/// The --help text: a usage line and one line per option.
[[nodiscard]] std::string helpText();

}  // namespace app
