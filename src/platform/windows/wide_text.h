// The Windows backend's text conversions. wchar_t is UTF-16 on Windows, as
// char16_t is, so the two convert unit by unit.
#pragma once

#include <windows.h>

#include <string>

namespace platform {

inline std::wstring WideText(const std::u16string& text) {
    return std::wstring(text.begin(), text.end());
}

inline std::u16string Utf16Text(const wchar_t* text) {
    std::u16string out;
    for (; text != nullptr && *text != L'\0'; ++text) out.push_back(static_cast<char16_t>(*text));
    return out;
}

// UTF-8 for the texts the platform layer hands out; unpaired surrogates
// become U+FFFD.
inline std::string Utf8Text(const wchar_t* text, int length) {
    if (text == nullptr || length <= 0) return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string out(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

}  // namespace platform
