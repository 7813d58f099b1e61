// The name a Linux process is listed by, and the command line it is shown
// with.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The name a user knows a process by, from its command line (NUL-separated
// words, UTF-8) and its kernel short name: the base name of the first word,
// else the short name. A title rewritten into one string ("sshd: user")
// gives its first word.
std::u16string ProcessDisplayName(std::string_view cmdline, std::string_view comm);

// The command line a user is shown for a process, from its NUL-separated
// words (UTF-8): the words joined by blanks, at most limit characters, a
// longer one cut to limit - 3 and ended with "...".
std::u16string CommandLineShown(std::string_view cmdline, size_t limit);
