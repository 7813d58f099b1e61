// A helper of the scenarios under Wine. With no argument, a process for
// halvane-test.exe to wait for: writes its own process id, then lives until
// its standard input ends (the test closes the pipe). With "frames" and
// window titles, writes for each top-level window of that title, as Windows
// sees it, "<process id> <left> <top> <right> <bottom>" of its outer frame,
// or "none".
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::wstring Wide(const char* text) {
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(size > 0 ? static_cast<size_t>(size) : 1, L'\0');
    if (size > 0) ::MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), size);
    return wide.c_str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "frames") == 0) {
        for (int i = 2; i < argc; ++i) {
            const HWND window = ::FindWindowW(nullptr, Wide(argv[i]).c_str());
            RECT frame{};
            DWORD pid = 0;
            if (window == nullptr || !::GetWindowRect(window, &frame) ||
                ::GetWindowThreadProcessId(window, &pid) == 0)
                std::printf("none\n");
            else
                std::printf("%lu %ld %ld %ld %ld\n", static_cast<unsigned long>(pid), frame.left, frame.top,
                            frame.right, frame.bottom);
        }
        return 0;
    }
    std::printf("%lu\n", static_cast<unsigned long>(::GetCurrentProcessId()));
    std::fflush(stdout);
    char buffer[64];
    DWORD read = 0;
    while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &read, nullptr) && read > 0) {
    }
    return 0;
}
