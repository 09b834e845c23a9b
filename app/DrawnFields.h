#pragma once

namespace engine {
class Scene;
}

namespace app {

class JsonWriter;

/// Writes the driver's `texts` and `buttons` of any scene: what is drawn on
/// the screen, for tests that check the layout and taps that aim at it.
///
/// - `texts`: every label drawn (visible with all its ancestors, displayed
///   opacity above 0, a box of some area at least partly on the screen, not
///   wholly under an opaque colour layer drawn after it), in
///   drawing order, as {"text", "box": [x0, y0, x1, y1], "size", "color"}: the box is
///   the label's upright bounds in design points of the screen (origin
///   bottom-left, y up, as `tap` takes them), cut to the view of a scrolling
///   grid it sits in; "size" is the point size it is drawn at (its font size
///   x any shrinking to fit x its scale on the screen), "color" the RGB
///   it is drawn in, and for the text of a button "button", its name.
/// - `buttons`: every menu item drawn, as {"name", "box", "enabled"}, named
///   by the scenes ("start", "back", "continue" ...), and the level grid's
///   slots as "slot N" (N from 1); a button is enabled when a tap on it can
///   act (the item and its menu enabled; a slot whose position is open).
void writeDrawnFields(const engine::Scene& scene, JsonWriter& json);

}  // namespace app
