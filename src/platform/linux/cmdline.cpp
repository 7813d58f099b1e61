/*
 * Turns the program's arguments into UTF-16 strings, stopping at argc or a null entry, and tells
 * whether standard output is a terminal.
 */
#include <unistd.h>

#include <cstring>

#include "platform/platform.h"
#include "platform/utf8.h"

namespace platform {

std::vector<std::u16string> CommandLineArguments(int argc, char** argv) {
    std::vector<std::u16string> args;
    for (int i = 0; i < argc && argv[i] != nullptr; ++i)
        args.push_back(DecodeUtf8(std::string_view(argv[i], std::strlen(argv[i]))));
    return args;
}

bool StandardOutputIsTerminal() {
    return isatty(STDOUT_FILENO) == 1;
}

}  // namespace platform
