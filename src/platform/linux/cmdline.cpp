#include "platform/platform.h"

namespace platform {

namespace {

constexpr char16_t Replacement = 0xFFFD;

// Appends the UTF-16 form of one argument decoded as UTF-8. Each ill-formed
// sequence (a stray continuation byte, a truncated or overlong sequence, a
// surrogate or a value past U+10FFFF) becomes one U+FFFD per maximal subpart,
// as the Unicode standard recommends.
void AppendUtf8(const unsigned char* s, std::u16string& out) {
    while (*s != 0) {
        const unsigned char lead = *s;
        if (lead < 0x80) {
            out.push_back(lead);
            ++s;
            continue;
        }
        int length = 0;
        uint32_t code = 0;
        unsigned char low = 0x80, high = 0xBF;  // range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;   // overlong
            if (lead == 0xED) high = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
            if (lead == 0xF0) low = 0x90;   // overlong
            if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
        } else {
            out.push_back(Replacement);
            ++s;
            continue;
        }
        int used = 1;
        for (; used < length; ++used) {
            const unsigned char c = s[used];
            const unsigned char min = used == 1 ? low : 0x80, max = used == 1 ? high : 0xBF;
            if (c < min || c > max) break;
            code = (code << 6) | (c & 0x3F);
        }
        s += used;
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
}

}  // namespace

std::vector<std::u16string> CommandLineArguments(int argc, char** argv) {
    std::vector<std::u16string> args;
    for (int i = 0; i < argc && argv[i] != nullptr; ++i) {
        std::u16string arg;
        AppendUtf8(reinterpret_cast<const unsigned char*>(argv[i]), arg);
        args.push_back(std::move(arg));
    }
    return args;
}

}  // namespace platform
