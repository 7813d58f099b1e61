// Opening the sound client libraries: every function the backend calls is
// found in the installed libraries, and a missing library, or one without
// those functions, is refused without anything left half set. Playing a WAV
// image through a recording sound server: the stream is opened in the
// image's format and given its samples.
#include "platform/linux/sound_library.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/mapped_libraries.h"

namespace sound = platform::sound;

namespace {

TEST(SoundLibrary, TheInstalledClientsHaveEveryFunctionTheBackendCalls) {
    sound::TPulseSimple pa;
    ASSERT_TRUE(sound::OpenPulseSimple(sound::PulseSimpleLibrary, pa));
    EXPECT_NE(pa.SimpleNew, nullptr);
    EXPECT_NE(pa.SimpleWrite, nullptr);
    EXPECT_NE(pa.SimpleDrain, nullptr);
    EXPECT_NE(pa.SimpleFree, nullptr);
    EXPECT_NE(pa.SampleSpecValid, nullptr);
    EXPECT_NE(pa.FrameSize, nullptr);
    EXPECT_NE(pa.BytesToUsec, nullptr);
    EXPECT_NE(pa.UsecToBytes, nullptr);
    // The helpers come from libpulse, found through libpulse-simple.
    const pa_sample_spec spec{PA_SAMPLE_S16LE, 44100, 1};
    EXPECT_NE(pa.SampleSpecValid(&spec), 0);
    // One 16-bit sample on one channel takes 2 bytes.
    EXPECT_EQ(pa.FrameSize(&spec), 2u);

    sound::TCanberra ca;
    ASSERT_TRUE(sound::OpenCanberra(sound::CanberraLibrary, ca));
    EXPECT_NE(ca.ContextCreate, nullptr);
    EXPECT_NE(ca.ContextPlay, nullptr);
}

TEST(SoundLibrary, AMissingLibraryOrOneWithoutTheFunctionsIsRefused) {
    // The two names fail at different steps: the first can't be loaded at all, while the maths
    // library loads but has none of the functions looked up.
    const char* libraries[] = {"libhalvane-no-such-sound.so.0", "libm.so.6"};
    for (const char* library : libraries) {
        SCOPED_TRACE(library);
        sound::TPulseSimple pa;
        EXPECT_FALSE(sound::OpenPulseSimple(library, pa));
        EXPECT_EQ(pa.SimpleNew, nullptr) << "nothing set from a library that was refused";
        sound::TCanberra ca;
        EXPECT_FALSE(sound::OpenCanberra(library, ca));
        EXPECT_EQ(ca.ContextCreate, nullptr);
    }
    EXPECT_FALSE(halvane_test::LibraryMapped("libhalvane-no-such-sound.so"));
}

// A sound server that records the stream it is asked for and what is
// written to it; every stream is played in no time.
struct TRecordingServer {
    int streams = 0;
    pa_sample_spec spec{};
    std::vector<uint8_t> written;
    bool refusesTheSpec = false;
};
TRecordingServer Server;

pa_simple* RecordNew(const char*, const char*, pa_stream_direction_t, const char*, const char*,
                     const pa_sample_spec* spec, const pa_channel_map*, const pa_buffer_attr*, int*) {
    ++Server.streams;
    Server.spec = *spec;
    return reinterpret_cast<pa_simple*>(&Server);
}
int RecordWrite(pa_simple*, const void* data, size_t bytes, int*) {
    const auto* p = static_cast<const uint8_t*>(data);
    // Appending joins the pieces again, so the comparison holds however many writes the samples
    // are split into.
    Server.written.insert(Server.written.end(), p, p + bytes);
    return 0;
}
int RecordDrain(pa_simple*, int*) {
    return 0;
}
void RecordFree(pa_simple*) {}
int RecordValid(const pa_sample_spec*) {
    // As in PulseAudio itself, zero means that the format is not valid.
    return Server.refusesTheSpec ? 0 : 1;
}
size_t RecordFrameSize(const pa_sample_spec*) {
    // With frames of one byte, every byte count is a whole number of frames, whatever format the
    // image has.
    return 1;
}
// Long enough that PlayWave waits until the stream is done, never for less.
pa_usec_t RecordBytesToUsec(uint64_t, const pa_sample_spec*) {
    // Sixty seconds in microseconds, whatever the number of bytes.
    return 60ull * 1000 * 1000;
}
size_t RecordUsecToBytes(pa_usec_t, const pa_sample_spec*) {
    return 4096;
}

// Designated initializers must follow the order in which the struct declares its members, so a
// member moved there has to move here too.
const sound::TPulseSimple Recording{.SimpleNew = RecordNew,
                                    .SimpleWrite = RecordWrite,
                                    .SimpleDrain = RecordDrain,
                                    .SimpleFree = RecordFree,
                                    .SampleSpecValid = RecordValid,
                                    .FrameSize = RecordFrameSize,
                                    .BytesToUsec = RecordBytesToUsec,
                                    .UsecToBytes = RecordUsecToBytes};

// A PCM image of one format chunk and a data chunk of the given bytes.
std::vector<uint8_t> Wave(uint16_t channels, uint32_t rate, uint16_t bits,
                          const std::vector<uint8_t>& samples) {
    std::vector<uint8_t> wav;
    auto text = [&](const char* s) {
        for (int i = 0; i < 4; ++i) wav.push_back(static_cast<uint8_t>(s[i]));
    };
    auto le = [&](uint32_t value, int bytes) {
        // Writes the lowest byte first: 8000 is 0x1F40 and goes out as 40 1F 00 00.
        for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    text("RIFF");
    // The RIFF size leaves out its own tag and size field: of the 44 header bytes 36 count, so 12
    // bytes of samples give 48.
    le(static_cast<uint32_t>(36 + samples.size()), 4);
    text("WAVE");
    text("fmt ");
    le(16, 4);
    le(1, 2);
    le(channels, 2);
    le(rate, 4);
    // Bytes per second, then bytes per frame: 44100 Hz, 2 channels and 16 bits give 176400 and 4.
    le(rate * channels * bits / 8, 4);
    le(channels * bits / 8, 2);
    le(bits, 2);
    text("data");
    le(static_cast<uint32_t>(samples.size()), 4);
    wav.insert(wav.end(), samples.begin(), samples.end());
    return wav;
}

TEST(SoundPlayback, TheStreamIsOpenedInTheImagesFormatAndGivenItsSamples) {
    // Twelve bytes make whole frames in each case below, whose frames are 1, 4, 3 and 12 bytes
    // long.
    const std::vector<uint8_t> samples{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const struct {
        uint16_t channels;
        uint32_t rate;
        uint16_t bits;
        pa_sample_format_t format;
    } cases[] = {
        {1, 8000, 8, PA_SAMPLE_U8},
        {2, 44100, 16, PA_SAMPLE_S16LE},
        {1, 48000, 24, PA_SAMPLE_S24LE},
        {3, 96000, 32, PA_SAMPLE_S32LE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        Server = {};
        const std::vector<uint8_t> wav = Wave(c.channels, c.rate, c.bits, samples);
        sound::PlayWave(&Recording, wav.data(), wav.size(), true);
        ASSERT_EQ(Server.streams, 1);
        EXPECT_EQ(Server.spec.format, c.format);
        EXPECT_EQ(Server.spec.rate, c.rate);
        EXPECT_EQ(Server.spec.channels, c.channels);
        EXPECT_EQ(Server.written, samples);
    }
}

TEST(SoundPlayback, TheProgramsOwnTickPlaysWhole) {
    std::ifstream file(HALVANE_TICK_WAV, std::ios::binary);
    const std::vector<uint8_t> wav{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // A file that can't be opened gives an empty vector and stops here, before the iterator 44
    // bytes in is formed.
    ASSERT_GT(wav.size(), 44u);
    Server = {};
    sound::PlayWave(&Recording, wav.data(), wav.size(), true);
    ASSERT_EQ(Server.streams, 1);
    EXPECT_EQ(Server.spec.format, PA_SAMPLE_S16LE);
    EXPECT_EQ(Server.spec.rate, 44100u);
    EXPECT_EQ(Server.spec.channels, 1);
    // This holds only while the file has the plain layout that Wave writes: a 44-byte header, then
    // samples up to the end with no further chunk.
    EXPECT_EQ(Server.written, std::vector<uint8_t>(wav.begin() + 44, wav.end()));
}

TEST(SoundPlayback, NothingIsPlayedThatTheServerOrTheReaderRefuses) {
    Server = {};
    // Set after the reset, which would otherwise clear it again.
    Server.refusesTheSpec = true;
    const std::vector<uint8_t> good = Wave(1, 8000, 16, {1, 2, 3, 4});
    sound::PlayWave(&Recording, good.data(), good.size(), true);
    EXPECT_EQ(Server.streams, 0) << "a format the server does not take";

    Server = {};
    // Forty bytes end right after the "data" tag, so the four bytes of the chunk's size are
    // missing.
    const std::vector<uint8_t> cut(good.begin(), good.begin() + 40);
    sound::PlayWave(&Recording, cut.data(), cut.size(), true);
    sound::PlayWave(nullptr, good.data(), good.size(), true);
    EXPECT_EQ(Server.streams, 0) << "an image cut in its data chunk's header, or no client";
}

}  // namespace
