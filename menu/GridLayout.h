#pragma once

#include <optional>
#include <vector>

#include "engine/base/Geometry.h"

/// The arithmetic of the level grid's layout: where each slot and heading of a
/// mode's list stands in the grid's content, how tall the content is, and from
/// which position on the slots are locked. All lengths in design points, y up
/// from the bottom of the content.
///
/// Rows are five cells of 175 x 175, centred on the width. The first row's
/// centre line lies a top gap plus half a cell below the content's top. A
/// heading before position v starts a new row (when the row has slots), takes
/// its own height centred on the row line, and the next row follows twice its
/// height lower. A heading whose v is at or past the list's end has no place
/// and adds no height.
struct GridLayout {
  /// One separator heading as the layout needs it.
  struct Heading {
    int value = 0;        // the list position it stands before
    float height = 0.0f;  // the heading node's height
    bool closes = false;  // fewer maps of the mode are done than it needs
  };

  /// What the layout is made for.
  struct Input {
    int positions = 0;              // maps in the list (n)
    int slotLimit = 0;              // the loop runs below this: max(n, slots made so far)
    std::vector<Heading> headings;  // in separator order
    float width = 0.0f;             // the visible width W (and the view width)
    float viewHeight = 0.0f;        // the grid view's height
    float extraTopGap = 0.0f;       // added to the top gap: the expert-lock message's height, or 0
    bool lockedFromStart = false;   // every slot is locked (a closed expert mode)
  };

  static constexpr float kCell = 175.0f;
  static constexpr int kColumns = 5;
  /// Height of the bottom strip the content leaves room for.
  static constexpr float kBottomStrip = 128.0f;

  /// (W - 5 x 175) / 3: 28.33 on a 960 wide screen.
  [[nodiscard]] static float topGap(float width);
  /// The centre x of column `column` (0 to 4): 130, 305, 480, 655, 830 on 960.
  [[nodiscard]] static float columnX(int column, float width);
  [[nodiscard]] static GridLayout compute(const Input& input);

  float contentHeight = 0.0f;             // the larger of the view height and what the rows need
  int headingSum = 0;                     // heading heights summed, truncated after each addition
  std::vector<engine::Vec2> slotCentres;  // of positions 0 to n - 1
  std::vector<bool> slotLocked;           // of positions 0 to n - 1
  std::vector<std::optional<engine::Vec2>>
      headingPositions;  // per heading; none for one at or past the list's end (not shown)
};
