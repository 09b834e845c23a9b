#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/HostBridge.h"

namespace app {

/// The host of the desktop program, answering as a desktop player expects: no
/// close request ever; "exitGame" ends the game through the hook; the favourite
/// and rating buttons open their configured web links in the desktop browser
/// (nothing without a link); a window has no banner, so "getBannerRatio" is
/// missing; "sendStartMap" is accepted and does nothing.
class DesktopHost : public engine::HostBridge {
public:
  /// Web links (http or https); an empty link makes its button do nothing.
  struct Links {
    std::string favorite;  // "showFavorite"
    std::string rate;      // "rateTheApp"
  };
  using UrlOpener = std::function<void(const std::string& url)>;

  /// `exitGame` ends the game (the director's end); `openUrl` opens a link,
  /// the desktop browser by default. Links that are not plain http or https
  /// URLs are dropped with one "host:" message.
  explicit DesktopHost(std::function<void()> exitGame, Links links = {}, UrlOpener openUrl = openInBrowser);

  /// Starts `xdg-open URL` in the background (no shell); returns at once.
  static void openInBrowser(const std::string& url);
  /// True for an http or https URL without spaces or control characters.
  [[nodiscard]] static bool isWebUrl(const std::string& url);

protected:
  [[nodiscard]] bool provides(const std::string& methodName, const std::string& signature) const override;
  engine::HostValue invoke(const std::string& methodName,
                           const std::vector<engine::HostValue>& arguments) override;

private:
  static std::string checkedLink(std::string url, const char* what);
  void open(const std::string& url) const;

  std::function<void()> exitGame_;
  Links links_;  // only web links, or empty
  UrlOpener openUrl_;
};

}  // namespace app
