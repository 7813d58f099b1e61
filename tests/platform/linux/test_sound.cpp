// Opening the sound client libraries: every function the backend calls is
// found in the installed libraries, and a missing library, or one without
// those functions, is refused without anything left half set.
#include "platform/linux/sound_library.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(pa.FrameSize(&spec), 2u);

    sound::TCanberra ca;
    ASSERT_TRUE(sound::OpenCanberra(sound::CanberraLibrary, ca));
    EXPECT_NE(ca.ContextCreate, nullptr);
    EXPECT_NE(ca.ContextPlay, nullptr);
}

TEST(SoundLibrary, AMissingLibraryOrOneWithoutTheFunctionsIsRefused) {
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

}  // namespace
