/*
 * Plays the reject sound through a replaceable output, unless a global flag mutes it.
 */
#include "window_utils/reject_sound.h"

#include "platform/platform.h"

bool MuteRejectSound = false;

namespace {

TRejectSoundOutput& Output() {
    static TRejectSoundOutput output = platform::PlaySystemAsterisk;
    return output;
}

}  // namespace

void PlayRejectSound() {
    if (MuteRejectSound) return;
    Output()();
}

TRejectSoundOutput SetRejectSoundOutput(TRejectSoundOutput output) {
    TRejectSoundOutput previous = std::move(Output());
    // An empty output brings back the system sound, so PlayRejectSound has something to call.
    Output() = output ? std::move(output) : TRejectSoundOutput(platform::PlaySystemAsterisk);
    return previous;
}
