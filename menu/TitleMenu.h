#pragma once

#include <string>

#include "common/Screen.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/runtime/EventListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneTouchListener.h"
#include "engine/scene/Sprite.h"

class TitleSubmenu;

/// The title scene's one layer: the main page, the game-mode menu and the
/// level grid, and the frame they share (bottom panel, top bar with header
/// and back button, normal/hardcore strip, bottom strip). The pages are not
/// scenes: moving between them slides, scales and tints the frame's nodes.
///
/// Sizes are design points of the visible area: W x H, with k = H / 1706
/// scaling the interface; a font size N·k is the whole part of that product.
/// Every node is owned by the scene graph; the fields below are plain
/// references to nodes of this layer's subtree.
///
/// Units: TitleMenu.cpp (creation of the frame, the stage steps, the back key
/// and the host: close poll and exit), TitleMenuMainPage.cpp (the main page
/// and its buttons), TitleMenuCategories.cpp (the game-mode menu) and
/// TitleMenuNavigation.cpp (the moves between the pages), TitleMenuOptions.cpp
/// (the options page).
class TitleMenu : public engine::LayerColor {
public:
  /// The values of `pageState`: which page is on show (the driver reads the int).
  static constexpr int kMainPage = 0;
  static constexpr int kModePage = 1;  // the game-mode menu
  static constexpr int kLevelGrid = 2;
  static constexpr int kOptionsPage = 3;  // the options page, opened by the gear
  /// Design height the interface is laid out for; k = visible height / this.
  static constexpr float kDesignHeight = ::kDesignHeight;
  /// Seconds between two polls of the host's close request while on stage.
  static constexpr float kCloseCheckInterval = 0.5f;
  /// Height of the normal/hardcore strip and of the bottom strip (points).
  static constexpr float kStripHeight = 128.0f;
  /// On the menu pages the bar's back button stops with its left edge this
  /// far from the screen's edge (points).
  static constexpr float kBackButtonMargin = 25.0f;
  /// Tag of the level grid's loading overlay, removed on entering the stage.
  static constexpr int kLoadingOverlayTag = 7342;
  /// The layer's own colour, under every page.
  static constexpr engine::Color3B kBackgroundColor{54, 56, 59};
  /// The title scene's name (the driver's "scene").
  static constexpr const char* kSceneName = "title";

  // --- factories ---------------------------------------------------------------
  /// A new scene holding a new title layer. Autoreleased; null when the layer
  /// cannot be created.
  static engine::Scene* createScene();
  /// A new title layer on its main page with world 0 and difficulty 0
  /// selected. Autoreleased, or null when the colour layer cannot start.
  static TitleMenu* create();

  // --- layout arithmetic ---------------------------------------------------------
  /// k for a visible height of `visibleHeight` points.
  [[nodiscard]] static float interfaceScale(float visibleHeight);
  /// The whole part of `size` x k: the point size of an N·k font.
  [[nodiscard]] static int scaledFontSize(int size, float visibleHeight);

  // --- main page (TitleMenuMainPage.cpp) -----------------------------------------
  /// Builds the logo, subtitle, start button and the heart, gear and sound buttons.
  void createMainTitlePage();
  /// A two-state button: the `background` frame in `normalColor` (pressed:
  /// `selectedColor`), carrying the `icon` frame in `iconColor` at its centre
  /// shifted by `iconOffset` (points). The callback receives the item.
  /// Autoreleased.
  static engine::MenuItem* getMenuItemFormated(const std::string& background, const std::string& icon,
                                               engine::Color3B normalColor, engine::Color3B selectedColor,
                                               engine::Color3B iconColor, engine::MenuItem::Callback callback,
                                               engine::Vec2 iconOffset);
  /// Heart: click, then the host's "showFavorite".
  void buttonFavoritePressed();
  /// Sound is on and the player turns it off: no click; shows the off button.
  void buttonSoundOnPressed();
  /// Sound is off and the player turns it on: click; shows the on button.
  void buttonSoundOffPressed();

  // --- options page (TitleMenuOptions.cpp) ---------------------------------------
  /// Gear, on the main page only: the panel grows, the top bar with the back
  /// button and the header "options" comes down, the round buttons go, and the
  /// page shows the two switches as the options stand.
  void buttonOptionsPressed();
  /// Back button and back key on the options page: the main page again.
  void leaveOptionsPage();
  /// A switch's press: flips its option, stores it and repaints the switch.
  void toggleColourPatterns();
  void toggleReducedMotion();
  /// Puts both switches in the state of the options (after a desktop key);
  /// nothing before the page is built.
  void refreshOptionSwitches();

  // --- the host (TitleMenu.cpp) ----------------------------------------------------
  /// Polls the host's close request and ends the program when it says yes.
  void updateCloseStatus(float delta);
  /// The host's close request; false when the host cannot be asked.
  [[nodiscard]] bool getCloseReq();
  /// Asks the host to leave the app.
  void exitGame();

  // --- game-mode menu (TitleMenuCategories.cpp) ----------------------------------
  /// Builds the four mode tiles, `categoryMenu` and `modesTitleLabel`.
  void createCategoryMenu();
  /// Where "game modes" stands on the game-mode menu: 0.85 H, or, where that
  /// leaves it no room between the tiles' names and the top bar, the middle
  /// of that room (it is shrunk to fit the room).
  [[nodiscard]] engine::Vec2 modesTitleHome() const;
  /// The top of the room the top row's names take above the tiles.
  [[nodiscard]] float tileNamesTop() const;
  /// Where the tiles meet (y): the screen's middle where "game modes", of
  /// line height `titleHeight`, has its room between the top row's names and
  /// the top bar; on shorter screens as far below the middle as it takes, while
  /// the bottom row keeps 20 points above the bottom strip.
  [[nodiscard]] float tilesMiddle(float titleHeight) const;
  /// One mode tile showing `name`, the percentage done and done/total.
  engine::MenuItem* getCategoryItem(const std::string& name, int total, int done, int index);
  /// The animated icon of mode index 0 to 3; an empty node for any other.
  engine::Node* getIconNode(int index);
  /// Tiles from home to their parked places beyond the screen's sides.
  void slideCategoryTilesOut();
  /// Tiles from their parked places to home.
  void slideCategoryTilesIn();
  /// Handler of the tile of mode index 0 to 3: opens the level grid.
  void selectCategory(int index);
  /// Handler of the strip: false "normal", true "hardcore".
  void hcModeSelected(bool hardcore);
  /// Lights the strip's "hardcore" (true) or "normal" (false) button, the
  /// selected difficulty's, and puts the other out. Before the first tile
  /// neither is lit. Pressing shows a button's pressed image over its light.
  void lightModeToggle(bool hardcore);
  /// True when the strip's "hardcore" (true) or "normal" (false) button is lit.
  [[nodiscard]] bool isModeToggleLit(bool hardcore) const;

  // --- moves between the pages (TitleMenuNavigation.cpp) -------------------------
  /// Start button: from the main page to the game-mode menu.
  void enterSubmenu();
  /// Shows the game-mode menu; its callers set `pageState`.
  void showCategoryMenu();
  /// Shows the level grid.
  void showLevelMenu();
  /// Creates `levelGrid` for the current selection.
  void createLevelMenu();
  /// Back button and back key: one page back.
  void menuBackPressed();
  /// Shows the main page again.
  void showMainPage();

  // --- hooks -----------------------------------------------------------------------
  /// Registers the back key and the bottom strip's touches, restarts the
  /// logo's spinners, asks for the close request and starts its poll.
  void onEnter() override;
  /// Unregisters the back key and the bottom strip's touches, stops the close poll.
  void onExit() override;
  /// Clears `currentTitleMenu` when it still names this layer.
  ~TitleMenu() override;

protected:
  TitleMenu();
  /// Builds the frame and the main page; fails only when the colour layer does.
  bool init() override;

  template <class T, class... Args>
  friend T* engine::createAutoreleased(Args&&... args);

private:
  void createBottomPanel(engine::Size visible, engine::Vec2 origin);
  void createTopBar(engine::Size visible, engine::Vec2 origin);
  void createBackButton();
  void createModeToggleStrip(engine::Size visible);
  void createBottomStrip(engine::Size visible);
  /// The logo node: label "YUL     X" with the three logo pieces in its gap.
  engine::Node* createLogo(engine::Size visible, float k);
  void createMainButtons(engine::Size visible);
  /// Starts the two spinners' endless turns anew.
  void startLogoSpinners();
  void backKeyReleased(engine::KeyCode key);
  /// True when `location` (design points of the screen) lies on `bottomStrip`.
  [[nodiscard]] bool isOnBottomStrip(engine::Vec2 location) const;

  /// Claims and swallows every touch that starts on `bottomStrip`, so that
  /// nothing under it (a slot of the grid) takes it; attached while on stage.
  engine::SceneTouchListener bottomStripTouches;

  /// Builds `optionsPageNode`, hidden (TitleMenuOptions.cpp).
  void createOptionsPage();

public:
  // The layer's state, in the order of its design. Node fields are plain
  // references (the scene graph owns the nodes); null until built.
  engine::EventListenerKeyboard* keyboardListener = nullptr;  // back key, registered while on stage
  engine::LayerColor* bottomPanel = nullptr;                  // grey panel along the bottom (z 10)
  engine::LayerColor* topBar = nullptr;  // dark bar at the top; above the screen on the main page (z 21)
  int pageState = kMainPage;             // kMainPage, kModePage, kLevelGrid or kOptionsPage
  TitleSubmenu* levelGrid = nullptr;     // the level grid (z 19); null until first shown
  engine::Label* headerLabel = nullptr;  // title in the top bar
  engine::Menu* backMenu = nullptr;      // holds the back button; child of the top bar
  engine::Color3B backgroundColor = kBackgroundColor;  // the layer's own colour
  engine::Menu* categoryMenu = nullptr;                // the four mode tiles (z 20); null until first shown
  engine::Node* mainPageNode = nullptr;                // logo, subtitle, start button (z 9)
  engine::Menu* mainButtonsMenu = nullptr;             // heart, sound-on and sound-off buttons (z 21)
  engine::Menu* startMenu = nullptr;                   // the start button; child of mainPageNode
  engine::MenuItem* soundOnItem = nullptr;             // shown while sound is on
  engine::MenuItem* soundOffItem = nullptr;            // shown while sound is off
  engine::MenuItem* optionsItem = nullptr;             // the gear between heart and sound
  engine::Node* optionsPageNode = nullptr;             // the options page (z 20); null until first opened
  engine::Menu* optionsMenu = nullptr;                 // its two switches
  engine::MenuItem* colourPatternsSwitch = nullptr;    // first row
  engine::MenuItem* reducedMotionSwitch = nullptr;     // second row
  std::string headerBeforeOptions;                     // the header's text, given back on leaving
  engine::Menu* modeToggleMenu = nullptr;              // the normal and hardcore buttons (z 20)
  engine::Sprite* logoSpinnerCcw = nullptr;            // "titleZusatz2.png", turns counter-clockwise
  engine::Sprite* logoSpinnerCw = nullptr;             // "titleZusatz1.png", turns clockwise
  engine::Label* modesTitleLabel = nullptr;            // "game modes" (z 20); null until first shown
  float tilesMiddleY = 0.0f;                           // where the tiles meet (set with categoryMenu)
  engine::LayerColor* bottomStrip = nullptr;           // black strip over the bottom 128 points (z 200)

  // --- pages: helpers and fields of the game-mode menu and the level grid ------------
  // (kept by TitleMenuCategories.cpp and TitleMenuNavigation.cpp)
};

/// The live title layer: set when a title layer starts its creation, cleared
/// when the game scene is started from the level grid. Not owned.
extern TitleMenu* currentTitleMenu;
