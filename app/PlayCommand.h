#pragma once

#include <string>

namespace app {

/// The driver's `play CATEGORY POSITION`: does what a tap on that slot of the
/// level grid does, from the title scene, whatever page it shows. It selects
/// world 0 and the mode `category` (0 to 3, 16 to 19), then, when the slot at
/// 0-based list `position` exists and is open (its section unlocked, and for an
/// expert mode the mode itself opened), selects it: the title covers itself
/// with "Loading..." and on the next frame the game scene starts through the
/// grid's seam and its 0.5 s fade. The map is playable once that fade and the
/// map's build have run.
///
/// Returns "" or a message: no title scene running, a value that names no
/// mode, a position past the list, a locked slot. On a message nothing but
/// the selection of world and mode has changed.
[[nodiscard]] std::string playLevelSlot(int category, int position);

}  // namespace app
