/*
 * Finds the playable samples in a RIFF/WAVE image in memory by walking its chunks from byte 12. A
 * format chunk must precede the data chunk, since it gives the frame size the data is cut to. The
 * first data chunk ends the walk, and malformed or unsupported input gives nullopt.
 */
#include "platform/wave_parse.h"

#include <cstring>

namespace platform {
namespace {

uint32_t Le32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// The format of a "fmt " chunk's first 16 bytes, when it can be played.
std::optional<TWaveFormat> ReadFormat(const uint8_t* body) {
    if (Le16(body) != 1) return std::nullopt;  // integer PCM only
    TWaveFormat format;
    format.channels = Le16(body + 2);
    format.rate = Le32(body + 4);
    format.bits = Le16(body + 14);
    const bool sized = format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32;
    if (!sized || format.channels == 0 || format.channels > WaveChannelsMax || format.rate == 0 ||
        format.rate > WaveRateMax)
        return std::nullopt;
    return format;
}

}  // namespace

std::optional<TWave> ParseWave(const uint8_t* wav, size_t size) {
    if (wav == nullptr || size < 12 || std::memcmp(wav, "RIFF", 4) != 0 ||
        std::memcmp(wav + 8, "WAVE", 4) != 0)
        return std::nullopt;
    std::optional<TWaveFormat> format;
    size_t pos = 12;
    while (size - pos >= 8) {
        const uint8_t* chunk = wav + pos;
        const size_t length = Le32(chunk + 4);
        const size_t available = size - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // ReadFormat reads up to byte 15 of the body without a check of its own, so all 16
            // must be in the buffer.
            if (length < 16 || available < 16) return std::nullopt;
            format = ReadFormat(chunk + 8);
            if (!format) return std::nullopt;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!format) return std::nullopt;
            const size_t frame = format->FrameSize();
            // A length past the buffer is clamped and a partial last frame dropped: 10 bytes of
            // 4-byte frames give 8.
            TWave wave{*format, chunk + 8, (length < available ? length : available) / frame * frame};
            if (wave.size == 0) return std::nullopt;
            return wave;
        }
        // Stopping on equality too leaves room for the pad byte, so pos never passes size and size
        // - pos cannot wrap.
        if (length >= available) return std::nullopt;
        pos += 8 + length + (length & 1);  // chunks are padded to an even length
    }
    return std::nullopt;
}

}  // namespace platform
