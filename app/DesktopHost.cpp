#include "app/DesktopHost.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "common/HostCalls.h"

namespace app {

DesktopHost::DesktopHost(std::function<void()> exitGame, Links links, UrlOpener openUrl)
    : exitGame_(std::move(exitGame)),
      links_{checkedLink(std::move(links.favorite), "favourite"),
             checkedLink(std::move(links.rate), "rating")},
      openUrl_(std::move(openUrl)) {}

bool DesktopHost::isWebUrl(const std::string& url) {
  const bool web = url.starts_with("https://") || url.starts_with("http://");
  const bool plain = std::all_of(url.begin(), url.end(), [](char c) {
    const auto code = static_cast<unsigned char>(c);
    return code > 0x20 && code != 0x7f;
  });
  return web && plain;
}

std::string DesktopHost::checkedLink(std::string url, const char* what) {
  if (url.empty() || isWebUrl(url)) {
    return url;
  }
  std::fprintf(stderr, "host: ignoring the %s link \"%s\" (only http and https links open)\n", what,
               url.c_str());
  return {};
}

void DesktopHost::openInBrowser(const std::string& url) {
  // Everything the child needs is ready before fork: after it, only calls
  // that are safe in a child of a threaded process.
  char program[] = "xdg-open";
  std::string argument = url;
  char* const argv[] = {program, argument.data(), nullptr};
  const pid_t child = fork();
  if (child < 0) {
    std::fprintf(stderr, "host: cannot open %s (%s)\n", url.c_str(), std::strerror(errno));
    return;
  }
  if (child == 0) {
    // The grandchild runs the opener; the child ends at once, so nobody waits
    // for the browser and no zombie is left.
    if (fork() == 0) {
      const int devNull = ::open("/dev/null", O_RDWR);
      if (devNull >= 0) {
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDOUT_FILENO);  // standard output carries the driver's lines
      }
      execvp(program, argv);
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

bool DesktopHost::provides(const std::string& methodName, const std::string& signature) const {
  const std::string_view known = HostCalls::signatureOf(methodName);
  return !known.empty() && known == signature && methodName != "getBannerRatio";
}

engine::HostValue DesktopHost::invoke(const std::string& methodName,
                                      const std::vector<engine::HostValue>& /*arguments*/) {
  if (methodName == "getCloseReq") {
    return false;
  }
  if (methodName == "exitGame" && exitGame_) {
    exitGame_();
  } else if (methodName == "showFavorite") {
    open(links_.favorite);
  } else if (methodName == "rateTheApp") {
    open(links_.rate);
  }
  return {};
}

void DesktopHost::open(const std::string& url) const {
  if (!url.empty() && openUrl_) {
    openUrl_(url);
  }
}

}  // namespace app
