#include "platform/process_names.h"

#include "platform/utf8.h"

std::u16string ProcessDisplayName(std::string_view cmdline, std::string_view comm) {
    std::string_view word = cmdline.substr(0, cmdline.find('\0'));
    // A program that rewrote its title into one string ("sshd: user@pts/0")
    // leaves only NULs after it; its first blank-separated word is the name.
    const bool rewritten = cmdline.find_first_not_of('\0', word.size()) == std::string_view::npos;
    if (rewritten && word.find(' ') != std::string_view::npos) {
        word = word.substr(0, word.find(' '));
        if (!word.empty() && word.back() == ':') word.remove_suffix(1);
    }
    const size_t slash = word.rfind('/');
    if (slash != std::string_view::npos) word.remove_prefix(slash + 1);
    if (word.empty()) {
        word = comm;
        while (!word.empty() && word.back() == '\n') word.remove_suffix(1);
    }
    return DecodeUtf8(word);
}
