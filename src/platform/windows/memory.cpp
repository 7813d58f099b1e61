// The C runtime's heap gives its free blocks back to the system.
#include <malloc.h>

#include "platform/platform.h"

namespace platform {

void ReturnFreeMemory() {
    _heapmin();
}

}  // namespace platform
