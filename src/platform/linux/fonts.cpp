#include <fontconfig/fontconfig.h>

#include <system_error>
#include <thread>

#include "platform/platform.h"

namespace platform {

namespace {

// Joined by the wait, or at the latest as the program ends.
std::jthread& Reader() {
    static std::jthread reader;
    return reader;
}

}  // namespace

void StartReadingFontConfiguration() {
    std::jthread& reader = Reader();
    if (reader.joinable()) return;
    try {
        // FcInit loads the configuration and the font caches and makes them
        // fontconfig's current ones, where Qt's font database finds them.
        reader = std::jthread([] { FcInit(); });
    } catch (const std::system_error&) {
        // Without a thread the first font reads it, as it would anyway.
    }
}

void WaitForFontConfiguration() {
    std::jthread& reader = Reader();
    if (reader.joinable()) reader.join();
}

}  // namespace platform
