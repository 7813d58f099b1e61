#include <windows.h>

#include "platform/language_codes.h"
#include "platform/platform.h"

namespace platform {

uint16_t GetSystemDefaultLangID() {
    return ::GetSystemDefaultLangID();
}

// The system default language alone, as the system keeps one.
std::vector<std::string> PreferredLanguages() {
    std::string code = LanguageCodeOf(GetSystemDefaultLangID());
    if (code.empty()) return {};
    return {code};
}

}  // namespace platform
