// Planted faults for the include check: the game scene reaches sideways into
// the title scene and up into the program; the last two includes are sound.
#include "app/Program.h"
#include "common/HostCalls.h"
#include "engine/scene/Node.h"
#include "menu/TitleMenu.h"
