// The command line as the process received it, split by the system's rules
// (double quotes group words, backslashes escape quotes), so the program sees
// the same arguments as any other Windows program given the same line.
#include <windows.h>
// After <windows.h>, whose types it uses.
#include <shellapi.h>

#include <io.h>

#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "platform/windows/wide_text.h"

namespace platform {

namespace {

// Frees the array CommandLineToArgvW allocated.
struct ArgumentArray {
    wchar_t** args = nullptr;
    ~ArgumentArray() {
        if (args != nullptr) ::LocalFree(args);
    }
};

// The C runtime's own split, in the ANSI code page.
std::u16string FromAnsi(const char* arg) {
    const int length = static_cast<int>(std::strlen(arg));
    if (length == 0) return {};
    const int size = ::MultiByteToWideChar(CP_ACP, 0, arg, length, nullptr, 0);
    if (size <= 0) return {};
    std::wstring wide(static_cast<size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, arg, length, wide.data(), size);
    return Utf16Text(wide.c_str());
}

}  // namespace

std::vector<std::u16string> CommandLineArguments(int argc, char** argv) {
    std::vector<std::u16string> out;
    int count = 0;
    ArgumentArray split;
    split.args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (split.args != nullptr) {
        for (int i = 0; i < count; ++i) out.push_back(Utf16Text(split.args[i]));
        return out;
    }
    // Out of memory for the split: the options must still be the user's, so
    // the C runtime's arguments stand in (non-ANSI characters are lost).
    for (int i = 0; i < argc && argv != nullptr && argv[i] != nullptr; ++i) out.push_back(FromAnsi(argv[i]));
    return out;
}

// A windowed program has no console of its own; one started from a console
// with its output redirected to it still has a character device there.
bool StandardOutputIsTerminal() {
    return _isatty(_fileno(stdout)) != 0;
}

}  // namespace platform
