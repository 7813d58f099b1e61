/*
 * Converts text between UTF-8 and UTF-16, putting U+FFFD in place of malformed input instead of
 * reporting an error, so a round trip may not restore the source. The decoder checks every byte of
 * a sequence, while the cut function looks only at a few bytes around the limit and validates
 * nothing. The functions share no state.
 */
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
        // Narrowing the second byte is enough to refuse these overlong forms, surrogates and too
        // large values, so a completed code needs no further check.
        uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
        // C0 and C1 could only start overlong forms of ASCII, so they go to the last branch.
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
        // Only accepted bytes are skipped. The byte that broke the sequence is read again as a
        // lead, so E2 41 gives U+FFFD and then A.
        i += used;
        if (used < length) {
            out.push_back(Replacement);
            continue;
        }
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600, whose upper bits 0x3D and lower ten bits 0x200 give D83D
            // DE00.
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

std::string EncodeUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto put = [&out](uint32_t byte) { out.push_back(static_cast<char>(byte)); };
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00u);
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        if (code < 0x80) {
            put(code);
        } else if (code < 0x800) {
            put(0xC0 | (code >> 6));
            put(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            put(0xE0 | (code >> 12));
            put(0x80 | ((code >> 6) & 0x3F));
            put(0x80 | (code & 0x3F));
        } else {
            put(0xF0 | (code >> 18));
            put(0x80 | ((code >> 12) & 0x3F));
            put(0x80 | ((code >> 6) & 0x3F));
            put(0x80 | (code & 0x3F));
        }
    }
    return out;
}

size_t Utf8PrefixLength(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text.size();
    // Step back over the continuation bytes the cut would separate from
    // their lead byte (at most three), and over that lead byte.
    size_t cut = maxBytes;
    // text[cut] is the first byte left out; it exists because the text is longer than maxBytes.
    size_t back = 0;
    while (cut > 0 && back < 3 && (static_cast<uint8_t>(text[cut]) & 0xC0) == 0x80) {
        --cut;
        ++back;
    }
    const auto lead = static_cast<uint8_t>(text[cut]);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // For 61 E2 82 AC and a limit of 3, cut steps back to 1, and 1 + 3 exceeds 3, so the result is
    // 1. A stray continuation byte counts as length 1 and never shortens the result.
    if (back > 0 && cut + length > maxBytes) return cut;
    return maxBytes;  // not inside a character: cut where asked
}
