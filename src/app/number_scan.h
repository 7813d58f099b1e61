// The wide scanf the option values are read with.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <variant>

// The wide scanf the option values are read with, over a format of literal
// characters, blanks and the conversions %d (signed 32-bit) and %u (unsigned
// 32-bit, a minus sign wrapping as the C library does). Each conversion skips
// leading blanks and accepts a sign; whatever follows the last number read is
// ignored. `read` counts the numbers stored, or is -1 when the input ended
// before the first conversion. A number whose digits do not fit 32 bits sets
// `overflow` (and `overflowAt`, the index of the first such conversion) and
// is not stored nor counted; the scan goes on after it.
//
// Beside what scanf tells, the result says whether the scan left anything
// unread (`whole`) and whether a number carried a sign (`sign`), so that a
// caller can refuse "0:30" read by "%d" as 0, or "-1" read by "%u".
struct ScanResult {
    int read = 0;
    bool overflow = false;
    int overflowAt = -1;
    // Nothing but blanks, and the separators of fields left empty at the
    // end of the format ("10::" read by "%d:%d:%d"), follows the last number.
    bool whole = false;
    bool sign = false;  // a number read had a + or - in front
    // Written as the format is: at least one number (too long or not), every
    // character of the input accounted for, and no sign.
    bool WellFormed() const { return (read > 0 || overflow) && whole && !sign; }
    // Well formed, and every number fits its 32 bits.
    bool Exact() const { return WellFormed() && !overflow; }
};
// One target per conversion, in format order: int32_t* for %d, uint32_t* for
// %u. A target of the other type stops the scan there.
using ScanTarget = std::variant<int32_t*, uint32_t*>;
ScanResult ScanNumbers(std::u16string_view input, std::u16string_view format,
                       std::initializer_list<ScanTarget> targets);
