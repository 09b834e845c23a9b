#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/platform/SAXParser.h"
#include "level/ColorScheme.h"
#include "level/GameMap.h"
#include "level/GameMode.h"
#include "level/GameWorld.h"
#include "level/LevelAttributes.h"
#include "level/RefList.h"

class LevelReadListener;

/// The level database: every world and map of the level file, the player's
/// selection (world, mode, difficulty, map), the tuning values the game scene
/// reads, the colour list and the scheme table, and the sound switch.
///
/// Filled once by reading the level file and read-only afterwards, except for
/// the selection fields, `currentMapIndex`, `soundOn` and each map's cached
/// progress. While a file is read, `selectedWorld`, `selectedCategory` and
/// `selectedDifficulty` hold the most recent world, mode and difficulty
/// elements, and map-child elements act on the last map of `maps`.
///
/// Level-file errors never make a lookup read outside a table: a separator
/// theme outside the scheme table uses record 0; a colour code beyond the
/// colour list, and a background index that names no colour, take the colour
/// the same lookup gives code 1 (the scheme's `shellType1`).
class MapReader : public engine::Ref, public engine::SAXDelegator {
public:
  /// The single instance. The first call reads "maps.xml" (create) and keeps
  /// one reference for the rest of the process; if that fails it returns
  /// nullptr and keeps nothing, so the next call tries again.
  static MapReader* getInstance();
  /// Replaces the single instance (tests and tools): `replacement` is retained;
  /// nullptr drops the instance so that the next getInstance reads "maps.xml".
  static void resetInstance(MapReader* replacement = nullptr);
  /// A reader with the built-in tables (initGame run) that has read the level
  /// file `name` (found through the engine's file search); autoreleased, or
  /// nullptr when the file is missing or not well-formed.
  static MapReader* create(const std::string& name);
  /// A reader with the built-in tables (initGame run) that has read no file
  /// yet; autoreleased. For tools that read a file under watch.
  static MapReader* createEmpty();

  /// Preloads the sound effects and resets the tables and the selection:
  /// `menuColors`, the 16 `schemes`, `currentMapIndex` 0, `radialSpeed` 1.0,
  /// world 0, mode classic.
  void initGame();
  /// Reads the level file format from `name` (found through the engine's file
  /// search) into this reader and sets `soundOn`. False when the XML reader
  /// cannot start (nothing changed) or the file is missing or not well-formed
  /// (what was read up to the error stays); getParseError then says where.
  [[nodiscard]] bool parseXMLFile(const std::string& name);
  /// Where and why the last failed parseXMLFile failed.
  [[nodiscard]] const engine::SAXParser::Error& getParseError() const { return parseError; }
  /// Watches the next parses (not owned; nullptr for none).
  void setReadListener(LevelReadListener* listener) { readListener = listener; }

  /// Appends `color` to `colorCodes`.
  void addGColorCode(engine::Color3B color);

  // Selection and navigation. A selection field of -1 means nothing is selected.

  /// Selects world `index` and copies in its radialSpeed, startRadius,
  /// shellDistance, centerRadius and colour list. `index` must name a world
  /// (asserted); otherwise nothing changes.
  void selectWorld(int index);
  void selectDifficulty(int difficulty);
  void selectSubmap(int position);
  /// Global index of the selected map, or -1 when nothing is selected or the
  /// position or world is outside its list.
  [[nodiscard]] int mapIDInWorld() const;
  /// Moves the selection to the next map of the list and returns its global
  /// index, unless a separator not yet unlocked stands before it (-1, selection
  /// unchanged). At the end of the list it returns -1 and the position stays
  /// one past the end.
  int nextMapIDInWorld();
  /// Distance between neighbouring rings of the map at `currentMapIndex`:
  /// `shellDistance`, squeezed so that the rings never span more than five
  /// (three on go-round maps) ring distances. `shellDistance` when
  /// `currentMapIndex` names no map.
  [[nodiscard]] int getShellDistance() const;
  /// The map at `globalIndex`, or nullptr when it names none.
  [[nodiscard]] GameMap* mapAt(int globalIndex) const;
  /// The selected world (while reading: the one new maps and separators go
  /// to), or nullptr when `selectedWorld` names none.
  [[nodiscard]] GameWorld* getSelectedWorld() const;

  // Colour schemes.

  /// The scheme of 1-based level number `level` in the selected mode and world.
  [[nodiscard]] ColorScheme getShemeForLevel(int level) const;
  /// The index into `schemes` that getShemeForLevel(level) uses.
  [[nodiscard]] int getCurrentShemeID(int level) const;
  /// True when the rating box should use its light variant. It looks up the
  /// scheme of the 0-based position (not the level number), so on the first
  /// map behind a separator it sees the previous section's scheme.
  [[nodiscard]] bool useLightRatingBox() const;
  /// The colour of segment or ball `code` on the current map: colour list entry
  /// code - 64 when bit 0x40 is set, else `shellType0` (code 0), `shellType2`
  /// (code 2) or `shellType1` (1 and undefined codes) of the current scheme. A
  /// colour code beyond the colour list gives `shellType1`.
  [[nodiscard]] engine::Color3B colorForCode(int code) const;
  /// The background colour of map `globalIndex`: its `backgroundColorCode`
  /// entry of the colour list, the current scheme's `background` for -1 (or no
  /// map), and `shellType1` for an index that names no colour.
  [[nodiscard]] engine::Color3B backgroundColorForMap(int globalIndex) const;

  // Progress.

  /// The one-time migration of progress from legacy level-unlocked flags,
  /// driven by the names of "patch.xml"; runs while the stored migration
  /// version ("com.zup.yulox.patch") is 1 or less, and stores version 2 first.
  void patchDoneList();

  // Level file reading (the SAX delegate).

  void startElement(const char* name, const char** attributes) override;
  void endElement(const char* name) override;
  void textHandler(const char* text, int length) override;

protected:
  MapReader() = default;
  ~MapReader() override;

private:
  /// The reader's part of one element of the level file.
  using ElementHandler = void (MapReader::*)(const LevelAttributes&);
  struct Element {
    const char* name;
    ElementHandler handle;
  };
  static const Element elementTable[];

  static MapReader* newReader();

  /// The last map read, or nullptr before any map.
  [[nodiscard]] GameMap* lastMap() const;
  void notifyListener(std::string_view name, const LevelAttributes& attributes) const;

  void readMap(const LevelAttributes& attributes);
  void readSegment(const LevelAttributes& attributes);
  void readShell(const LevelAttributes& attributes);
  void readRotate(const LevelAttributes& attributes);
  void readBackground(const LevelAttributes& attributes);
  void readColorBall(const LevelAttributes& attributes);
  void readColorShell(const LevelAttributes& attributes);
  void readLine(const LevelAttributes& attributes);
  void readSeperator(const LevelAttributes& attributes);
  void readPatch(const LevelAttributes& attributes);
  template <int difficulty>
  void readDifficulty(const LevelAttributes& attributes);
  template <int mode>
  void readMode(const LevelAttributes& attributes);
  void readWorld(const LevelAttributes& attributes);
  void readGlobalColor(const LevelAttributes& attributes);
  void readGlobalShell(const LevelAttributes& attributes);
  void readGlobalBall(const LevelAttributes& attributes);
  void closeColorShell();

  /// The scheme record for `index`, record 0 for one outside the table.
  [[nodiscard]] const ColorScheme& schemeAt(int index) const;
  [[nodiscard]] const ColorScheme& currentScheme() const;
  /// Index of the separator theme for 1-based `level` in normal mode `mode`.
  [[nodiscard]] int seperatorTheme(int mode, int level) const;

  engine::SAXParser::Error parseError;              // of the last failed parse
  LevelReadListener* readListener = nullptr;        // not owned
  const engine::SAXParser* activeParser = nullptr;  // the parse running now, for positions

public:
  int shellWidth = 0;       // ring thickness, also the height of line segments (design points)
  float shellSpeed = 0.0f;  // seconds of one rotation step of the rings
  int ballRadius = 0;       // stored only
  float ballSpeed = 0.0f;   // seconds a ball takes from the bottom to the centre target's height
  int currentMapIndex = 0;  // global index of the map being played
  int selectedSubmap = 0;   // 0-based position in the selected world's list of the selected mode
  engine::RefPtr<GameMapRing> openColorRing;  // colour ring between start and end of "cshell"; null otherwise
  int selectedWorld = 0;                      // index into `worlds`
  int selectedCategory = GameMode::classic;   // selected game mode
  int selectedDifficulty = Difficulty::easy;  // stored only
  float radialSpeed = 1.0f;                   // multiplier of the go-round launcher's turn time (rotateSpeed)
  std::vector<engine::Color3B> colorCodes;    // the colour list colour codes name
  int startRadius = 0;                        // outer radius of the first ring
  int shellDistance = 0;                      // base distance between rings
  int centerRadius = 0;                       // stored only
  bool soundOn = true;                        // sound effects enabled; not stored between runs
  std::vector<std::string> patchNames;        // map names of the progress migration, in file order
  std::vector<ColorScheme> schemes = {ColorScheme::builtinSchemes().begin(),
                                      ColorScheme::builtinSchemes().end()};
  ColorScheme menuColors = ColorScheme::builtinMenuColors();  // title and menu screens
  RefList<GameMap> maps;      // every map in file order; globalIndex is the position here
  RefList<GameWorld> worlds;  // every world in file order
};
