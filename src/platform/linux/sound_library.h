// The sound client libraries of the Linux backend, opened with dlopen when
// the first sound plays rather than linked: a countdown that never ticks
// never loads them, and a machine without them behaves as one without a
// sound server. Their own headers give the functions' types.
#pragma once

#include <canberra.h>
#include <pulse/sample.h>
#include <pulse/simple.h>

#include <cstddef>
#include <cstdint>

namespace platform::sound {

constexpr const char* PulseSimpleLibrary = "libpulse-simple.so.0";
constexpr const char* CanberraLibrary = "libcanberra.so.0";

// The simple client of the sound server (PulseAudio, or PipeWire's pulse
// service), with the sample-format helpers of libpulse, which it loads.
struct TPulseSimple {
    decltype(&pa_simple_new) SimpleNew = nullptr;
    decltype(&pa_simple_write) SimpleWrite = nullptr;
    decltype(&pa_simple_drain) SimpleDrain = nullptr;
    decltype(&pa_simple_free) SimpleFree = nullptr;
    decltype(&pa_sample_spec_valid) SampleSpecValid = nullptr;
    decltype(&pa_frame_size) FrameSize = nullptr;
    decltype(&pa_bytes_to_usec) BytesToUsec = nullptr;
    decltype(&pa_usec_to_bytes) UsecToBytes = nullptr;
};

// The desktop's event sounds.
struct TCanberra {
    decltype(&ca_context_create) ContextCreate = nullptr;
    decltype(&ca_context_play) ContextPlay = nullptr;
};

// Open the named library and find every function. False, with nothing kept
// open, when the library or one of its functions is missing; otherwise the
// library stays loaded for the life of the process.
bool OpenPulseSimple(const char* library, TPulseSimple& api);
bool OpenCanberra(const char* library, TCanberra& api);

// The libraries the services use, opened on the first call; nullptr from
// then on when they could not be opened.
const TPulseSimple* PulseSimple();
const TCanberra* Canberra();

// PlayWaveSync (wait) or PlayWaveAsync through the given client; a missing
// client (nullptr) plays nothing and returns at once, as a missing sound
// server does.
void PlayWave(const TPulseSimple* api, const uint8_t* wav, size_t size, bool wait);

}  // namespace platform::sound
