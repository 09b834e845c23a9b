#pragma once

#include <functional>
#include <memory>

#include "engine/runtime/Application.h"

namespace app {

/// The game's application object, which the program drives through the
/// lifecycle (launch, background, foreground) in a window or headless.
///
/// The one seam for the game's start-up: the game's `AppDelegate`.
[[nodiscard]] std::unique_ptr<engine::Application> createApplication();

/// Makes the application a run drives: `createApplication` in the game,
/// another one in end-to-end tests that run their own scenes.
using ApplicationFactory = std::function<std::unique_ptr<engine::Application>()>;

/// Creates the application with `factory`, asks for its drawing context and
/// launches it (the director's frame size and renderer must be set). nullptr,
/// with one "yulox:" message, when the launch fails.
[[nodiscard]] std::unique_ptr<engine::Application> launchApplication(const ApplicationFactory& factory);

}  // namespace app
