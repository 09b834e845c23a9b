/*
 * Drives an AppDelegate through launch, start-up, background, foreground and destruction, and
 * checks what it leaves behind in the process-wide engine objects. The fixture puts those
 * singletons into a known state before each test and empties them afterwards, since they outlive a
 * single test. launch() only brings up the boot scene; the remaining start-up work happens while
 * runFrames() steps the director, so tests that need the title scene run 40 frames, a little past
 * the 36 it takes. StartFailureTest repeats that path with unusable level files and expects the
 * program to end with a message.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/HelperScene.h"
#include "common/PlayerOptions.h"
#include "engine/base/Ref.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "level/MapReader.h"
#include "tests/unit/engine/platform/TempFolder.h"

namespace {

// Matches the interval of 1/60 s that the launch sets, so frame counts convert directly to time: 6
// frames are 0.1 s.
constexpr float kFrame = 1.0f / 60.0f;  // seconds

engine::Director& director() {
  return engine::Director::getInstance();
}

/// A fresh director with an offscreen view of 1080 x 2160 pixels (visible
/// area 960 x 1920 points), the shipped assets, a private progress store and
/// no level database yet.
class AppDelegateTest : public ::testing::Test {
protected:
  // The reset comes first so that the frame size, renderer and drawing switch set after it are not
  // lost. The store is opened in a folder of its own, which keeps stored options from leaking
  // between tests, and MapReader is dropped so that each test sees the start-up create it.
  void SetUp() override {
    director().reset();
    director().setFrameSize({1080.0f, 2160.0f});
    director().setRenderer(view.get());
    director().setDrawingEnabled(false);
    engine::FileUtils::instance().setSearchPaths({YULOX_ASSETS_DIR});
    ASSERT_TRUE(engine::KeyValueStore::instance().open(storeFolder.path().string()));
    MapReader::resetInstance();
  }

  // The application goes first, while the director, caches and store are still in place. The
  // renderer is then detached, because the singleton director would otherwise keep a pointer to a
  // view that this fixture destroys. The store is closed before the storeFolder member goes away.
  void TearDown() override {
    application.reset();
    director().reset();
    director().setRenderer(nullptr);
    MapReader::resetInstance();
    engine::SpriteFrameCache::instance().removeSpriteFrames();
    engine::TextureCache::instance().removeAllTextures();
    engine::AutoreleasePool::instance().drain();
    engine::KeyValueStore::instance().close();
  }

  // Calls the application in the order it needs: context attributes first, then the launch itself.
  // A failed ASSERT here returns from this helper only, not from the calling test.
  void launch() {
    application = std::make_unique<AppDelegate>();
    application->initGLContextAttrs();
    ASSERT_TRUE(application->applicationDidFinishLaunching());
  }

  // Steps the main loop by hand with a fixed time step, so timing is counted in frames and does
  // not depend on the speed of the machine.
  static void runFrames(int count) {
    for (int i = 0; i < count; ++i) director().mainLoopStep(kFrame);
  }

  // Gives an empty string when no scene runs, so callers can compare names without checking for
  // null first.
  static std::string runningSceneName() {
    const engine::Scene* scene = director().getRunningScene();
    return scene != nullptr ? scene->getName() : std::string();
  }

  // The fixture owns the view and the director only borrows it. Its 108 x 216 pixels are a tenth
  // of the frame size in each direction, which keeps the surface small while the proportions stay
  // the same.
  std::unique_ptr<engine::SdlRenderer> view = engine::SdlRenderer::createOffscreen(108, 216);
  engine::test::TempFolder storeFolder;  // holds the progress store
  std::unique_ptr<AppDelegate> application;
};

TEST_F(AppDelegateTest, RequestsItsDrawingContext) {
  // Each value differs from the one expected below, so the checks pass only if the launch replaces
  // them.
  engine::Application::setContextAttributes({1, 1, 1, 1, 1, 1, 4});
  launch();
  const engine::ContextAttributes attributes = engine::Application::getContextAttributes();
  EXPECT_EQ(attributes.redBits, 8);
  EXPECT_EQ(attributes.greenBits, 8);
  EXPECT_EQ(attributes.blueBits, 8);
  EXPECT_EQ(attributes.alphaBits, 8);
  EXPECT_EQ(attributes.depthBits, 24);
  EXPECT_EQ(attributes.stencilBits, 8);
  EXPECT_EQ(attributes.multisamplingCount, 0);
}

TEST_F(AppDelegateTest, LaunchFixesTheSurfaceAndShowsTheBootScene) {
  // These three settings contradict what the launch should leave behind; without them a launch
  // that sets nothing could pass on values that were already there.
  director().setDisplayStats(true);
  director().setAnimationInterval(1.0f / 30.0f);
  director().setDesignResolutionSize(480.0f, 800.0f);
  launch();
  EXPECT_EQ(director().getRenderer(), view.get());  // the host's view stays; none is made
  EXPECT_FALSE(director().isDisplayStats());
  EXPECT_FLOAT_EQ(director().getAnimationInterval(), 1.0f / 60.0f);
  // The width fixes the scale: 1080 / 960 = 1.125 pixels per point. The visible height is then
  // 2160 / 1.125 = 1920 points, more than the 1706 of the design.
  EXPECT_EQ(director().getDesignResolutionSize(), (engine::Size{960.0f, 1706.0f}));
  EXPECT_EQ(director().getVisibleSize(), (engine::Size{960.0f, 1920.0f}));

  EXPECT_EQ(runningSceneName(), "boot");
  const std::vector<engine::Node*>& children = director().getRunningScene()->getChildren();
  // Must stop the test on failure, as front() on an empty vector is undefined.
  ASSERT_EQ(children.size(), 1u);
  const auto* label = dynamic_cast<const engine::Label*>(children.front());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "Loading...");
  EXPECT_EQ(label->getFontSize(), 72);
  EXPECT_EQ(label->getFontFile(), "fonts/circula.ttf");
  // The centre of the visible area, 960 / 2 and 1920 / 2, not of the 1706 points high design area.
  EXPECT_EQ(label->getPosition(), (engine::Vec2{480.0f, 960.0f}));
  EXPECT_EQ(label->getAnchorPoint(), (engine::Vec2{0.5f, 0.5f}));
}

TEST_F(AppDelegateTest, BootStepsRunOnceEachAndTheTitleFollowsAfterAboutSixTenths) {
  // The counters are static and keep counting across tests in one process, so only their growth
  // from here on is compared.
  const int checksBefore = HelperScene::getCheckNetStateRuns();
  const int handOversBefore = HelperScene::getCallRealGameRuns();
  launch();
  int checkFrame = 0;
  int titleFrame = 0;
  // Runs 2 s of frames, far beyond the expected 36, so that a step which repeats would show in the
  // counters. Each frame number is stored only once, at the first sight of its event; 0 means not
  // seen yet.
  for (int frame = 1; frame <= 120; ++frame) {
    runFrames(1);
    if (checkFrame == 0 && HelperScene::getCheckNetStateRuns() > checksBefore) checkFrame = frame;
    if (titleFrame == 0 && runningSceneName() == "title") titleFrame = frame;
  }
  EXPECT_EQ(checkFrame, 6);   // 0.1 s
  EXPECT_EQ(titleFrame, 36);  // 0.1 s + 0.5 s
  EXPECT_EQ(HelperScene::getCheckNetStateRuns() - checksBefore, 1);
  EXPECT_EQ(HelperScene::getCallRealGameRuns() - handOversBefore, 1);
  EXPECT_FALSE(AppDelegate::hasStartFailed());
}

TEST_F(AppDelegateTest, StartUpLoadsTheSharedResources) {
  // Prepares a state the start-up has to correct: another default pixel format, and one sheet
  // already cached with the Nearest filter. The checks below expect RGBA8888 and the Linear filter
  // even for that early texture.
  engine::Texture::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA4444);
  engine::Texture* early = engine::TextureCache::instance().addImage("sheet_ui2.png");
  ASSERT_NE(early, nullptr);
  early->setFilter(engine::TextureFilter::Nearest);
  launch();
  runFrames(40);
  // The title scene marks the end of the start-up; the checks that follow depend on the resources
  // loaded by then.
  ASSERT_EQ(runningSceneName(), "title");
  ASSERT_NE(MapReader::getInstance(), nullptr);
  EXPECT_EQ(MapReader::getInstance()->patchNames.empty(), false);  // the migration read "patch.xml"
  for (const char* frame : {"ballMiddle.png", "mLvlButtonBack.png", "dreieck128.png"}) {  // one of each sheet
    EXPECT_NE(engine::SpriteFrameCache::instance().getSpriteFrameByName(frame), nullptr) << frame;
  }
  for (const char* texture : {"sheet_ui.png", "sheet_ui2.png", "sheet_particles.png"}) {
    const engine::Texture* loaded = engine::TextureCache::instance().getTextureForKey(texture);
    ASSERT_NE(loaded, nullptr) << texture;
    EXPECT_EQ(loaded->getFilter(), engine::TextureFilter::Linear) << texture;
  }
  EXPECT_EQ(engine::Texture::getDefaultAlphaPixelFormat(), engine::PixelFormat::RGBA8888);
  EXPECT_EQ(director().getClearColor(),
            (engine::Color4F{63.0f / 255.0f, 65.0f / 255.0f, 68.0f / 255.0f, 1.0f}));
}

TEST_F(AppDelegateTest, StartUpReadsTheStoredOptionsAndTheDesktopKeysToggleAndStoreThem) {
  // The options are process-wide as well, so values left by an earlier test are cleared before the
  // stored one is planted.
  PlayerOptions::current().reset();
  engine::KeyValueStore& store = engine::KeyValueStore::instance();
  ASSERT_TRUE(store.setBoolForKey("com.zup.yulox.opt.reducedMotion", true));
  launch();
  EXPECT_FALSE(PlayerOptions::current().reducedMotion()) << "read with the level database, not before";
  runFrames(40);
  ASSERT_EQ(runningSceneName(), "title");
  EXPECT_TRUE(PlayerOptions::current().reducedMotion());
  EXPECT_FALSE(PlayerOptions::current().colourPatterns());

  engine::EventDispatcher& events = director().getEventDispatcher();
  // Each key flips one option from its current value: C turns colourPatterns from false to true, R
  // turns reducedMotion from the stored true to false.
  events.dispatchKeyPressed(engine::KeyCode::C);
  events.dispatchKeyPressed(engine::KeyCode::R);
  EXPECT_TRUE(PlayerOptions::current().colourPatterns());
  EXPECT_FALSE(PlayerOptions::current().reducedMotion());
  EXPECT_TRUE(store.getBoolForKey("com.zup.yulox.opt.colourPatterns"));
  // The default of true makes this check strict: a missing key would answer true, so false proves
  // that the value was written.
  EXPECT_FALSE(store.getBoolForKey("com.zup.yulox.opt.reducedMotion", true));
  // TearDown() does not touch the options, so the test clears them itself.
  PlayerOptions::current().reset();
}

TEST_F(AppDelegateTest, BackgroundStopsFramesAndPausesAudioUntilTheForeground) {
  launch();
  // Two frames stay below the sixth, at which the first boot step runs, so the application goes to
  // the background in the middle of the start-up.
  runFrames(2);
  application->applicationDidEnterBackground();
  EXPECT_FALSE(director().isAnimating());
  EXPECT_TRUE(engine::AudioEngine::isPaused());
  const std::uint64_t frames = director().getTotalFrames();
  runFrames(30);
  EXPECT_EQ(director().getTotalFrames(), frames);  // the frame loop stands still
  EXPECT_EQ(runningSceneName(), "boot");           // and so does the start-up

  application->applicationWillEnterForeground();
  EXPECT_TRUE(director().isAnimating());
  EXPECT_FALSE(engine::AudioEngine::isPaused());
  // With the 2 frames from before the pause this makes 42, past the 36 that the title needs. The
  // start-up carries on where it stopped.
  runFrames(40);
  EXPECT_EQ(director().getTotalFrames(), frames + 40);
  EXPECT_EQ(runningSceneName(), "title");
}

TEST_F(AppDelegateTest, DestroyingTheApplicationEndsTheAudio) {
  launch();
  // Pausing first gives the audio a state that only a restarted engine would have lost.
  engine::AudioEngine::pauseAll();
  application.reset();
  EXPECT_FALSE(engine::AudioEngine::isPaused());  // a fresh audio engine
}

TEST_F(AppDelegateTest, WithoutAViewTheApplicationMakesItsOwn) {
  // Takes away the view that SetUp() installed, so the launch finds none and has to create one,
  // which it then owns.
  director().setRenderer(nullptr);
  launch();
  ASSERT_NE(director().getRenderer(), nullptr);
  application.reset();
  EXPECT_EQ(director().getRenderer(), nullptr);  // it took its view with it
}

/// An assets folder holding `levelFile` as "maps.xml", or nothing.
struct LevelFileCase {
  // Also becomes the suffix of the generated test name, so it must be unique and consist of
  // letters, digits or underscores.
  const char* name;
  const char* levelFile;  // nullptr: no "maps.xml"
  // The text expected after the "yulox: " prefix, including the closing newline.
  const char* message;
};

// Shown by its name in the test names (gtest would print its bytes).
void PrintTo(const LevelFileCase& c, std::ostream* os) {
  *os << c.name;
}

// Inherits the whole fixture, so SetUp() and TearDown() also surround each parameterised case.
class StartFailureTest : public AppDelegateTest, public ::testing::WithParamInterface<LevelFileCase> {};

TEST_P(StartFailureTest, AnUnreadableLevelFileEndsTheProgramWithOneClearMessage) {
  const LevelFileCase& c = GetParam();
  engine::test::TempFolder assets;
  if (c.levelFile != nullptr) (void)assets.write("maps.xml", c.levelFile);
  // Replaces the shipped assets set in SetUp(), so maps.xml can come only from the temporary
  // folder.
  engine::FileUtils::instance().setSearchPaths({assets.path().string()});
  // The launch itself still succeeds, because the level file is read later, during the frames.
  // Standard error is therefore captured around runFrames().
  launch();
  ::testing::internal::CaptureStderr();
  runFrames(40);
  const std::string messages = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(AppDelegate::hasStartFailed());
  EXPECT_TRUE(director().isEnded());
  EXPECT_NE(messages.find(std::string("yulox: ") + c.message), std::string::npos) << messages;

  application.reset();
  // The failure flag is static, so it outlives the first application; constructing the next one
  // clears it.
  application = std::make_unique<AppDelegate>();
  EXPECT_FALSE(AppDelegate::hasStartFailed());  // a new application starts afresh
}

INSTANTIATE_TEST_SUITE_P(
    LevelFiles, StartFailureTest,
    ::testing::Values(
        LevelFileCase{"missing", nullptr,
                      "cannot start: the level file maps.xml cannot be read (cannot find the file)\n"},
        LevelFileCase{
            "broken", "<maps>\n  <world>\n</maps>\n",
            "cannot start: the level file maps.xml is broken at line 3, column 3 (mismatched tag)\n"}),
    [](const ::testing::TestParamInfo<LevelFileCase>& testCase) { return std::string(testCase.param.name); });

}  // namespace
