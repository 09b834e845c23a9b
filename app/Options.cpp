/*
 * Turns the command line into an `Options` value and builds the help text. One table drives both:
 * it tells `parseOptions` which names exist and which of them take an argument, and gives
 * `helpText` its option rows. Parsing goes from left to right, looks each name up, takes its
 * argument if it has one and lets `applyOption` check and store it. The first error ends the parse
 * and is returned as text in place of the options.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>

#include "app/DesktopHost.h"

namespace app {

namespace {

/// The largest side of a window or offscreen surface we accept, in pixels.
constexpr int kMaxSide = 16384;

// One row of the option table. `argument` does two jobs: it is the placeholder shown in the help
// and in "missing" messages, and being non-empty it makes the parser take the next word.
struct OptionInfo {
  std::string_view name;
  std::string_view argument;  // "" for a flag
  std::string_view help;
};

// A new option needs a row here and a branch in `applyOption`; with the row alone it would be
// accepted and change nothing. The limits and defaults in the help texts are typed by hand, so
// they must follow the checks in `applyOption` and the defaults in `Options`.
constexpr OptionInfo kOptionTable[] = {
    {"--headless", "", "no window, no display: offscreen renderer, fixed 1/60 s frames"},
    {"--size", "WxH", "screen size in pixels (window or offscreen surface; headless default 1080x1920)"},
    {"--assets", "DIR", "assets folder (default: found next to the executable)"},
    {"--data", "DIR", "folder of the progress store (default: $XDG_DATA_HOME/yulox)"},
    {"--seed", "N", "seeds rand() and the engine's random engine (0 to 4294967295)"},
    {"--script", "FILE", "runs driver commands from FILE ('-' for standard input), then exits"},
    {"--host", "NAME=VALUE", "a scripted host answer, e.g. banner=0.1 (repeatable)"},
    {"--log-host", "", "prints each host call as one JSON line on standard output"},
    {"--url", "URL", "the game's web page (http or https), opened by the heart and rating buttons"},
    {"--solve", "FILE", "searches taps that clear each map of the level file FILE (see below)"},
    {"--map", "NAME", "with --solve: only the map NAME (repeatable)"},
    {"--json", "", "with --solve: one JSON document instead of one line per map"},
    {"--jobs", "N", "with --solve: N maps searched at once, in child processes (1 to 64)"},
    {"--budget", "SECONDS", "with --solve: search time per map before it is undecided (default 60)"},
    {"--proofs", "DIR", "with --solve: writes each proof to DIR/CATEGORY-POSITION-NAME.proof"},
    {"--hints", "FILE", "with --solve: replays the plans of an earlier --json document before searching"},
    {"--no-figures", "", "with --solve: proves only: no difficulty figures are measured"},
    {"--solve-records", "", "with --solve: one record line per map (what --jobs reads from its children)"},
    {"--replay", "PROOF", "plays a proof script of --solve in a window, in real time, on a fresh store"},
    {"--help", "", "prints this help and exits"},
    {"--version", "", "prints the version and exits"},
};

// Matches the whole name only, so neither abbreviations nor the joined form `--size=800x600` are
// found. The pointer refers to the constant table and stays valid for the whole run.
const OptionInfo* findOption(std::string_view name) {
  for (const OptionInfo& info : kOptionTable) {
    if (info.name == name) return &info;
  }
  return nullptr;
}

// Reads a number only when it fills the whole text. `from_chars` skips no white space and takes no
// plus sign, and it stops at the first character that does not fit, so `12x` fails on `ptr !=
// end`. A value too large for `T` fails through `ec`.
template <class T>
std::optional<T> parseWhole(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// Splits at the first `x`: `1080x1920` gives 1080 and 1920. A second `x` stays in the height part,
// where `parseWhole` refuses it. Both sides must be from 1 to `kMaxSide`.
std::optional<Options::PixelSize> parseSize(std::string_view text) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto width = parseWhole<int>(text.substr(0, x));
  const auto height = parseWhole<int>(text.substr(x + 1));
  if (!width || !height) return std::nullopt;
  if (*width < 1 || *height < 1 || *width > kMaxSide || *height > kMaxSide) return std::nullopt;
  return Options::PixelSize{*width, *height};
}

/// Applies one option with its argument (empty for a flag); returns an error
/// message or "".
std::string applyOption(Options& options, std::string_view name, std::string_view argument) {
  // Builds the message for a bad argument, e.g. "--jobs: expected a number of jobs 1 to 64, got
  // '0'".
  const auto quoted = [&](std::string_view expected) {
    return std::string(name) + ": expected " + std::string(expected) + ", got '" + std::string(argument) +
           "'";
  };
  if (name == "--headless") {
    options.headless = true;
  } else if (name == "--size") {
    const auto size = parseSize(argument);
    // The upper limit is written out in this message, so it has to change together with
    // `kMaxSide`.
    if (!size) return quoted("WxH with sides 1 to 16384");
    options.size = size;
  } else if (name == "--assets") {
    if (argument.empty()) return quoted("a folder");
    // The assignment copies the characters, so the finished options do not depend on the lifetime
    // of the command-line views.
    options.assetsDir = argument;
  } else if (name == "--data") {
    if (argument.empty()) return quoted("a folder");
    options.dataDir = argument;
  } else if (name == "--seed") {
    // The unsigned 32-bit type sets the range by itself: a minus sign and 4294967296 are both
    // refused by the parse.
    const auto seed = parseWhole<std::uint32_t>(argument);
    if (!seed) return quoted("an integer 0 to 4294967295");
    options.seed = seed;
  } else if (name == "--script") {
    if (argument.empty()) return quoted("a file or '-'");
    options.scriptPath = std::string(argument);
  } else if (name == "--host") {
    const std::size_t equals = argument.find('=');
    // A name is required but the value may be empty. Only the first `=` splits, so `a=b=c` gives
    // the name `a` and the value `b=c`.
    if (equals == std::string_view::npos || equals == 0) return quoted("NAME=VALUE");
    // Repeats are added in the order given, as with `--map`; for options that hold a single value,
    // the last one given wins.
    options.host.emplace_back(argument.substr(0, equals), argument.substr(equals + 1));
  } else if (name == "--log-host") {
    options.logHost = true;
  } else if (name == "--url") {
    if (!DesktopHost::isWebUrl(std::string(argument))) return quoted("an http or https URL");
    options.url = argument;
  } else if (name == "--solve") {
    if (argument.empty()) return quoted("a level file");
    options.solvePath = std::string(argument);
  } else if (name == "--map") {
    if (argument.empty()) return quoted("a map name");
    options.solveMaps.emplace_back(argument);
  } else if (name == "--json") {
    options.json = true;
  } else if (name == "--jobs") {
    const auto jobs = parseWhole<int>(argument);
    if (!jobs || *jobs < 1 || *jobs > 64) return quoted("a number of jobs 1 to 64");
    options.jobs = *jobs;
  } else if (name == "--budget") {
    const auto budget = parseWhole<double>(argument);
    // `from_chars` also reads `nan` and `inf` as doubles. Written as `!(x > 0)`, the test refuses
    // NaN, for which every comparison is false; infinity fails the upper limit of one day.
    if (!budget || !(*budget > 0.0) || *budget > 86400.0) return quoted("seconds above 0 (at most 86400)");
    options.budget = *budget;
  } else if (name == "--proofs") {
    if (argument.empty()) return quoted("a folder");
    options.proofsDir = argument;
  } else if (name == "--hints") {
    if (argument.empty()) return quoted("a JSON document of --solve");
    options.hintsPath = std::string(argument);
  } else if (name == "--no-figures") {
    // The one flag that switches something off: `figures` starts as true.
    options.figures = false;
  } else if (name == "--solve-records") {
    options.solveRecords = true;
  } else if (name == "--replay") {
    if (argument.empty()) return quoted("a proof script");
    options.replayPath = std::string(argument);
  } else if (name == "--help") {
    options.help = true;
  } else if (name == "--version") {
    options.version = true;
  }
  // The empty string means success, which is why each failing branch above returns a non-empty
  // message.
  return {};
}

}  // namespace

std::optional<Options::PixelSize> Options::screenSize() const {
  if (size) return size;
  if (headless) return kDefaultHeadlessSize;
  return std::nullopt;
}

bool Options::usesScriptedHost() const {
  // `scriptPath` is tested for being set, not for its content, so a script from standard input
  // counts as well.
  return headless || scriptPath || !host.empty() || logHost;
}

// Walks the words by index because an option may use up two of them. For `--size 800x600 --json`
// the first pass takes words 0 and 1, and the next starts at word 2. An empty `args` gives the
// defaults.
std::variant<Options, std::string> parseOptions(std::span<const std::string_view> args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    const OptionInfo* info = findOption(name);
    if (info == nullptr) return "unknown option '" + std::string(name) + "' (see --help)";
    std::string_view argument;
    if (!info->argument.empty()) {
      if (i + 1 >= args.size()) return std::string(name) + ": missing " + std::string(info->argument);
      // The next word is taken whatever it starts with, which lets `--script -` through. The
      // increment here, on top of the loop's own, keeps the argument from being read as an option
      // name.
      argument = args[++i];
    }
    // `--help` and `--version` only set their flags and do not end the loop, so a bad word after
    // them still gives an error.
    if (std::string error = applyOption(options, name, argument); !error.empty()) return error;
  }
  return options;
}

std::string helpText() {
  std::string text =
      "Usage: yulox [OPTION]...\n"
      "Yulox: tap to shoot balls through the gaps of turning rings.\n"
      "With no options it opens the game in a window.\n\n"
      "Options:\n";
  for (const OptionInfo& info : kOptionTable) {
    std::string left = "  " + std::string(info.name);
    if (!info.argument.empty()) left += " " + std::string(info.argument);
    // Pads the left part so that the descriptions start in column 24: `  --size WxH` has 12
    // characters and gets 12 spaces. A left part longer than 22 would push its own description to
    // the right and still keep two spaces before it.
    left.resize(std::max<std::size_t>(left.size() + 2, 24), ' ');
    text += left + std::string(info.help) + "\n";
  }
  // From here on the text is fixed and not built from the table, so a change to the keys, the
  // solver or the script commands has to be carried over by hand.
  text +=
      "\nIn the window:\n"
      "  mouse              the finger: click to tap, drag to scroll; the wheel scrolls the level grid\n"
      "  Space, Enter       shoot (as a tap on the playing field)\n"
      "  M                  sound off or on (as the sound button)\n"
      "  C                  colour patterns on or off (as on the options page)\n"
      "  R                  reduced motion on or off (as on the options page)\n"
      "  Escape, Backspace  back (as the phone's back key)\n"
      "  F11                full screen on or off\n"
      "Without a display (X11 or Wayland) use --headless --script FILE.\n";
  text +=
      "\nLevel tools (run alone, then exit):\n"
      "  --dump-levels FILE    prints the worlds, maps and separators of a level file\n"
      "  --check-levels FILE   checks a level file and reports errors and warnings\n"
      "\nThe solver: yulox --solve FILE [--map NAME]... [--json] [--jobs N] [--budget SECONDS]\n"
      "            [--hints FILE] [--proofs DIR] [--no-figures]\n"
      "  searches, with the game scene itself at 1/60 s frames, taps that clear each map\n"
      "  of world 0. One line per map: clearable (with its shots and difficulty), not\n"
      "  clearable (no tap can make progress any more) or undecided (budget out). Each\n"
      "  cleared map has a proof: a driver script that, run with --headless --script on a\n"
      "  fresh --data folder and FILE as the assets' maps.xml, goes through the title\n"
      "  with 'play' and clears the map. With --hints, a map the earlier document clears\n"
      "  is first played with its plan there; the search runs only when that plan does\n"
      "  not clear it. With --no-figures the plans are found and the proofs written but\n"
      "  no difficulty figures measured (proving a whole file the quickest way).\n"
      "  Exit 0: all clearable; 1: any not or undecided; 2: a file or option error.\n";
  text +=
      "\nScript commands, one a line ('#' starts a comment):\n"
      "  frames N       run N frames\n"
      "  wait S         run frames until S seconds of game time have passed\n"
      "  tap X Y        touch down at design point (X, Y), one frame, touch up\n"
      "  down X Y       touch down at (X, Y), for drags\n"
      "  move X Y       the touch moves to (X, Y)\n"
      "  up X Y         the touch ends at (X, Y)\n"
      "  click PX PY    a tap at window pixel (PX, PY), as the mouse maps it\n"
      "  key NAME       a key pressed and released: back, space, enter, m, c or r\n"
      "  shot FILE      write the current frame as a PNG\n"
      "  state          print one JSON line describing the running scene\n"
      "  host NAME VAL  change a scripted host answer\n"
      "  play C P       from the title: what a tap on slot P (0-based) of the level grid\n"
      "                 of mode C (0-3, 16-19) does; a locked or missing slot is an error\n"
      "  focus lost|gained  the window loses or regains the focus (background, foreground)\n"
      "  quit           end the main loop\n";
  return text;
}

}  // namespace app
