/*
 * Asks glibc to give free heap memory back to the kernel.
 */
#include <malloc.h>

#include "platform/platform.h"

namespace platform {

void ReturnFreeMemory() {
    malloc_trim(0);
}

}  // namespace platform
