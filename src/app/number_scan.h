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
// before the first conversion. A number whose digits do not fit 32 bits
// stops the scan with `overflow` set; its field is left alone.
struct ScanResult {
    int read = 0;
    bool overflow = false;
    // A scan that read no number at all, or met a number too long, failed.
    bool Failed() const { return read <= 0 || overflow; }
};
// One target per conversion, in format order: int32_t* for %d, uint32_t* for
// %u. A target of the other type stops the scan there.
using ScanTarget = std::variant<int32_t*, uint32_t*>;
ScanResult ScanNumbers(std::u16string_view input, std::u16string_view format,
                       std::initializer_list<ScanTarget> targets);
