#pragma once

#include <span>

#include "engine/base/Color.h"

// How the game's texts keep to their room and stay readable on every colour
// scheme: one rule for every scene.

namespace engine {
class Label;
}

/// Points kept free between a text and the edge of the room it spans (the
/// screen's sides, a button's edges).
inline constexpr float kTextMargin = 20.0f;

/// The width a text that spans the screen may take: the visible width less a
/// margin at each side.
[[nodiscard]] float screenTextRoom();

/// Shrinks `label` as a whole to at most `room` points wide; a label that
/// fits keeps its size. The limit stays with the label for later texts.
void fitToWidth(engine::Label* label, float room);

/// Shrinks a row of labels set side by side, with `gaps` points of space
/// between them in all, by one common factor so that the row takes at most
/// `room` points. Returns the factor (1 when the row fits), by which the
/// caller multiplies its gaps.
float fitRowToWidth(std::span<engine::Label* const> labels, float gaps, float room);
