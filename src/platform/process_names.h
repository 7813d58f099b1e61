// The name a Linux process is listed by.
#pragma once

#include <string>
#include <string_view>

// The name a user knows a process by, from its command line (NUL-separated
// words, UTF-8) and its kernel short name: the base name of the first word,
// else the short name. A title rewritten into one string ("sshd: user")
// gives its first word.
std::u16string ProcessDisplayName(std::string_view cmdline, std::string_view comm);
