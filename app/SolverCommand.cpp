#include "app/SolverCommand.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "app/Program.h"
#include "app/Solver.h"
#include "app/SolverHints.h"
#include "app/SolverReport.h"
#include "app/SolverStage.h"
#include "engine/base/Ref.h"
#include "level/CategorySeperator.h"
#include "level/GameMap.h"
#include "level/GameMode.h"
#include "level/GameWorld.h"
#include "level/MapReader.h"
#include "menu/TitleSubmenu.h"

extern char** environ;

namespace app {

namespace {

/// A file every assets folder holds.
constexpr const char* kAssetsMarker = "fonts/circula.ttf";

std::string findAssets(const Options& options, const std::string& executablePath) {
  for (const std::string& folder : assetFolderCandidates(options, executablePath)) {
    std::error_code error;
    if (std::filesystem::is_regular_file(std::filesystem::path(folder) / kAssetsMarker, error)) return folder;
  }
  return {};
}

/// A map of world 0 by its mode and list position.
struct Slot {
  int category = 0;
  int position = 0;
  bool operator<(const Slot& other) const {
    return category != other.category ? category < other.category : position < other.position;
  }
  bool operator==(const Slot&) const = default;
};

/// Every map of world 0, mode by mode in the game's order, each list in order.
std::vector<Slot> allSlots(const MapReader& reader) {
  std::vector<Slot> slots;
  if (reader.worlds.empty()) return slots;
  const GameWorld& world = *reader.worlds.front();
  for (const int mode : GameMode::all) {
    const int count = static_cast<int>(world.getMapsByCategory(mode).size());
    for (int position = 0; position < count; ++position) slots.push_back({mode, position});
  }
  return slots;
}

GameMap* mapOf(const MapReader& reader, Slot slot) {
  const std::vector<int> list = reader.worlds.front()->getMapsByCategory(slot.category);
  return reader.mapAt(list[static_cast<std::size_t>(slot.position)]);
}

/// The separators' need for `position` of normal `mode`: the most any
/// separator at or before it asks for.
int needFor(const GameWorld& world, int mode, int position) {
  int need = 0;
  for (const auto& separator : world.getSeperators(mode)) {
    if (separator->value <= position) need = std::max(need, separator->need);
  }
  return need;
}

/// One map a proof clears before its own: its slot and whether the game then
/// goes back to the title by itself.
struct Prerequisite {
  Slot slot;
  bool toTitle = false;
};

/// The normal mode whose done maps open `category`'s slots: itself, or the
/// normal mode of an expert one.
int openingMode(int category) {
  return GameMode::isNormal(category) ? category : category - GameMode::classicExpert;
}

/// The maps a proof may clear before `target`: every map of the opening mode
/// before it (an expert target: the whole normal list).
std::vector<Slot> candidatesBefore(const MapReader& reader, Slot target) {
  const int mode = openingMode(target.category);
  const int count = static_cast<int>(reader.worlds.front()->getMapsByCategory(mode).size());
  const int end = GameMode::isNormal(target.category) ? target.position : count;
  std::vector<Slot> before;
  before.reserve(static_cast<std::size_t>(std::max(end, 0)));
  for (int position = 0; position < end; ++position) before.push_back({mode, position});
  return before;
}

/// The maps to clear, in list order, on a fresh store before `target` can be
/// opened from the grid: open maps of the opening mode that `clearable`
/// says can be cleared, until enough are done. nullopt when there are not
/// enough.
template <class Clearable>
std::optional<std::vector<Prerequisite>> prerequisitesOf(const MapReader& reader, Slot target,
                                                         const Clearable& clearable) {
  const GameWorld& world = *reader.worlds.front();
  const bool expert = !GameMode::isNormal(target.category);
  const int mode = openingMode(target.category);
  const int need = expert ? TitleSubmenu::kExpertOpeningCount : needFor(world, mode, target.position);
  const int count = static_cast<int>(world.getMapsByCategory(mode).size());
  std::vector<Prerequisite> before;
  int done = 0;
  for (int position = 0; done < need; ++position) {
    if (position >= count || (!expert && position == target.position)) return std::nullopt;
    if (needFor(world, mode, position) > done || !clearable(Slot{mode, position})) continue;
    ++done;
    // The game goes on to the next map of the list when there is one and it is open.
    const bool hasNext = position + 1 < count && needFor(world, mode, position + 1) <= done;
    before.push_back({{mode, position}, !hasNext});
  }
  return before;
}

/// Solves one map: its hint's plan first, when `hints` has one for it; the
/// search when there is none or the plan does not clear the map.
SolvedMap solveHere(const MapReader& reader, Slot slot, const SolverLimits& limits,
                    const SolverHints& hints) {
  SolvedMap solved;
  const GameMap& map = *mapOf(reader, slot);
  solved.name = map.name;
  solved.category = slot.category;
  solved.position = slot.position;
  solved.digest = mapDigest(map);
  const auto started = std::chrono::steady_clock::now();
  const long long framesBefore = SolverStage::framesRun();
  if (const auto hint = hints.find(map.name); hint != hints.end()) {
    std::optional<MapAnswer> replayed = replayPlan(slot.category, slot.position, hint->second.frames);
    solved.hint = HintUse{replayed.has_value(), hint->second.digest != solved.digest};
    if (replayed) solved.answer = std::move(*replayed);
  }
  if (!solved.hint || !solved.hint->cleared) solved.answer = solveMap(slot.category, slot.position, limits);
  const auto searched = std::chrono::steady_clock::now();
  const long long framesSearched = SolverStage::framesRun();
  if (solved.answer.clearable == true && limits.figures) {
    solved.answer.difficulty =
        measureDifficulty(slot.category, slot.position, solved.answer, limits.figureWindow);
  }
  if (std::getenv("YULOX_SOLVER_TRACE") != nullptr) {
    const auto seconds = [](auto from, auto to) { return std::chrono::duration<double>(to - from).count(); };
    std::fprintf(stderr, "%s: %s %.3f s (%lld frames), figures %.3f s (%lld frames)\n", solved.name.c_str(),
                 solved.hint && solved.hint->cleared ? "hint" : "search", seconds(started, searched),
                 framesSearched - framesBefore, seconds(searched, std::chrono::steady_clock::now()),
                 SolverStage::framesRun() - framesSearched);
  }
  return solved;
}

/// A child process solving one map, and what it printed so far.
struct Child {
  pid_t pid = -1;
  int out = -1;  // read end of its standard output
  std::string text;
  Slot slot;
};

std::optional<Child> spawnChild(const std::string& executable, const std::vector<std::string>& args,
                                Slot slot) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(executable.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  Child child;
  child.slot = slot;
  const int status = posix_spawn(&child.pid, executable.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (status != 0) {
    close(pipeEnds[0]);
    return std::nullopt;
  }
  child.out = pipeEnds[0];
  return child;
}

/// Solves `slots` with up to `jobs` child processes at a time; a child that
/// fails leaves its map undecided.
std::map<Slot, SolvedMap> solveInChildren(const MapReader& reader, const std::vector<Slot>& slots,
                                          const Options& options, const std::string& executable,
                                          const std::string& assets) {
  std::map<Slot, SolvedMap> solved;
  std::vector<Child> running;
  std::size_t next = 0;
  const auto failed = [&](Slot slot, const std::string& why) {
    SolvedMap map;
    map.name = mapOf(reader, slot)->name;
    map.category = slot.category;
    map.position = slot.position;
    map.answer.note = why;
    solved[slot] = map;
  };
  while (next < slots.size() || !running.empty()) {
    while (next < slots.size() && static_cast<int>(running.size()) < options.jobs) {
      const Slot slot = slots[next++];
      std::ostringstream budget;
      budget << options.budget;
      std::vector<std::string> args = {
          "--solve",    *options.solvePath, "--map", mapOf(reader, slot)->name, "--solve-records", "--budget",
          budget.str(), "--assets",         assets};
      if (options.hintsPath) {
        args.push_back("--hints");
        args.push_back(*options.hintsPath);
      }
      if (!options.figures) args.push_back("--no-figures");
      if (std::optional<Child> child = spawnChild(executable, args, slot)) {
        running.push_back(std::move(*child));
      } else {
        failed(slot, "the search process did not start");
      }
    }
    std::vector<pollfd> polls;
    polls.reserve(running.size());
    for (const Child& child : running) polls.push_back({child.out, POLLIN, 0});
    if (poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) break;
    for (std::size_t i = running.size(); i-- > 0;) {
      if (polls[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(running[i].out, buffer, sizeof buffer);
      if (got > 0) {
        running[i].text.append(buffer, static_cast<std::size_t>(got));
        continue;
      }
      close(running[i].out);
      int status = 0;
      waitpid(running[i].pid, &status, 0);
      // The child's record line; the map name picks the right one when a name repeats.
      std::istringstream lines(running[i].text);
      std::string line;
      bool found = false;
      while (std::getline(lines, line)) {
        std::optional<SolvedMap> map = fromRecord(line);
        if (map && map->category == running[i].slot.category && map->position == running[i].slot.position) {
          solved[running[i].slot] = std::move(*map);
          found = true;
        }
      }
      if (!found) failed(running[i].slot, "the search process failed");
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  return solved;
}

/// The file name of a map's proof: CATEGORY-POSITION-NAME.proof, with every
/// character of the name outside [A-Za-z0-9._-] made '_' (a name from a level
/// file never picks the folder).
std::string proofFileName(const SolvedMap& map) {
  std::string name = map.name;
  for (char& c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '_' || c == '-';
    if (!plain) c = '_';
  }
  return std::to_string(map.category) + "-" + std::to_string(map.position) + "-" + name + ".proof";
}

/// Writes the proofs of `maps` into `folder` (made when missing); false with a message when it cannot.
bool writeProofs(const std::string& folder, const std::vector<SolvedMap>& maps) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  for (const SolvedMap& map : maps) {
    if (!map.script) continue;
    const std::filesystem::path path = std::filesystem::path(folder) / proofFileName(map);
    std::FILE* file = std::fopen(path.c_str(), "w");
    const bool written = file != nullptr && std::fputs(map.script->c_str(), file) >= 0;
    if (file != nullptr && std::fclose(file) != 0) return false;
    if (!written) {
      std::fprintf(stderr, "yulox: --proofs: cannot write '%s'\n", path.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int runSolve(const Options& options, const std::string& executablePath) {
  // No window and no sound device: the search draws nothing and plays nothing.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::string file = *options.solvePath;
  const std::string assets = findAssets(options, executablePath);
  if (assets.empty()) {
    std::fprintf(stderr, "yulox: --solve: no assets folder found (give one with --assets DIR)\n");
    return 2;
  }
  if (const std::string error = SolverStage::setUp(file, assets); !error.empty()) {
    std::fprintf(stderr, "yulox: --solve: %s\n", error.c_str());
    SolverStage::tearDown();
    return 2;
  }
  const MapReader& reader = *MapReader::getInstance();

  // The maps asked for, in the game's order; then those their proofs need.
  std::vector<Slot> asked;
  const std::vector<Slot> slots = allSlots(reader);
  for (const Slot slot : slots) {
    const std::string& name = mapOf(reader, slot)->name;
    if (options.solveMaps.empty() ||
        std::find(options.solveMaps.begin(), options.solveMaps.end(), name) != options.solveMaps.end()) {
      asked.push_back(slot);
    }
  }
  for (const std::string& name : options.solveMaps) {
    const bool known =
        std::any_of(slots.begin(), slots.end(), [&](Slot slot) { return mapOf(reader, slot)->name == name; });
    if (!known) {
      std::fprintf(stderr, "yulox: --solve: %s has no map '%s' in world 0\n", file.c_str(), name.c_str());
      SolverStage::tearDown();
      return 2;
    }
  }
  std::set<Slot> needed(asked.begin(), asked.end());
  if (!options.solveRecords) {
    for (const Slot slot : asked) {
      for (const Slot before : candidatesBefore(reader, slot)) needed.insert(before);
    }
  }
  std::vector<Slot> order;
  for (const Slot slot : slots) {
    if (needed.count(slot) != 0) order.push_back(slot);
  }

  SolverHints hints;
  if (options.hintsPath) {
    std::string error;
    std::optional<SolverHints> read = readHints(*options.hintsPath, error);
    if (!read) {
      std::fprintf(stderr, "yulox: --hints: %s\n", error.c_str());
      SolverStage::tearDown();
      return 2;
    }
    hints = std::move(*read);
  }
  SolverLimits limits;
  limits.budgetSeconds = options.budget;
  limits.figures = options.figures;
  std::map<Slot, SolvedMap> solved;
  if (options.jobs > 1 && order.size() > 1 && !options.solveRecords) {
    solved = solveInChildren(reader, order, options, executablePath, assets);
  } else {
    for (const Slot slot : order) solved[slot] = solveHere(reader, slot, limits, hints);
  }

  bool allClear = true;
  for (const Slot slot : asked) allClear = allClear && solved[slot].answer.clearable == true;
  if (options.solveRecords) {
    for (const Slot slot : asked) std::cout << toRecord(solved[slot]) << "\n";
    std::cout.flush();
    SolverStage::tearDown();
    return allClear ? 0 : 1;
  }

  // Proofs: the moment after `play` that matches a run's unlock is found once.
  std::optional<int> offset;
  for (const int mode : {GameMode::classic, GameMode::termination, GameMode::expansion, GameMode::goRound}) {
    if (!reader.worlds.front()->getMapsByCategory(mode).empty() &&
        needFor(*reader.worlds.front(), mode, 0) == 0) {
      offset = SolverStage::playOffset(mode, 0);
      if (offset) break;
    }
  }
  std::vector<SolvedMap> report;
  for (const Slot slot : asked) {
    SolvedMap map = solved[slot];
    map.digest = mapDigest(*mapOf(reader, slot));
    if (map.answer.clearable == true && offset) {
      const auto clearable = [&](Slot other) { return solved[other].answer.clearable == true; };
      const std::optional<std::vector<Prerequisite>> before = prerequisitesOf(reader, slot, clearable);
      std::vector<ProofStep> steps;
      for (const Prerequisite& step : before.value_or(std::vector<Prerequisite>{})) {
        steps.push_back({&solved[step.slot], step.toTitle});
      }
      if (before) {
        map.script = proofScript(std::filesystem::path(file).filename().string(), steps, map, *offset);
      } else {
        map.answer.note = "its slot cannot be opened from a fresh store";
      }
    } else if (map.answer.clearable == true) {
      map.answer.note = "no slot of the title opens from a fresh store";
    }
    report.push_back(std::move(map));
  }
  if (!options.proofsDir.empty() && !writeProofs(options.proofsDir, report)) {
    SolverStage::tearDown();
    return 2;
  }
  if (options.json) {
    std::cout << jsonDocument(file, report);
  } else {
    for (const SolvedMap& map : report) std::cout << textLine(map) << "\n";
  }
  std::cout.flush();
  SolverStage::tearDown();
  return allClear ? 0 : 1;
}

int runReplay(const Options& options, const std::string& executablePath) {
  Options play = options;
  play.scriptPath = options.replayPath;
  play.replayPath.reset();
  play.realTime = true;
  std::filesystem::path fresh;
  if (play.dataDir.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "yulox-replay-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::fprintf(stderr, "yulox: --replay: cannot make a folder for a fresh store\n");
      return 1;
    }
    fresh = pattern;
    play.dataDir = fresh.string();
  }
  const int status = runProgram(play, executablePath);
  if (!fresh.empty()) {
    std::error_code error;
    std::filesystem::remove_all(fresh, error);
  }
  return status;
}

}  // namespace app
