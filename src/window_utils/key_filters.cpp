#include "window_utils/key_filters.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>

namespace keyfilter {

namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool IsClipboardKey(char16_t key) {
    return key == KeyCopy || key == KeyPaste || key == KeyCut;
}

size_t Caret(const TEditState& edit) {
    return std::min(edit.SelStart, edit.Text.size());
}

// The text without its selection.
std::u16string Rest(const TEditState& edit) {
    const size_t start = Caret(edit);
    const size_t length = std::min(edit.SelLength, edit.Text.size() - start);
    std::u16string rest(edit.Text);
    rest.erase(start, length);
    return rest;
}

bool HoldsSign(const std::u16string& text) {
    return text.find_first_of(u"+-") != std::u16string::npos;
}

TFilterResult Pass(char16_t key) {
    return {key, false};
}
constexpr TFilterResult RejectWithSound{0, true};

// Skips the digits from pos on and returns how many there were.
size_t SkipDigits(std::u16string_view text, size_t& pos) {
    const size_t start = pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    return pos - start;
}

}  // namespace

bool ParseFloat(std::u16string_view text, char16_t decimalSeparator, double& value) {
    // The grammar is checked here; from_chars then gives the value of the
    // same number written in ASCII with ".", whatever the C locale says.
    size_t pos = 0;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) ++pos;
    size_t digits = SkipDigits(text, pos);
    size_t separatorAt = std::u16string_view::npos;
    if (pos < text.size() && text[pos] == decimalSeparator) {
        separatorAt = pos++;
        digits += SkipDigits(text, pos);
    }
    if (digits == 0) return false;
    if (pos < text.size() && (text[pos] == u'E' || text[pos] == u'e')) {
        ++pos;
        if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) ++pos;
        if (SkipDigits(text, pos) == 0) return false;
    }
    if (pos != text.size()) return false;

    std::string ascii;
    ascii.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == 0 && text[i] == u'+') continue;  // from_chars takes no "+"
        ascii.push_back(i == separatorAt ? '.' : static_cast<char>(text[i]));
    }
    double parsed = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), parsed);
    if (error != std::errc() || end != ascii.data() + ascii.size()) return false;
    value = parsed;
    return true;
}

TFilterResult FilterFloatKey(const TEditState& edit, char16_t key, bool nonNegative) {
    if (IsClipboardKey(key) || key == KeyBackspace) return Pass(key);
    if (key == u'e') key = u'E';
    // The key goes in at the caret with the selection left in place: the
    // test is of the text as it would read without the selection replaced.
    std::u16string candidate(edit.Text);
    candidate.insert(Caret(edit), 1, key);
    double value = 0;
    if (!ParseFloat(candidate, edit.DecimalSeparator, value)) return RejectWithSound;
    if (nonNegative && value < 0) return {0, false};
    return Pass(key);
}

TFilterResult FilterDecimalKey(const TEditState& edit, char16_t key, bool unsignedOnly) {
    if (IsClipboardKey(key) || IsDigit(key) || key == KeyBackspace) return Pass(key);
    if (key == u'.') key = edit.DecimalSeparator;
    const std::u16string rest = Rest(edit);
    bool passes = false;
    if (key == edit.DecimalSeparator)
        passes = rest.find(edit.DecimalSeparator) == std::u16string::npos;
    else if (key == u'+' || (key == u'-' && !unsignedOnly))
        passes = Caret(edit) == 0 && !HoldsSign(rest);
    return passes ? Pass(key) : RejectWithSound;
}

TFilterResult FilterIntegerKey(const TEditState& edit, char16_t key, bool unsignedOnly) {
    if (IsClipboardKey(key) || IsDigit(key) || key == KeyBackspace) return Pass(key);
    if (unsignedOnly || (key != u'+' && key != u'-') || Caret(edit) != 0) return RejectWithSound;
    return HoldsSign(Rest(edit)) ? RejectWithSound : Pass(key);
}

}  // namespace keyfilter
