#include "app/WebHost.h"

#include <emscripten.h>

namespace {

// The link is passed as a string, never as script text.
EM_JS(void, openTab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });

}  // namespace

namespace app {

std::unique_ptr<DesktopHost> makeWebHost(const DesktopHost::Links& links) {
  return std::make_unique<DesktopHost>(std::function<void()>{}, links, openInNewTab);
}

void openInNewTab(const std::string& url) {
  openTab(url.c_str());
}

}  // namespace app
