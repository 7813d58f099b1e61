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

}  // namespace

ScanResult ScanNumbers(std::u16string_view input, std::u16string_view format,
                       std::initializer_list<ScanTarget> targets) {
    ScanResult result;
    size_t pos = 0;
    auto target = targets.begin();
    for (size_t f = 0; f < format.size(); ++f) {
        const char16_t fc = format[f];
        if (IsBlank(fc)) {
            while (pos < input.size() && IsBlank(input[pos])) ++pos;
            continue;
        }
        const bool conversion =
            fc == u'%' && f + 1 < format.size() && (format[f + 1] == u'd' || format[f + 1] == u'u');
        if (!conversion) {
            if (pos >= input.size()) break;
            if (input[pos] != fc) break;
            ++pos;
            continue;
        }
        const bool isSigned = format[++f] == u'd';
        while (pos < input.size() && IsBlank(input[pos])) ++pos;
        if (pos >= input.size()) {
            if (result.read == 0) result.read = -1;
            break;
        }
        if (target == targets.end()) break;
        int64_t value = 0;
        const NumberScan scan = ScanNumber(input, pos, isSigned, value);
        if (scan == NumberScan::TooLong) {
            result.overflow = true;
            break;
        }
        if (scan == NumberScan::NoNumber) break;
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
        ++target;
        ++result.read;
    }
    return result;
}
