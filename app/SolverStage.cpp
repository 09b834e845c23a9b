#include "app/SolverStage.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "app/AppDelegate.h"
#include "app/PlayCommand.h"
#include "common/SceneFactory.h"
#include "common/ScriptedHost.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "game/HelloWorld.h"
#include "game/ShellSegment.h"
#include "level/MapReader.h"
#include "menu/TitleMenu.h"
#include "menu/TitleSubmenu.h"

namespace app {

namespace {

/// The seed of rand() and the engine's random engine at the start of every run.
constexpr unsigned kRunSeed = 1;
/// The screen of the runs: the headless driver's default.
constexpr engine::Size kScreen{1080.0f, 1920.0f};
constexpr float kFrameTime = 1.0f / static_cast<float>(SolverStage::kFramesPerSecond);

long long frameCount = 0;  // frames run by SolverStage in this process
SolverStage::Branching branching = SolverStage::Branching::WhenCheaper;

/// What decides between a run from the start and a child process for a tap
/// of Branches: the wall-clock cost of a frame here and the overhead of a
/// child (fork, the pages it and this process copy, its end), each the mean
/// of recent ones. Only the speed depends on them, never an answer.
double frameSeconds = 2e-6;
double childSeconds = 3e-3;
constexpr double kCostWeight = 0.1;  // of a new measure in the mean

using WallClock = std::chrono::steady_clock;

double secondsSince(WallClock::time_point start) {
  return std::chrono::duration<double>(WallClock::now() - start).count();
}

engine::Director& director() {
  return engine::Director::getInstance();
}

/// Hits a segment still takes before it breaks; 0 for deadly ones.
int hitsOf(int code, bool colorMap) {
  if (code == 1) return 0;
  if (code == 2 && !colorMap) return 2;
  return 1;
}

/// A director with no scene, on the runs' screen, drawing nothing.
void resetDirector() {
  director().reset();
  director().setFrameSize(kScreen);
  director().setDesignResolutionSize(AppDelegate::kDesignResolution.width,
                                     AppDelegate::kDesignResolution.height);
  director().setDrawingEnabled(false);
}

}  // namespace

std::string SolverStage::setUp(const std::string& path, const std::string& assetsFolder) {
  const std::filesystem::path file(path);
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return "cannot read '" + path + "'";
  const std::string folder = file.parent_path().empty() ? std::string(".") : file.parent_path().string();
  // The level file's folder comes first, so that its name is found there.
  engine::FileUtils::instance().setSearchPaths({folder, assetsFolder});
  engine::KeyValueStore::instance().openInMemory();
  // The desktop host's answers: no banner (so balls start at y = 128), no close request.
  auto host = std::make_unique<ScriptedHost>();
  (void)host->set("missing", "getBannerRatio");
  engine::HostBridge::install(std::move(host));
  // The two scenes start each other through this seam, as in the program.
  SceneFactory::registerScenes(&HelloWorld::createScene, &TitleMenu::createScene);

  MapReader* reader = MapReader::createEmpty();
  if (!reader->parseXMLFile(file.filename().string())) {
    const engine::SAXParser::Error& parse = reader->getParseError();
    engine::AutoreleasePool::instance().drain();
    return "cannot read '" + path + "'" +
           (parse.line > 0 ? " (line " + std::to_string(parse.line) + ": " + parse.message + ")" : "");
  }
  reader->soundOn = false;  // no sound changes a rule
  MapReader::resetInstance(reader);

  resetDirector();
  engine::Texture::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA8888);
  for (const char* sheet : {"sheet_ui", "sheet_ui2", "sheet_particles"}) {
    if (!engine::SpriteFrameCache::instance().addSpriteFramesWithFile(std::string(sheet) + ".plist",
                                                                      std::string(sheet) + ".png")) {
      return "cannot read the sprite sheet '" + std::string(sheet) + "' of the assets in '" + assetsFolder +
             "'";
    }
  }
  return {};
}

void SolverStage::tearDown() {
  director().reset();
  MapReader::resetInstance();
  engine::HostBridge::install(std::make_unique<ScriptedHost>());
  engine::AutoreleasePool::instance().drain();
  engine::KeyValueStore::instance().close();
}

MapProgress SolverStage::progressOf(const HelloWorld& game) {
  MapProgress progress;
  const std::vector<engine::Node*>& rings = game.mapNode->getChildren();
  progress.rings = static_cast<int>(rings.size());
  for (const engine::Node* ring : rings) {
    progress.left.push_back(-1 - ring->getTag());  // opens each ring's part
    for (const engine::Node* child : ring->getChildren()) {
      if (const auto* segment = dynamic_cast<const ShellSegment*>(child)) {
        progress.hitPoints += hitsOf(segment->shellType, game.isColor);
        progress.left.push_back(segment->getTag() * 256 + segment->shellType);
      }
    }
  }
  for (const engine::Node* line : game.linesNode->getChildren()) {
    if (line->getTag() == HelloWorld::kLeavingLineTag) continue;
    progress.left.push_back(-1000000);  // opens each line's part
    for (const engine::Node* child : line->getChildren()) {
      if (const auto* segment = dynamic_cast<const ShellSegment*>(child)) {
        progress.hitPoints += segment->shellType == 1 ? 0 : 1;  // a line segment breaks at its first hit
        progress.left.push_back(segment->getTag() * 256 + segment->shellType);
      }
    }
  }
  if (game.isExpansion) progress.expansions = std::max(0, progress.rings - game.expandedRings);
  if (game.isColor || game.isGoRound)
    progress.balls = static_cast<int>(game.ballQueueNode->getChildrenCount());
  return progress;
}

bool SolverStage::acceptsShot(const HelloWorld& game) {
  return !game.inputLocked && !game.ballInFlight && !game.gameOverShown && game.mapReady &&
         !game.titleStartItem->isEnabled() && !game.touchDown;
}

/// One run in progress: the scene, the frames run and what was seen so far.
struct RunCursor {
  HelloWorld* game = nullptr;
  int mapIndex = 0;
  int frame = 0;             // frames run
  std::size_t next = 0;      // the next tap
  bool waitingRest = false;  // the last tap's ball is out
  bool decided = false;      // cleared or lost
  RunResult result;
};

namespace {

using Cursor = RunCursor;

/// What one frame of a run did.
enum class Step {
  Going,    // the run goes on
  Settled,  // the last tap's ball has come to rest
  Decided,  // the map was cleared or lost
};

/// A new run of map `position` of mode `category` at frame 0; false when its
/// scene cannot be made.
bool startRun(int category, int position, Cursor& run) {
  resetDirector();
  std::srand(kRunSeed);
  engine::Random::seed(kRunSeed);
  MapReader* reader = MapReader::getInstance();
  reader->selectWorld(0);
  reader->selectedCategory = category;
  reader->selectSubmap(position);
  // The game scene comes in as a slot of the level grid brings it: made while
  // another scene runs, then the fade through black (what starts at its making
  // and what waits for its entry keep the distance they have in the game).
  director().runWithScene(engine::Scene::create());
  director().mainLoopStep(kFrameTime);
  engine::Scene* scene = HelloWorld::createScene();
  if (scene == nullptr || currentScene == nullptr) return false;
  director().replaceScene(scene, TitleSubmenu::kStartFadeSeconds, engine::Color3B::black());
  run.game = currentScene;
  run.mapIndex = run.game->mapIndex;
  return true;
}

/// Runs the next frame of `run`, tapping where `taps` (ascending frames) says.
Step stepFrame(Cursor& run, const std::vector<int>& taps) {
  HelloWorld& game = *run.game;
  engine::EventDispatcher& events = director().getEventDispatcher();
  const int frame = ++run.frame;
  const bool tapping = run.next < taps.size() && taps[run.next] == frame;
  if (tapping) {
    if (!SolverStage::acceptsShot(game)) run.result.shotRefused = true;
    events.dispatchTouchBegan(SolverStage::kTapPoint);
  }
  const std::size_t ballsBefore = game.ballsNode->getChildrenCount();
  director().mainLoopStep(kFrameTime);
  ++frameCount;
  run.result.frame = frame;
  if (tapping) {
    events.dispatchTouchEnded(SolverStage::kTapPoint);
    ++run.next;
    if (game.ballsNode->getChildrenCount() <= ballsBefore) run.result.shotRefused = true;
    run.waitingRest = run.next == taps.size();
  }
  if (game.mapIndex != run.mapIndex) {  // the stage-cleared step moved the selection on
    run.result.end = RunEnd::Cleared;
    run.decided = true;
    return Step::Decided;
  }
  if (game.gameOverShown) {
    run.result.end = RunEnd::Died;
    run.decided = true;
    return Step::Decided;
  }
  if (run.result.unlockFrame == 0 && SolverStage::acceptsShot(game)) run.result.unlockFrame = frame;
  if (run.waitingRest && game.ballsNode->getChildrenCount() == 0 && SolverStage::acceptsShot(game)) {
    run.waitingRest = false;
    run.result.readyFrame = frame;
    return Step::Settled;
  }
  return Step::Going;
}

/// Runs `run` on with `taps` up to frame `limit`, as SolverStage::run does,
/// and fills in its progress.
RunResult finishRun(Cursor& run, const std::vector<int>& taps, int limit, bool untilSettled) {
  while (!run.decided && run.frame < limit) {
    const Step step = stepFrame(run, taps);
    if (step == Step::Decided) break;
    if (step == Step::Settled && untilSettled) break;
    if (taps.empty() && untilSettled && run.result.unlockFrame != 0) break;
  }
  if (run.result.end != RunEnd::Cleared) run.result.progress = SolverStage::progressOf(*run.game);
  return run.result;
}

/// The frame limit of a run with `taps` and `stopFrame`.
int limitOf(const std::vector<int>& taps, int stopFrame) {
  return stopFrame > 0 ? stopFrame : (taps.empty() ? 0 : taps.back()) + SolverStage::kSettleLimit;
}

/// A run result as whole numbers, for the pipe from a child process, and back.
std::vector<int> encode(const RunResult& result, int frames) {
  const MapProgress& progress = result.progress;
  std::vector<int> words = {static_cast<int>(result.end),
                            result.frame,
                            result.unlockFrame,
                            result.readyFrame,
                            result.shotRefused ? 1 : 0,
                            progress.hitPoints,
                            progress.rings,
                            progress.expansions,
                            progress.balls,
                            frames,
                            static_cast<int>(progress.left.size())};
  words.insert(words.end(), progress.left.begin(), progress.left.end());
  return words;
}

constexpr std::size_t kEncodedHead = 11;

std::optional<RunResult> decode(const std::vector<int>& words, int& frames) {
  if (words.size() < kEncodedHead || words.size() != kEncodedHead + static_cast<std::size_t>(words[10]) ||
      words[0] < 0 || words[0] > 2) {
    return std::nullopt;
  }
  RunResult result;
  result.end = static_cast<RunEnd>(words[0]);
  result.frame = words[1];
  result.unlockFrame = words[2];
  result.readyFrame = words[3];
  result.shotRefused = words[4] != 0;
  result.progress.hitPoints = words[5];
  result.progress.rings = words[6];
  result.progress.expansions = words[7];
  result.progress.balls = words[8];
  frames = words[9];
  result.progress.left.assign(words.begin() + static_cast<std::ptrdiff_t>(kEncodedHead), words.end());
  return result;
}

bool writeAll(int fd, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

RunResult SolverStage::run(int category, int position, const std::vector<int>& taps, int stopFrame,
                           bool untilSettled) {
  Cursor run;
  if (!startRun(category, position, run)) return run.result;
  return finishRun(run, taps, limitOf(taps, stopFrame), untilSettled);
}

SolverStage::Branches::Branches(int category, int position, std::vector<int> prefix)
    : category_(category), position_(position), prefix_(std::move(prefix)) {}

SolverStage::Branches::~Branches() = default;

RunResult SolverStage::Branches::runHere(int frame) {
  cursor_.reset();
  std::vector<int> taps = prefix_;
  taps.push_back(frame);
  const WallClock::time_point start = WallClock::now();
  const long long before = frameCount;
  RunResult result = run(category_, position_, taps, 0, true);
  if (frameCount > before) {
    const double perFrame = secondsSince(start) / static_cast<double>(frameCount - before);
    frameSeconds += kCostWeight * (perFrame - frameSeconds);
  }
  return result;
}

void SolverStage::setBranching(Branching mode) {
  branching = mode;
}

RunResult SolverStage::Branches::tryTap(int frame) {
  assert(prefix_.empty() || frame > prefix_.back());
  // A child pays once the replay of the frames before the tap costs more;
  // once the shared run is there, it is kept.
  const bool cheaper = cursor_ || static_cast<double>(frame) * frameSeconds >= childSeconds;
  if (branching == Branching::Never || (branching == Branching::WhenCheaper && !cheaper))
    return runHere(frame);
  if (!cursor_) {
    cursor_ = std::make_unique<Cursor>();
    if (!startRun(category_, position_, *cursor_)) {
      cursor_.reset();
      return runHere(frame);
    }
  }
  Cursor& shared = *cursor_;
  assert(shared.frame < frame);
  // The prefix alone, without its settling (that is only the last tap's).
  while (!shared.decided && shared.frame < frame - 1) stepFrame(shared, prefix_);
  if (shared.decided) {
    // Decided before the tap: as a run with it, whose last tap never came.
    RunResult result = shared.result;
    result.readyFrame = 0;
    if (result.end != RunEnd::Cleared) result.progress = progressOf(*shared.game);
    return result;
  }
  const WallClock::time_point start = WallClock::now();
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return runHere(frame);
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t child = fork();
  if (child < 0) {
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    return runHere(frame);
  }
  if (child == 0) {
    // The child: this run with the tap, from here as from the start.
    close(pipeEnds[0]);
    Cursor branch = shared;
    branch.waitingRest = false;
    branch.result.readyFrame = 0;
    std::vector<int> taps = prefix_;
    taps.push_back(frame);
    const long long before = frameCount;
    const RunResult result = finishRun(branch, taps, limitOf(taps, 0), true);
    const std::vector<int> words = encode(result, static_cast<int>(frameCount - before));
    const bool sent = writeAll(pipeEnds[1], words.data(), words.size() * sizeof(int));
    _exit(sent ? 0 : 1);
  }
  close(pipeEnds[1]);
  std::vector<char> bytes;
  char chunk[4096];
  while (true) {
    const ssize_t got = read(pipeEnds[0], chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  close(pipeEnds[0]);
  std::vector<int> words(bytes.size() / sizeof(int));
  if (!words.empty()) std::memcpy(words.data(), bytes.data(), words.size() * sizeof(int));
  if (bytes.size() % sizeof(int) != 0) words.clear();  // a broken child
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int frames = 0;
  const std::optional<RunResult> result =
      WIFEXITED(status) && WEXITSTATUS(status) == 0 ? decode(words, frames) : std::nullopt;
  if (!result) return runHere(frame);
  frameCount += frames;
  const double overhead = secondsSince(start) - frames * frameSeconds;
  childSeconds += kCostWeight * (std::max(overhead, 0.0) - childSeconds);
  return *result;
}

long long SolverStage::framesRun() {
  return frameCount;
}

std::optional<int> SolverStage::playOffset(int category, int position) {
  const RunResult direct = run(category, position, {}, 0, true);
  if (direct.unlockFrame == 0) return std::nullopt;
  resetDirector();
  std::srand(kRunSeed);
  engine::Random::seed(kRunSeed);
  engine::Scene* title = TitleMenu::createScene();
  if (title == nullptr) return std::nullopt;
  director().runWithScene(title);
  director().mainLoopStep(kFrameTime);  // the title is on stage
  HelloWorld* before = currentScene;
  if (!playLevelSlot(category, position).empty()) return std::nullopt;
  for (int frame = 1; frame <= kSettleLimit; ++frame) {
    director().mainLoopStep(kFrameTime);
    HelloWorld* game = currentScene;
    if (game != nullptr && game != before && game->isRunning() && acceptsShot(*game)) {
      return frame - direct.unlockFrame;
    }
  }
  return std::nullopt;
}

}  // namespace app
