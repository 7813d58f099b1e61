// Writes performance data blocks for the tests, field by field in the
// documented little-endian layout, with every field a test may want to break
// open to change. Independent of the program's own block writer on purpose:
// its layout differs (a system name after the header, two counters, the id
// at another offset), so that the walk is checked against the offsets it
// reads and not against one writer's habits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace halvane_test {

struct FixtureInstance {
    FixtureInstance(std::u16string n, uint32_t i) : name(std::move(n)), id(i) {}
    std::u16string name;
    uint32_t id = 0;
    std::optional<uint32_t> definitionLength;  // replaces the true ByteLength
    std::optional<uint32_t> blockLength;       // replaces the counter block's ByteLength
    std::optional<uint32_t> nameOffset;        // replaces the true NameOffset
};

struct FixtureSpec {
    std::vector<uint32_t> counterIndices = {6, 784};  // 784, the id, at the second counter
    std::optional<uint32_t> numCounters;              // replaces the true count
    std::optional<int32_t> numInstances;              // replaces the true count
    std::vector<FixtureInstance> instances;
};

inline FixtureSpec SpecOf(std::vector<FixtureInstance> instances) {
    FixtureSpec spec;
    spec.instances = std::move(instances);
    return spec;
}

struct FixtureBlock {
    std::vector<uint8_t> bytes;
    size_t counterDefinitionsEnd = 0;  // the end of the counter definitions
    std::vector<size_t> instanceEnds;  // the end of each instance's id, its last field read
};

class LittleEndianBytes {
public:
    void U16(uint32_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void Text(const std::u16string& text) {
        for (char16_t c : text) U16(c);
        U16(0);
    }
    void PadTo8() {
        while (bytes.size() % 8 != 0) bytes.push_back(0);
    }
    void Patch(size_t pos, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[pos + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    std::vector<uint8_t> bytes;
};

// The value of every counter other than the id, so that a walk reading the
// wrong counter sees it.
constexpr uint32_t OtherCounterValue = 0xDEAD;

inline FixtureBlock WriteFixtureBlock(const FixtureSpec& spec) {
    LittleEndianBytes out;
    // PERF_DATA_BLOCK, 88 bytes, then the system name.
    for (char16_t c : std::u16string(u"PERF")) out.U16(c);
    out.U32(1);  // LittleEndian
    out.U32(1);  // Version
    out.U32(1);  // Revision
    out.U32(0);  // TotalByteLength, patched
    out.U32(0);  // HeaderLength, patched
    out.U32(1);  // NumObjectTypes
    out.U32(230);
    while (out.bytes.size() < 80) out.bytes.push_back(0);  // time stamps
    out.U32(18);                                           // SystemNameLength
    out.U32(88);                                           // SystemNameOffset
    out.Text(u"TESTHOST");
    out.PadTo8();
    out.Patch(24, static_cast<uint32_t>(out.bytes.size()));

    // PERF_OBJECT_TYPE, 64 bytes.
    const size_t object = out.bytes.size();
    const auto numCounters = static_cast<uint32_t>(spec.counterIndices.size());
    out.U32(0);                      // TotalByteLength, patched
    out.U32(64 + 40 * numCounters);  // DefinitionLength
    out.U32(64);                     // HeaderLength
    out.U32(230);                    // ObjectNameTitleIndex
    out.U32(0);
    out.U32(231);
    out.U32(0);
    out.U32(100);  // DetailLevel
    out.U32(spec.numCounters.value_or(numCounters));
    out.U32(0);  // DefaultCounter
    out.U32(static_cast<uint32_t>(spec.numInstances.value_or(static_cast<int32_t>(spec.instances.size()))));
    out.U32(0);  // CodePage
    while (out.bytes.size() < object + 64) out.bytes.push_back(0);

    // PERF_COUNTER_DEFINITION, 40 bytes each; counter i lies at 8 + 4 i.
    for (uint32_t i = 0; i < numCounters; ++i) {
        out.U32(40);
        out.U32(spec.counterIndices[i]);
        for (int k = 0; k < 6; ++k) out.U32(0);
        out.U32(4);          // CounterSize
        out.U32(8 + 4 * i);  // CounterOffset
    }
    FixtureBlock block;
    block.counterDefinitionsEnd = out.bytes.size();

    const uint32_t counterBlockLength = 8 + 4 * numCounters + 4;
    for (const FixtureInstance& instance : spec.instances) {
        const size_t definition = out.bytes.size();
        out.U32(0);  // ByteLength, patched
        out.U32(0);
        out.U32(0);
        out.U32(0xFFFFFFFF);
        out.U32(instance.nameOffset.value_or(24));
        out.U32(static_cast<uint32_t>((instance.name.size() + 1) * 2));
        out.Text(instance.name);
        out.PadTo8();
        out.Patch(definition,
                  instance.definitionLength.value_or(static_cast<uint32_t>(out.bytes.size() - definition)));
        out.U32(instance.blockLength.value_or(counterBlockLength));
        out.U32(0);
        size_t idEnd = 0;
        for (uint32_t i = 0; i < numCounters; ++i) {
            const bool isId = spec.counterIndices[i] == 784;
            out.U32(isId ? instance.id : OtherCounterValue);
            if (isId && idEnd == 0) idEnd = out.bytes.size();
        }
        out.U32(0);
        block.instanceEnds.push_back(idEnd);
    }
    out.Patch(20, static_cast<uint32_t>(out.bytes.size()));
    out.Patch(object, static_cast<uint32_t>(out.bytes.size() - object));
    block.bytes = std::move(out.bytes);
    return block;
}

// A counter-name multi-string: each string ended by a NUL, then an empty one.
inline std::u16string CounterTable(const std::vector<std::u16string>& strings) {
    std::u16string table;
    for (const auto& s : strings) {
        table += s;
        table.push_back(u'\0');
    }
    table.push_back(u'\0');
    return table;
}

}  // namespace halvane_test
