/*
 * Builds the application through the caller's factory and runs its two start hooks, context
 * attributes first, handing over ownership only when the launch succeeds.
 */
#include "app/AppFactory.h"

#include <cstdio>

#include "app/AppDelegate.h"

namespace app {

std::unique_ptr<engine::Application> createApplication() {
  return std::make_unique<AppDelegate>();
}

std::unique_ptr<engine::Application> launchApplication(const ApplicationFactory& factory) {
  std::unique_ptr<engine::Application> application = factory();
  application->initGLContextAttrs();
  if (!application->applicationDidFinishLaunching()) {
    std::fprintf(stderr, "yulox: the game did not start\n");
    // The application is destroyed on the way out.
    return nullptr;
  }
  return application;
}

}  // namespace app
