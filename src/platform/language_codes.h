// Language codes ("it", "de_AT") and the system's primary language ids
// (0x10 is Italian), for the languages Halvane has texts in. Pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

constexpr uint16_t PrimaryEnglish = 0x09;

// The language part of a locale name: "it_IT.UTF-8@euro" and "it" give
// "it", "de_AT" gives "de"; "C", "POSIX" and a name that is no language
// code give "".
std::string LanguageOfLocale(std::string_view locale);

// The primary language id of a language code ("it", "de_AT"), or none for a
// language the table does not know.
std::optional<uint16_t> PrimaryLanguageOf(std::string_view language);

// The language code of a language id (its low 10 bits), or "" for one the
// table does not know.
std::string LanguageCodeOf(uint16_t languageId);

}  // namespace platform
