/*
 * Checks how DesktopHost answers calls that are looked up by method name and signature string. The
 * fixture hands it two callbacks, one that counts exits and one that collects opened addresses, so
 * nothing really quits or opens a browser. Links are filtered when the host is built, and a
 * refused link later acts like an absent one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/DesktopHost.h"
#include "engine/platform/HostBridge.h"
#include "tests/support/HostLookup.h"

namespace app {
namespace {

using engine::HostValue;
using testsupport::callHost;
using testsupport::hasMethod;

class DesktopHostTest : public ::testing::Test {
protected:
  // Both callbacks capture the fixture, so a host must not outlive the test that made it.
  DesktopHost makeHost(DesktopHost::Links links) {
    return DesktopHost([this] { ++exits; }, std::move(links),
                       [this](const std::string& url) { opened.push_back(url); });
  }

  int exits = 0;
  std::vector<std::string> opened;
};

TEST_F(DesktopHostTest, AnswersLikeADesktopPlayerExpects) {
  DesktopHost host = makeHost({"https://example.org/more", "https://example.org/rate"});
  EXPECT_FALSE(hasMethod(host, "getBannerRatio", "()F"));
  EXPECT_EQ(callHost(host, "getCloseReq", "()Z"), HostValue(false));
  // A void method answers with an empty HostValue, which differs from HostValue(false).
  EXPECT_EQ(callHost(host, "sendStartMap", "(II)V", {4, 1}), HostValue());
  EXPECT_EQ(exits, 0);
  callHost(host, "exitGame", "()V");
  EXPECT_EQ(exits, 1);
  callHost(host, "showFavorite", "()V");
  callHost(host, "rateTheApp", "()V");
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/more", "https://example.org/rate"}));
}

TEST_F(DesktopHostTest, WithoutALinkTheButtonsDoNothing) {
  DesktopHost host = makeHost({});
  callHost(host, "showFavorite", "()V");
  callHost(host, "rateTheApp", "()V");
  EXPECT_TRUE(opened.empty());
}

TEST_F(DesktopHostTest, OnlyWebLinksAreKept) {
  ::testing::internal::CaptureStderr();
  DesktopHost host = makeHost({"file:///etc/passwd", "--help"});
  const std::string messages = ::testing::internal::GetCapturedStderr();
  // One line for each of the two refused links, written while the host is constructed and not when
  // a button is used.
  EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 2) << messages;
  callHost(host, "showFavorite", "()V");
  callHost(host, "rateTheApp", "()V");
  EXPECT_TRUE(opened.empty());
}

TEST(DesktopHostUrlTest, RecognisesWebUrls) {
  // Covers both accepted schemes, and refuses other schemes, blanks, control characters, a leading
  // dash and the empty string.
  struct Case {
    const char* url;
    bool web;
  };
  for (const Case c : {Case{"https://example.org/a?b=c", true}, Case{"http://example.org", true},
                       Case{"ftp://example.org", false}, Case{"https://exa mple.org", false},
                       Case{"https://example.org/\n", false}, Case{"-https://example.org", false},
                       Case{"javascript:alert(1)", false}, Case{"", false}}) {
    EXPECT_EQ(DesktopHost::isWebUrl(c.url), c.web) << c.url;
  }
}

}  // namespace
}  // namespace app
