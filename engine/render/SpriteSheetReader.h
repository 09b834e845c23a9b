#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

/// One frame of a frame list, as listed (pixels; rectangles y down from the
/// texture's top-left, offsets y up).
struct SheetFrame {
  std::string name;
  Rect rect;
  Vec2 offset;
  Size sourceSize;
  std::optional<Rect> capInsets;  // relative to rect
};

/// A sprite sheet's frame list.
struct SpriteSheet {
  std::vector<SheetFrame> frames;  // in the order of the list
  std::string textureFileName;     // as the metadata names it; may be empty
  Size size;                       // texture size the metadata gives; may be (0, 0)
  bool edgesBled = false;          // metadata "edgesBled" true: the texture's colour bleed is done
};

/// Reads a frame list in the property-list XML format texture packers write
/// (format 2): a `frames` dictionary of frame dictionaries with `frame`
/// {{x,y},{w,h}}, `offset` {x,y}, `rotated`, `sourceSize` {w,h} and optional
/// `capInsets` {{x,y},{w,h}}, and a `metadata` dictionary. A metadata key
/// `edgesBled` set to true says that the sheet's maker gave its transparent
/// texels their visible neighbours' colour already (see Texture).
///
/// `name` labels messages. nullopt when the text is not well-formed XML or
/// has no `frames` dictionary. A frame without a valid `frame` rectangle, with
/// a negative size, or stored rotated is left out with one "render:" message;
/// a missing `sourceSize` is the frame's size and a missing `offset` is (0, 0).
[[nodiscard]] std::optional<SpriteSheet> readSpriteSheet(const std::string& text, const std::string& name);

/// Parses "{x,y}" (count 2) or "{{x,y},{w,h}}" (count 4) into `count` numbers;
/// nullopt unless there are exactly that many finite numbers.
[[nodiscard]] std::optional<std::vector<float>> parseBracedNumbers(const std::string& text,
                                                                   std::size_t count);

}  // namespace engine
