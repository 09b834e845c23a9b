#pragma once

#include <cstddef>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "level/LevelReadListener.h"

class GameMap;

/// "--check-levels FILE": reads `path` as the game does and prints one line a
/// finding, "FILE:LINE:COLUMN: error|warning: message", in file order, then a
/// summary line (worlds, maps per mode list, separators, findings). Returns 0
/// when there is no error (warnings allowed), 1 otherwise. Errors: a missing or
/// not well-formed file. Warnings: what the reader ignores or the game cannot
/// play as meant (see LevelChecker).
int checkLevels(const std::string& path, std::ostream& out);

/// One problem of a level file.
struct LevelFinding {
  int line = 0;    // 1-based; 0 when the file could not be read
  int column = 0;  // 1-based
  bool error = false;
  std::string message;
};

/// Collects the errors and warnings of a level file while the reader reads it.
/// Errors: a "global-shell" or "global-ball" speed not above 0. Warnings:
/// unknown elements (the root's name is free; "separator" is named as the
/// misspelling it is) and attributes; numbers that are not numbers; values
/// the game bounds (see LevelLimits: periods below its floor, distances beyond
/// its reach, more rings, segments, lines or balls than it builds); no ring
/// width; a separator "need" above the maps of its list; duplicate
/// map names; map-child elements before any map; "segment" outside "cshell";
/// "seperator" before any world, in an expert mode, or below the value of the
/// one before; themes outside 0 to 15; colour codes and background indices
/// beyond the colour list of the world being read; "bin" characters other than
/// 0, 1 and 2; lines with fewer than two segments or a speed not above 0; and,
/// once the file is read (finish), colour maps without a centre colour or
/// with segment colours no ball carries, separators at or past the end of
/// their list (no heading shows) and expert lists whose normal list holds
/// too few maps ever to open them.
class LevelChecker : public LevelReadListener {
public:
  void elementStarting(const MapReader& reader, std::string_view name, const LevelAttributes& attributes,
                       int line, int column) override;
  /// The checks that need whole maps.
  void finish(const MapReader& reader);

  std::vector<LevelFinding> findings;  // in the order found

private:
  struct Place {
    int line = 0;
    int column = 0;
  };

  void warn(std::string message);
  void error(std::string message);
  /// Unknown element or attributes, non-numbers; false for an element the reader ignores.
  bool checkAttributes(std::string_view name, const LevelAttributes& attributes, bool root);
  void checkDistance(const LevelAttributes& attributes, std::string_view element, std::string_view attribute);
  void checkGlobalShell(const LevelAttributes& attributes);
  void checkGlobalBall(const LevelAttributes& attributes);
  /// Counts one more `what` of the current map; warns once past `limit`.
  void countInMap(std::size_t& count, std::size_t limit, std::string_view what);
  void checkMap(const LevelAttributes& attributes);
  void checkMapChild(const MapReader& reader, std::string_view name, const LevelAttributes& attributes);
  void checkSegment(const MapReader& reader, const LevelAttributes& attributes);
  void checkSeperator(const MapReader& reader, const LevelAttributes& attributes);
  void checkBin(const LevelAttributes& attributes, std::string_view element);
  void checkColor(const MapReader& reader, int color, std::string_view what);
  void checkColorIndex(const MapReader& reader, int index, std::string_view what);
  void checkColorMap(const GameMap& map, Place place);
  /// The list ends: separators at or past them, expert lists that never open.
  void checkListEnds(const MapReader& reader);

  /// A separator the reader keeps, or a mode element inside a world: where a
  /// list's end is checked once the file is read.
  struct ListMark {
    Place place;
    std::size_t world = 0;  // index in `MapReader::worlds`
    std::size_t list = 0;   // `GameMode::listIndex` of its mode
    int value = 0;          // a separator's value; unused for a mode element
  };

  struct RingTurn {
    Place place;
    float turns;  // the ring's speed
  };
  struct SeperatorCheck {
    Place place;
    int world;
    int mode;
    int need;
  };
  struct MapCounts {
    std::size_t rings = 0;
    std::size_t lines = 0;
    std::size_t colorBalls = 0;
  };

  Place current;                    // the element being read
  bool rootSeen = false;            // the first element has a free name
  MapCounts mapCounts;              // of the map being read
  std::size_t colourSegments = 0;   // of the open "cshell"
  std::vector<RingTurn> ringTurns;  // of every ring, checked against the final shellSpeed
  std::vector<SeperatorCheck> seperatorChecks;
  std::vector<Place> mapPlaces;             // of every map element, by global index
  std::map<std::string, int> mapNameLines;  // line of the first map of each name
  std::vector<ListMark> seperatorMarks;     // every separator kept, in file order
  std::vector<ListMark> modeMarks;          // every mode element inside a world, in file order
};
