#pragma once

#include <memory>

#include "app/DesktopHost.h"

namespace app {

/// The host of the browser build, answered by the page: no close request;
/// "exitGame" does nothing (a page does not close itself); "showFavorite" and
/// "rateTheApp" open the game's web page in a new tab when one is configured
/// (the page's `url` parameter); no banner; "sendStartMap" does nothing. The
/// desktop host with the page's ways of doing them.
[[nodiscard]] std::unique_ptr<DesktopHost> makeWebHost(const DesktopHost::Links& links);

/// Opens `url` (a checked web link) in a new tab, without giving it this page.
void openInNewTab(const std::string& url);

}  // namespace app
