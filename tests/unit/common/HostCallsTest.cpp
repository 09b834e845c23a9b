/*
 * Drives the static HostCalls wrappers against a ScriptedHost installed in engine::HostBridge and
 * checks which calls get through and what comes back. Settings go in through the fixture's raw
 * pointer while the calls travel through the bridge, so both ends meet in one host object. The
 * host's log sink appends a JSON line per call to a vector, which lets a test compare names,
 * arguments, results and order at once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/HostCalls.h"
#include "common/ScriptedHost.h"
#include "engine/platform/HostBridge.h"

namespace {

/// A scripted host, installed for the test, whose calls are collected.
class HostCallsTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto scripted = std::make_unique<ScriptedHost>(
        [] { return 0.0f; }, [this](const std::string& line) { calls.push_back(line); });
    // Taken before the move, because `scripted` is empty once the bridge owns the host.
    host = scripted.get();
    engine::HostBridge::install(std::move(scripted));
  }
  // The log sink captures `this`, so a default host takes its place before the fixture and its
  // vector are destroyed.
  void TearDown() override { engine::HostBridge::install(std::make_unique<ScriptedHost>()); }

  void set(const char* name, const char* value) { ASSERT_TRUE(host->set(name, value)); }

  ScriptedHost* host = nullptr;    // owned by the bridge
  std::vector<std::string> calls;  // one JSON line per call that reached the host
};

TEST_F(HostCallsTest, EachCallReachesItsMethodWithItsArguments) {
  set("close", "1");
  set("banner", "0.25");
  EXPECT_TRUE(HostCalls::getCloseReq());
  HostCalls::exitGame();
  HostCalls::showFavorite();
  EXPECT_EQ(HostCalls::getBannerRatio(), 0.25f);
  HostCalls::sendStartMap(4, 1);  // the fifth map of the termination mode
  HostCalls::rateTheApp();
  EXPECT_EQ(calls, (std::vector<std::string>{
                       R"({"host":"getCloseReq","args":[],"result":true})",
                       R"({"host":"exitGame","args":[]})",
                       R"({"host":"showFavorite","args":[]})",
                       R"({"host":"getBannerRatio","args":[],"result":0.25})",
                       R"({"host":"sendStartMap","args":[4,1]})",
                       R"({"host":"rateTheApp","args":[]})",
                   }));
}

TEST_F(HostCallsTest, MissingMethodsAreSkippedAndGiveTheirDefaults) {
  set("close", "1");
  set("banner", "0.25");
  set("missing", "getCloseReq,exitGame,showFavorite,getBannerRatio,sendStartMap,rateTheApp");
  EXPECT_FALSE(HostCalls::getCloseReq());
  EXPECT_EQ(HostCalls::getBannerRatio(), std::nullopt);
  // A missing ratio gives the fallback constant, whereas a reported ratio of 0 gives height 0 in
  // the test below.
  EXPECT_EQ(HostCalls::bannerLaunchHeight(1706.0f), HostCalls::kLaunchHeightWithoutBanner);
  HostCalls::exitGame();
  HostCalls::showFavorite();
  HostCalls::sendStartMap(0, 0);
  HostCalls::rateTheApp();
  EXPECT_TRUE(calls.empty());
}

TEST_F(HostCallsTest, LaunchHeightIsTheWholePartOfTheBannerShare) {
  struct Case {
    const char* ratio;
    float visibleHeight;
    int launchHeight;
  };
  for (const Case& c : {Case{"0", 1706.0f, 0},      // no banner yet: ask again later
                        Case{"0.1", 1706.0f, 170},  // 170.6 truncated
                        Case{"0.075", 1920.0f, 144}, Case{"0.0001", 1706.0f, 0}}) {  // too thin to count
    set("banner", c.ratio);
    // 0.075 of 1920 is 144; 0.0001 of 1706 is about 0.17, which truncates to 0, the same answer as
    // for no banner.
    EXPECT_EQ(HostCalls::bannerLaunchHeight(c.visibleHeight), c.launchHeight) << c.ratio;
  }
}

}  // namespace
