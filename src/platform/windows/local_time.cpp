#include <time.h>

#include "platform/platform.h"

namespace platform {

// The C runtime's localtime_s takes its arguments the other way round from
// localtime_r and answers 0 on success. Its 64-bit time covers 1970 to 3000.
bool LocalTimeOf(std::time_t t, std::tm& out) {
    return localtime_s(&out, &t) == 0;
}

}  // namespace platform
