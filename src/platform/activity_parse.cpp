#include "platform/activity_parse.h"

#include <array>
#include <charconv>
#include <span>
#include <string>

namespace platform {

namespace {

// Splits off the next line (without its newline).
std::string_view NextLine(std::string_view& text) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    return line;
}

// Splits off the next blank-separated word.
std::string_view NextWord(std::string_view& text) {
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        text = {};
        return {};
    }
    text.remove_prefix(start);
    const size_t end = text.find_first_of(" \t");
    const std::string_view word = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end);
    return word;
}

// Decimal digits and nothing else; from_chars refuses an empty word too.
bool ToNumber(std::string_view word, uint64_t& value) {
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc{} && end == word.data() + word.size();
}

// Fills values from the words of a line; false if any is missing.
bool ReadNumbers(std::string_view& line, std::span<uint64_t> values) {
    for (uint64_t& value : values)
        if (!ToNumber(NextWord(line), value)) return false;
    return true;
}

// Counters are sums of counters that may wrap; the sums wrap the same way
// and the rules read every fall as a reset.
uint64_t Sum(std::span<const uint64_t> values) {
    uint64_t sum = 0;
    for (uint64_t value : values) sum += value;
    return sum;
}

}  // namespace

bool ParseProcStatCpu(std::string_view text, uint64_t& busy, uint64_t& total) {
    while (!text.empty()) {
        std::string_view line = NextLine(text);
        if (NextWord(line) != "cpu") continue;
        // user nice system idle iowait irq softirq steal: guest time is
        // already counted in user and nice, so the fields after are left out.
        // A kernel without the later fields leaves them 0.
        std::array<uint64_t, 8> fields{};
        size_t read = 0;
        while (read < fields.size() && ToNumber(NextWord(line), fields[read])) ++read;
        if (read < 4) return false;
        total = Sum(fields);
        busy = total - fields[3] - fields[4];
        return true;
    }
    return false;
}

bool ParseProcNetDev(std::string_view text, std::vector<DeviceBytes>& interfaces) {
    interfaces.clear();
    if (NextLine(text).empty() || text.empty()) return false;
    NextLine(text);
    while (!text.empty()) {
        std::string_view line = NextLine(text);
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view head = line.substr(0, colon);
        const std::string_view name = NextWord(head);
        std::string_view rest = line.substr(colon + 1);
        // Received: bytes packets errs drop fifo frame compressed multicast;
        // then sent, bytes first.
        std::array<uint64_t, 9> fields{};
        if (name.empty() || name == "lo" || !ReadNumbers(rest, fields)) continue;
        interfaces.push_back({std::string(name), fields[0] + fields[8]});
    }
    return true;
}

void ParseProcDiskStats(std::string_view text, std::vector<DeviceBytes>& devices) {
    devices.clear();
    constexpr uint64_t SectorBytes = 512;
    while (!text.empty()) {
        std::string_view line = NextLine(text);
        std::array<uint64_t, 2> numbers{};
        if (!ReadNumbers(line, numbers)) continue;  // major, minor
        // The name, then reads merged sectors-read ms writes merged
        // sectors-written; a line without a name has no numbers after it.
        const std::string_view name = NextWord(line);
        std::array<uint64_t, 7> fields{};
        if (!ReadNumbers(line, fields)) continue;
        devices.push_back({std::string(name), (fields[2] + fields[6]) * SectorBytes});
    }
}

}  // namespace platform
