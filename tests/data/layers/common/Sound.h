#pragma once

// Sound includes only: its own folder and the layers below it.
#include "common/HostCalls.h"
#include "level/MapReader.h"
