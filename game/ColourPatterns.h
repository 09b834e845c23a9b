#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/DrawNode.h"

/// The marks the player's colour-patterns option draws over the colours of
/// the game scene, so that a map can be played without telling colours
/// apart: every segment kind and every colour of the colour list carries a
/// pattern or symbol of its own, in a tone far lighter or darker than the
/// colour it lies on.
///
/// - breakable segments (code 0): no mark, the field stays calm;
/// - deadly segments (code 1, and the undefined codes drawn like them):
///   slanted stripes across the band;
/// - double segments (code 2): a line along the middle of the band, gone with
///   the first hit (the segment is breakable then);
/// - colour segments and colour balls (64 + k): the symbol of entry k of the
///   colour list, repeated along a segment's middle, once on a ball. The ten
///   symbols are five solid shapes (dot, triangle, plus, diamond, star), four
///   with a hole (ring, triangle frame, diamond frame, slot) and a ring with a
///   bar across (two holes); entries past the tenth take them again from the
///   first. Within each family the areas grow by a quarter or more from one to
///   the next, so that the symbols differ in size as well as in outline.
///
/// The marks are triangles drawn into the same draw node as the shape they
/// lie on (after it), so they turn, grow and vanish with it and cost no
/// draw call of their own. Ball symbols are a child draw node of the ball.
namespace ColourPatterns {

/// How many symbols there are; colour list entry k shows symbol k mod this.
inline constexpr int kSymbolCount = 10;
/// The tag of a ball's symbol node.
inline constexpr int kBallMarkTag = 4106;

/// The player's option: patterns are drawn.
[[nodiscard]] bool shown();
/// The symbol of colour code `code` (64 + k): k mod kSymbolCount; -1 for a
/// code that is not a colour code.
[[nodiscard]] int symbolFor(int code);
/// The tone of marks over `base`: a dark shade of it over a light colour, a
/// light tint of it over a dark one (light and dark by the colour's grey).
[[nodiscard]] engine::Color4F markColour(engine::Color3B base);

/// Adds the marks of code `code` over a ring segment drawn in `base`: the
/// band from `radius` - `width` to `radius` over `arc` radians from
/// `startAngle` (counter-clockwise), in the draw node's space around its origin.
void addArcMarks(engine::DrawNode* node, int code, float radius, float width, float arc, float startAngle,
                 engine::Color3B base);
/// Adds the marks of code `code` over a line segment drawn in `base`: the
/// rectangle from (0, 0) to `size`.
void addRectMarks(engine::DrawNode* node, int code, engine::Size size, engine::Color3B base);
/// Adds symbol `symbol` (0 to kSymbolCount - 1) in a box `size` points wide
/// centred on `centre`, its x axis along the unit vector `along`.
void addSymbol(engine::DrawNode* node, int symbol, engine::Vec2 centre, engine::Vec2 along, float size,
               engine::Color4F colour);

/// Gives `ball` (drawn in `base`) the symbol of its colour code `code`,
/// centred on its content and 0.75 of its width, as a child tagged
/// kBallMarkTag when patterns are shown and the code is a colour code; takes
/// an old one away otherwise.
void markBall(engine::Node* ball, int code, engine::Color3B base);

}  // namespace ColourPatterns
