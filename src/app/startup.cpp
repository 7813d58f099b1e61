#include "app/startup.h"

#include <cstdio>

void WindowStartup(const RunSettings&) {
    std::fputs("Halvane: the countdown window is not available in this build\n", stderr);
}
