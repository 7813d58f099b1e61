// Sound: a WAV image played through the sound server's simple client
// (PulseAudio or PipeWire's pulse service), and the desktop's information
// sound through libcanberra. Both client libraries are opened when the first
// sound of their kind plays (sound_library.h).
#include <dlfcn.h>
#include <pulse/timeval.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/linux/sound_library.h"
#include "platform/platform.h"
#include "platform/wave_parse.h"

namespace platform {

namespace sound {

namespace {

// Looks up one function of an open library; false when it is missing.
template <typename TFunction>
bool Find(void* library, const char* name, TFunction& function) {
    function = reinterpret_cast<TFunction>(dlsym(library, name));
    return function != nullptr;
}

void* OpenLibrary(const char* library) {
    return dlopen(library, RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

bool OpenPulseSimple(const char* library, TPulseSimple& api) {
    void* handle = OpenLibrary(library);
    if (handle == nullptr) return false;
    // dlsym on the handle also searches what it loaded: the sample helpers
    // are libpulse's, which libpulse-simple depends on.
    TPulseSimple found;
    if (!(Find(handle, "pa_simple_new", found.SimpleNew) &&
          Find(handle, "pa_simple_write", found.SimpleWrite) &&
          Find(handle, "pa_simple_drain", found.SimpleDrain) &&
          Find(handle, "pa_simple_free", found.SimpleFree) &&
          Find(handle, "pa_sample_spec_valid", found.SampleSpecValid) &&
          Find(handle, "pa_frame_size", found.FrameSize) &&
          Find(handle, "pa_bytes_to_usec", found.BytesToUsec) &&
          Find(handle, "pa_usec_to_bytes", found.UsecToBytes))) {
        dlclose(handle);
        return false;
    }
    api = found;
    return true;
}

bool OpenCanberra(const char* library, TCanberra& api) {
    void* handle = OpenLibrary(library);
    if (handle == nullptr) return false;
    TCanberra found;
    if (!(Find(handle, "ca_context_create", found.ContextCreate) &&
          Find(handle, "ca_context_play", found.ContextPlay))) {
        dlclose(handle);
        return false;
    }
    api = found;
    return true;
}

// The tables are statics with nothing to destroy: a tick that a slow server
// is still playing on its own thread may use its table while the program
// exits.
static_assert(std::is_trivially_destructible_v<TPulseSimple> && std::is_trivially_destructible_v<TCanberra>);

const TPulseSimple* PulseSimple() {
    static TPulseSimple api;
    static const bool opened = OpenPulseSimple(PulseSimpleLibrary, api);
    return opened ? &api : nullptr;
}

const TCanberra* Canberra() {
    static TCanberra api;
    static const bool opened = OpenCanberra(CanberraLibrary, api);
    return opened ? &api : nullptr;
}

namespace {

static_assert(WaveChannelsMax == PA_CHANNELS_MAX && WaveRateMax == PA_RATE_MAX,
              "the wave reader's limits are the sound server's");

// The sound server's sample spec of a WAV image's format.
pa_sample_spec SampleSpec(const TWaveFormat& format) {
    pa_sample_spec spec{};
    spec.channels = static_cast<uint8_t>(format.channels);
    spec.rate = format.rate;
    switch (format.bits) {
        case 8:
            spec.format = PA_SAMPLE_U8;
            break;
        case 16:
            spec.format = PA_SAMPLE_S16LE;
            break;
        case 24:
            spec.format = PA_SAMPLE_S24LE;
            break;
        default:
            spec.format = PA_SAMPLE_S32LE;
            break;
    }
    return spec;
}

// How long past the sound's own length PlayWaveSync waits for the server.
constexpr auto DrainMargin = std::chrono::milliseconds(150);

// One playback, shared by the caller and the thread that plays it.
struct TPlayback {
    const TPulseSimple* pa = nullptr;
    pa_sample_spec spec{};
    std::vector<uint8_t> samples;  // a copy: the caller's image may be gone
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
};

void Play(const std::shared_ptr<TPlayback>& playback) {
    const TPulseSimple& pa = *playback->pa;
    int error = 0;
    // A short target buffer asks the server for low latency, so the drain
    // takes about the length of the sound rather than the sink's latency.
    pa_buffer_attr buffer;
    buffer.maxlength = static_cast<uint32_t>(-1);
    buffer.tlength = static_cast<uint32_t>(pa.UsecToBytes(50 * PA_USEC_PER_MSEC, &playback->spec));
    buffer.prebuf = static_cast<uint32_t>(-1);
    buffer.minreq = static_cast<uint32_t>(-1);
    buffer.fragsize = static_cast<uint32_t>(-1);
    // Fails at once when no server answers.
    pa_simple* stream = pa.SimpleNew(nullptr, "Halvane", PA_STREAM_PLAYBACK, nullptr, "tick", &playback->spec,
                                     nullptr, &buffer, &error);
    if (stream != nullptr) {
        if (pa.SimpleWrite(stream, playback->samples.data(), playback->samples.size(), &error) == 0)
            pa.SimpleDrain(stream, &error);
        pa.SimpleFree(stream);
    }
    std::lock_guard<std::mutex> lock(playback->mutex);
    playback->done = true;
    playback->finished.notify_all();
}

}  // namespace

// The sound plays on a thread of its own. With wait, the caller waits for
// it as long as the sound lasts, plus a margin: a server that is slower than
// that (a sink that wakes up only every few seconds) finishes the sound on
// its own instead of holding the caller. Without, the caller goes on at once.
void PlayWave(const TPulseSimple* api, const uint8_t* wav, size_t size, bool wait) {
    if (api == nullptr) return;
    const std::optional<TWave> wave = ParseWave(wav, size);
    if (!wave) return;
    const pa_sample_spec spec = SampleSpec(wave->format);
    if (!api->SampleSpecValid(&spec)) return;
    auto playback = std::make_shared<TPlayback>();
    playback->pa = api;
    playback->spec = spec;
    playback->samples.assign(wave->data, wave->data + wave->size);
    const auto length = std::chrono::microseconds(api->BytesToUsec(wave->size, &spec));
    try {
        std::thread(Play, playback).detach();
    } catch (const std::system_error&) {
        return;  // no thread for a tick: it is simply not heard
    }
    if (!wait) return;
    std::unique_lock<std::mutex> lock(playback->mutex);
    playback->finished.wait_for(lock, length + DrainMargin, [&] { return playback->done; });
}

}  // namespace sound

void PlayWaveSync(const uint8_t* wav, size_t size) {
    sound::PlayWave(sound::PulseSimple(), wav, size, true);
}

void PlayWaveAsync(const uint8_t* wav, size_t size) {
    sound::PlayWave(sound::PulseSimple(), wav, size, false);
}

void PlaySystemAsterisk() {
    const sound::TCanberra* ca = sound::Canberra();
    if (ca == nullptr) return;
    // One context for the program's life: playing is asynchronous, so the
    // context must outlive the sound. libcanberra locks the context itself.
    static ca_context* context = [ca] {
        ca_context* created = nullptr;
        return ca->ContextCreate(&created) == CA_SUCCESS ? created : nullptr;
    }();
    if (context == nullptr) return;
    ca->ContextPlay(context, 0, CA_PROP_EVENT_ID, "dialog-information", CA_PROP_EVENT_DESCRIPTION,
                    "Information", nullptr);
}

}  // namespace platform
