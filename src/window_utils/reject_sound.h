// The short sound of a key filter that refuses a key: the system's
// information sound, played without waiting.
#pragma once

#include <functional>

// When true, PlayRejectSound plays nothing. Nothing in the program sets it.
extern bool MuteRejectSound;

// Plays the system's information sound (the asterisk), asynchronously,
// unless MuteRejectSound is set.
void PlayRejectSound();

// Where PlayRejectSound sends the sound: the platform's information sound
// unless a test puts a recording output in place. Returns the previous
// output; an empty output restores the platform's.
using TRejectSoundOutput = std::function<void()>;
TRejectSoundOutput SetRejectSoundOutput(TRejectSoundOutput output);
