// The one UTF-8 decoder of the program: command-line arguments and the
// names read from /proc go through it. Beside it the encoder, and where a
// UTF-8 text may be cut.
#pragma once

#include <string>
#include <string_view>

// UTF-8 to UTF-16. Each ill-formed sequence (a stray continuation byte, a
// truncated or overlong sequence, a surrogate or a value past U+10FFFF)
// becomes one U+FFFD per maximal subpart, as the Unicode standard
// recommends: the truncated E2 82 is one U+FFFD, the stray 82 82 two.
std::u16string DecodeUtf8(std::string_view text);

// UTF-16 to UTF-8. An unpaired surrogate becomes U+FFFD.
std::string EncodeUtf8(std::u16string_view text);

// The length of the longest start of text with at most maxBytes bytes that
// does not end inside a multi-byte character (a cut never leaves the lead
// byte of a character without its continuation bytes).
size_t Utf8PrefixLength(std::string_view text, size_t maxBytes);
