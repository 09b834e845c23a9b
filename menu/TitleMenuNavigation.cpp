// The moves between the title scene's pages: main page (kMainPage), game-mode
// menu (kModePage) and level grid (kLevelGrid). Transitions change pageState
// at once and do not wait for their motions; a later transition may start
// while earlier motions still run. A motion of a later transition takes the
// place of the earlier one on the same node and property, so every page ends
// as its own transition leaves it, however it was reached.

#include "common/Screen.h"
#include "common/SoundEffects.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "menu/TitleMenu.h"
#include "menu/TitleMenuStyle.h"
#include "menu/TitleSubmenu.h"

using engine::Color3B;
using engine::Size;
using engine::Vec2;

namespace {

/// Seconds of the frame's big motions, and of the back button's and the
/// header's.
constexpr float kPageMoveSeconds = 1.0f;
constexpr float kBackButtonSeconds = 0.6f;
/// Seconds of the panel's tints and its delay before shrinking.
constexpr float kPanelTintSeconds = 0.5f;
constexpr float kGridTintSeconds = 0.35f;
constexpr float kPanelShrinkDelay = 0.1f;
constexpr float kStripLeaveSeconds = 0.1f;
constexpr int kLevelGridZ = 19;
/// The panel's colour on the main page and the game-mode menu, and under the grid.
constexpr Color3B kPanelColor{63, 65, 68};
constexpr const char* kHeaderText = "ruzezor";

engine::ActionInterval* easedMove(float seconds, Vec2 to) {
  return engine::EaseExponentialOut::create(engine::MoveTo::create(seconds, to));
}

}  // namespace

void runMotion(engine::Node* node, PageMotion motion, engine::Action* action) {
  node->stopActionByTag(motion);
  action->setTag(motion);
  node->runAction(action);
}

void TitleMenu::enterSubmenu() {
  if (pageState == kModePage) return;
  pageState = kModePage;
  playSoundEffect(kClickSound);
  const Size visible = visibleSize();
  const Vec2 origin = visibleOrigin();
  const float barHeight = topBar->getContentSize().height;
  const float panelScale = (visible.height - barHeight) / bottomPanel->getContentSize().height;
  runMotion(bottomPanel, kPanelScale,
            engine::EaseExponentialOut::create(engine::ScaleTo::create(kPageMoveSeconds, panelScale)));
  runMotion(topBar, kBarMove, easedMove(kPageMoveSeconds, {origin.x, visible.height - origin.y}));
  runMotion(backMenu, kBackButtonMove,
            engine::MoveTo::create(
                kBackButtonSeconds,
                Vec2{backMenu->getContentSize().width * 0.5f + kBackButtonMargin, backMenu->getPositionY()}));
  runMotion(headerLabel, kHeaderScale, engine::ScaleTo::create(kBackButtonSeconds, 1.0f));
  backMenu->setEnabled(true);
  showCategoryMenu();
}

void TitleMenu::showCategoryMenu() {
  if (categoryMenu == nullptr) createCategoryMenu();
  const Size visible = visibleSize();
  runMotion(bottomPanel, kPanelTint, engine::TintTo::create(kPanelTintSeconds, kPanelColor));
  modesTitleLabel->setVisible(true);
  modesTitleLabel->setPosition(visible.width / 2.0f, 1.5f * visible.height);
  runMotion(modesTitleLabel, kModesTitleMove, easedMove(kPageMoveSeconds, modesTitleHome()));
  slideCategoryTilesIn();
  categoryMenu->setVisible(true);
  categoryMenu->setEnabled(true);
  runMotion(mainButtonsMenu, kMainButtonsMove, easedMove(kPageMoveSeconds, {0.0f, -0.5f * visible.height}));
  mainButtonsMenu->setEnabled(false);
  startMenu->setEnabled(false);
}

void TitleMenu::showLevelMenu() {
  if (pageState == kLevelGrid) return;
  pageState = kLevelGrid;
  if (levelGrid != nullptr) {
    levelGrid->reloadData();
    levelGrid->setVisible(true);
  } else {
    createLevelMenu();
  }
  categoryMenu->setVisible(false);
  modesTitleLabel->setVisible(false);
  runMotion(bottomPanel, kPanelTint, engine::TintTo::create(kGridTintSeconds, kGridBackground));
  levelGrid->holdTaps(kGridTintSeconds);  // while its background tints in
  levelGrid->scrollToTop(topBar->getContentSize().height);
}

void TitleMenu::createLevelMenu() {
  levelGrid = TitleSubmenu::create();
  levelGrid->setAnchorPoint({0.0f, 0.0f});
  levelGrid->setPosition(0.0f, 0.0f);
  addChild(levelGrid, kLevelGridZ);
}

void TitleMenu::menuBackPressed() {
  playSoundEffect(kClickSound);
  switch (pageState) {
    case kLevelGrid:
      pageState = kModePage;
      showCategoryMenu();
      levelGrid->setVisible(false);
      headerLabel->setString(kHeaderText);
      modeToggleMenu->stopAllActions();
      modeToggleMenu->runAction(engine::MoveTo::create(kStripLeaveSeconds, Vec2{0.0f, visibleSize().height}));
      break;
    case kModePage:
      showMainPage();
      pageState = kMainPage;
      break;
    case kOptionsPage:
      leaveOptionsPage();
      break;
    default:
      break;
  }
}

void TitleMenu::showMainPage() {
  if (mainPageNode == nullptr) createMainTitlePage();
  const Size visible = visibleSize();
  const Vec2 origin = visibleOrigin();
  const float barHeight = topBar->getContentSize().height;
  runMotion(topBar, kBarMove, easedMove(kPageMoveSeconds, {origin.x, visible.height - origin.y + barHeight}));
  runMotion(bottomPanel, kPanelTint, engine::TintTo::create(kPanelTintSeconds, kPanelColor));
  runMotion(bottomPanel, kPanelScale,
            engine::Sequence::create(
                {engine::DelayTime::create(kPanelShrinkDelay),
                 engine::EaseExponentialOut::create(engine::ScaleTo::create(kPageMoveSeconds, 1.0f))}));
  // The tiles act only while their page is shown: the bottom row still
  // stands at home for a moment after this.
  if (categoryMenu != nullptr) categoryMenu->setEnabled(false);
  slideCategoryTilesOut();
  runMotion(modesTitleLabel, kModesTitleMove,
            easedMove(kPageMoveSeconds, {visible.width / 2.0f, 1.5f * visible.height}));
  runMotion(mainButtonsMenu, kMainButtonsMove, easedMove(kPageMoveSeconds, {0.0f, 0.0f}));
  mainButtonsMenu->setEnabled(true);
  startMenu->setEnabled(true);
}
