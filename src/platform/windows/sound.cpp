// Sound through the multimedia library: the tick is played from the image
// the caller holds (the program's resources are Qt's on every system), the
// information sound by its system alias.
#include <windows.h>
// After <windows.h>, whose types it uses.
#include <mmsystem.h>

#include <cstring>

#include "platform/platform.h"

namespace platform {

namespace {

uint32_t Le32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// PlaySound reads an image in memory as far as its RIFF header says, so the
// header must lie within the bytes at hand.
bool WholeWaveImage(const uint8_t* wav, size_t size) {
    if (wav == nullptr || size < 12) return false;
    if (std::memcmp(wav, "RIFF", 4) != 0 || std::memcmp(wav + 8, "WAVE", 4) != 0) return false;
    return Le32(wav + 4) <= size - 8;
}

}  // namespace

void PlayWaveSync(const uint8_t* wav, size_t size) {
    if (!WholeWaveImage(wav, size)) return;
    // Synchronous; SND_NODEFAULT: a wave the system cannot play stays silent
    // instead of sounding the default beep at every tick.
    ::PlaySoundW(reinterpret_cast<const wchar_t*>(wav), nullptr, SND_MEMORY | SND_SYNC | SND_NODEFAULT);
}

void PlayWaveAsync(const uint8_t* wav, size_t size) {
    if (!WholeWaveImage(wav, size)) return;
    // The system plays from the caller's image, which must stay as it is
    // until the sound is over (the tick's image lives as long as the program).
    ::PlaySoundW(reinterpret_cast<const wchar_t*>(wav), nullptr, SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
}

void PlaySystemAsterisk() {
    // The asterisk's alias id 0x2A53, asynchronous, and dropped rather than
    // queued while another sound plays.
    ::PlaySoundA(reinterpret_cast<const char*>(SND_ALIAS_SYSTEMASTERISK), nullptr,
                 SND_ALIAS_ID | SND_ASYNC | SND_NOWAIT);
}

}  // namespace platform
