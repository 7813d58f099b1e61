// The key filters of edit boxes that hold numbers, as plain rules: the box's
// text, caret and selection, the locale's decimal separator and the typed
// character go in; the character to insert (changed, or 0 to reject it) and
// whether the reject sound plays come out. The window side, which reads a
// QLineEdit and applies the answer, is in key_filter_edit.h.
#pragma once

#include <cstddef>
#include <string_view>

namespace keyfilter {

// The characters a keyboard types for the clipboard keys and Backspace.
constexpr char16_t KeyCopy = 3;    // Ctrl+C
constexpr char16_t KeyPaste = 22;  // Ctrl+V
constexpr char16_t KeyCut = 24;    // Ctrl+X
constexpr char16_t KeyBackspace = 8;

// What a filter sees of the edit box. A caret or selection past the end of
// the text is taken as reaching the end.
struct TEditState {
    std::u16string_view Text;
    size_t SelStart = 0;  // the caret: where the selection starts, 0-based
    size_t SelLength = 0;
    char16_t DecimalSeparator = u'.';  // the locale's
};

struct TFilterResult {
    char16_t Key = 0;    // the character to insert; 0 rejects the key
    bool Sound = false;  // whether the reject sound plays
};

// Passes 3, 22, 24 and Backspace. Any other key, "e" turned into "E" first,
// is inserted at the caret (the selection stays in place) and the result
// must parse as a number (ParseFloat), else the key is rejected with the
// sound; with nonNegative, a value below 0 is rejected without it.
TFilterResult FilterFloatKey(const TEditState& edit, char16_t key, bool nonNegative);

// Passes 3, 22, 24, digits and Backspace. "." becomes the locale's separator,
// which passes unless the rest (the text without its selection) holds one.
// "+" passes only at caret 0 when the rest holds no sign, and so does "-"
// unless unsignedOnly. Every other key is rejected; a rejection sounds.
TFilterResult FilterDecimalKey(const TEditState& edit, char16_t key, bool unsignedOnly);

// Passes 3, 22, 24, digits and Backspace. "+" and "-" pass only when
// unsignedOnly is false, at caret 0, and when the rest holds no sign. Every
// other key is rejected; a rejection sounds.
TFilterResult FilterIntegerKey(const TEditState& edit, char16_t key, bool unsignedOnly);

// Whether text is a floating-point number written with the given decimal
// separator: an optional sign, digits with at most one separator (at least
// one digit in all), and an optional exponent ("E" or "e", an optional sign,
// digits). No blanks, no thousands separators. A number that a double cannot
// hold (beyond about 1.8E308, or not zero and below about 4.9E-324) does not
// parse. Never throws; value is set when it parses.
bool ParseFloat(std::u16string_view text, char16_t decimalSeparator, double& value);

}  // namespace keyfilter
