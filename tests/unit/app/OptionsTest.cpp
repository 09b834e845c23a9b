/*
 * Checks command-line parsing by comparing whole results: parseOptions returns a variant that
 * holds either the filled Options or one error message. Good cases compare the complete object
 * with one built from the defaults, bad cases the exact message. The later tests cover two answers
 * derived from the fields, screenSize and usesScriptedHost, and the words of the help text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace app {
namespace {

// The vector only lends its elements to the span, so it must outlive the call; the tests pass one
// owned by their case table.
std::variant<Options, std::string> parse(const std::vector<std::string_view>& args) {
  return parseOptions(std::span<const std::string_view>(args));
}

// Starts from default Options and lets the callback change a few fields, so a comparison also
// catches an option that touches a field it should leave alone. The parameter is a plain function
// pointer, so a lambda passed here can capture nothing.
Options with(void (*change)(Options&)) {
  Options options;
  change(options);
  return options;
}

// The views in args point at string literals, which live as long as the program; a view of a
// temporary std::string would dangle.
struct GoodCase {
  const char* label;
  std::vector<std::string_view> args;
  Options expected;
};

TEST(OptionsTest, ParsesEveryOption) {
  // Seed 4294967295 is 2^32 - 1, the top of the range, and 0 is the bottom. A --host argument
  // splits at its first '=': missing=a=b gives the name missing and the value a=b, and x= gives an
  // empty value. Repeated --host options add up, whereas a second --size replaces the first.
  const GoodCase cases[] = {
      {"nothing", {}, Options{}},
      {"headless", {"--headless"}, with([](Options& o) { o.headless = true; })},
      {"size", {"--size", "540x960"}, with([](Options& o) {
         o.size = Options::PixelSize{540, 960};
       })},
      {"assets", {"--assets", "/a/b"}, with([](Options& o) { o.assetsDir = "/a/b"; })},
      {"data", {"--data", "d"}, with([](Options& o) { o.dataDir = "d"; })},
      {"seed", {"--seed", "4294967295"}, with([](Options& o) { o.seed = 4294967295u; })},
      {"seed 0", {"--seed", "0"}, with([](Options& o) { o.seed = 0u; })},
      {"script", {"--script", "-"}, with([](Options& o) { o.scriptPath = "-"; })},
      {"host twice, in order, value may hold '='",
       {"--host", "banner=0.1", "--host", "missing=a=b"},
       with([](Options& o) {
         o.host = {{"banner", "0.1"}, {"missing", "a=b"}};
       })},
      {"host with empty value", {"--host", "x="}, with([](Options& o) {
         o.host = {{"x", ""}};
       })},
      {"log-host", {"--log-host"}, with([](Options& o) { o.logHost = true; })},
      {"url", {"--url", "https://example.org/yulox"}, with([](Options& o) {
         o.url = "https://example.org/yulox";
       })},
      {"a solver run with hints and no figures",
       {"--solve", "m.xml", "--map", "a", "--map", "b", "--json", "--jobs", "2", "--budget", "5", "--hints",
        "h.json", "--no-figures"},
       with([](Options& o) {
         o.solvePath = "m.xml";
         o.solveMaps = {"a", "b"};
         o.json = true;
         o.jobs = 2;
         o.budget = 5.0;
         o.hintsPath = "h.json";
         o.figures = false;
       })},
      {"help", {"--help"}, with([](Options& o) { o.help = true; })},
      {"version", {"--version"}, with([](Options& o) { o.version = true; })},
      {"later size wins", {"--size", "1x2", "--size", "3x4"}, with([](Options& o) {
         o.size = Options::PixelSize{3, 4};
       })},
      {"a driver run", {"--headless", "--seed", "7", "--script", "s.txt", "--log-host"}, with([](Options& o) {
         o.headless = true;
         o.seed = 7u;
         o.scriptPath = "s.txt";
         o.logHost = true;
       })},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.label);
    const auto result = parse(c.args);
    // The streamed std::get is evaluated only when the assertion fails, which is when the variant
    // holds the message; otherwise it would throw.
    ASSERT_TRUE(std::holds_alternative<Options>(result)) << std::get<std::string>(result);
    EXPECT_EQ(std::get<Options>(result), c.expected);
  }
}

struct BadCase {
  std::vector<std::string_view> args;
  const char* message;
};

TEST(OptionsTest, RejectsBadArgumentsWithAMessage) {
  // Several cases sit just outside the accepted ranges: side 0 or 16385, seed -1 or 4294967296.
  // Trailing text, as in 12abc or 10x20x, is refused and not cut off. The empty name in =1 is an
  // error, unlike the empty value in x= above. In the last case a good option comes before a bad
  // one, and the result is still the message alone.
  const BadCase cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate' (see --help)"},
      {{"headless"}, "unknown option 'headless' (see --help)"},
      {{"--size"}, "--size: missing WxH"},
      {{"--size", "1080"}, "--size: expected WxH with sides 1 to 16384, got '1080'"},
      {{"--size", "0x10"}, "--size: expected WxH with sides 1 to 16384, got '0x10'"},
      {{"--size", "-5x10"}, "--size: expected WxH with sides 1 to 16384, got '-5x10'"},
      {{"--size", "10x16385"}, "--size: expected WxH with sides 1 to 16384, got '10x16385'"},
      {{"--size", "10x20x"}, "--size: expected WxH with sides 1 to 16384, got '10x20x'"},
      {{"--size", "x20"}, "--size: expected WxH with sides 1 to 16384, got 'x20'"},
      {{"--seed", "-1"}, "--seed: expected an integer 0 to 4294967295, got '-1'"},
      {{"--seed", "4294967296"}, "--seed: expected an integer 0 to 4294967295, got '4294967296'"},
      {{"--seed", "12abc"}, "--seed: expected an integer 0 to 4294967295, got '12abc'"},
      {{"--seed"}, "--seed: missing N"},
      {{"--host", "novalue"}, "--host: expected NAME=VALUE, got 'novalue'"},
      {{"--host", "=1"}, "--host: expected NAME=VALUE, got '=1'"},
      {{"--script", ""}, "--script: expected a file or '-', got ''"},
      {{"--assets", ""}, "--assets: expected a folder, got ''"},
      {{"--hints", ""}, "--hints: expected a JSON document of --solve, got ''"},
      {{"--hints"}, "--hints: missing FILE"},
      {{"--url", "file:///etc/passwd"}, "--url: expected an http or https URL, got 'file:///etc/passwd'"},
      {{"--url", "https://a b"}, "--url: expected an http or https URL, got 'https://a b'"},
      {{"--headless", "--data"}, "--data: missing DIR"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.message);
    const auto result = parse(c.args);
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_EQ(std::get<std::string>(result), c.message);
  }
}

TEST(OptionsTest, ScreenSizeFallsBackToTheHeadlessDefaultOnlyWhenHeadless) {
  // One object goes through three states: neither size nor headless gives nullopt, headless alone
  // gives the default, and an explicit size wins over that default.
  Options options;
  EXPECT_EQ(options.screenSize(), std::nullopt);
  options.headless = true;
  EXPECT_EQ(options.screenSize(), Options::kDefaultHeadlessSize);
  options.size = Options::PixelSize{200, 300};
  EXPECT_EQ(options.screenSize(), (Options::PixelSize{200, 300}));
}

TEST(OptionsTest, ScriptedHostForEveryTestRunButNotForAPlainWindow) {
  // Any one of the four settings tried here is enough by itself, so each line sets just one on
  // fresh defaults.
  EXPECT_FALSE(Options{}.usesScriptedHost());
  EXPECT_TRUE(with([](Options& o) { o.headless = true; }).usesScriptedHost());
  EXPECT_TRUE(with([](Options& o) { o.scriptPath = "-"; }).usesScriptedHost());
  EXPECT_TRUE(with([](Options& o) { o.host = {{"banner", "0"}}; }).usesScriptedHost());
  EXPECT_TRUE(with([](Options& o) { o.logHost = true; }).usesScriptedHost());
}

TEST(OptionsTest, HelpListsEveryOptionAndEveryCommand) {
  const std::string help = helpText();
  // Words are looked up as plain substrings. The blank in "M " matters, since a bare M would
  // already match inside NAME.
  for (const char* word : {"--headless",
                           "--size WxH",
                           "--assets DIR",
                           "--data DIR",
                           "--seed N",
                           "--script FILE",
                           "--host NAME=VALUE",
                           "--log-host",
                           "--url URL",
                           "--help",
                           "--version",
                           "frames N",
                           "wait S",
                           "tap X Y",
                           "down X Y",
                           "move X Y",
                           "up X Y",
                           "key NAME",
                           "click PX PY",
                           "shot FILE",
                           "state",
                           "host NAME",
                           "quit",
                           "Space, Enter",
                           "M ",
                           "Escape, Backspace",
                           "F11",
                           "wheel",
                           "--headless --script FILE"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
}

}  // namespace
}  // namespace app
