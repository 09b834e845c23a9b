#pragma once

// A planted fault for the include check: the engine names the level layer.
#include "engine/base/Ref.h"
#include "level/GameMap.h"
