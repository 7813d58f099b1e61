// The performance data of the process list in the documented little-endian
// layout, as the Linux registry backend answers it and the tests build it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The English language subkey of perflib, under HKEY_LOCAL_MACHINE: counter
// names are looked up in English whatever language the interface uses.
constexpr std::u16string_view PerflibEnglishKeyPath =
    u"software\\microsoft\\windows nt\\currentversion\\perflib\\009";

struct ProcessInstance {
    std::u16string name;
    uint32_t id = 0;
    bool operator==(const ProcessInstance&) const = default;
};

// Sizes of the records the reader and the writer share.
constexpr uint32_t PerfCounterDefinitionSize = 40;   // PERF_COUNTER_DEFINITION
constexpr uint32_t PerfInstanceDefinitionSize = 24;  // PERF_INSTANCE_DEFINITION

// The name indices the writer below uses, the classic ones of the system.
constexpr uint32_t ProcessObjectIndex = 230;
constexpr uint32_t IdProcessCounterIndex = 784;

// Writes a performance data block: the data block header with the "PERF"
// signature, one process object with a single "ID Process" counter, and one
// instance per process.
std::vector<uint8_t> BuildProcessBlock(const std::vector<ProcessInstance>& processes);
