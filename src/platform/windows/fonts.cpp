#include "platform/platform.h"

namespace platform {

// The system's font service keeps the fonts: a program reads no
// configuration of its own before its first font.
void StartReadingFontConfiguration() {}

void WaitForFontConfiguration() {}

}  // namespace platform
