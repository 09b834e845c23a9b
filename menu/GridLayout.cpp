/*
 * Places headings and slots in one walk down the list, carrying a row line, a column count and a
 * lock flag from position to position. The heading heights are summed first, since they help set
 * the content height from which the walk measures down. The result depends on the input alone;
 * nothing is kept between calls.
 */
#include "menu/GridLayout.h"

#include <algorithm>

float GridLayout::topGap(float width) {
  return (width - static_cast<float>(kColumns) * kCell) / 3.0f;
}

float GridLayout::columnX(int column, float width) {
  constexpr int middleColumn = kColumns / 2;
  return kCell * static_cast<float>(column - middleColumn) + width / 2.0f;
}

GridLayout GridLayout::compute(const Input& input) {
  GridLayout layout;
  // A separator at or past the list's end stands before no slot: it is not
  // shown and takes no space, whatever list was shown before.
  auto standsInList = [&input](const Heading& heading) { return heading.value < input.positions; };
  for (const Heading& heading : input.headings) {
    if (!standsInList(heading)) continue;
    // The cast cuts the fraction at each step: two headings of 30.6 give 30, then 60, not 61.
    layout.headingSum = static_cast<int>(static_cast<float>(layout.headingSum) + heading.height);
  }
  const float gap = topGap(input.width) + input.extraTopGap;
  // Rounds up, so 11 positions take (11 + 4) / 5 = 3 rows.
  const int rows = (input.positions + kColumns - 1) / kColumns;
  layout.contentHeight =
      std::max(input.viewHeight, static_cast<float>(rows) * kCell + kBottomStrip + 2.0f * kCell + gap +
                                     2.0f * static_cast<float>(layout.headingSum));

  layout.slotCentres.resize(static_cast<std::size_t>(std::max(0, input.positions)));
  layout.slotLocked.resize(layout.slotCentres.size());
  layout.headingPositions.resize(input.headings.size());

  float rowLine = layout.contentHeight - gap - kCell / 2.0f;  // centre line of the current row
  int column = 0;                                             // slots placed since the last heading
  bool locked = input.lockedFromStart;
  // Passes beyond the last position write nothing into the result.
  const int limit = std::max(input.positions, input.slotLimit);
  for (int i = 0; i < limit; ++i) {
    for (std::size_t j = 0; j < input.headings.size(); ++j) {
      const Heading& heading = input.headings[j];
      if (heading.value != i || !standsInList(heading)) continue;
      // Leaves a part-filled row: after 7 slots, 7 % 5 = 2, so the line moves down. A full row has
      // already moved it at the end of the loop.
      if (column % kColumns > 0) rowLine -= kCell;
      layout.headingPositions[j] = engine::Vec2{input.width / 2.0f, rowLine - heading.height / 2.0f};
      column = 0;
      rowLine -= 2.0f * heading.height;
      // Nothing clears the flag again, so one closing heading locks every later slot.
      if (heading.closes) locked = true;
    }
    if (i < input.positions) {
      const auto index = static_cast<std::size_t>(i);
      layout.slotCentres[index] = engine::Vec2{columnX(column % kColumns, input.width), rowLine};
      layout.slotLocked[index] = locked;
    }
    ++column;
    if (column % kColumns == 0) rowLine -= kCell;
  }
  return layout;
}
