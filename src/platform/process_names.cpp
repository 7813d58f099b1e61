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

std::u16string CommandLineShown(std::string_view cmdline, size_t limit) {
    while (!cmdline.empty() && cmdline.back() == '\0') cmdline.remove_suffix(1);
    std::u16string text = DecodeUtf8(cmdline);
    for (char16_t& c : text)
        if (c == u'\0') c = u' ';
    if (text.size() > limit) {
        text.resize(limit >= 3 ? limit - 3 : 0);
        // A cut between the halves of a surrogate pair would leave half a character.
        if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) text.pop_back();
        text += u"...";
    }
    return text;
}
