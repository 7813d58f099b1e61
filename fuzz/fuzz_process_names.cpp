// Fuzzes the names the process table lists processes by and the command
// lines it shows, from a process's own command line and short name (any
// bytes, any encoding): the first byte splits the input between the two and
// picks the shown length.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/process_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t split = data[0] % size;
    const std::string cmdline(reinterpret_cast<const char*>(data + 1), split);
    const std::string comm(reinterpret_cast<const char*>(data + 1 + split), size - 1 - split);
    (void)ProcessDisplayName(cmdline, comm);
    const size_t limit = data[0];
    const std::u16string shown = CommandLineShown(cmdline, limit);
    // Never longer than asked for, in characters (a surrogate pair is one).
    size_t characters = 0;
    for (const char16_t unit : shown) characters += (unit & 0xFC00) != 0xDC00;
    if (characters > limit && limit >= 3) __builtin_trap();
    return 0;
}
