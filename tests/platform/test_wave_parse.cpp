// The walk of a WAV image's RIFF chunks to its format and samples, over
// images built chunk by chunk: well-formed ones in each sample size, cut
// ones, and ones whose lengths or formats must be refused.
#include "platform/wave_parse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using platform::ParseWave;
using platform::TWaveFormat;

// An image put together chunk by chunk. The RIFF length is a plain 36: the
// walk does not read it.
struct TImage {
    std::vector<uint8_t> bytes;

    TImage& Text(const char* four) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(four[i]));
        return *this;
    }
    TImage& Le(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    static TImage Riff() {
        TImage image;
        image.Text("RIFF").Le(36, 4).Text("WAVE");
        return image;
    }
    // A "fmt " chunk of the given length (16 or more) for the format.
    TImage& Fmt(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t tag = 1, uint32_t length = 16) {
        Text("fmt ").Le(length, 4).Le(tag, 2).Le(channels, 2).Le(rate, 4);
        Le(rate * channels * bits / 8, 4).Le(channels * bits / 8, 2).Le(bits, 2);
        bytes.resize(bytes.size() + (length - 16), 0);
        return *this;
    }
    // A chunk whose length says declared, with present bytes after its header.
    TImage& Chunk(const char* id, uint32_t declared, size_t present) {
        Text(id).Le(declared, 4);
        for (size_t i = 0; i < present; ++i) bytes.push_back(static_cast<uint8_t>(0x40 + i % 64));
        return *this;
    }
    TImage& Cut(size_t size) {
        bytes.resize(size);
        return *this;
    }
};

// Where the samples begin: after the first chunk header of id "data".
size_t DataOffset(const std::vector<uint8_t>& bytes) {
    const std::string text(bytes.begin(), bytes.end());
    return text.find("data") + 8;
}

TEST(WaveParse, TheFormatAndTheWholeFramesOfTheDataChunk) {
    const struct {
        const char* name;
        TImage image;
        TWaveFormat format;
        size_t size;  // bytes of samples taken
    } cases[] = {
        {"Mono16", TImage::Riff().Fmt(1, 44100, 16).Chunk("data", 100, 100), {1, 44100, 16}, 100},
        {"Unsigned8", TImage::Riff().Fmt(1, 8000, 8).Chunk("data", 7, 7), {1, 8000, 8}, 7},
        {"Stereo24", TImage::Riff().Fmt(2, 48000, 24).Chunk("data", 60, 60), {2, 48000, 24}, 60},
        {"Quad32", TImage::Riff().Fmt(4, 96000, 32).Chunk("data", 32, 32), {4, 96000, 32}, 32},
        {"TheLimits", TImage::Riff().Fmt(32, 384000, 8).Chunk("data", 64, 64), {32, 384000, 8}, 64},
        {"TheLowestRate", TImage::Riff().Fmt(1, 1, 16).Chunk("data", 2, 2), {1, 1, 16}, 2},
        // A part frame at the end is left out.
        {"DeclaredPartFrame", TImage::Riff().Fmt(2, 44100, 16).Chunk("data", 10, 12), {2, 44100, 16}, 8},
        // A cut image plays as far as it goes, in whole frames.
        {"CutInTheData", TImage::Riff().Fmt(2, 22050, 24).Chunk("data", 600, 20), {2, 22050, 24}, 18},
        // Chunks before the format are skipped with their pad byte.
        {"OddChunkFirst",
         TImage::Riff().Chunk("LIST", 3, 4).Fmt(1, 44100, 16).Chunk("data", 4, 4),
         {1, 44100, 16},
         4},
        {"LongerFormatChunk", TImage::Riff().Fmt(1, 11025, 16, 1, 18).Chunk("data", 6, 6), {1, 11025, 16}, 6},
        // A later format chunk takes the place of an earlier one.
        {"TheLastFormatCounts",
         TImage::Riff().Fmt(1, 8000, 8).Fmt(2, 16000, 16).Chunk("data", 8, 8),
         {2, 16000, 16},
         8},
        // The first data chunk is the sound.
        {"FirstDataChunk",
         TImage::Riff().Fmt(1, 8000, 8).Chunk("data", 2, 2).Chunk("data", 6, 6),
         {1, 8000, 8},
         2},
        // Chunks named like the two, but not them, are skipped.
        {"NearNames",
         TImage::Riff().Chunk("fmtX", 16, 16).Fmt(1, 8000, 8).Chunk("datX", 4, 4).Chunk("data", 2, 2),
         {1, 8000, 8},
         2},
        // Every byte of a length counts: this one is 16 MiB and 4 bytes.
        {"ALengthOfFourBytes",
         TImage::Riff().Fmt(1, 8000, 16).Chunk("data", 0x01000004u, 0x01000010u),
         {1, 8000, 16},
         0x01000004u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t>& bytes = c.image.bytes;
        const auto wave = ParseWave(bytes.data(), bytes.size());
        ASSERT_TRUE(wave.has_value());
        EXPECT_EQ(wave->format.channels, c.format.channels);
        EXPECT_EQ(wave->format.rate, c.format.rate);
        EXPECT_EQ(wave->format.bits, c.format.bits);
        EXPECT_EQ(wave->data, bytes.data() + DataOffset(bytes));
        EXPECT_EQ(wave->size, c.size);
    }
}

// A format chunk that declares 15 bytes with the 16 of a good format after
// its header (the last one its pad byte).
TImage FormatChunkOfFifteen() {
    TImage image = TImage::Riff().Fmt(1, 8000, 8);
    image.bytes[12 + 4] = 15;
    return image.Chunk("data", 2, 2);
}

TEST(WaveParse, ImagesThatCannotBePlayedAreRefused) {
    const struct {
        const char* name;
        TImage image;
        size_t size = 0;  // the bytes given of it, 0 for all: what lies past them must not count
    } cases[] = {
        {"Empty", TImage()},
        {"HeaderOnly", TImage::Riff()},
        {"ShorterThanTheHeader", TImage::Riff().Cut(11)},
        {"NotRiff", TImage().Text("RIFX").Le(0, 4).Text("WAVE").Fmt(1, 8000, 8).Chunk("data", 2, 2)},
        {"NotWave", TImage().Text("RIFF").Le(0, 4).Text("AVI ").Fmt(1, 8000, 8).Chunk("data", 2, 2)},
        {"WavLikeButNotWave",
         TImage().Text("RIFF").Le(0, 4).Text("WAVX").Fmt(1, 8000, 8).Chunk("data", 2, 2)},
        {"SizeCutsTheHeader", TImage::Riff().Fmt(1, 8000, 8).Chunk("data", 2, 2), 11},
        {"DataBeforeTheFormat", TImage::Riff().Chunk("data", 2, 2).Fmt(1, 8000, 8)},
        {"NoDataChunk", TImage::Riff().Fmt(1, 8000, 8)},
        {"NoFormatChunk", TImage::Riff().Chunk("LIST", 4, 4).Chunk("data", 2, 2)},
        {"FormatChunkTooShort", TImage::Riff().Chunk("fmt ", 14, 14).Chunk("data", 2, 2)},
        {"FormatChunkOfFifteen", FormatChunkOfFifteen()},
        {"FormatChunkCut", TImage::Riff().Fmt(1, 8000, 8).Cut(12 + 8 + 15)},
        {"FloatSamples", TImage::Riff().Fmt(1, 8000, 32, 3).Chunk("data", 4, 4)},
        // The high byte of the format tag counts: 0x8001 is not PCM.
        {"TagWithAHighByte", TImage::Riff().Fmt(1, 8000, 16, 0x8001).Chunk("data", 4, 4)},
        {"TwelveBits", TImage::Riff().Fmt(1, 8000, 12).Chunk("data", 4, 4)},
        {"NoBits", TImage::Riff().Fmt(1, 8000, 0).Chunk("data", 4, 4)},
        {"NoChannels", TImage::Riff().Fmt(0, 8000, 16).Chunk("data", 4, 4)},
        {"TooManyChannels", TImage::Riff().Fmt(33, 8000, 8).Chunk("data", 66, 66)},
        // Channels beyond 255 must not wrap to a count that passes.
        {"ChannelsAboveAByte", TImage::Riff().Fmt(257, 8000, 8).Chunk("data", 514, 514)},
        {"NoRate", TImage::Riff().Fmt(1, 0, 16).Chunk("data", 4, 4)},
        {"RateTooHigh", TImage::Riff().Fmt(1, 384001, 16).Chunk("data", 4, 4)},
        // A refused format is not made good by a later one.
        {"RefusedFormatThenAGoodOne", TImage::Riff().Fmt(1, 8000, 12).Fmt(1, 8000, 8).Chunk("data", 2, 2)},
        {"LessThanOneFrame", TImage::Riff().Fmt(2, 8000, 24).Chunk("data", 5, 5)},
        {"EmptyData", TImage::Riff().Fmt(1, 8000, 8).Chunk("data", 0, 0)},
        {"CutBeforeTheFirstSample", TImage::Riff().Fmt(1, 8000, 16).Chunk("data", 100, 1)},
        // A chunk that claims more than the image holds ends the walk.
        {"ChunkPastTheEnd", TImage::Riff().Fmt(1, 8000, 8).Chunk("LIST", 100, 8).Chunk("data", 2, 2)},
        {"ChunkOfTheLargestLength", TImage::Riff().Chunk("LIST", 0xFFFFFFFFu, 40)},
        {"ChunkOfTwoGiB", TImage::Riff().Chunk("LIST", 0x80000000u, 0).Fmt(1, 8000, 8).Chunk("data", 2, 2)},
        // An odd chunk that ends the bytes given, its pad byte past them.
        {"OddChunkAtTheEnd", TImage::Riff().Chunk("LIST", 3, 4).Fmt(1, 8000, 8).Chunk("data", 2, 2),
         12 + 8 + 3},
        {"ChunkHeaderCut", TImage::Riff().Fmt(1, 8000, 8).Text("data").Le(2, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t>& bytes = c.image.bytes;
        EXPECT_FALSE(ParseWave(bytes.data(), c.size != 0 ? c.size : bytes.size()).has_value());
    }
    EXPECT_FALSE(ParseWave(nullptr, 100).has_value());
}

TEST(WaveParse, NothingPastTheBytesGivenIsTaken) {
    // Every cut of a good image, the rest of it still in memory after the
    // bytes given: the samples taken lie within those bytes, in whole frames.
    const TImage image = TImage::Riff().Chunk("LIST", 3, 4).Fmt(2, 8000, 16).Chunk("data", 40, 40);
    const std::vector<uint8_t>& bytes = image.bytes;
    for (size_t size = 0; size <= bytes.size(); ++size) {
        SCOPED_TRACE(size);
        const auto wave = ParseWave(bytes.data(), size);
        ASSERT_EQ(wave.has_value(), size >= bytes.size() - 40 + 4);
        if (!wave) continue;
        EXPECT_EQ(wave->data, bytes.data() + bytes.size() - 40);
        EXPECT_EQ(wave->size, (size - (bytes.size() - 40)) / 4 * 4);
    }
}

}  // namespace
