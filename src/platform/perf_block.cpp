/*
 * Serialises a process list into one contiguous performance data block: the block header, the
 * process object's header, its one counter definition, then for each process an instance record
 * followed by its counter block. BuildProcessBlock runs the writers in that order on a single
 * ByteWriter. The two total lengths go in as 0 and are patched once everything is written. The
 * size constants must agree with what the writers append, since the stored lengths and offsets are
 * taken from them.
 */
#include "platform/perf_block.h"

#include <string_view>

namespace {

// Splits integers by shifting, lowest byte first, so the result is little-endian whatever the
// host's byte order, and no struct padding gets in.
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
    // Overwrites four bytes already written; pos + 4 must not exceed Size(), as nothing here
    // checks it.
    void PatchU32(size_t pos, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_[pos + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    size_t Size() const { return bytes_.size(); }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

// Rounds up to a multiple of 8: 34 gives 40, and 40 stays 40. The seven highest uint32_t values
// would wrap to 0.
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
    // Lies at offset 20, after 8 bytes of UTF-16 signature and three 4-byte fields.
    // BuildProcessBlock patches it by that number, so the fields before it must keep their sizes.
    out.U32(0);                   // TotalByteLength, patched at the end
    out.U32(DataBlockSize);       // HeaderLength
    out.U32(1);                   // NumObjectTypes
    out.U32(ProcessObjectIndex);  // DefaultObject
    out.Zeros(16);                // SystemTime
    // The fields so far end at offset 52; these 4 bytes bring PerfTime to 56, a multiple of 8, and
    // the whole header to 88.
    out.Zeros(4);                 // alignment of the 64-bit fields
    out.U64(0);                   // PerfTime
    out.U64(0);                   // PerfFreq
    out.U64(0);                   // PerfTime100nSec
    out.U32(0);                   // SystemNameLength
    out.U32(0);                   // SystemNameOffset
}

void WriteObjectHeader(ByteWriter& out, uint32_t numInstances) {
    out.U32(0);  // TotalByteLength, patched at the end
    // 64 + 40 = 104, the distance from the object's start to its first instance; it has to grow
    // with each further counter definition.
    out.U32(ObjectTypeSize + static_cast<uint32_t>(PerfCounterDefinitionSize));  // DefinitionLength
    out.U32(ObjectTypeSize);                                                     // HeaderLength
    out.U32(ProcessObjectIndex);                                                 // ObjectNameTitleIndex
    out.U32(0);                                                                  // ObjectNameTitle
    out.U32(ProcessObjectIndex + 1);                                             // ObjectHelpTitleIndex
    out.U32(0);                                                                  // ObjectHelpTitle
    out.U32(PerfDetailNovice);                                                   // DetailLevel
    out.U32(1);                                                                  // NumCounters
    out.U32(0);                                                                  // DefaultCounter
    out.U32(numInstances);                                                       // NumInstances
    out.U32(0);                                                                  // CodePage: UTF-16 names
    out.U64(0);                                                                  // PerfTime
    out.U64(0);                                                                  // PerfFreq
}

void WriteIdProcessCounter(ByteWriter& out) {
    out.U32(static_cast<uint32_t>(PerfCounterDefinitionSize));  // ByteLength
    out.U32(IdProcessCounterIndex);                             // CounterNameTitleIndex
    out.U32(0);                                                 // CounterNameTitle
    out.U32(IdProcessCounterIndex + 1);                         // CounterHelpTitleIndex
    out.U32(0);                                                 // CounterHelpTitle
    out.U32(0);                                                 // DefaultScale
    out.U32(PerfDetailNovice);                                  // DetailLevel
    out.U32(PerfCounterRawcount);                               // CounterType
    out.U32(4);                                                 // CounterSize
    // Counted from the start of an instance's counter block, not of the instance itself.
    out.U32(IdProcessValueOffset);                              // CounterOffset
}

void WriteInstance(ByteWriter& out, const ProcessInstance& process) {
    // Counts the terminating zero: "bash" gives (4 + 1) * 2 = 10 bytes.
    const auto nameBytes = static_cast<uint32_t>((process.name.size() + 1) * 2);
    // Covers the record, the name and the padding, but not the counter block, which begins where
    // this length ends. For "bash", 24 + 10 = 34 is rounded up to 40.
    const uint32_t byteLength = Align8(static_cast<uint32_t>(PerfInstanceDefinitionSize) + nameBytes);
    out.U32(byteLength);
    out.U32(0);                                                  // ParentObjectTitleIndex
    out.U32(0);                                                  // ParentObjectInstance
    out.U32(PerfNoUniqueId);                                     // UniqueID
    out.U32(static_cast<uint32_t>(PerfInstanceDefinitionSize));  // NameOffset
    out.U32(nameBytes);                                          // NameLength
    for (char16_t c : process.name) out.U16(c);
    out.U16(0);
    // Cannot go below zero, since byteLength was rounded up from this same sum; "bash" gets 40 -
    // 24 - 10 = 6 bytes.
    out.Zeros(byteLength - PerfInstanceDefinitionSize - nameBytes);
    out.U32(InstanceCounterBlockSize);  // PERF_COUNTER_BLOCK ByteLength
    // Fills bytes 4 to 7 of the counter block, so that the id lands at offset 8; the zero after
    // the id completes the 16 bytes and keeps the next instance on a multiple of 8.
    out.U32(0);
    out.U32(process.id);  // at IdProcessValueOffset
    out.U32(0);
}

}  // namespace

std::vector<uint8_t> BuildProcessBlock(const std::vector<ProcessInstance>& processes) {
    ByteWriter out;
    WriteDataBlockHeader(out);
    const size_t object = out.Size();
    WriteObjectHeader(out, static_cast<uint32_t>(processes.size()));
    WriteIdProcessCounter(out);
    for (const ProcessInstance& process : processes) WriteInstance(out, process);
    // One process named "bash" makes 88 + 64 + 40 + 40 + 16 = 248 bytes, of which the object's own
    // length below counts 160. An empty list still gives a complete block of 192 bytes with no
    // instances.
    out.PatchU32(20, static_cast<uint32_t>(out.Size()));
    out.PatchU32(object, static_cast<uint32_t>(out.Size() - object));
    return out.Take();
}
