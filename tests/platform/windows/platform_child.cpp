// The child process of the Windows backend's tests. Its first argument says
// what it does:
//   hold      writes "holding" once it runs, then blocks until its standard
//             input ends (the test closes the pipe)
//   args      writes the arguments the platform layer gives it, one a line,
//             each UTF-16 unit as four hexadecimal digits
//   language  writes the system default language id, in hexadecimal
//   mark-hold T
//             claims the mark of a running countdown, writes "first" or
//             "second", serves it as a countdown titled T (MarkDescription)
//             whose window is MarkFrame round MarkClient, writes "serving",
//             and answers until asked to give way: it then writes "giving
//             way" and ends a second later, as a window that closes takes a
//             while
//   mark-beside T
//             as mark-hold T, keeping the mark once the first has ended
//   mark-claim
//             claims the mark, writes "first" or "second", serves nothing and
//             blocks until its standard input ends
//   mark-replace T
//             claims the mark, asks its holder and has it give way, writes
//             "replaced" or "not replaced", then goes on as mark-hold T
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "support/windows/mark_child.h"

namespace {

void WriteLine(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

void BlockUntilInputEnds() {
    char buffer[64];
    DWORD read = 0;
    while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &read, nullptr) && read > 0) {
    }
}

// Serves the mark from this thread's message loop until asked to give way.
int ServeMark(const char* title) {
    const platform::CountdownHolder me{0, halvane_test::MarkDescription(title), halvane_test::MarkFrame,
                                       halvane_test::MarkClient};
    const platform::BusSlotPtr served = platform::ServeCountdownMark(
        nullptr, [me] { return me; },
        [] {
            WriteLine("giving way");
            ::PostQuitMessage(0);
        });
    if (!served) return 3;
    WriteLine("serving");
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
    ::Sleep(1000);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string mode = argv[1];
    if (mode == "mark-hold" || mode == "mark-beside" || mode == "mark-claim" || mode == "mark-replace") {
        WriteLine(platform::ClaimCountdownMark(nullptr, mode == "mark-beside") ? "first" : "second");
        if (mode == "mark-claim") {
            BlockUntilInputEnds();
            return 0;
        }
        if (argc < 3) return 2;
        if (mode == "mark-replace") {
            const bool replaced =
                platform::AskCountdownHolder(nullptr).has_value() && platform::TakeOverCountdownMark(nullptr);
            WriteLine(replaced ? "replaced" : "not replaced");
        }
        return ServeMark(argv[2]);
    }
    if (std::strcmp(argv[1], "hold") == 0) {
        WriteLine("holding");
        BlockUntilInputEnds();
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
