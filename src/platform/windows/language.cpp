#include <windows.h>

#include "platform/platform.h"

namespace platform {

uint16_t GetSystemDefaultLangID() {
    return ::GetSystemDefaultLangID();
}

}  // namespace platform
