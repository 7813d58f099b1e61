// Fuzzes the reading of a WAV image, the walk of its RIFF chunks that the
// tick is played from: any bytes, any chunk lengths.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/wave_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's length, so that any read past it is seen.
    const std::vector<uint8_t> image(data, data + size);
    const auto wave = platform::ParseWave(image.data(), image.size());
    if (!wave) return 0;
    const platform::TWaveFormat& f = wave->format;
    // A format a sound server takes, and whole frames of it inside the image,
    // after the RIFF header and a chunk header at least.
    const bool sized = f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32;
    if (!sized || f.channels < 1 || f.channels > platform::WaveChannelsMax || f.rate < 1 ||
        f.rate > platform::WaveRateMax)
        __builtin_trap();
    if (wave->size == 0 || wave->size % f.FrameSize() != 0) __builtin_trap();
    const size_t offset = static_cast<size_t>(wave->data - image.data());
    if (offset < 20 || offset > size || wave->size > size - offset) __builtin_trap();
    return 0;
}
