/*
 * Exercises ScriptedHost on its own: finding methods by name and signature, changing or hiding
 * answers through settings, refusing bad settings, and logging calls. A lookup gives an optional
 * callable, so a hidden or unknown method shows as an empty optional and not as a failed call. The
 * fixture feeds the host a clock that reads `now` and a sink that fills `lines`, so tests move
 * time and inspect the log directly. The last test reaches the host through engine::HostBridge
 * instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/ScriptedHost.h"
#include "engine/platform/HostBridge.h"
#include "tests/support/HostLookup.h"

namespace {

using engine::HostValue;
using testsupport::callHost;
using testsupport::hasMethod;
using testsupport::kActivity;

struct Lookup {
  const char* method;
  const char* signature;
};

constexpr Lookup kSixMethods[] = {{"getCloseReq", "()Z"},    {"exitGame", "()V"},
                                  {"showFavorite", "()V"},   {"getBannerRatio", "()F"},
                                  {"sendStartMap", "(II)V"}, {"rateTheApp", "()V"}};

class ScriptedHostTest : public ::testing::Test {
protected:
  float now = 0.0f;
  std::vector<std::string> lines;
  // Declared after `now` and `lines`, so it is destroyed before the members its two callbacks use.
  ScriptedHost host{[this] { return now; }, [this](const std::string& line) { lines.push_back(line); }};
};

TEST_F(ScriptedHostTest, DefaultsAnswerEveryMethod) {
  for (const Lookup& lookup : kSixMethods) {
    EXPECT_TRUE(hasMethod(host, lookup.method, lookup.signature)) << lookup.method;
  }
  EXPECT_EQ(callHost(host, "getCloseReq", "()Z"), HostValue(false));
  EXPECT_EQ(callHost(host, "getBannerRatio", "()F"), HostValue(0.0f));
  // A void method still answers, with an empty HostValue.
  EXPECT_EQ(callHost(host, "exitGame", "()V"), HostValue());
}

TEST_F(ScriptedHostTest, UnknownMethodsAndOtherSignaturesAreLookupFailures) {
  // The name and the whole signature must match. sendStartMap is not found with one int instead of
  // two, nor with a boolean result instead of void.
  for (const Lookup lookup :
       {Lookup{"getBannerRatio", "()Z"}, Lookup{"sendStartMap", "(I)V"}, Lookup{"sendStartMap", "(II)Z"},
        Lookup{"openShop", "()V"}, Lookup{"", "()V"}}) {
    EXPECT_FALSE(hasMethod(host, lookup.method, lookup.signature)) << lookup.method << lookup.signature;
  }
}

// One "name=value" setting and the lookup made after it. The same setting can appear with
// different methods, to show what it hides and what it leaves alone.
struct SettingCase {
  const char* name;
  const char* setting;
  const char* method;
  const char* signature;
  bool found;
  HostValue answer;  // when found
};

// Shown by its name in the test names (gtest would print its bytes).
void PrintTo(const SettingCase& c, std::ostream* os) {
  *os << c.name;
}

class ScriptedHostSettingTest : public ScriptedHostTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(ScriptedHostSettingTest, SettingsChangeAnswers) {
  const SettingCase& setting = GetParam();
  ASSERT_TRUE(host.apply(setting.setting));
  const auto method = host.getStaticMethodInfo(kActivity, setting.method, setting.signature);
  // Cases with `found` false end here in effect: there is no callable to run, and their `answer`
  // is not looked at.
  ASSERT_EQ(method.has_value(), setting.found);
  if (method) {
    EXPECT_EQ((*method)({}), setting.answer);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ScriptedHostSettingTest,
    ::testing::Values(
        SettingCase{"BannerTenth", "banner=0.1", "getBannerRatio", "()F", true, HostValue(0.1f)},
        SettingCase{"BannerZero", "banner=0", "getBannerRatio", "()F", true, HostValue(0.0f)},
        SettingCase{"CloseOn", "close=1", "getCloseReq", "()Z", true, HostValue(true)},
        SettingCase{"CloseOff", "close=0", "getCloseReq", "()Z", true, HostValue(false)},
        SettingCase{"MissingBanner", "missing=getBannerRatio", "getBannerRatio", "()F", false, {}},
        SettingCase{
            "MissingTwoHidesTheFirst", "missing=exitGame,getCloseReq", "getCloseReq", "()Z", false, {}},
        SettingCase{"MissingTwoHidesTheSecond", "missing=exitGame,getCloseReq", "exitGame", "()V", false, {}},
        SettingCase{"MissingOneKeepsTheOthers", "missing=exitGame", "getBannerRatio", "()F", true,
                    HostValue(0.0f)},
        SettingCase{"MissingNone", "missing=", "getCloseReq", "()Z", true, HostValue(false)}),
    [](const ::testing::TestParamInfo<SettingCase>& setting) { return std::string(setting.param.name); });

TEST_F(ScriptedHostTest, MissingCanBeUndone) {
  ASSERT_TRUE(host.set("missing", "getBannerRatio"));
  EXPECT_FALSE(hasMethod(host, "getBannerRatio", "()F"));
  // A new list replaces the old one, so the empty list brings the hidden method back.
  ASSERT_TRUE(host.set("missing", ""));
  EXPECT_TRUE(hasMethod(host, "getBannerRatio", "()F"));
}

TEST_F(ScriptedHostTest, CloseAfterFollowsTheGameClock) {
  ASSERT_TRUE(host.apply("close-after=3.5"));
  // Looked up once and called at several times below, so the answer has to come from the clock at
  // each call and not from the moment of the lookup.
  const auto poll = host.getStaticMethodInfo(kActivity, "getCloseReq", "()Z");
  ASSERT_TRUE(poll);
  for (const float time : {0.0f, 3.0f, 3.49f}) {
    now = time;
    EXPECT_EQ((*poll)({}), HostValue(false)) << time;
  }
  // The limit is inclusive: at exactly 3.5 the request is already true. 3.5 has an exact float
  // value, so rounding does not blur the boundary.
  for (const float time : {3.5f, 10.0f}) {
    now = time;
    EXPECT_EQ((*poll)({}), HostValue(true)) << time;
  }
}

TEST_F(ScriptedHostTest, BadSettingsAreRefusedWithOneMessage) {
  // In turn: an unknown setting, text for a number, text after a number, a ratio of 2, an empty
  // number, a word for a flag, a negative time, a method name that is just the start of a real
  // one, and no equals sign.
  for (const char* setting : {"volume=1", "banner=x", "banner=0.1s", "banner=2", "banner=", "close=yes",
                              "close-after=-1", "missing=getBanner", "noequals"}) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(host.apply(setting)) << setting;
    const std::string messages = ::testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match nowhere but at the start, so this is a prefix
    // check.
    EXPECT_EQ(messages.rfind("host: ", 0), 0u) << setting << ": " << messages;
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << setting;
  }
  EXPECT_EQ(callHost(host, "getBannerRatio", "()F"), HostValue(0.0f));  // left as it was
}

TEST(ScriptedHostClockTest, CloseAfterNeedsAClock) {
  ScriptedHost host;
  ::testing::internal::CaptureStderr();
  // A default-constructed host was given no clock to measure the delay against, so even a
  // well-formed value is refused.
  EXPECT_FALSE(host.set("close-after", "1"));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("host: "), std::string::npos);
}

TEST_F(ScriptedHostTest, EachCallIsOneJsonLine) {
  // Applying a setting leaves no line in the log; the expected list starts with the first call.
  ASSERT_TRUE(host.set("banner", "0.1"));
  callHost(host, "sendStartMap", "(II)V", {4, 1});
  callHost(host, "getCloseReq", "()Z");
  callHost(host, "getBannerRatio", "()F");
  callHost(host, "rateTheApp", "()V");
  (void)host.getStaticMethodInfo(kActivity, "getBannerRatio", "()Z");  // a failed lookup is no call
  // Lines follow call order. Void methods carry no "result" key, and the float is written as the
  // short 0.1, not with the extra digits it would show as a double.
  const std::vector<std::string> expected{
      R"({"host":"sendStartMap","args":[4,1]})",
      R"({"host":"getCloseReq","args":[],"result":false})",
      R"({"host":"getBannerRatio","args":[],"result":0.1})",
      R"({"host":"rateTheApp","args":[]})",
  };
  EXPECT_EQ(lines, expected);
  // An empty sink switches logging off, and calls must still work without one.
  host.setLogSink({});
  callHost(host, "exitGame", "()V");
  EXPECT_EQ(lines.size(), expected.size());
}

TEST(ScriptedHostBridgeTest, TheInstalledBackendAnswers) {
  auto scripted = std::make_unique<ScriptedHost>();
  ASSERT_TRUE(scripted->set("missing", "getCloseReq"));
  engine::HostBridge::install(std::move(scripted));
  EXPECT_FALSE(hasMethod(engine::HostBridge::instance(), "getCloseReq", "()Z"));
  EXPECT_TRUE(hasMethod(engine::HostBridge::instance(), "exitGame", "()V"));
  // Installing a fresh host also drops the hidden method, so tests that run later in this process
  // do not inherit it.
  engine::HostBridge::install(std::make_unique<ScriptedHost>());
  EXPECT_TRUE(hasMethod(engine::HostBridge::instance(), "getCloseReq", "()Z"));
}

}  // namespace
