#pragma once

#include <istream>

#include "app/AppFactory.h"
#include "app/Options.h"

class ScriptedHost;

namespace app {

/// Runs the game in the browser page (the browser build only). The canvas is
/// the window: it fills the page, and the picture keeps the portrait shape of
/// the desktop window (`setUpScreen`), with bars beside it. Frames come from
/// the browser's frame callback, with the real clock (dt capped at
/// `kMaxFrameTime`); a hidden tab sends the application to the background
/// (frame loop and sound paused) and a shown one brings it back; the page
/// losing the keyboard focus is no background. With --script the script runs
/// first, at fixed 1/60 s frames, its lines on standard output (the browser's
/// console), and the game then plays on from where the script left it.
/// Returns at once, with the loop running; 1 when the game could not start.
[[nodiscard]] int runWeb(const Options& options, ScriptedHost* host, const ApplicationFactory& factory);

/// Runs driver `commands` on the running game at fixed 1/60 s frames, its
/// lines on standard output, then "script: exit N"; returns N.
int runScript(std::istream& commands);

/// Where the browser build keeps the store: a folder the page mounts on the
/// browser's lasting storage (IndexedDB) before the program starts.
inline constexpr const char* kWebDataFolder = "/data";

/// Copies the store's folder to the browser's lasting storage now (the page
/// queues a copy asked for while one runs).
void flushWebStorage();

}  // namespace app
