#include "platform/utf8.h"

#include <cstdint>

std::u16string DecodeUtf8(std::string_view text) {
    constexpr char16_t Replacement = 0xFFFD;
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        size_t length = 0;
        uint32_t code = 0;
        uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
            if (lead == 0xE0) low = 0xA0;   // overlong
            if (lead == 0xED) high = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
            if (lead == 0xF0) low = 0x90;   // overlong
            if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
        } else {
            out.push_back(Replacement);
            ++i;
            continue;
        }
        size_t used = 1;
        for (; used < length && i + used < text.size(); ++used) {
            const auto c = static_cast<uint8_t>(text[i + used]);
            const uint8_t min = used == 1 ? low : 0x80, max = used == 1 ? high : 0xBF;
            if (c < min || c > max) break;
            code = (code << 6) | (c & 0x3Fu);
        }
        i += used;
        if (used < length) {
            out.push_back(Replacement);
            continue;
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}
