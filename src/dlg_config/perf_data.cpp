#include "dlg_config/perf_data.h"

#include <string>

#include "app/text_compare.h"

namespace {

// ------------------------------------------------------- counter-name table

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The run of digits that ends the string before the one starting at start.
std::u16string DigitsBefore(const char16_t* data, size_t start) {
    if (start < 2) return {};
    size_t first = start - 1;  // data[start - 1] is the NUL ending that string
    while (first > 0 && IsDigit(data[first - 1])) --first;
    return std::u16string(data + first, start - 1 - first);
}

std::optional<uint32_t> ToIndex(const std::u16string& digits) {
    if (digits.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char16_t c : digits) {
        value = value * 10 + static_cast<uint64_t>(c - u'0');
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
constexpr uint64_t CounterDefinitionSize = 40;
constexpr uint64_t InstanceNameOffset = 16, InstanceDefinitionSize = 24;  // PERF_INSTANCE_DEFINITION
constexpr uint64_t CounterBlockSize = 4;                                  // PERF_COUNTER_BLOCK

// Little-endian reads that answer nothing outside the data. Positions are
// 64-bit so that sums of 32-bit fields never wrap.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t count) : data_(data), count_(count) {}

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
        const uint32_t byteLength = *block.U32(definition);
        const uint32_t nameOffset = *block.U32(definition + InstanceNameOffset);
        // A record that does not lead past itself would hold the walk in place.
        if (byteLength < InstanceDefinitionSize) return;
        const uint64_t counterBlock = definition + byteLength;
        const auto blockLength = block.U32(counterBlock);
        if (!blockLength || *blockLength < CounterBlockSize) return;
        const auto name = block.Name(definition + nameOffset);
        const auto id = block.U32(counterBlock + valueOffset);
        if (!name || !id) return;
        if (*id != 0 && *id != ownId) pairs.push_back({*name, *id});
        definition = counterBlock + *blockLength;
    }
}

// ------------------------------------------------------------------ writer

class ByteWriter {
public:
    void U16(uint16_t v) {
        bytes_.push_back(static_cast<uint8_t>(v));
        bytes_.push_back(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    void U64(uint64_t v) {
        U32(static_cast<uint32_t>(v));
        U32(static_cast<uint32_t>(v >> 32));
    }
    void Zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); }
    void PatchU32(size_t pos, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_[pos + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    size_t Size() const { return bytes_.size(); }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

constexpr uint32_t Align8(uint32_t n) {
    return (n + 7u) & ~7u;
}

constexpr uint32_t DataBlockSize = 88, ObjectTypeSize = 64;
constexpr uint32_t InstanceCounterBlockSize = 16, IdProcessValueOffset = 8;
constexpr uint32_t PerfDetailNovice = 100, PerfCounterRawcount = 0x00010000, PerfNoUniqueId = 0xFFFFFFFF;

void WriteDataBlockHeader(ByteWriter& out) {
    for (char16_t c : std::u16string_view(u"PERF")) out.U16(c);
    out.U32(1);                   // LittleEndian
    out.U32(1);                   // Version
    out.U32(1);                   // Revision
    out.U32(0);                   // TotalByteLength, patched at the end
    out.U32(DataBlockSize);       // HeaderLength
    out.U32(1);                   // NumObjectTypes
    out.U32(ProcessObjectIndex);  // DefaultObject
    out.Zeros(16);                // SystemTime
    out.Zeros(4);                 // alignment of the 64-bit fields
    out.U64(0);                   // PerfTime
    out.U64(0);                   // PerfFreq
    out.U64(0);                   // PerfTime100nSec
    out.U32(0);                   // SystemNameLength
    out.U32(0);                   // SystemNameOffset
}

void WriteObjectHeader(ByteWriter& out, uint32_t numInstances) {
    out.U32(0);  // TotalByteLength, patched at the end
    out.U32(ObjectTypeSize + static_cast<uint32_t>(CounterDefinitionSize));  // DefinitionLength
    out.U32(ObjectTypeSize);                                                 // HeaderLength
    out.U32(ProcessObjectIndex);                                             // ObjectNameTitleIndex
    out.U32(0);                                                              // ObjectNameTitle
    out.U32(ProcessObjectIndex + 1);                                         // ObjectHelpTitleIndex
    out.U32(0);                                                              // ObjectHelpTitle
    out.U32(PerfDetailNovice);                                               // DetailLevel
    out.U32(1);                                                              // NumCounters
    out.U32(0);                                                              // DefaultCounter
    out.U32(numInstances);                                                   // NumInstances
    out.U32(0);                                                              // CodePage: UTF-16 names
    out.U64(0);                                                              // PerfTime
    out.U64(0);                                                              // PerfFreq
}

void WriteIdProcessCounter(ByteWriter& out) {
    out.U32(static_cast<uint32_t>(CounterDefinitionSize));  // ByteLength
    out.U32(IdProcessCounterIndex);                         // CounterNameTitleIndex
    out.U32(0);                                             // CounterNameTitle
    out.U32(IdProcessCounterIndex + 1);                     // CounterHelpTitleIndex
    out.U32(0);                                             // CounterHelpTitle
    out.U32(0);                                             // DefaultScale
    out.U32(PerfDetailNovice);                              // DetailLevel
    out.U32(PerfCounterRawcount);                           // CounterType
    out.U32(4);                                             // CounterSize
    out.U32(IdProcessValueOffset);                          // CounterOffset
}

void WriteInstance(ByteWriter& out, const ProcessInstance& process) {
    const auto nameBytes = static_cast<uint32_t>((process.name.size() + 1) * 2);
    const uint32_t byteLength = Align8(static_cast<uint32_t>(InstanceDefinitionSize) + nameBytes);
    out.U32(byteLength);
    out.U32(0);                                              // ParentObjectTitleIndex
    out.U32(0);                                              // ParentObjectInstance
    out.U32(PerfNoUniqueId);                                 // UniqueID
    out.U32(static_cast<uint32_t>(InstanceDefinitionSize));  // NameOffset
    out.U32(nameBytes);                                      // NameLength
    for (char16_t c : process.name) out.U16(c);
    out.U16(0);
    out.Zeros(byteLength - InstanceDefinitionSize - nameBytes);
    out.U32(InstanceCounterBlockSize);  // PERF_COUNTER_BLOCK ByteLength
    out.U32(0);
    out.U32(process.id);  // at IdProcessValueOffset
    out.U32(0);
}

}  // namespace

ProcessCounters FindProcessCounters(const char16_t* data, size_t count) {
    ProcessCounters found;
    size_t start = 0;
    while (start < count && data[start] != 0) {
        size_t end = start;
        while (end < count && data[end] != 0) ++end;
        const std::u16string_view text(data + start, end - start);
        if (SameIgnoringCase(text, u"process"))
            found.processIndex = DigitsBefore(data, start);
        else if (SameIgnoringCase(text, u"id process"))
            found.idProcessIndex = ToIndex(DigitsBefore(data, start));
        start = end + 1;
    }
    return found;
}

std::optional<std::vector<ProcessInstance>> ReadProcessInstances(const uint8_t* data, size_t count,
                                                                 uint32_t idProcessIndex, uint32_t ownId) {
    const ByteReader block(data, count);
    const auto headerLength = block.U32(BlockHeaderLength);
    if (!headerLength) return std::nullopt;
    const uint64_t object = *headerLength;
    const auto objectHeaderLength = block.U32(object + ObjectHeaderLength);
    const auto numCounters = block.U32(object + ObjectNumCounters);
    if (!objectHeaderLength || !numCounters) return std::nullopt;
    const auto valueOffset =
        FindCounterOffset(block, object + *objectHeaderLength, *numCounters, idProcessIndex);
    if (!valueOffset) return std::nullopt;
    std::vector<ProcessInstance> pairs;
    ReadInstances(block, object, *valueOffset, ownId, pairs);
    return pairs;
}

std::u16string FormatProcessItem(const std::u16string& name, uint32_t id, const char16_t* suffix) {
    std::u16string text = name;
    text += suffix;
    text += u" (";
    for (char c : std::to_string(static_cast<int32_t>(id))) text.push_back(static_cast<char16_t>(c));
    text += u')';
    return text;
}

std::vector<uint8_t> BuildProcessBlock(const std::vector<ProcessInstance>& processes) {
    ByteWriter out;
    WriteDataBlockHeader(out);
    const size_t object = out.Size();
    WriteObjectHeader(out, static_cast<uint32_t>(processes.size()));
    WriteIdProcessCounter(out);
    for (const ProcessInstance& process : processes) WriteInstance(out, process);
    out.PatchU32(20, static_cast<uint32_t>(out.Size()));
    out.PatchU32(object, static_cast<uint32_t>(out.Size() - object));
    return out.Take();
}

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

std::u16string DecodeUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        int length = 0;
        char32_t cp = 0, minimum = 0;
        if (lead < 0x80) {
            length = 1, cp = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, cp = lead & 0x1Fu, minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, cp = lead & 0x0Fu, minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, cp = lead & 0x07u, minimum = 0x10000;
        }
        bool valid = length > 0 && i + static_cast<size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0u) != 0x80u) valid = false;
            cp = cp << 6 | (next & 0x3Fu);
        }
        if (valid && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
        if (!valid) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += static_cast<size_t>(length);
    }
    return out;
}
