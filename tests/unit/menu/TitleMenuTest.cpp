/*
 * Runs the title scene and checks what a player and the host would notice: positions and colours,
 * page changes, click sounds and host calls. A scripted host appends one JSON line per call to
 * hostCalls. Tests start a scene, send touches or keys through the director's dispatcher, run
 * frames and then read node state and that log. Sixty frames make one second of game time. The
 * director, the MapReader instance, the host bridge, the play log and the player options are
 * shared by all tests, so the fixtures and tests reset what they depend on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/PlayerOptions.h"
#include "common/ScriptedHost.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "level/MapReader.h"
#include "menu/TitleMenu.h"
#include "menu/TitleMenuStyle.h"
#include "menu/TitleSubmenu.h"
#include "tests/unit/menu/TitleSceneFixture.h"

namespace {

// --- layout arithmetic ---------------------------------------------------------------

TEST(TitleMenuLayoutTest, ScaledFontSizesAreTheWholePartOfSizeTimesK) {
  struct Case {
    float visibleHeight;
    int size;
    int expected;
  };
  // k is the visible height divided by 1706. For 1920, 86 x 1.1254 is 96.8 and must give 96, so
  // rounding to the nearest would fail here. On a 1080 x 1920 screen scaled to 960 points wide the
  // height is 1706.67, and 200.08 stays 200.
  for (const Case& c : {
           Case{1706.0f, 200, 200}, Case{1706.0f, 86, 86}, Case{1706.0f, 90, 90},   // k = 1
           Case{1920.0f, 200, 225}, Case{1920.0f, 86, 96}, Case{1920.0f, 90, 101},  // k = 1.1254: truncated
           Case{853.0f, 90, 45},                                                    // k = 0.5
           Case{1279.5f, 86, 64},      // k = 0.75: 64.5 truncated
           Case{1706.6666f, 200, 200}  // a 1080 x 1920 screen
       }) {
    EXPECT_EQ(TitleMenu::scaledFontSize(c.size, c.visibleHeight), c.expected)
        << c.visibleHeight << " " << c.size;
  }
}

// --- a title layer on stage ------------------------------------------------------------

/// A running title scene over the shipped assets, on a screen whose visible
/// height is `visibleHeight` (960 points wide), with a scripted host whose
/// calls are collected.
class TitleMenuTest : public TitleSceneFixture {
protected:
  // A fatal failure in the base SetUp merely returns from that function, so it has to be asked for
  // here before anything uses the half-built fixture.
  void SetUp() override {
    TitleSceneFixture::SetUp();
    if (HasFatalFailure()) return;
    readLevels();
    // The host takes its clock from the director, so times given to it, such as "close-after", are
    // game seconds and depend on the frames run, not on real time.
    auto scripted =
        std::make_unique<ScriptedHost>([] { return static_cast<float>(director().getTotalTime()); },
                                       [this](const std::string& line) { hostCalls.push_back(line); });
    // The pointer is taken before the move, because the bridge owns the host afterwards. It lets
    // tests change the host's answers while it is installed.
    host = scripted.get();
    engine::HostBridge::install(std::move(scripted));
  }

  // The base goes first, so a host call made while the scene is taken down still finds a live
  // hostCalls. After that a fresh host replaces the one whose callback captures this fixture; left
  // installed, it would write into a destroyed vector.
  void TearDown() override {
    TitleSceneFixture::TearDown();
    engine::HostBridge::install(std::make_unique<ScriptedHost>());
  }

  /// Starts a title scene on a screen of visible height `visibleHeight`;
  /// forgets the close request it asks for on entering the stage.
  void start(float visibleHeight = 1706.0f) {
    runTitle(visibleHeight);
    // Several tests compare the whole log, so calls made while the scene starts must not remain in
    // it.
    hostCalls.clear();
  }

  /// A touch down and up on the centre of `node`.
  static void tap(const engine::Node* node) {
    // The touch is sent to a point on the screen and not to the node itself, so a disabled button
    // does not react and an enabled one at the same place can. Began and ended share the point,
    // and no frame runs between them.
    const engine::Size size = node->getContentSize();
    const engine::Vec2 centre = node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
    director().getEventDispatcher().dispatchTouchBegan(centre);
    director().getEventDispatcher().dispatchTouchEnded(centre);
  }

  // Sends the whole key press without running a frame, so tests expect its effect as soon as this
  // returns.
  static void backKey() {
    director().getEventDispatcher().dispatchKeyPressed(engine::KeyCode::Back);
    director().getEventDispatcher().dispatchKeyReleased(engine::KeyCode::Back);
  }

  // A node's position is given in its parent's space, so the parent does the conversion. The node
  // must have a parent.
  static engine::Vec2 worldPosition(const engine::Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
  }

  ScriptedHost* host = nullptr;        // owned by the bridge
  std::vector<std::string> hostCalls;  // one JSON line per call that reached the host
};

TEST_F(TitleMenuTest, FontSizesFollowTheScreenHeight) {
  struct Case {
    float visibleHeight;
    int logo, subtitle, header;
  };
  for (const Case& c : {Case{1706.0f, 200, 86, 90}, Case{1920.0f, 225, 96, 101}}) {
    // The second pass builds another title on another screen height, so the director is cleared of
    // the first one.
    director().reset();
    start(c.visibleHeight);
    const auto* label =
        dynamic_cast<const engine::Label*>(title->logoSpinnerCw->getParent()->getChildren().back());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "YUL     X");
    EXPECT_EQ(label->getFontSize(), c.logo) << c.visibleHeight;
    EXPECT_EQ(title->headerLabel->getFontSize(), c.header) << c.visibleHeight;
    // The strip's text hangs on the pressed image of the first mode button, not on the normal one.
    const auto* normal = dynamic_cast<const engine::MenuItem*>(title->modeToggleMenu->getChildren().front());
    ASSERT_NE(normal, nullptr);
    const auto* stripLabel =
        dynamic_cast<const engine::Label*>(normal->getSelectedImage()->getChildren().front());
    ASSERT_NE(stripLabel, nullptr);
    EXPECT_EQ(stripLabel->getString(), "normal");
    EXPECT_EQ(stripLabel->getFontSize(), c.header) << c.visibleHeight;
    // The subtitle has no member of its own and is reached by its place in the tree. If children
    // are added or reordered, this path leads elsewhere; the null check and the text check below
    // then stop or report it.
    const auto* subtitle = dynamic_cast<const engine::Label*>(
        title->mainPageNode->getChildren().front()->getChildren().back()->getChildren().front());
    ASSERT_NE(subtitle, nullptr);
    EXPECT_EQ(subtitle->getString(), "BREAK THE RINGS!");
    EXPECT_EQ(subtitle->getFontSize(), c.subtitle) << c.visibleHeight;
  }
}

TEST_F(TitleMenuTest, LogoPiecesShareOnePoint130kRightOfTheLabelsCentre) {
  start(1920.0f);
  const float k = 1920.0f / 1706.0f;
  const engine::Node* logo = title->logoSpinnerCw->getParent();
  const std::vector<engine::Node*>& pieces = logo->getChildren();
  ASSERT_EQ(pieces.size(), 4u);  // still piece, two spinners, then the label on top
  const engine::Node* label = pieces[3];
  EXPECT_EQ(pieces[1], title->logoSpinnerCcw);
  EXPECT_EQ(pieces[2], title->logoSpinnerCw);
  // Uses the bounding box, so the centre comes out right whatever anchor point the label has.
  const float labelCentreX = label->getBoundingBox().origin.x + label->getBoundingBox().size.width * 0.5f;
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(pieces[i]->getPositionX() - labelCentreX, 130.0f * k, 1e-3f) << i;
    EXPECT_NEAR(pieces[i]->getPositionY(), label->getContentSize().height * 0.5f, 1e-3f) << i;
  }
  // 480 is half of the 960 points of width, and 1440 is three quarters of the height of 1920.
  EXPECT_EQ(worldPosition(logo), (engine::Vec2{480.0f, 1440.0f}));
}

TEST_F(TitleMenuTest, SpinnersTurnOppositeWaysAtOneTurnInSixSeconds) {
  start();
  // One turn in six seconds is 60 degrees a second, or one degree a frame. The tolerance of 2
  // degrees therefore allows for two frames.
  runFrames(180);  // 3 s: half a turn
  EXPECT_NEAR(title->logoSpinnerCcw->getRotation(), -180.0f, 2.0f);
  EXPECT_NEAR(title->logoSpinnerCw->getRotation(), 180.0f, 2.0f);
}

TEST_F(TitleMenuTest, FrameNodesSitAtTheirLayersAndParents) {
  start();
  struct Case {
    const char* name;
    const engine::Node* node;
    const engine::Node* parent;
    int z;
  };
  for (const Case& c :
       {Case{"mainPageNode", title->mainPageNode, title, 9},
        Case{"bottomPanel", title->bottomPanel, title, 10},
        Case{"modeToggleMenu", title->modeToggleMenu, title, 20}, Case{"topBar", title->topBar, title, 21},
        Case{"mainButtonsMenu", title->mainButtonsMenu, title, 21},
        Case{"bottomStrip", title->bottomStrip, title, 200},
        Case{"headerLabel", title->headerLabel, title->topBar, 0},
        Case{"backMenu", title->backMenu, title->topBar, 0},
        Case{"startMenu", title->startMenu, title->mainPageNode, 0}}) {
    // Z orders compare siblings only. The header and the back menu carry 0 inside the bar and are
    // drawn with the bar's 21.
    ASSERT_NE(c.node, nullptr) << c.name;
    EXPECT_EQ(c.node->getParent(), c.parent) << c.name;
    EXPECT_EQ(c.node->getLocalZOrder(), c.z) << c.name;
  }
  // The black strip is drawn last, over every page.
  EXPECT_EQ(title->getChildren().back(), title->bottomStrip);
  EXPECT_EQ(title->bottomStrip->getBoundingBox(), (engine::Rect{0.0f, 0.0f, 960.0f, 128.0f}));
  EXPECT_EQ(title->getColor(), (engine::Color3B{54, 56, 59}));
  EXPECT_EQ(title->pageState, 0);
}

// The bar stands above the visible area, the header is squeezed to zero height and the back button
// lies left of the screen. The button is disabled as well, so it cannot be pressed before a page
// change brings it in.
TEST_F(TitleMenuTest, BarAndBackButtonWaitOutOfSight) {
  start();
  const engine::Rect bar = title->topBar->getBoundingBox();
  EXPECT_NEAR(bar.origin.y, 1706.0f, 1e-3f);  // its bottom edge at the top of the screen
  EXPECT_NEAR(bar.size.height, 0.095f * 1706.0f, 1e-3f);
  EXPECT_FLOAT_EQ(title->headerLabel->getScaleY(), 0.0f);
  EXPECT_EQ(title->headerLabel->getString(), "ruzezor");
  const auto* back = dynamic_cast<const engine::MenuItem*>(title->backMenu->getChildren().front());
  ASSERT_NE(back, nullptr);
  const float width = back->getContentSize().width;
  EXPECT_NEAR(worldPosition(back).x, -width, 1e-3f);  // one button width left of the screen
  EXPECT_FALSE(title->backMenu->isEnabled());
  EXPECT_EQ(title->modeToggleMenu->getPosition(), (engine::Vec2{0.0f, 1706.0f}));
}

TEST_F(TitleMenuTest, BackButtonShowsOrangeWithAWhiteSymbolOnlyWhilePressed) {
  start();
  const auto* back = dynamic_cast<const engine::MenuItem*>(title->backMenu->getChildren().front());
  ASSERT_NE(back, nullptr);
  const engine::Color3B orange{245, 172, 32};
  const engine::Color3B white = engine::Color3B::white();
  // Each image carries its symbol as its first child, and pressing swaps the two colours between
  // image and symbol.
  EXPECT_EQ(back->getNormalImage()->getColor(), white);
  EXPECT_EQ(back->getNormalImage()->getChildren().front()->getColor(), orange);
  EXPECT_EQ(back->getSelectedImage()->getColor(), orange);
  EXPECT_EQ(back->getSelectedImage()->getChildren().front()->getColor(), white);
}

TEST_F(TitleMenuTest, TwoStateButtonColoursItsImagesAndShiftsItsIcon) {
  start();
  // The three colours are, in order, those of the normal image, the pressed image and the icon.
  // The last argument moves the icon from the image's centre in both states, so an image of 100 x
  // 100 has its icon at (60, 46).
  engine::MenuItem* item =
      TitleMenu::getMenuItemFormated("titleStartButton.png", "titleStartButtonTop.png", {226, 40, 145},
                                     {232, 88, 169}, {1, 2, 3}, nullptr, {10.0f, -4.0f});
  ASSERT_NE(item, nullptr);
  for (const engine::Node* image : {item->getNormalImage(), item->getSelectedImage()}) {
    const engine::Node* icon = image->getChildren().front();
    EXPECT_EQ(icon->getColor(), (engine::Color3B{1, 2, 3}));
    const engine::Size size = image->getContentSize();
    EXPECT_EQ(icon->getPosition(), (engine::Vec2{size.width * 0.5f + 10.0f, size.height * 0.5f - 4.0f}));
  }
  EXPECT_EQ(item->getNormalImage()->getColor(), (engine::Color3B{226, 40, 145}));
  EXPECT_EQ(item->getSelectedImage()->getColor(), (engine::Color3B{232, 88, 169}));
}

TEST_F(TitleMenuTest, MainButtonsStandOnOneRowInThePanel) {
  start();
  const auto& items = title->mainButtonsMenu->getChildren();
  ASSERT_EQ(items.size(), 4u);
  // The row lies one button height below the panel's upper edge. Across 960 points the buttons
  // stand at 192, 480 and 768, with both sound buttons sharing the last place.
  const float y = title->bottomPanel->getContentSize().height - items[0]->getContentSize().height;
  EXPECT_EQ(worldPosition(items[0]), (engine::Vec2{960.0f / 5.0f, y}));
  EXPECT_EQ(items[3], title->optionsItem);
  EXPECT_EQ(worldPosition(title->optionsItem), (engine::Vec2{960.0f / 2.0f, y})) << "the gear, between";
  EXPECT_EQ(title->optionsItem->getContentSize(), items[0]->getContentSize());
  EXPECT_EQ(worldPosition(title->soundOnItem), (engine::Vec2{4.0f * 960.0f / 5.0f, y}));
  EXPECT_EQ(worldPosition(title->soundOffItem), (engine::Vec2{4.0f * 960.0f / 5.0f, y}));
  EXPECT_TRUE(title->soundOnItem->isVisible());
  EXPECT_FALSE(title->soundOffItem->isVisible());
}

// The two sound buttons lie on top of each other, so the hidden one must also be disabled or it
// could take the touch meant for the other. Reading the play log empties it, so each check sees
// the sounds since the one before.
TEST_F(TitleMenuTest, SoundButtonsSwapAndOnlyTurningSoundOnClicks) {
  start();
  MapReader* reader = MapReader::getInstance();
  tap(title->soundOnItem);
  EXPECT_FALSE(reader->soundOn);
  EXPECT_FALSE(title->soundOnItem->isVisible());
  EXPECT_FALSE(title->soundOnItem->isEnabled());
  EXPECT_TRUE(title->soundOffItem->isVisible());
  EXPECT_TRUE(title->soundOffItem->isEnabled());
  EXPECT_EQ(engine::AudioEngine::takePlayLog(), "");

  tap(title->soundOffItem);
  EXPECT_TRUE(reader->soundOn);
  EXPECT_TRUE(title->soundOnItem->isVisible());
  EXPECT_FALSE(title->soundOffItem->isVisible());
  EXPECT_EQ(engine::AudioEngine::takePlayLog(), "buttonpress.mp3\n");
}

TEST_F(TitleMenuTest, ANewTitleShowsTheOnButtonEvenWithSoundOff) {
  // The buttons do not take their first state from soundOn. Pressing the visible button writes
  // false and does not flip the value, so the first press just brings the picture into line with
  // the setting.
  MapReader::getInstance()->soundOn = false;  // switched off before a game
  start();
  EXPECT_TRUE(title->soundOnItem->isVisible());
  tap(title->soundOnItem);  // one press keeps it off
  EXPECT_FALSE(MapReader::getInstance()->soundOn);
  EXPECT_TRUE(title->soundOffItem->isVisible());
}

TEST_F(TitleMenuTest, HeartClicksThenAsksTheHostForTheFavouritePage) {
  start();
  tap(title->mainButtonsMenu->getChildren().front());
  EXPECT_EQ(engine::AudioEngine::takePlayLog(), "buttonpress.mp3\n");
  EXPECT_EQ(hostCalls, (std::vector<std::string>{R"({"host":"showFavorite","args":[]})"}));

  // From here on the host lacks this call. The click sound must not depend on whether the host can
  // answer.
  ASSERT_TRUE(host->set("missing", "showFavorite"));
  hostCalls.clear();
  tap(title->mainButtonsMenu->getChildren().front());
  EXPECT_EQ(engine::AudioEngine::takePlayLog(), "buttonpress.mp3\n");  // the click still plays
  EXPECT_TRUE(hostCalls.empty());
}

TEST_F(TitleMenuTest, BackKeyOnTheMainPageAsksTheHostToLeave) {
  start();
  // Releasing some other key must not count as the back key.
  director().getEventDispatcher().dispatchKeyReleased(engine::KeyCode::Unknown);
  EXPECT_TRUE(hostCalls.empty());
  backKey();
  EXPECT_EQ(hostCalls, (std::vector<std::string>{R"({"host":"exitGame","args":[]})"}));
  EXPECT_FALSE(director().isEnded());  // the scripted host only logs it
}

TEST_F(TitleMenuTest, BackKeyOnAnotherPageNeverAsksTheHostToLeave) {
  start();
  // The page state changes within the tap, so no frames are needed before the check.
  tap(title->startMenu->getChildren().front());  // to the game-mode menu
  ASSERT_EQ(title->pageState, 1);
  hostCalls.clear();
  backKey();
  EXPECT_EQ(title->pageState, 0);  // one page back instead
  EXPECT_EQ(hostCalls, std::vector<std::string>{});
}

TEST_F(TitleMenuTest, CloseRequestEndsTheProgramAtTheNextHalfSecondPoll) {
  start();
  ASSERT_TRUE(host->set("close", "1"));
  // The poll comes every 30 frames. Frame 29 is still too early, and frame 30 both asks the host
  // and ends the program.
  runFrames(29);
  EXPECT_FALSE(director().isEnded());
  runFrames(1);
  EXPECT_TRUE(director().isEnded());
  EXPECT_EQ(hostCalls.back(), R"({"host":"getCloseReq","args":[],"result":true})");
}

TEST_F(TitleMenuTest, HostWithoutCloseRequestNeverEndsTheProgram) {
  start();
  ASSERT_TRUE(host->set("close", "1"));
  ASSERT_TRUE(host->set("missing", "getCloseReq"));
  // Two seconds cover four poll periods. A host that cannot answer must count as one that does not
  // want to close.
  runFrames(120);
  EXPECT_FALSE(director().isEnded());
}

TEST_F(TitleMenuTest, LeavingTheStageStopsThePollAndTheBackKey) {
  start();
  director().replaceScene(engine::Scene::create());
  // The replacement takes effect in the next frame, so the request below is set when the old layer
  // is already gone. The 60 frames that follow would hold two of its polls.
  runFrames(1);  // the title layer has left the stage and is gone
  ASSERT_TRUE(host->set("close", "1"));
  hostCalls.clear();
  runFrames(60);
  backKey();
  EXPECT_FALSE(director().isEnded());
  EXPECT_TRUE(hostCalls.empty());
}

TEST_F(TitleMenuTest, EveryTitleIsNewAndSelectsWorldAndDifficultyZero) {
  MapReader* reader = MapReader::getInstance();
  // These are set before the scene is made, because making a title is what resets world and
  // difficulty.
  reader->selectDifficulty(2);
  reader->selectedCategory = 17;
  start();
  EXPECT_EQ(reader->selectedWorld, 0);
  EXPECT_EQ(reader->selectedDifficulty, 0);
  EXPECT_EQ(reader->selectedCategory, 17);  // the mode stays as it was
  // The second scene is only created and not run. currentTitleMenu already changes on creation,
  // while `title` still names the layer on stage.
  engine::Scene* second = TitleMenu::createScene();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, scene);
  EXPECT_NE(currentTitleMenu, title);  // the newest layer is the live one
  EXPECT_EQ(second->getName(), "title");
}

// --- the host polls across the fades between the scenes ---------------------------------

/// The title opens the first classic map (title -> game fade) and, when
/// `back`, the game scene goes back 1.5 s later (game -> title fade), while
/// the host asks to close from `closeAt` seconds of game time on.
struct FadeRun {
  std::optional<double> endedAt;  // game time at which the program ended
  // Stays 0 if the watched fade does not begin, which the dry run checks for.
  double fadeStart = 0.0;         // end of the frame in which the asked fade began
  double firstBannerPoll = 0.0;   // game time of the first "getBannerRatio"; 0: none
};

// Plays the same trip repeatedly with different close times. Time advances by frames, so a moment
// measured in one run falls at the same place in the next.
class HostPollsAcrossFadesTest : public TitleMenuTest {
protected:
  // `closeAt` counts game seconds and `back` picks the fade to time. The director is reset first
  // so that each run counts from the same origin; otherwise the times of the dry run would mean
  // nothing in the runs after it.
  FadeRun run(double closeAt, bool back) {
    FadeRun result;
    director().reset();
    hostCalls.clear();
    // Set before the title starts, since it already asks the host on entering the stage. The macro
    // is EXPECT because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(host->set("close-after", std::to_string(closeAt)));
    start();
    title->enterSubmenu();
    title->selectCategory(0);
    bool fading = false;  // the fade this run is about has begun
    // Runs frames for `seconds` or until the program ends.
    auto runFor = [&](double seconds, bool watchFade) {
      const double until = director().getTotalTime() + seconds;
      // The small slack keeps rounding in the summed frame times from adding one more frame.
      while (director().getTotalTime() < until - 1e-6 && !director().isEnded()) {
        // Remembers the length of the log, so that only lines added by this frame are searched and
        // get its time.
        const std::size_t calls = hostCalls.size();
        runFrames(1);
        const double now = director().getTotalTime();
        if (director().isEnded() && !result.endedAt) result.endedAt = now;
        // `fading` is not cleared again, so later frames of the same fade leave fadeStart at its
        // first frame.
        if (watchFade && !fading && director().isInTransition()) {
          fading = true;
          result.fadeStart = now;
        }
        for (std::size_t i = calls; i < hostCalls.size() && result.firstBannerPoll == 0.0; ++i) {
          if (hostCalls[i].find("getBannerRatio") != std::string::npos) result.firstBannerPoll = now;
        }
      }
    };
    runFor(1.0, false);
    // With an offset such as -0.55 the request can come before the map is even clicked, and the
    // program may have ended by now.
    if (director().isEnded()) return result;
    title->levelGrid->menuItemClicked(0);
    // The fade into the game is timed only when the run does not go back. Otherwise it passes
    // unmarked and the last call below watches for the second fade.
    runFor(1.5, !back);
    if (back && !director().isEnded()) {
      EXPECT_NE(currentScene, nullptr);
      currentScene->topMenuLeftPressed();
    }
    runFor(2.0, back);
    return result;
  }
};

TEST_F(HostPollsAcrossFadesTest, ACloseRequestIsSeenWithinHalfASecondAroundEitherFade) {
  for (const bool back : {false, true}) {
    // 1000 s lies far beyond the trip, so this run goes through undisturbed and only tells when
    // the fade begins.
    const FadeRun dry = run(1000.0, back);
    ASSERT_FALSE(dry.endedAt) << back;
    ASSERT_GT(dry.fadeStart, 0.0) << back;
    // Before, during (the scenes swap at 0.25 s) and after the 0.5 s fade.
    for (const double offset :
         {-0.55, -0.3, -0.02, 0.0, 0.02, 0.1, 0.2, 0.24, 0.26, 0.3, 0.45, 0.5, 0.55, 1.0}) {
      // At offset 0.24 the request arrives just before the scenes swap, when the leaving scene may
      // have no poll left. The arriving scene then has to ask soon enough to keep within the half
      // second.
      const double closeAt = dry.fadeStart + offset;
      const FadeRun r = run(closeAt, back);
      ASSERT_TRUE(r.endedAt) << (back ? "game -> title " : "title -> game ") << offset;
      // The program must not end before the request and at most half a second after it, with 0.1
      // ms allowed for rounding.
      EXPECT_GE(*r.endedAt, closeAt - 1e-4) << offset;
      EXPECT_LE(*r.endedAt - closeAt, 0.5 + 1e-4) << (back ? "game -> title " : "title -> game ") << offset;
    }
  }
}

TEST_F(HostPollsAcrossFadesTest, TheFirstBannerPollComes075sAfterTheGameSceneIsMade) {
  // Without the way back, fadeStart belongs to the fade into the game, and the 1.5 s run after the
  // click leave room for a poll at 0.75 s.
  const FadeRun r = run(1000.0, false);
  // The game scene is made in the frame in which its fade begins.
  EXPECT_NEAR(r.firstBannerPoll - r.fadeStart, 0.75, 1e-4);
}

}  // namespace

namespace {

// --- the options page -----------------------------------------------------------------

class TitleOptionsTest : public TitleMenuTest {
protected:
  // The options are shared by the whole program, so switches flipped here would carry over into
  // later tests if they were not reset.
  void TearDown() override {
    PlayerOptions::current().reset();
    TitleMenuTest::TearDown();
  }
  /// The track colour of a switch: orange while on.
  static bool showsOn(const engine::MenuItem* item) {
    return item->getNormalImage()->getColor() == kTitleOrange;
  }
};

TEST_F(TitleOptionsTest, TheGearOpensTwoSwitchesThatFlipAndStoreTheirOptions) {
  start();
  tap(title->optionsItem);
  // The page number changes within the tap, while the page itself gets a second of frames to come
  // in before its parts are checked.
  EXPECT_EQ(title->pageState, TitleMenu::kOptionsPage);
  runFrames(60);
  ASSERT_NE(title->optionsPageNode, nullptr);
  EXPECT_TRUE(title->optionsPageNode->isVisible());
  EXPECT_EQ(title->headerLabel->getString(), "options");
  EXPECT_FALSE(title->mainButtonsMenu->isEnabled());
  EXPECT_FALSE(title->startMenu->isEnabled());
  EXPECT_TRUE(title->backMenu->isEnabled());
  EXPECT_FALSE(showsOn(title->colourPatternsSwitch));
  EXPECT_FALSE(showsOn(title->reducedMotionSwitch));
  (void)engine::AudioEngine::takePlayLog();

  engine::KeyValueStore& store = engine::KeyValueStore::instance();
  tap(title->colourPatternsSwitch);
  EXPECT_TRUE(PlayerOptions::current().colourPatterns());
  EXPECT_FALSE(PlayerOptions::current().reducedMotion()) << "each switch changes only its own";
  EXPECT_TRUE(store.getBoolForKey("com.zup.yulox.opt.colourPatterns"));
  EXPECT_TRUE(showsOn(title->colourPatternsSwitch));
  EXPECT_FALSE(showsOn(title->reducedMotionSwitch));
  EXPECT_EQ(engine::AudioEngine::takePlayLog(), "buttonpress.mp3\n");
  // The switches are now flipped in opposite directions, one on and one off, which shows that
  // neither follows the other.
  tap(title->reducedMotionSwitch);
  tap(title->colourPatternsSwitch);
  EXPECT_FALSE(PlayerOptions::current().colourPatterns());
  EXPECT_TRUE(PlayerOptions::current().reducedMotion());
  // The default passed here is true, so a missing key would fail the check. It proves that false
  // was really written and not merely left out.
  EXPECT_FALSE(store.getBoolForKey("com.zup.yulox.opt.colourPatterns", true));
  EXPECT_TRUE(store.getBoolForKey("com.zup.yulox.opt.reducedMotion"));
  EXPECT_TRUE(showsOn(title->reducedMotionSwitch));
}

TEST_F(TitleOptionsTest, TheBackButtonAndTheBackKeyLeadToTheMainPageAndTheModeMenuKeepsItsHeader) {
  // Set before the title exists, so the switch has to take its colour from the option and not from
  // a tap.
  PlayerOptions::current().setReducedMotion(true);
  start();
  const std::vector<std::pair<const char*, std::function<void(TitleMenu*)>>> ways{
      {"button", [](TitleMenu* menu) { tap(menu->backMenu->getChildren().front()); }},
      {"key", [](TitleMenu*) { backKey(); }},
  };
  // Both ways run on the same title, so the second round also shows that the page can be opened
  // again after it was closed.
  for (const auto& [name, goBack] : ways) {
    SCOPED_TRACE(name);
    tap(title->optionsItem);
    runFrames(60);
    EXPECT_TRUE(showsOn(title->reducedMotionSwitch)) << "the page shows the options as they stand";
    goBack(title);
    EXPECT_EQ(title->pageState, TitleMenu::kMainPage);
    runFrames(60);
    // Hiding is checked after the frames have run, whereas the page number above has to change at
    // once.
    EXPECT_FALSE(title->optionsPageNode->isVisible());
    EXPECT_FALSE(title->optionsMenu->isEnabled());
    EXPECT_TRUE(title->mainButtonsMenu->isEnabled());
    EXPECT_TRUE(title->startMenu->isEnabled());
    // The gear must be back on the row of the sound button, or the next round's tap would miss its
    // place.
    EXPECT_EQ(worldPosition(title->optionsItem).y, worldPosition(title->soundOnItem).y);
  }
  EXPECT_EQ(title->pageState, TitleMenu::kMainPage);
  tap(title->startMenu->getChildren().front());
  EXPECT_EQ(title->pageState, TitleMenu::kModePage);
  // The options page has put its own name into this shared label, so the mode page has to write
  // its header again.
  EXPECT_EQ(title->headerLabel->getString(), "ruzezor");
  tap(title->optionsItem);
  EXPECT_EQ(title->pageState, TitleMenu::kModePage) << "the gear works on the main page only";
}

}  // namespace
