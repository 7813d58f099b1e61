// The countdown's tick: the embedded wave played synchronously. Tests put a
// recording player in place of the sound output.
#pragma once

#include <functional>

using TTickPlayer = std::function<void()>;

// Plays one tick through the current player; returns when it has played.
void PlayTick();
// Replaces the player and returns the previous one; an empty player
// restores the sound output.
TTickPlayer SetTickPlayer(TTickPlayer player);
