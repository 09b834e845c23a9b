#pragma once

/// Registers the driver's state fields of the game scene (published in the
/// README's driver section, "Game scene"): the fields of HelloWorldState
/// (game/HelloWorldState.h) under the same names.
void registerGameSceneFields();
