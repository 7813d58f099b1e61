// The countdown's tick: the embedded wave, started and left to play on its
// own, so that no tick holds the count or the power-off back. Tests put a
// recording player in place of the sound output.
#pragma once

#include <functional>

using TTickPlayer = std::function<void()>;

// Starts one tick through the current player and returns at once.
void PlayTick();
// Replaces the player and returns the previous one; an empty player
// restores the sound output.
TTickPlayer SetTickPlayer(TTickPlayer player);
