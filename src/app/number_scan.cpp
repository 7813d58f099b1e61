#include "app/number_scan.h"

#include "platform/ascii_text.h"

namespace {

// ------------------------------------------------------------- scanning

bool IsBlank(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

enum class NumberScan { Read, NoNumber, TooLong };

// Reads an optional sign and decimal digits at `pos`. The magnitude must fit
// 32 bits: up to 2^31 for a signed conversion (2^31 only negated), up to
// 2^32 - 1 for an unsigned one.
NumberScan ScanNumber(std::u16string_view input, size_t& pos, bool isSigned, int64_t& value) {
    bool negative = false;
    if (pos < input.size() && (input[pos] == u'+' || input[pos] == u'-')) {
        negative = input[pos] == u'-';
        ++pos;
    }
    if (pos >= input.size() || !IsAsciiDigit(input[pos])) return NumberScan::NoNumber;
    const uint64_t limit = isSigned ? (negative ? 0x80000000ull : 0x7FFFFFFFull) : 0xFFFFFFFFull;
    uint64_t magnitude = 0;
    bool tooLong = false;
    for (; pos < input.size() && IsAsciiDigit(input[pos]); ++pos) {
        if (tooLong) continue;
        magnitude = magnitude * 10 + static_cast<uint64_t>(input[pos] - u'0');
        if (magnitude > limit) tooLong = true;
    }
    if (tooLong) return NumberScan::TooLong;
    value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return NumberScan::Read;
}

bool IsConversion(std::u16string_view format, size_t f) {
    return format[f] == u'%' && f + 1 < format.size() && (format[f + 1] == u'd' || format[f + 1] == u'u');
}

// Whether the input from `pos` holds nothing the format from `f` would not
// take with all its remaining fields empty: its separators and blanks, up to
// the end of the input.
bool OnlyEmptyFieldsFollow(std::u16string_view input, size_t pos, std::u16string_view format, size_t f) {
    const auto skipBlanks = [&] {
        while (pos < input.size() && IsBlank(input[pos])) ++pos;
    };
    for (; f < format.size() && pos < input.size(); ++f) {
        if (IsBlank(format[f])) {
            skipBlanks();
        } else if (IsConversion(format, f)) {
            ++f;
            skipBlanks();
        } else if (input[pos] == format[f]) {
            ++pos;
        } else {
            return false;
        }
    }
    skipBlanks();
    return pos == input.size();
}

}  // namespace

ScanResult ScanNumbers(std::u16string_view input, std::u16string_view format,
                       std::initializer_list<ScanTarget> targets) {
    ScanResult result;
    size_t pos = 0;
    auto target = targets.begin();
    // Where the format goes on once the scan has stopped; npos: the rest
    // cannot be accounted for (a lone sign, a target missing).
    size_t rest = std::u16string_view::npos;
    size_t f = 0;
    for (; f < format.size(); ++f) {
        const char16_t fc = format[f];
        if (IsBlank(fc)) {
            while (pos < input.size() && IsBlank(input[pos])) ++pos;
            continue;
        }
        if (!IsConversion(format, f)) {
            if (pos >= input.size() || input[pos] != fc) {
                rest = f;
                break;
            }
            ++pos;
            continue;
        }
        const bool isSigned = format[++f] == u'd';
        while (pos < input.size() && IsBlank(input[pos])) ++pos;
        if (pos >= input.size()) {
            if (result.read == 0 && !result.overflow) result.read = -1;
            rest = f + 1;
            break;
        }
        if (target == targets.end()) break;
        const bool signedNumber = input[pos] == u'+' || input[pos] == u'-';
        int64_t value = 0;
        const NumberScan scan = ScanNumber(input, pos, isSigned, value);
        if (scan == NumberScan::TooLong) {
            // Its field is left alone; the scan goes on, so that the caller
            // can tell a well-formed value with a huge number from garbage.
            if (!result.overflow) result.overflowAt = static_cast<int>(target - targets.begin());
            result.overflow = true;
            result.sign = result.sign || signedNumber;
            ++target;
            continue;
        }
        if (scan == NumberScan::NoNumber) {
            // An empty field: what follows must be empty too. A lone sign is
            // not empty.
            if (!signedNumber) rest = f + 1;
            break;
        }
        if (isSigned) {
            auto* out = std::get_if<int32_t*>(&*target);
            if (out == nullptr) break;
            **out = static_cast<int32_t>(value);
        } else {
            auto* out = std::get_if<uint32_t*>(&*target);
            if (out == nullptr) break;
            // A negated unsigned number wraps modulo 2^32, as scanf's does.
            **out = static_cast<uint32_t>(static_cast<uint64_t>(value));
        }
        result.sign = result.sign || signedNumber;
        ++target;
        ++result.read;
    }
    if (f >= format.size()) rest = format.size();
    result.whole = rest != std::u16string_view::npos && OnlyEmptyFieldsFollow(input, pos, format, rest);
    return result;
}
