/*
 * Reads small /proc files and picks single values out of their text. For a numeric stat field the
 * line is cut after its last ')', Field walks the blank-separated rest, and Number converts the
 * piece found. A failure at a step comes back as an empty optional, or as false from
 * IsKernelThread. The views returned point into the caller's text and must not outlive it.
 */
#include "platform/linux/proc_files.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>

namespace platform {

std::optional<std::string> ReadProcFile(int dir, const char* name, size_t limit) {
    const int fd = ::openat(dir, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string text;
    char chunk[4096];
    // One read may return less than the whole file, so reading goes on until end of file or limit
    // bytes; an error midway discards what was read.
    while (text.size() < limit) {
        const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, limit - text.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

std::optional<std::string_view> StatFieldsAfterName(std::string_view stat) {
    const size_t paren = stat.rfind(')');
    if (paren == std::string_view::npos) return std::nullopt;
    return stat.substr(paren + 1);
}

std::optional<std::string_view> StatShortName(std::string_view stat) {
    const size_t open = stat.find('(');
    const size_t close = stat.rfind(')');
    // In ") (" both are found but in the wrong order, and the length below would wrap round.
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return std::nullopt;
    return stat.substr(open + 1, close - open - 1);
}

namespace {

// The n-th blank-separated field of fields (field 3 of the line is the first).
std::optional<std::string_view> Field(std::string_view fields, int n) {
    for (int i = 3;; ++i) {
        const size_t start = fields.find_first_not_of(' ');
        if (start == std::string_view::npos) return std::nullopt;
        fields.remove_prefix(start);
        // The last field has no blank after it: find gives npos, which min cuts to what remains,
        // newline included.
        const size_t end = std::min(fields.find(' '), fields.size());
        if (i == n) return fields.substr(0, end);
        fields.remove_prefix(end);
    }
}

std::optional<uint64_t> Number(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    uint64_t value = 0;
    const char* end = text->data() + text->size();
    // For an unsigned value from_chars accepts no sign, so "-1" fails, as does a number beyond 64
    // bits.
    const auto [ptr, ec] = std::from_chars(text->data(), end, value);
    if (ec != std::errc() || ptr == text->data()) return std::nullopt;
    // A line ends in a newline; anything else after the digits is no number.
    if (ptr != end && *ptr != '\n') return std::nullopt;
    return value;
}

}  // namespace

std::optional<uint64_t> StatStartTime(std::string_view stat) {
    const auto fields = StatFieldsAfterName(stat);
    if (!fields) return std::nullopt;
    return Number(Field(*fields, 22));
}

bool IsKernelThread(std::string_view stat) {
    constexpr uint64_t PfKthread = 0x00200000;
    const auto fields = StatFieldsAfterName(stat);
    if (!fields) return false;
    const auto ppid = Number(Field(*fields, 4));
    const auto flags = Number(Field(*fields, 9));
    if (!ppid || !flags) return false;
    // kthreadd itself has parent 0, so only the flag finds it.
    return (*flags & PfKthread) != 0 || *ppid == 2;
}

std::optional<uint32_t> LastCreatedPid(std::string_view loadavg) {
    // For "0.10 0.20 0.30 1/234 5678\n" the piece after this blank is "5678\n", which Number reads
    // as 5678.
    const size_t blank = loadavg.rfind(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    const auto pid = Number(loadavg.substr(blank + 1));
    if (!pid || *pid > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(*pid);
}

}  // namespace platform
