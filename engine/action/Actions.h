#pragma once

// Every action and ease in one include, for code that runs actions.
#include "engine/action/Action.h"
#include "engine/action/ActionEase.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/Easing.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
