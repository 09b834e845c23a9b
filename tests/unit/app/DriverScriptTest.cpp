/*
 * Tests the text side of the driver script in two layers. parseDriverLine() turns a single line
 * into nothing, a command or an error message, and ScriptReader applies that to a stream, skips
 * the empty results and stops at the first error, adding its line number. The small builder
 * functions below create the expected commands, which are compared as whole values.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "app/DriverScript.h"

namespace app {
namespace {

using Kind = DriverCommand::Kind;

// Fields that a kind does not use keep their defaults. The parser must leave them alone too, or
// the comparison fails even though the relevant fields match.
DriverCommand command(Kind kind) {
  DriverCommand c;
  c.kind = kind;
  return c;
}
DriverCommand frames(int n) {
  DriverCommand c = command(Kind::Frames);
  c.frames = n;
  return c;
}
DriverCommand wait(float s) {
  DriverCommand c = command(Kind::Wait);
  c.seconds = s;
  return c;
}
// Serves the kinds that carry a point: Tap, Down, Move, Up and Click.
DriverCommand touch(Kind kind, float x, float y) {
  DriverCommand c = command(kind);
  c.point = {x, y};
  return c;
}
DriverCommand key(engine::KeyCode code) {
  DriverCommand c = command(Kind::Key);
  c.key = code;
  return c;
}
DriverCommand play(int category, int position) {
  DriverCommand c = command(Kind::Play);
  c.category = category;
  c.position = position;
  return c;
}
DriverCommand focus(bool focused) {
  DriverCommand c = command(Kind::Focus);
  c.focused = focused;
  return c;
}
// Shot uses only the name, for its file path, and leaves the value empty; Host fills both.
DriverCommand named(Kind kind, std::string name, std::string value = {}) {
  DriverCommand c = command(kind);
  c.name = std::move(name);
  c.value = std::move(value);
  return c;
}

// The expected result is a variant: monostate for a line without a command, otherwise the command.
// Both convert implicitly, which keeps the table short.
struct LineCase {
  const char* line;
  ParsedLine expected;
};

TEST(DriverScriptTest, ParsesEveryCommandBlankAndCommentLines) {
  // Besides one or more lines per command, the table fixes the details of splitting: tabs and
  // leading blanks separate words, a trailing comment is cut off, and a carriage return at the end
  // is ignored. Numbers may be negative or use an exponent, so "2e2" is 200. The limits of 0 are
  // valid for frames and wait.
  const LineCase cases[] = {
      {"", std::monostate{}},
      {"   \t ", std::monostate{}},
      {"# a comment", std::monostate{}},
      {"   # indented comment", std::monostate{}},
      {"frames 10", frames(10)},
      {"frames 0", frames(0)},
      {"  frames\t3  # trailing comment", frames(3)},
      {"frames 2\r", frames(2)},
      {"wait 1.5", wait(1.5f)},
      {"wait 0", wait(0.0f)},
      {"wait 2", wait(2.0f)},
      {"tap 480 300", touch(Kind::Tap, 480.0f, 300.0f)},
      {"tap -10.5 2e2", touch(Kind::Tap, -10.5f, 200.0f)},
      {"down 1 2", touch(Kind::Down, 1.0f, 2.0f)},
      {"move 3 4", touch(Kind::Move, 3.0f, 4.0f)},
      {"up 5 6", touch(Kind::Up, 5.0f, 6.0f)},
      {"click 960 540.5", touch(Kind::Click, 960.0f, 540.5f)},
      {"key back", key(engine::KeyCode::Back)},
      {"key space", key(engine::KeyCode::Space)},
      {"key enter", key(engine::KeyCode::Enter)},
      {"key m", key(engine::KeyCode::M)},
      {"key c", key(engine::KeyCode::C)},
      {"key r", key(engine::KeyCode::R)},
      {"shot /tmp/out.png", named(Kind::Shot, "/tmp/out.png")},
      {"state", command(Kind::State)},
      {"host banner 0.25", named(Kind::Host, "banner", "0.25")},
      {"focus lost", focus(false)},
      {"focus gained", focus(true)},
      {"quit", command(Kind::Quit)},
      {"play 0 12", play(0, 12)},
      {"play 19 0", play(19, 0)},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    const ParsedLine parsed = parseDriverLine(c.line);
    // Reports the parser's own message when a valid line is refused, as the failed comparison
    // below would not explain the reason.
    if (const auto* message = std::get_if<std::string>(&parsed)) ADD_FAILURE() << *message;
    EXPECT_EQ(parsed, c.expected);
  }
}

struct ErrorCase {
  const char* line;
  const char* message;
};

TEST(DriverScriptTest, ReportsWhatIsWrongWithALine) {
  // Each message starts with the command and repeats the offending word. Names are case-sensitive,
  // so "Frames" and "M" are unknown. A number must use up its whole word, which rules out "1s" and
  // "1.5" as a frame count, and inf and nan are refused. The limits are inclusive: 216000 frames
  // equal 3600 seconds at 60 frames per second, while 216001 and 3600.5 are just outside.
  const ErrorCase cases[] = {
      {"jump 1 2", "unknown command 'jump'"},
      {"Frames 1", "unknown command 'Frames'"},
      {"frames", "frames: expected 'frames N', got 0 arguments"},
      {"frames 1 2", "frames: expected 'frames N', got 2 arguments"},
      {"frames -1", "frames: expected a frame count from 0 to 216000, got '-1'"},
      {"frames 1.5", "frames: expected a frame count from 0 to 216000, got '1.5'"},
      {"frames ten", "frames: expected a frame count from 0 to 216000, got 'ten'"},
      {"frames 99999999999", "frames: expected a frame count from 0 to 216000, got '99999999999'"},
      {"wait -0.5", "wait: expected seconds from 0 to 3600, got '-0.5'"},
      {"wait inf", "wait: expected seconds from 0 to 3600, got 'inf'"},
      {"wait 1s", "wait: expected seconds from 0 to 3600, got '1s'"},
      {"wait 1e30", "wait: expected seconds from 0 to 3600, got '1e30'"},
      {"wait nan", "wait: expected seconds from 0 to 3600, got 'nan'"},
      {"wait 3600.5", "wait: expected seconds from 0 to 3600, got '3600.5'"},
      {"frames 216001", "frames: expected a frame count from 0 to 216000, got '216001'"},
      {"frames 1e30", "frames: expected a frame count from 0 to 216000, got '1e30'"},
      {"tap 10", "tap: expected 'tap X Y', got 1 argument"},
      {"tap x 10", "tap: expected a number X, got 'x'"},
      {"down 10 nan", "down: expected a number Y, got 'nan'"},
      {"move 1 2 3", "move: expected 'move X Y', got 3 arguments"},
      {"up", "up: expected 'up X Y', got 0 arguments"},
      {"click 10", "click: expected 'click PX PY', got 1 argument"},
      {"click 10 y", "click: expected a number Y, got 'y'"},
      {"key", "key: expected 'key NAME', got 0 arguments"},
      {"key escape", "key: unknown key 'escape' (back, space, enter, m, c or r)"},
      {"key M", "key: unknown key 'M' (back, space, enter, m, c or r)"},
      {"shot", "shot: expected 'shot FILE', got 0 arguments"},
      {"state now", "state: expected 'state', got 1 argument"},
      {"host banner", "host: expected 'host NAME VALUE', got 1 argument"},
      {"focus", "focus: expected 'focus lost|gained', got 0 arguments"},
      {"focus away", "focus: expected 'lost' or 'gained', got 'away'"},
      {"quit 0", "quit: expected 'quit', got 1 argument"},
      {"play 0", "play: expected 'play CATEGORY POSITION', got 1 argument"},
      {"play classic 1", "play: expected a game mode CATEGORY, got 'classic'"},
      {"play 0 -1", "play: expected a list POSITION >= 0, got '-1'"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.line);
    const ParsedLine parsed = parseDriverLine(c.line);
    // Must end the test here on failure, because std::get would throw if the line had parsed.
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    EXPECT_EQ(std::get<std::string>(parsed), c.message);
  }
}

TEST(DriverScriptTest, ReaderSkipsBlankAndCommentLinesAndStopsAtTheFirstErrorWithItsLine) {
  std::istringstream in(
      "# setup\n"
      "\n"
      "frames 2\n"
      "   \n"
      "state\n"
      "tap 1\n"
      "quit\n");
  ScriptReader reader(in);
  std::vector<DriverCommand> read;
  while (auto next = reader.next()) read.push_back(*next);
  EXPECT_EQ(read, (std::vector<DriverCommand>{frames(2), command(Kind::State)}));
  // next() gives no command both at the end of the input and after an error, so error() is what
  // tells the two apart.
  ASSERT_TRUE(reader.error().has_value());
  EXPECT_EQ(reader.error()->toString(), "script:6: tap: expected 'tap X Y', got 1 argument");
  EXPECT_FALSE(reader.next().has_value()) << "a reader that failed stays stopped";
}

TEST(DriverScriptTest, ReaderEndsCleanlyWithoutAFinalNewline) {
  // The last line has no newline, yet must still come out as a command.
  std::istringstream in("frames 1\nquit");
  ScriptReader reader(in);
  EXPECT_EQ(reader.next(), frames(1));
  EXPECT_EQ(reader.next(), command(Kind::Quit));
  EXPECT_EQ(reader.next(), std::nullopt);
  // Reaching the end of the input is not an error.
  EXPECT_FALSE(reader.error().has_value());
}

}  // namespace
}  // namespace app
