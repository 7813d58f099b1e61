/*
 * Breaks a time down with localtime_r, which shares no static buffer.
 */
#include <time.h>

#include "platform/platform.h"

namespace platform {

bool LocalTimeOf(std::time_t t, std::tm& out) {
    return localtime_r(&t, &out) != nullptr;
}

}  // namespace platform
