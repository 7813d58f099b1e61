// The language of every text in the program, chosen once at start.
#pragma once

#include <cstdint>

// The system default language id masked to its primary language.
extern uint16_t LanguageId;
constexpr uint16_t LangItalian = 0x10;
inline bool Italian() { return LanguageId == LangItalian; }
// Picks the English or the Italian form of a text by LanguageId.
inline const char16_t* Tr(const char16_t* english, const char16_t* italian) {
    return Italian() ? italian : english;
}
