#pragma once

#include <string>
#include <vector>

#include "app/AppFactory.h"
#include "app/Options.h"

namespace app {

/// Runs the game as the options say: headless through a script, or in a
/// window (driven by the player, or by a script). Sets up the services first:
/// assets search path, the progress store, the random seed and the host
/// bridge. `factory` makes the application (the game's by default). Returns
/// the exit status: 0, 1 for a script error or a failed start.
[[nodiscard]] int runProgram(const Options& options, const std::string& executablePath,
                             const ApplicationFactory& factory = createApplication);

/// The whole command line of a `yulox`-like program: options, --help,
/// --version, then `runProgram`. Returns the exit status (2 for a bad option).
[[nodiscard]] int runMain(int argc, char** argv, const ApplicationFactory& factory = createApplication);

/// Folders that may hold the assets, in the order they are tried: --assets
/// alone when given; else next to the executable ("assets", "../assets",
/// "../share/yulox/assets"), the install prefix, the source tree.
[[nodiscard]] std::vector<std::string> assetFolderCandidates(const Options& options,
                                                             const std::string& executablePath);

}  // namespace app
