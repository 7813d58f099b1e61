#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace platform {

// The locale of messages decides, as gettext does: LC_ALL, then LC_MESSAGES,
// then LANG, the first that is set and not empty. Its language code "it"
// (it, it_IT.UTF-8, it_CH ...) gives Italian; anything else, English.
uint16_t GetSystemDefaultLangID() {
    constexpr uint16_t English = 0x0409, Italian = 0x0410;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        const bool italian = std::strncmp(value, "it", 2) == 0 &&
                             (value[2] == '\0' || value[2] == '_' || value[2] == '.' || value[2] == '@');
        return italian ? Italian : English;
    }
    return English;
}

}  // namespace platform
