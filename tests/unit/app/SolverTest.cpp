/*
 * Runs the game on a fixture level file and checks what the solver says about it. solveMap
 * searches for taps that clear a map, SolverStage::run plays a given list of taps, replayPlan
 * rebuilds an answer from a stored plan, and measureDifficulty derives figures from an answer. The
 * tests lean on runs being repeatable: a plan must end in the same frame when played again.
 * SolverStage is used through static calls, so the fixture sets it up and tears it down around
 * each of its tests. Records and proof scripts are tested without a stage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/PlayCommand.h"
#include "app/Solver.h"
#include "app/SolverReport.h"
#include "app/SolverStage.h"
#include "engine/runtime/Director.h"
#include "game/HelloWorld.h"
#include "level/GameMode.h"
#include "menu/TitleMenu.h"

namespace app {
namespace {

/// The solver's stage on the fixture level file tests/data/solver/maps.xml.
class SolverTest : public ::testing::Test {
protected:
  // setUp returns an error text, empty on success. A fatal failure here makes GoogleTest skip the
  // test body but still call TearDown.
  void SetUp() override {
    ASSERT_EQ(SolverStage::setUp(YULOX_TEST_DATA_DIR "/solver/maps.xml", YULOX_ASSETS_DIR), "");
  }
  void TearDown() override { SolverStage::tearDown(); }

  static SolverLimits limits() {
    SolverLimits limits;
    limits.budgetSeconds = 600.0;  // the answers, not the budget, are tested (sanitizer builds are slow)
    return limits;
  }
};

struct Known {
  const char* name;
  int category;
  int position;
  std::optional<bool> clearable;
  int shots;  // -1: any number
};

TEST_F(SolverTest, AnswersAndShotCountsOfKnownMaps) {
  // Position is the index within the category's list, so reordering the level file breaks the
  // table. The two maps that cannot be cleared expect 0 shots, as their answers carry no taps.
  // With -1 the count stays open, and the replay below still checks the plan.
  const Known table[] = {
      {"one breakable segment", GameMode::classic, 0, true, 2},
      {"every segment deadly", GameMode::classic, 1, false, 0},
      {"colour ring with a ball too few", GameMode::classic, 2, false, 0},
      {"one double segment", GameMode::classic, 3, true, 3},
      {"two rings", GameMode::classic, 4, true, -1},
      {"a ring and a line", GameMode::classic, 5, true, -1},
      {"termination: outer ring, inner ring, centre", GameMode::termination, 0, true, 3},
      {"expansion", GameMode::expansion, 0, true, -1},
      {"go round", GameMode::goRound, 0, true, -1},
  };
  for (const Known& known : table) {
    SCOPED_TRACE(known.name);
    const MapAnswer answer = solveMap(known.category, known.position, limits());
    EXPECT_EQ(answer.clearable, known.clearable) << answer.note;
    if (known.shots >= 0) {
      EXPECT_EQ(static_cast<int>(answer.taps.size()), known.shots);
    }
    // An empty optional and false both differ from true, so undecided and unclearable maps skip
    // the replay.
    if (answer.clearable != true) continue;
    // The plan replays: the same taps clear the map in the frame the search saw.
    const RunResult replay = SolverStage::run(known.category, known.position, answer.taps, 0, false);
    EXPECT_EQ(replay.end, RunEnd::Cleared);
    EXPECT_EQ(replay.frame, answer.clearFrame);
    EXPECT_FALSE(replay.shotRefused);
    ASSERT_EQ(answer.scans.size(), answer.taps.size());
  }
}

TEST_F(SolverTest, RunsOfTheSameTapsAreTheSame) {
  // Position 4 is the map with two rings. The first run is the reference; state left over from one
  // run to the next would show as a difference.
  const std::vector<int> taps = {80, 150, 230};
  const RunResult first = SolverStage::run(GameMode::classic, 4, taps, 0, false);
  for (int i = 0; i < 3; ++i) {
    const RunResult again = SolverStage::run(GameMode::classic, 4, taps, 0, false);
    EXPECT_EQ(again.end, first.end);
    EXPECT_EQ(again.frame, first.frame);
    EXPECT_EQ(again.progress, first.progress);
  }
}

TEST_F(SolverTest, ATapBeforeTheMapIsBuiltFiresNothing) {
  const RunResult start = SolverStage::run(GameMode::classic, 0, {}, 0, true);
  ASSERT_GT(start.unlockFrame, 1);
  // The run without taps supplies the unlock frame and the progress before a shot; this run and
  // the next put one tap on either side of that frame.
  const RunResult early = SolverStage::run(GameMode::classic, 0, {start.unlockFrame - 1}, 0, true);
  EXPECT_TRUE(early.shotRefused);
  const RunResult inTime = SolverStage::run(GameMode::classic, 0, {start.unlockFrame + 1}, 0, true);
  EXPECT_FALSE(inTime.shotRefused);
  EXPECT_LT(inTime.progress.work(), start.progress.work());  // the one segment broke
}

TEST_F(SolverTest, DifficultyOfAnOpenMapAndOfATightOne) {
  const MapAnswer easy = solveMap(GameMode::classic, 0, limits());
  ASSERT_EQ(easy.clearable, true);
  const Difficulty open = measureDifficulty(GameMode::classic, 0, easy, 60);
  EXPECT_EQ(open.shots, 2);
  // Any moment breaks the one segment, and any moment after it finds the gap
  // or the segment's place: nothing can kill.
  EXPECT_DOUBLE_EQ(open.lowestSafeShare, 1.0);
  EXPECT_GT(open.blindClearShare, 0.0);

  const MapAnswer tight = solveMap(GameMode::termination, 0, limits());
  ASSERT_EQ(tight.clearable, true);
  const Difficulty term = measureDifficulty(GameMode::termination, 0, tight, 60);
  // The tight map is compared with the open one instead of with fixed figures: it needs more
  // precision bits, and its narrowest window may be equal but not wider.
  EXPECT_GT(term.precisionBits, open.precisionBits);
  EXPECT_LT(term.lowestSafeShare, 1.0);  // a shot into the inner ring, or the deadly segment, kills
  EXPECT_LE(term.narrowestWindowFrames, open.narrowestWindowFrames);
  // Frames become milliseconds at 60 frames a second: 3 frames are 50 ms.
  EXPECT_DOUBLE_EQ(term.narrowestWindowMs, term.narrowestWindowFrames * 1000.0 / 60.0);
}

/// The taps of `answer` counted from its unlock frame, as a document's "frames".
std::vector<int> framesOf(const MapAnswer& answer) {
  std::vector<int> frames;
  // An unlock at frame 50 and a tap at 80 give 30. replayPlan takes its taps in this form, so
  // absolute frames must not be handed to it.
  for (const int tap : answer.taps) frames.push_back(tap - answer.unlockFrame);
  return frames;
}

TEST_F(SolverTest, AFoundPlanReplaysToTheSameAnswerAndFigures) {
  const struct {
    const char* name;
    int category;
    int position;
  } maps[] = {
      {"term", GameMode::termination, 0}, {"expand", GameMode::expansion, 0}, {"line", GameMode::classic, 5}};
  for (const auto& map : maps) {
    SCOPED_TRACE(map.name);
    MapAnswer found = solveMap(map.category, map.position, limits());
    ASSERT_EQ(found.clearable, true);
    found.difficulty = measureDifficulty(map.category, map.position, found, 60);
    // Besides the map's place only the relative frames go in, so the unlock frame, the clear frame
    // and the scans have to be worked out again by the replay.
    std::optional<MapAnswer> replayed = replayPlan(map.category, map.position, framesOf(found));
    ASSERT_TRUE(replayed.has_value());
    EXPECT_EQ(replayed->clearable, true);
    EXPECT_EQ(replayed->taps, found.taps);
    EXPECT_EQ(replayed->unlockFrame, found.unlockFrame);
    EXPECT_EQ(replayed->clearFrame, found.clearFrame);
    ASSERT_EQ(replayed->scans.size(), found.scans.size());
    for (std::size_t k = 0; k < found.scans.size(); ++k) {
      EXPECT_EQ(replayed->scans[k].firstFrame, found.scans[k].firstFrame) << "tap " << k;
      EXPECT_EQ(replayed->scans[k].chosenFrame, found.scans[k].chosenFrame) << "tap " << k;
    }
    const Difficulty figures = measureDifficulty(map.category, map.position, *replayed, 60);
    EXPECT_EQ(figures.shots, found.difficulty->shots);
    EXPECT_EQ(figures.narrowestWindowFrames, found.difficulty->narrowestWindowFrames);
    EXPECT_DOUBLE_EQ(figures.precisionBits, found.difficulty->precisionBits);
    EXPECT_DOUBLE_EQ(figures.lowestSafeShare, found.difficulty->lowestSafeShare);
    EXPECT_DOUBLE_EQ(figures.blindClearShare, found.difficulty->blindClearShare);
  }
}

TEST_F(SolverTest, APlanThatDoesNotClearTheMapAsGivenIsRefused) {
  const MapAnswer found = solveMap(GameMode::termination, 0, limits());
  ASSERT_EQ(found.clearable, true);
  const std::vector<int> plan = framesOf(found);
  // The cases below index plan[2], so a shorter plan has to stop the test here.
  ASSERT_EQ(plan.size(), 3u);
  // A plan is accepted only if it clears the map with its last tap. One tap too few leaves the map
  // uncleared, one 200 frames after the last comes too late, and one 2 frames after the first
  // comes while that ball still flies.
  const struct {
    const char* what;
    int category;
    int position;
    std::vector<int> frames;
  } cases[] = {
      {"no taps", GameMode::termination, 0, {}},
      {"the last tap left out", GameMode::termination, 0, {plan[0], plan[1]}},
      {"a tap more after the clear", GameMode::termination, 0, {plan[0], plan[1], plan[2], plan[2] + 200}},
      {"a tap while the ball before it flies", GameMode::termination, 0, {plan[0], plan[0] + 2, plan[2]}},
      {"a tap that kills (another map's plan)", GameMode::classic, 1, plan},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(replayPlan(c.category, c.position, c.frames).has_value());
  }
  // The unchanged plan is accepted, so the refusals above come from the changes and not from a
  // replay that refuses everything.
  EXPECT_TRUE(replayPlan(GameMode::termination, 0, plan).has_value());
}

void expectSameRun(const RunResult& shared, const RunResult& fresh) {
  EXPECT_EQ(shared.end, fresh.end);
  EXPECT_EQ(shared.frame, fresh.frame);
  EXPECT_EQ(shared.unlockFrame, fresh.unlockFrame);
  EXPECT_EQ(shared.readyFrame, fresh.readyFrame);
  EXPECT_EQ(shared.shotRefused, fresh.shotRefused);
  EXPECT_EQ(shared.progress, fresh.progress);
}

// Each tap tried after a shared prefix (in a child process, or here when
// forced) is the run of the prefix and that tap from the start: the same end,
// frames, progress and refusals, whatever the tap did.
TEST_F(SolverTest, ATapTriedAfterASharedPrefixIsTheRunFromTheStart) {
  const MapAnswer found = solveMap(GameMode::termination, 0, limits());
  ASSERT_EQ(found.clearable, true);
  ASSERT_EQ(found.taps.size(), 3u);
  for (const SolverStage::Branching mode : {SolverStage::Branching::Always, SolverStage::Branching::Never}) {
    // The mode is set through a static call and would reach later tests too, so the end of the
    // test sets WhenCheaper.
    SolverStage::setBranching(mode);
    std::set<RunEnd> ends;
    // From the start, after the first tap and after the first two (the third clears).
    for (std::size_t k = 0; k <= 2; ++k) {
      // k is the number of taps shared: 0 gives an empty prefix, and 2 leaves out the last of the
      // three taps found.
      const std::vector<int> prefix(found.taps.begin(), found.taps.begin() + static_cast<std::ptrdiff_t>(k));
      const int first = found.scans[k].firstFrame;
      // Takes at least 40 frames in a row from the first one scanned, and more if needed to reach
      // the chosen tap, then one frame 500 later. With first 100 and the chosen tap 150, that is
      // 100 to 150 and then 650.
      std::vector<int> frames;
      for (int frame = first; frame < std::max(first + 40, found.taps[k] + 1); ++frame)
        frames.push_back(frame);
      frames.push_back(frames.back() + 500);
      std::vector<RunResult> shared;
      {
        SolverStage::Branches branches(GameMode::termination, 0, prefix);
        for (const int frame : frames) shared.push_back(branches.tryTap(frame));
      }
      for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("tap " + std::to_string(k) + " at " + std::to_string(frames[i]));
        std::vector<int> taps = prefix;
        taps.push_back(frames[i]);
        expectSameRun(shared[i], SolverStage::run(GameMode::termination, 0, taps, 0, true));
        ends.insert(shared[i].end);
      }
    }
    // The set gathers the ends over all three prefixes, so no single prefix has to show each kind.
    EXPECT_EQ(ends.size(), 3u);  // taps that kill, that leave the map playing and that clear it

    // A prefix that loses the map before the tap: the run ends there.
    const RunResult start = SolverStage::run(GameMode::classic, 1, {}, 0, true);
    SolverStage::Branches lost(GameMode::classic, 1, {start.unlockFrame + 1});
    const RunResult late = lost.tryTap(start.unlockFrame + 400);
    EXPECT_EQ(late.end, RunEnd::Died);
    expectSameRun(late, SolverStage::run(GameMode::classic, 1,
                                         {start.unlockFrame + 1, start.unlockFrame + 400}, 0, true));
  }
  SolverStage::setBranching(SolverStage::Branching::WhenCheaper);
}

// The driver's `play` on the same stage: the fixture's classic list has a
// second section at position 6 that needs two maps done.
TEST_F(SolverTest, PlayOpensAnOpenSlotAndRefusesTheRest) {
  engine::Director& director = engine::Director::getInstance();
  // No title scene has been started yet, so even a slot that is open later is refused.
  EXPECT_EQ(playLevelSlot(GameMode::classic, 0), "play: the title scene is not showing");
  director.runWithScene(TitleMenu::createScene());
  director.mainLoopStep(1.0f / 60.0f);
  // The refusals must leave the title showing, or the accepted call below would fail too. Seven
  // maps mean slots 0 to 6, so 7 is the first that does not exist.
  EXPECT_EQ(playLevelSlot(GameMode::classic, 6), "play: slot 6 of mode 0 is locked");
  EXPECT_EQ(playLevelSlot(GameMode::classic, 7), "play: mode 0 has 7 maps, no slot 7");
  EXPECT_EQ(playLevelSlot(GameMode::classicExpert, 0), "play: mode 16 has 0 maps, no slot 0");
  EXPECT_EQ(playLevelSlot(5, 0), "play: 5 names no game mode");
  ASSERT_EQ(playLevelSlot(GameMode::termination, 0), "");
  // Ninety steps of 1/60 s give the change of scene and the start of the build 1.5 seconds of game
  // time.
  for (int frame = 0; frame < 90; ++frame) director.mainLoopStep(1.0f / 60.0f);
  ASSERT_NE(currentScene, nullptr);
  EXPECT_TRUE(currentScene->isRunning());
  EXPECT_TRUE(currentScene->isTermination);  // the map of termination slot 0 is being built
  EXPECT_EQ(playLevelSlot(GameMode::classic, 0), "play: the title scene is not showing");
}

TEST(SolverRecordTest, ARecordReadsBackWhatWasWritten) {
  SolvedMap map;
  map.name = "two words";
  map.category = GameMode::goRoundExpert;
  map.position = 4;
  map.answer.clearable = true;
  map.answer.taps = {70, 140, 222};
  map.answer.unlockFrame = 61;
  map.answer.clearFrame = 300;
  // The window is given twice and has to agree: 2 frames are 2 * 1000 / 60, about 33.3 ms.
  map.answer.difficulty = Difficulty{3, 2, 2000.0 / 60.0, 4.5, 0.25, 0.5};
  map.answer.note = "a note with blanks";
  const std::optional<SolvedMap> back = fromRecord(toRecord(map));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->name, map.name);
  EXPECT_EQ(back->category, map.category);
  EXPECT_EQ(back->position, map.position);
  EXPECT_EQ(back->answer.clearable, map.answer.clearable);
  EXPECT_EQ(back->answer.taps, map.answer.taps);
  EXPECT_EQ(back->answer.unlockFrame, 61);
  EXPECT_EQ(back->answer.clearFrame, 300);
  ASSERT_TRUE(back->answer.difficulty.has_value());
  EXPECT_EQ(back->answer.difficulty->narrowestWindowFrames, 2);
  EXPECT_DOUBLE_EQ(back->answer.difficulty->precisionBits, 4.5);
  EXPECT_EQ(back->answer.note, map.answer.note);

  // An absent answer has to come back absent and not as false, and a missing difficulty not as a
  // set of zeros.
  map.answer.clearable.reset();
  map.answer.difficulty.reset();
  const std::optional<SolvedMap> undecided = fromRecord(toRecord(map));
  ASSERT_TRUE(undecided.has_value());
  EXPECT_FALSE(undecided->answer.clearable.has_value());
  EXPECT_FALSE(undecided->answer.difficulty.has_value());
  // Malformed text gives no value at all, not a partly filled map.
  for (const char* bad : {"", "map", "map 99 short", "map 3 abc 0 0 1 61 300 5 1 2"}) {
    EXPECT_FALSE(fromRecord(bad).has_value()) << bad;
  }
}

TEST(SolverProofTest, TheScriptPlaysEachMapThroughTheTitle) {
  SolvedMap first;
  first.name = "a";
  first.category = GameMode::classic;
  first.position = 0;
  first.answer.clearable = true;
  first.answer.taps = {70, 140};
  first.answer.clearFrame = 250;
  SolvedMap target = first;
  target.name = "b";
  target.position = 6;
  target.answer.taps = {65};
  target.answer.clearFrame = 200;
  // The expected counts follow from the shift of 40, with a tap taking one frame. First map: 70 +
  // 40 = 110 is 109 frames and the tap; 180 is 69 more and the tap; the clear at 250 + 40 = 290
  // leaves 110. Target: 65 + 40 = 105 is 104 and the tap, and the clear at 240 leaves 135.
  const std::string script = proofScript("maps.xml", {{&first, false}}, target, 40);
  // Frames since `play`: a tap at run frame f leaves in frame f + 40.
  const std::string expected =
      "host missing getBannerRatio  # the desktop's answer: no banner\n"
      "wait 2  # the boot scene hands over to the title\n"
      "# first a, to open the slot\n"
      "play 0 0\nframes 109\ntap 480 400\nframes 69\ntap 480 400\nframes 110  # the map is stored as done\n"
      "key back\nwait 1  # back on the title\n"
      "play 0 6\nframes 104\ntap 480 400\nframes 135  # the map is stored as done\n";
  EXPECT_NE(script.find(expected), std::string::npos) << script;
  // With the flag true the script relies on the first map's end leading to the title by itself, so
  // it presses no key to get back.
  const std::string toTitle = proofScript("maps.xml", {{&first, true}}, target, 40);
  EXPECT_EQ(toTitle.find("key back"), std::string::npos) << toTitle;
}

}  // namespace
}  // namespace app
