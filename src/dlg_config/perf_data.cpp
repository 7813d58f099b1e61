/*
 * Turns two raw buffers of performance data into the (name, id) pairs of the running processes.
 * FindProcessCounters scans the counter-name table first. The process index it finds names the
 * object to query, and the id process index tells ReadProcessInstances which counter definition to
 * look for in the block that comes back. That definition gives the offset of the id within each
 * counter block, and ReadInstances uses it on one instance record after another. No state is kept
 * between the calls.
 */
#include "dlg_config/perf_data.h"

#include <string>

#include "platform/ascii_text.h"

namespace {

// ------------------------------------------------------- counter-name table

// The run of digits that ends the string before the one starting at start.
std::u16string DigitsBefore(const char16_t* data, size_t start) {
    // Before a start of 0 or 1 there is no string that could hold a digit.
    if (start < 2) return {};
    size_t first = start - 1;  // data[start - 1] is the NUL ending that string
    while (first > 0 && IsAsciiDigit(data[first - 1])) --first;
    // For "230", NUL, "Process" the start is 4: first goes from 3 down to 0 and the 3 units before
    // the NUL are copied.
    return std::u16string(data + first, start - 1 - first);
}

std::optional<uint32_t> ToIndex(const std::u16string& digits) {
    if (digits.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char16_t c : digits) {
        value = value * 10 + static_cast<uint64_t>(c - u'0');
        // Checked at each digit, so value never exceeds 32 bits before the next multiplication and
        // the 64-bit product cannot wrap. 4294967295 passes, 4294967296 is refused at its last
        // digit.
        if (value > UINT32_MAX) return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

// ---------------------------------------------------- performance data block

// Field offsets and record sizes of the documented structures.
constexpr uint64_t BlockHeaderLength = 24;                              // PERF_DATA_BLOCK
constexpr uint64_t ObjectDefinitionLength = 4, ObjectHeaderLength = 8;  // PERF_OBJECT_TYPE
constexpr uint64_t ObjectNumCounters = 32, ObjectNumInstances = 40;
constexpr uint64_t CounterNameTitleIndex = 4, CounterOffsetField = 36;  // PERF_COUNTER_DEFINITION
constexpr uint64_t CounterDefinitionSize = PerfCounterDefinitionSize;
constexpr uint64_t InstanceNameOffset = 16,
                   InstanceDefinitionSize = PerfInstanceDefinitionSize;  // PERF_INSTANCE_DEFINITION
constexpr uint64_t CounterBlockSize = 4;                                 // PERF_COUNTER_BLOCK

// Little-endian reads that answer nothing outside the data. Positions are
// 64-bit so that sums of 32-bit fields never wrap.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t count) : data_(data), count_(count) {}

    // The position is compared first, so the subtraction cannot go below zero; adding pos and
    // length instead could wrap. With 10 bytes, position 8 holds a length of 2 but not of 4.
    bool Holds(uint64_t pos, uint64_t length) const { return pos <= count_ && length <= count_ - pos; }

    std::optional<uint32_t> U32(uint64_t pos) const {
        if (!Holds(pos, 4)) return std::nullopt;
        const uint8_t* p = data_ + pos;
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
               static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    }

    // UTF-16 up to its NUL, which must lie within the data too.
    std::optional<std::u16string> Name(uint64_t pos) const {
        std::u16string name;
        for (;; pos += 2) {
            if (!Holds(pos, 2)) return std::nullopt;
            const char16_t c = static_cast<char16_t>(data_[pos] | data_[pos + 1] << 8);
            if (c == 0) return name;
            name.push_back(c);
        }
    }

private:
    const uint8_t* data_;
    uint64_t count_;
};

// The CounterOffset of the first of at most numCounters definitions whose
// name index is idProcessIndex; the search stops at the data's end.
std::optional<uint32_t> FindCounterOffset(const ByteReader& block, uint64_t first, uint32_t numCounters,
                                          uint32_t idProcessIndex) {
    for (uint64_t i = 0; i < numCounters; ++i) {
        const uint64_t definition = first + i * CounterDefinitionSize;
        const auto index = block.U32(definition + CounterNameTitleIndex);
        // An overstated numCounters ends here, at the first definition that leaves the data.
        if (!index) return std::nullopt;
        if (*index == idProcessIndex) return block.U32(definition + CounterOffsetField);
    }
    return std::nullopt;
}

void ReadInstances(const ByteReader& block, uint64_t object, uint32_t valueOffset, uint32_t ownId,
                   std::vector<ProcessInstance>& pairs) {
    const auto numInstances = block.U32(object + ObjectNumInstances);
    const auto definitionLength = block.U32(object + ObjectDefinitionLength);
    if (!numInstances || !definitionLength) return;
    const int32_t count = static_cast<int32_t>(*numInstances);  // negative: no instances
    uint64_t definition = object + *definitionLength;
    for (int32_t n = 0; n < count; ++n) {
        if (!block.Holds(definition, InstanceDefinitionSize)) return;
        // Both fields lie within the fixed part of the record that Holds has just checked, so the
        // results are read without a test.
        const uint32_t byteLength = *block.U32(definition);
        const uint32_t nameOffset = *block.U32(definition + InstanceNameOffset);
        // A record that does not lead past itself would hold the walk in place.
        if (byteLength < InstanceDefinitionSize) return;
        // Each record is a definition with its name, then a counter block, and each part gives its
        // own length. A definition at 1000 with length 64 has its counter block at 1064; a block
        // length of 16 puts the next definition at 1080.
        const uint64_t counterBlock = definition + byteLength;
        const auto blockLength = block.U32(counterBlock);
        if (!blockLength || *blockLength < CounterBlockSize) return;
        const auto name = block.Name(definition + nameOffset);
        // The name offset counts from the definition, but the value offset counts from the counter
        // block.
        const auto id = block.U32(counterBlock + valueOffset);
        if (!name || !id) return;
        // A skipped process still falls through to the step below, so the walk goes on behind it.
        if (*id != 0 && *id != ownId) pairs.push_back({*name, *id});
        definition = counterBlock + *blockLength;
    }
}

}  // namespace

ProcessCounters FindProcessCounters(const char16_t* data, size_t count) {
    ProcessCounters found;
    size_t start = 0;
    while (start < count && data[start] != 0) {
        size_t end = start;
        while (end < count && data[end] != 0) ++end;
        const std::u16string_view text(data + start, end - start);
        // The index stands before its name in the table, so a match looks back. A later match
        // without digits also replaces an earlier one, leaving an empty processIndex or no
        // idProcessIndex.
        if (SameIgnoringCase(text, u"process"))
            found.processIndex = DigitsBefore(data, start);
        else if (SameIgnoringCase(text, u"id process"))
            found.idProcessIndex = ToIndex(DigitsBefore(data, start));
        // Steps over the NUL. After a last string without one, start becomes count + 1, which also
        // ends the loop.
        start = end + 1;
    }
    return found;
}

std::optional<std::vector<ProcessInstance>> ReadProcessInstances(const uint8_t* data, size_t count,
                                                                 uint32_t idProcessIndex, uint32_t ownId) {
    const ByteReader block(data, count);
    const auto headerLength = block.U32(BlockHeaderLength);
    if (!headerLength) return std::nullopt;
    // The first object follows the block header directly; its counter definitions start after its
    // own header, its instances after all the definitions.
    const uint64_t object = *headerLength;
    const auto objectHeaderLength = block.U32(object + ObjectHeaderLength);
    const auto numCounters = block.U32(object + ObjectNumCounters);
    if (!objectHeaderLength || !numCounters) return std::nullopt;
    const auto valueOffset =
        FindCounterOffset(block, object + *objectHeaderLength, *numCounters, idProcessIndex);
    if (!valueOffset) return std::nullopt;
    std::vector<ProcessInstance> pairs;
    ReadInstances(block, object, *valueOffset, ownId, pairs);
    // An empty vector is an answer, not a refusal: the caller then clears its list, whereas
    // nullopt makes it keep the old items.
    return pairs;
}

std::u16string FormatProcessItem(const std::u16string& name, uint32_t id, const char16_t* suffix) {
    std::u16string text = name;
    text += suffix;
    text += u" (";
    // The cast turns ids from 2147483648 up negative: 4294967295 is shown as -1.
    text += DecimalText(static_cast<int32_t>(id));
    text += u')';
    return text;
}
