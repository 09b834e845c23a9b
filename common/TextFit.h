#pragma once

#include <span>

#include "engine/base/Color.h"

// How the game's texts keep to their room and stay readable on every colour
// scheme: one rule for every scene.

namespace engine {
class Label;
}

/// The least contrast ratio a text must have against what surrounds its glyphs.
inline constexpr double kMinimumTextContrast = 3.0;
/// Width (points) of the outline a text gets where its colour alone does not
/// stand out from its background.
inline constexpr float kTextOutlineWidth = 2.5f;

/// Points kept free between a text and the edge of the room it spans (the
/// screen's sides, a button's edges).
inline constexpr float kTextMargin = 20.0f;

/// The width a text that spans the screen may take: the visible width less a
/// margin at each side.
[[nodiscard]] float screenTextRoom();

/// Shrinks `label` as a whole to at most `room` points wide; a label that
/// fits keeps its size. The limit stays with the label for later texts.
void fitToWidth(engine::Label* label, float room);

/// Shrinks `label` as a whole to at most `width` x `height` points (its line
/// box, ascent to descent); a label that fits keeps its size.
void fitToBox(engine::Label* label, float width, float height);

/// Shrinks a row of labels set side by side, with `gaps` points of space
/// between them in all, by one common factor so that the row takes at most
/// `room` points. Returns the factor (1 when the row fits), by which the
/// caller multiplies its gaps.
float fitRowToWidth(std::span<engine::Label* const> labels, float gaps, float room);

/// The contrast ratio of two colours as WCAG defines it: from 1 (equal
/// luminance) to 21 (black on white).
[[nodiscard]] double contrastRatio(engine::Color3B a, engine::Color3B b);

/// Makes `label`, drawn in `textColor` over `background`, read at
/// kMinimumTextContrast or more: below it the label gets a thin outline in
/// black or white: of those that stand out from the text colour at that
/// ratio, the one that also stands out more from the background; at or above
/// it, no outline. Call again whenever either colour changes.
void keepReadable(engine::Label* label, engine::Color3B textColor, engine::Color3B background);
