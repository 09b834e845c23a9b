/*
 * Turns script text into DriverCommand values. ScriptReader::next() reads a line and gives it to
 * parseDriverLine(), which splits it into words, finds the first in kCommandTable, checks the
 * argument count and lets readArguments() convert the rest. Errors travel back as plain messages,
 * and next() adds the line number and keeps the failure. The words are views into the line being
 * parsed, so whatever a command keeps is copied into it.
 */
#include "app/DriverScript.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace app {

namespace {

using Kind = DriverCommand::Kind;

// One row of the script's grammar. `count` must agree with the names in `arguments`, since the
// first is enforced and the second is shown to the user.
struct CommandInfo {
  std::string_view word;
  Kind kind;
  std::string_view arguments;  // names of the arguments, for messages; "" for none
  std::size_t count;           // how many arguments
};

// A new command needs a row here, a case in readArguments() and one in Driver::execute(). The
// count also guards the indexing there: a row with 1 whose case reads args[1] would run past the
// end.
constexpr CommandInfo kCommandTable[] = {
    {"frames", Kind::Frames, "N", 1},      {"wait", Kind::Wait, "S", 1},
    {"tap", Kind::Tap, "X Y", 2},          {"down", Kind::Down, "X Y", 2},
    {"move", Kind::Move, "X Y", 2},        {"up", Kind::Up, "X Y", 2},
    {"click", Kind::Click, "PX PY", 2},    {"key", Kind::Key, "NAME", 1},
    {"shot", Kind::Shot, "FILE", 1},       {"state", Kind::State, "", 0},
    {"host", Kind::Host, "NAME VALUE", 2}, {"focus", Kind::Focus, "lost|gained", 1},
    {"quit", Kind::Quit, "", 0},           {"play", Kind::Play, "CATEGORY POSITION", 2},
};

struct KeyName {
  std::string_view name;
  engine::KeyCode code;
};

/// The keys `key NAME` presses.
constexpr KeyName kKeyNames[] = {
    {"back", engine::KeyCode::Back}, {"space", engine::KeyCode::Space}, {"enter", engine::KeyCode::Enter},
    {"m", engine::KeyCode::M},       {"c", engine::KeyCode::C},         {"r", engine::KeyCode::R},
};

// Returns views into `line`, which must outlive them. "tap 10 20 # go" is first cut to "tap 10 20
// " and then gives "tap", "10" and "20"; a '#' cuts even in the middle of a word.
std::vector<std::string_view> splitWords(std::string_view line) {
  if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  std::vector<std::string_view> words;
  // '\r' counts as a blank because getline removes only '\n'; without it, the last word of each
  // line in a file with Windows line ends would carry a stray character.
  constexpr std::string_view kBlanks = " \t\r\v\f";
  std::size_t start = line.find_first_not_of(kBlanks);
  while (start != std::string_view::npos) {
    const std::size_t end = line.find_first_of(kBlanks, start);
    words.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
    start = end == std::string_view::npos ? end : line.find_first_not_of(kBlanks, end);
  }
  return words;
}

// Accepts `text` only if the whole of it is one number in range. from_chars ignores the locale and
// takes no leading blank or '+'; it stops at the first character that does not fit, so "12px"
// leaves ptr short of the end and is refused, as is "1e3" for an int.
template <class T>
std::optional<T> parseNumber(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  // from_chars reads "inf" and "nan" as floats. A NaN would slip through the range check of
  // `wait`, because it compares false with both limits.
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

// Builds messages such as "wait: expected seconds from 0 to 3600, got '-1'".
std::string badNumber(std::string_view command, std::string_view expected, std::string_view got) {
  return std::string(command) + ": expected " + std::string(expected) + ", got '" + std::string(got) + "'";
}

/// Fills the arguments of `command` from `args` (of the right count).
std::string readArguments(DriverCommand& command, std::string_view word,
                          const std::vector<std::string_view>& args) {
  // Returns "" on success. It indexes `args` unchecked, relying on the count test in
  // parseDriverLine(). On an error the command may be half filled, but the caller then drops it.
  switch (command.kind) {
    case Kind::Frames: {
      const auto frames = parseNumber<int>(args[0]);
      if (!frames || *frames < 0 || *frames > DriverCommand::kMaxFrames) {
        return badNumber(word, "a frame count from 0 to " + std::to_string(DriverCommand::kMaxFrames),
                         args[0]);
      }
      command.frames = *frames;
      return {};
    }
    case Kind::Wait: {
      const auto seconds = parseNumber<float>(args[0]);
      if (!seconds || *seconds < 0.0f || *seconds > DriverCommand::kMaxSeconds) {
        return badNumber(word,
                         "seconds from 0 to " + std::to_string(static_cast<int>(DriverCommand::kMaxSeconds)),
                         args[0]);
      }
      command.seconds = *seconds;
      return {};
    }
    case Kind::Tap:
    case Kind::Down:
    case Kind::Move:
    case Kind::Up:
    case Kind::Click: {
      // The first bad coordinate ends the loop, so "tap 5 x" complains about Y. For Click the raw
      // window pixels are stored; Driver::touch() maps them later, with the viewport of that
      // moment.
      for (std::size_t i = 0; i < 2; ++i) {
        const auto coordinate = parseNumber<float>(args[i]);
        if (!coordinate) return badNumber(word, i == 0 ? "a number X" : "a number Y", args[i]);
        (i == 0 ? command.point.x : command.point.y) = *coordinate;
      }
      return {};
    }
    case Kind::Key:
      for (const KeyName& key : kKeyNames) {
        // The match is exact and case-sensitive: "m" is a key, "M" is not.
        if (key.name != args[0]) continue;
        command.key = key.code;
        return {};
      }
      // The list in this message is written by hand and must follow kKeyNames.
      return "key: unknown key '" + std::string(args[0]) + "' (back, space, enter, m, c or r)";
    case Kind::Shot:
      command.name = args[0];
      return {};
    case Kind::Host:
      command.name = args[0];
      command.value = args[1];
      return {};
    // Any int passes as the category, a negative one too; only the position has a lower limit
    // here.
    case Kind::Play: {
      const auto category = parseNumber<int>(args[0]);
      if (!category) return badNumber(word, "a game mode CATEGORY", args[0]);
      const auto position = parseNumber<int>(args[1]);
      if (!position || *position < 0) return badNumber(word, "a list POSITION >= 0", args[1]);
      command.category = *category;
      command.position = *position;
      return {};
    }
    case Kind::Focus:
      if (args[0] != "lost" && args[0] != "gained") {
        return "focus: expected 'lost' or 'gained', got '" + std::string(args[0]) + "'";
      }
      command.focused = args[0] == "gained";
      return {};
    case Kind::State:
    case Kind::Quit:
      return {};
  }
  return {};
}

}  // namespace

ParsedLine parseDriverLine(std::string_view line) {
  const std::vector<std::string_view> words = splitWords(line);
  if (words.empty()) return std::monostate{};
  const std::string_view word = words[0];
  for (const CommandInfo& info : kCommandTable) {
    if (info.word != word) continue;
    const std::vector<std::string_view> args(words.begin() + 1, words.end());
    // "tap 5" has 1 argument where 2 are due and gives "tap: expected 'tap X Y', got 1 argument".
    if (args.size() != info.count) {
      std::string usage = std::string(word);
      if (!info.arguments.empty()) usage += " " + std::string(info.arguments);
      return std::string(word) + ": expected '" + usage + "', got " + std::to_string(args.size()) +
             (args.size() == 1 ? " argument" : " arguments");
    }
    // Fields that the kind does not use keep their defaults, so two commands parsed from equal
    // lines compare equal.
    DriverCommand command;
    command.kind = info.kind;
    if (std::string error = readArguments(command, word, args); !error.empty()) return error;
    return command;
  }
  return "unknown command '" + std::string(word) + "'";
}

std::string ScriptError::toString() const {
  return "script:" + std::to_string(line) + ": " + message;
}

std::optional<DriverCommand> ScriptReader::next() {
  // An error is final: later calls return nullopt without reading on.
  if (error_) return std::nullopt;
  std::string text;
  while (std::getline(in_, text)) {
    // Blank and comment lines count too, so the number matches what an editor shows.
    ++line_;
    ParsedLine parsed = parseDriverLine(text);
    if (auto* command = std::get_if<DriverCommand>(&parsed)) return std::move(*command);
    if (auto* message = std::get_if<std::string>(&parsed)) {
      error_ = ScriptError{line_, std::move(*message)};
      return std::nullopt;
    }
  }
  // The end of the stream leaves error_ empty, which is how the caller knows that the script ended
  // normally.
  return std::nullopt;
}

}  // namespace app
