#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "menu/GridLayout.h"

namespace {

constexpr float kWidth = 960.0f;
constexpr float kViewHeight = 1417.0f;  // the grid's view on a 960 x 1706 screen
constexpr float kGap = 85.0f / 3.0f;    // (960 - 5 x 175) / 3
constexpr float kCell = 175.0f;

GridLayout::Input listOf(int positions, std::vector<GridLayout::Heading> headings = {}) {
  GridLayout::Input input;
  input.positions = positions;
  input.slotLimit = positions;
  input.headings = std::move(headings);
  input.width = kWidth;
  input.viewHeight = kViewHeight;
  return input;
}

/// The centre line of the first row for a layout of content height `height`.
float firstRow(const GridLayout& layout, float extraGap = 0.0f) {
  return layout.contentHeight - kGap - extraGap - 87.5f;
}

TEST(GridLayoutTest, TopGapOnA960WideScreen) {
  EXPECT_NEAR(GridLayout::topGap(kWidth), 28.33f, 0.01f);
}

TEST(GridLayoutTest, ColumnsAreCentredOnTheScreen) {
  const float expected[] = {130.0f, 305.0f, 480.0f, 655.0f, 830.0f};
  for (int column = 0; column < 5; ++column) {
    EXPECT_FLOAT_EQ(GridLayout::columnX(column, kWidth), expected[column]) << "column " << column;
  }
}

struct ContentCase {
  const char* name;
  int positions;
  std::vector<float> headingHeights;
  float viewHeight;
  float extraTopGap;
  float expected;
};

TEST(GridLayoutTest, ContentHeight) {
  const ContentCase cases[] = {
      // Twelve maps need less than the view: the view height.
      {"short list", 12, {}, kViewHeight, 0.0f, kViewHeight},
      // ceil(30 / 5) x 175 + 128 + 2 x 175 + gap.
      {"30 maps", 30, {}, 100.0f, 0.0f, 6 * kCell + 128.0f + 2 * kCell + kGap},
      // 31 maps start a seventh row.
      {"31 maps", 31, {}, 100.0f, 0.0f, 7 * kCell + 128.0f + 2 * kCell + kGap},
      // Heading heights sum truncated after each addition: 100.6 -> 100, + 60.7 -> 160.
      {"headings", 30, {100.6f, 60.7f}, 100.0f, 0.0f, 6 * kCell + 128.0f + 2 * kCell + kGap + 2 * 160.0f},
      // The expert-lock message adds its height to the gap.
      {"expert message", 30, {}, 100.0f, 240.0f, 6 * kCell + 128.0f + 2 * kCell + kGap + 240.0f},
      {"no maps", 0, {}, kViewHeight, 0.0f, kViewHeight},
  };
  for (const ContentCase& c : cases) {
    GridLayout::Input input = listOf(c.positions);
    for (float height : c.headingHeights) input.headings.push_back({1, height, false});
    input.viewHeight = c.viewHeight;
    input.extraTopGap = c.extraTopGap;
    EXPECT_NEAR(GridLayout::compute(input).contentHeight, c.expected, 0.01f) << c.name;
  }
}

struct SlotCase {
  int position;
  float x;
  float rowsBelowFirst;  // the slot's row line, in cells below the first row's (headings added separately)
  float headingDrop;     // and so much lower again for the headings above it
};

void expectSlots(const GridLayout& layout, const std::vector<SlotCase>& cases, const char* name) {
  const float top = firstRow(layout);
  for (const SlotCase& c : cases) {
    const engine::Vec2 centre = layout.slotCentres[static_cast<std::size_t>(c.position)];
    EXPECT_FLOAT_EQ(centre.x, c.x) << name << ": position " << c.position;
    EXPECT_NEAR(centre.y, top - c.rowsBelowFirst * kCell - c.headingDrop, 0.01f)
        << name << ": position " << c.position;
  }
}

TEST(GridLayoutTest, TwelveMapsFillThreeRows) {
  const GridLayout layout = GridLayout::compute(listOf(12));
  ASSERT_EQ(layout.slotCentres.size(), 12u);
  expectSlots(
      layout,
      {{0, 130, 0, 0}, {4, 830, 0, 0}, {5, 130, 1, 0}, {9, 830, 1, 0}, {10, 130, 2, 0}, {11, 305, 2, 0}},
      "12 maps");
  EXPECT_NEAR(firstRow(layout), kViewHeight - kGap - 87.5f, 0.01f);
}

TEST(GridLayoutTest, SeparatorAtZeroStandsBeforeTheFirstSlot) {
  const GridLayout layout = GridLayout::compute(listOf(6, {{0, 100.0f, false}}));
  ASSERT_TRUE(layout.headingPositions[0].has_value());
  const float top = firstRow(layout);
  EXPECT_FLOAT_EQ(layout.headingPositions[0]->x, 480.0f);
  EXPECT_NEAR(layout.headingPositions[0]->y, top - 50.0f, 0.01f);
  // The first row follows twice the heading's height lower.
  expectSlots(layout, {{0, 130, 0, 200}, {4, 830, 0, 200}, {5, 130, 1, 200}}, "separator at 0");
}

TEST(GridLayoutTest, SeparatorAtSevenStartsANewRow) {
  const GridLayout layout = GridLayout::compute(listOf(12, {{7, 60.0f, false}}));
  const float top = firstRow(layout);
  // Slots 1 to 7 fill a row and two of the next; the heading takes the row after.
  ASSERT_TRUE(layout.headingPositions[0].has_value());
  EXPECT_NEAR(layout.headingPositions[0]->y, top - 2 * kCell - 30.0f, 0.01f);
  expectSlots(layout, {{4, 830, 0, 0}, {5, 130, 1, 0}, {6, 305, 1, 0}, {7, 130, 2, 120}, {11, 830, 2, 120}},
              "separator at 7");
}

TEST(GridLayoutTest, SeparatorAtARowStartDoesNotSkipARow) {
  const GridLayout layout = GridLayout::compute(listOf(10, {{5, 60.0f, false}}));
  const float top = firstRow(layout);
  // After five slots the row is complete: the heading stands on the next row line.
  EXPECT_NEAR(layout.headingPositions[0]->y, top - kCell - 30.0f, 0.01f);
  expectSlots(layout, {{5, 130, 1, 120}}, "separator at 5");
}

TEST(GridLayoutTest, TwoSeparatorsAtOnePositionStackInOrder) {
  const GridLayout layout = GridLayout::compute(listOf(3, {{1, 50.0f, false}, {1, 70.0f, false}}));
  const float top = firstRow(layout);
  EXPECT_NEAR(layout.headingPositions[0]->y, top - kCell - 25.0f, 0.01f);
  EXPECT_NEAR(layout.headingPositions[1]->y, top - kCell - 100.0f - 35.0f, 0.01f);
  expectSlots(layout, {{0, 130, 0, 0}, {1, 130, 1, 240}, {2, 305, 1, 240}}, "two separators");
}

struct LockCase {
  const char* name;
  std::vector<GridLayout::Heading> headings;
  bool lockedFromStart;
  int firstLocked;  // positions from here on are locked; 12 for none
};

TEST(GridLayoutTest, EveryPositionFromTheFirstClosedSectionOnIsLocked) {
  const LockCase cases[] = {
      {"open sections", {{5, 60.0f, false}, {10, 60.0f, false}}, false, 12},
      {"closed second section", {{5, 60.0f, false}, {10, 60.0f, true}}, false, 10},
      // A closed section closes everything behind it, also later open ones.
      {"closed first section", {{5, 60.0f, true}, {10, 60.0f, false}}, false, 5},
      {"closed at 0", {{0, 60.0f, true}}, false, 0},
      {"closed expert mode", {}, true, 0},
      {"separator behind the list", {{20, 60.0f, true}}, false, 12},
  };
  for (const LockCase& c : cases) {
    GridLayout::Input input = listOf(12, c.headings);
    input.lockedFromStart = c.lockedFromStart;
    const GridLayout layout = GridLayout::compute(input);
    for (int i = 0; i < 12; ++i) {
      EXPECT_EQ(layout.slotLocked[static_cast<std::size_t>(i)], i >= c.firstLocked)
          << c.name << ": position " << i;
    }
  }
}

TEST(GridLayoutTest, SeparatorsAtOrPastTheListsEndTakeNoPlaceAndNoSpace) {
  // A list of 12, also right after one of 30 (the walk goes on over the
  // hidden slots): separators at 12, 20 and 40 stand before no slot.
  for (const int slotLimit : {12, 30}) {
    GridLayout::Input input =
        listOf(12, {{11, 60.0f, false}, {12, 60.0f, false}, {20, 60.0f, true}, {40, 60.0f, false}});
    input.slotLimit = slotLimit;
    const GridLayout layout = GridLayout::compute(input);
    EXPECT_TRUE(layout.headingPositions[0].has_value()) << slotLimit;
    for (std::size_t j = 1; j < 4; ++j)
      EXPECT_FALSE(layout.headingPositions[j].has_value()) << slotLimit << " " << j;
    EXPECT_EQ(layout.headingSum, 60) << slotLimit;
    EXPECT_EQ(layout.slotCentres.size(), 12u);
    EXPECT_FALSE(layout.slotLocked[11]) << "a separator past the end closes nothing";

    GridLayout::Input alone = listOf(12, {{11, 60.0f, false}});
    alone.slotLimit = slotLimit;
    const GridLayout expected = GridLayout::compute(alone);
    EXPECT_FLOAT_EQ(layout.contentHeight, expected.contentHeight) << slotLimit;
    EXPECT_EQ(layout.slotCentres, expected.slotCentres) << slotLimit;
  }
}

TEST(GridLayoutTest, ExpertMessageMovesTheRowsDown) {
  GridLayout::Input input = listOf(5);
  input.viewHeight = 100.0f;
  input.extraTopGap = 240.0f;
  input.lockedFromStart = true;
  const GridLayout layout = GridLayout::compute(input);
  EXPECT_NEAR(layout.slotCentres[0].y, layout.contentHeight - kGap - 240.0f - 87.5f, 0.01f);
}

}  // namespace
