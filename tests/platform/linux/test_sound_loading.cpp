// The sound client libraries are not part of the program's start: each is
// mapped only once the first sound of its kind plays. A program of its own,
// so that no other test has loaded them before.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "support/mapped_libraries.h"

using halvane_test::LibraryMapped;

namespace {

// 50 ms of 16-bit mono silence at 44 100 Hz.
std::vector<uint8_t> SilentWave() {
    const uint32_t rate = 44100, frames = rate / 20, dataSize = frames * 2;
    std::vector<uint8_t> wav;
    auto text = [&](const char* s) { wav.insert(wav.end(), s, s + 4); };
    auto le = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    text("RIFF");
    le(36 + dataSize, 4);
    text("WAVE");
    text("fmt ");
    le(16, 4);
    le(1, 2);  // integer PCM
    le(1, 2);  // mono
    le(rate, 4);
    le(rate * 2, 4);
    le(2, 2);
    le(16, 2);
    text("data");
    le(dataSize, 4);
    wav.resize(wav.size() + dataSize, 0);
    return wav;
}

TEST(SoundLoading, EachClientLibraryIsMappedOnlyOnceItsFirstSoundPlays) {
    ASSERT_FALSE(LibraryMapped("libpulse-simple.so")) << "linked in, or loaded at start";
    ASSERT_FALSE(LibraryMapped("libpulse.so"));
    ASSERT_FALSE(LibraryMapped("libcanberra.so"));

    // The tests' sound server is a socket nobody serves: nothing is heard,
    // and the call returns.
    const std::vector<uint8_t> wav = SilentWave();
    platform::PlayWaveSync(wav.data(), wav.size());
    EXPECT_TRUE(LibraryMapped("libpulse-simple.so"));
    EXPECT_TRUE(LibraryMapped("libpulse.so"));
    EXPECT_FALSE(LibraryMapped("libcanberra.so")) << "the tick needs no event sounds";

    platform::PlaySystemAsterisk();
    EXPECT_TRUE(LibraryMapped("libcanberra.so"));
}

}  // namespace
