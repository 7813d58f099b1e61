// The child process of the Windows backend's tests. Its first argument says
// what it does:
//   hold      writes "holding" once it runs, then blocks until its standard
//             input ends (the test closes the pipe)
//   args      writes the arguments the platform layer gives it, one a line,
//             each UTF-16 unit as four hexadecimal digits
//   language  writes the system default language id, in hexadecimal
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "platform/platform.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    if (std::strcmp(argv[1], "hold") == 0) {
        std::printf("holding\n");
        std::fflush(stdout);
        char buffer[64];
        DWORD read = 0;
        while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &read, nullptr) &&
               read > 0) {
        }
        return 0;
    }
    if (std::strcmp(argv[1], "args") == 0) {
        for (const std::u16string& arg : platform::CommandLineArguments(argc, argv)) {
            for (char16_t unit : arg) std::printf("%04x", static_cast<unsigned>(unit));
            std::printf("\n");
        }
        return 0;
    }
    if (std::strcmp(argv[1], "language") == 0) {
        std::printf("%04x\n", static_cast<unsigned>(platform::GetSystemDefaultLangID()));
        return 0;
    }
    return 2;
}
