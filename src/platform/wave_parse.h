// Reading a WAV image: the walk of its RIFF chunks to the format and the
// samples of an integer PCM sound. Shared by the Linux backend, which plays
// the tick from it, and the fuzz target. Pure: it takes the image's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {

// The most channels and the highest rate a sound server takes (PulseAudio's
// limits; the Linux backend checks that they agree with its headers).
constexpr uint16_t WaveChannelsMax = 32;
constexpr uint32_t WaveRateMax = 48000u * 8u;

struct TWaveFormat {
    uint16_t channels = 0;  // 1 to WaveChannelsMax
    uint32_t rate = 0;      // frames a second, 1 to WaveRateMax
    uint16_t bits = 0;      // bits a sample: 8 (unsigned), 16, 24 or 32 (signed, little-endian)
    size_t FrameSize() const { return size_t{channels} * (bits / 8u); }
};

struct TWave {
    TWaveFormat format;
    const uint8_t* data = nullptr;  // the samples, inside the image
    size_t size = 0;                // bytes, whole frames only, never 0
};

// The samples of the first "data" chunk, in the format of the last "fmt "
// chunk before it. Every length is checked against the bytes at hand; a short
// data chunk is taken as far as it goes. Nothing for an image that is not
// RIFF WAVE, a format chunk that is not integer PCM within the limits above,
// a data chunk before any format or without one whole frame, or a chunk that
// runs past the end.
std::optional<TWave> ParseWave(const uint8_t* wav, size_t size);

}  // namespace platform
