// The performance data of the process list: the walk over the counter-name
// table and over a performance data block.
// Plain memory in, plain values out; every read is checked against the
// length of the data it comes from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/perf_block.h"

// What the counter-name table says about the process object.
struct ProcessCounters {
    // The decimal index of the "process" object, as the digits stand.
    std::optional<std::u16string> processIndex;
    // The index of its "id process" counter.
    std::optional<uint32_t> idProcessIndex;
};

// Walks a multi-string of (index, name) pairs up to its first empty string
// or its end; the last matching pair of each name wins.
ProcessCounters FindProcessCounters(const char16_t* data, size_t count);

// The (name, id) pairs of the first object's instances, in block order,
// leaving out id 0 and ownId. Nothing (a refusal) when the headers or the
// counter definitions lie outside the data or no counter has the index
// idProcessIndex. A record outside the data, or one too short to lead past
// itself, ends the walk with the pairs read so far.
std::optional<std::vector<ProcessInstance>> ReadProcessInstances(const uint8_t* data, size_t count,
                                                                 uint32_t idProcessIndex, uint32_t ownId);

// The item text of a listed process: name, suffix, a blank and the id as a
// signed decimal number in parentheses, e.g. "notepad.exe (4242)".
std::u16string FormatProcessItem(const std::u16string& name, uint32_t id, const char16_t* suffix);
