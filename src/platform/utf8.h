// The one UTF-8 decoder of the program: command-line arguments and the
// names read from /proc go through it.
#pragma once

#include <string>
#include <string_view>

// UTF-8 to UTF-16. Each ill-formed sequence (a stray continuation byte, a
// truncated or overlong sequence, a surrogate or a value past U+10FFFF)
// becomes one U+FFFD per maximal subpart, as the Unicode standard
// recommends: the truncated E2 82 is one U+FFFD, the stray 82 82 two.
std::u16string DecodeUtf8(std::string_view text);
