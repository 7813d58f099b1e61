// A process for halvane-test.exe to wait for: writes its own process id,
// then lives until its standard input ends (the test closes the pipe).
#include <windows.h>

#include <cstdio>

int main() {
    std::printf("%lu\n", static_cast<unsigned long>(::GetCurrentProcessId()));
    std::fflush(stdout);
    char buffer[64];
    DWORD read = 0;
    while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &read, nullptr) && read > 0) {
    }
    return 0;
}
