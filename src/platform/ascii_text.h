// ASCII letters and digits in UTF-16 texts. Names whose letters are ASCII
// (options, counter names, registry names) are compared as whole texts with
// the ASCII letter case ignored; numbers are read from ASCII digits only,
// and written in them.
#pragma once

#include <string>
#include <string_view>

inline bool IsAsciiDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// A number in decimal digits, after a '-' when it is negative.
inline std::u16string DecimalText(long long value) {
    std::u16string text;
    for (char c : std::to_string(value)) text.push_back(static_cast<char16_t>(c));
    return text;
}

inline bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    const auto lower = [](char16_t c) {
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
    };
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}
