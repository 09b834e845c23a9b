#include "app/Program.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string_view>

#include "app/AppDelegate.h"
#include "app/AppFactory.h"
#include "app/DesktopHost.h"
#include "app/DesktopShell.h"
#include "app/Driver.h"
#include "app/EngineTarget.h"
#include "app/SolverCommand.h"
#include "common/Screen.h"
#include "common/ScriptedHost.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Random.h"
#include "engine/render/SdlRenderer.h"
#include "engine/runtime/Director.h"

#ifdef __EMSCRIPTEN__
#include "app/WebHost.h"
#include "app/WebShell.h"
#endif

namespace app {

namespace {

/// The running executable's path, for finding the assets next to it.
std::string executablePath(const char* argv0) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(argv0) : self.string();
}

/// How long the end of a run waits for the store's file to be free.
constexpr std::chrono::seconds kExitSaveWait{3};

/// A file every assets folder holds.
constexpr const char* kAssetsMarker = kGameFont;

void setUpAssets(const Options& options, const std::string& executablePath) {
  for (const std::string& folder : assetFolderCandidates(options, executablePath)) {
    std::error_code error;
    if (std::filesystem::is_regular_file(std::filesystem::path(folder) / kAssetsMarker, error)) {
      engine::FileUtils::instance().setSearchPaths({folder});
      return;
    }
  }
  std::fprintf(stderr, "yulox: no assets folder found (give one with --assets DIR)\n");
  if (!options.assetsDir.empty()) engine::FileUtils::instance().setSearchPaths({options.assetsDir});
}

/// The program's folder under the user's data folder.
[[maybe_unused]] constexpr const char* kDataFolderName = "yulox";  // not in the browser build

void setUpStore(const Options& options) {
#ifdef __EMSCRIPTEN__
  // Each write is copied to the browser's lasting storage at once.
  engine::KeyValueStore::instance().setCommitListener(flushWebStorage);
  const std::string folder = options.dataDir.empty() ? kWebDataFolder : options.dataDir;
#else
  const std::string folder =
      options.dataDir.empty() ? engine::KeyValueStore::defaultFolder(kDataFolderName) : options.dataDir;
#endif
  // A store that cannot open keeps values in memory and says so itself.
  (void)engine::KeyValueStore::instance().open(folder);
}

/// Installs the host bridge; returns the scripted host when that is the one.
ScriptedHost* setUpHost(const Options& options) {
  if (!options.usesScriptedHost()) {
    // The heart ("showFavorite") and the rating box ("rateTheApp") both open
    // the game's web page.
#ifdef __EMSCRIPTEN__
    engine::HostBridge::install(makeWebHost(DesktopHost::Links{options.url, options.url}));
#else
    engine::HostBridge::install(std::make_unique<DesktopHost>([] { engine::Director::getInstance().end(); },
                                                              DesktopHost::Links{options.url, options.url}));
#endif
    return nullptr;
  }
  ScriptedHost::Sink sink;
  if (options.logHost) sink = [](const std::string& line) { std::cout << line << std::endl; };
  auto host = std::make_unique<ScriptedHost>(
      [] { return static_cast<float>(engine::Director::getInstance().getTotalTime()); }, std::move(sink));
  for (const auto& [name, value] : options.host) {
    if (!host->set(name, value)) return nullptr;
  }
  ScriptedHost* scripted = host.get();
  engine::HostBridge::install(std::move(host));
  return scripted;
}

/// Headless runs need no display and no sound device; a driver set from
/// outside wins.
void chooseHeadlessDrivers() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

int runHeadless(const Options& options, ScriptedHost* host, const ApplicationFactory& factory) {
  if (!options.scriptPath) {
    std::fprintf(stderr, "yulox: --headless needs --script FILE ('-' for standard input)\n");
    return 1;
  }
  const Options::PixelSize size = *options.screenSize();
  std::unique_ptr<engine::SdlRenderer> renderer =
      engine::SdlRenderer::createOffscreen(size.width, size.height);
  if (!renderer) return 1;
  setUpScreen({static_cast<float>(size.width), static_cast<float>(size.height)}, *renderer);
  engine::Director::getInstance().setDrawingEnabled(false);  // a frame is drawn only for a screenshot

  int status = 1;
  if (const std::unique_ptr<engine::Application> application = launchApplication(factory)) {
    EngineTarget target(*renderer, host);
    Driver driver(target, std::cout, std::cerr);
    status = driver.runFile(*options.scriptPath);
  }
  shutDownEngine();
  return status;
}

}  // namespace

std::vector<std::string> assetFolderCandidates(const Options& options, const std::string& executablePath) {
  if (!options.assetsDir.empty()) return {options.assetsDir};
  const std::filesystem::path folder = std::filesystem::path(executablePath).parent_path();
  return {(folder / "assets").string(), (folder / ".." / "assets").string(),
          (folder / ".." / "share" / "yulox" / "assets").string(), YULOX_INSTALL_ASSETS_DIR,
          YULOX_SOURCE_ASSETS_DIR};
}

int runProgram(const Options& options, const std::string& executablePath, const ApplicationFactory& factory) {
  if (options.solvePath) return runSolve(options, executablePath);
  if (options.replayPath) return runReplay(options, executablePath);
  if (options.headless) chooseHeadlessDrivers();
  setUpAssets(options, executablePath);
  setUpStore(options);
  if (options.seed) engine::Random::seed(*options.seed);
  ScriptedHost* host = setUpHost(options);
  if (options.usesScriptedHost() && host == nullptr) return 1;  // a bad --host answer, already reported
#ifdef __EMSCRIPTEN__
  // The page's loop runs on after this returns; the store is written at each set.
  if (!options.headless) return runWeb(options, host, factory);
#endif
  const int status =
      options.headless ? runHeadless(options, host, factory) : runDesktop(options, host, factory);
  // Progress the store could not write yet gets a last chance; what stays
  // unsaved is named on stderr.
  (void)engine::KeyValueStore::instance().savePending(kExitSaveWait);
  // A game that could not start (its level file is missing or broken) ends
  // its main loop itself; the run must still fail.
  return AppDelegate::hasStartFailed() ? 1 : status;
}

int runMain(int argc, char** argv, const ApplicationFactory& factory) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const auto parsed = parseOptions(args);
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "yulox: %s\n", error->c_str());
    return 2;
  }
  const Options& options = std::get<Options>(parsed);
  if (options.help) {
    std::fputs(helpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("yulox %s\n", YULOX_VERSION);
    return 0;
  }
  return runProgram(options, executablePath(argv[0]), factory);
}

}  // namespace app
