// Feeds arbitrary bytes to both walks of the process list: as a performance
// data block, and as a counter-name table. The first byte picks whether the
// rest is the block itself or a change laid over a well-formed block (so that
// the instance walk is reached often); the next four pick the "id process"
// index and the caller's id.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "dlg_config/perf_data.h"

namespace {

std::vector<uint8_t> OverWellFormedBlock(const uint8_t* data, size_t size) {
    static const std::vector<uint8_t> wellFormed = BuildProcessBlock(
        {{u"svchost", 688}, {u"Idle", 0}, {u"svchost", 904}, {u"a(b)", 12}, {u"bash", 4242}});
    std::vector<uint8_t> block = wellFormed;
    // The input's bytes go over the block's, and its length cuts the block.
    for (size_t i = 0; i < size && i < block.size(); ++i) block[i] ^= data[i];
    if (size >= 2)
        block.resize(block.size() - (static_cast<size_t>(data[0] | data[1] << 8) % (block.size() + 1)));
    return block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    const bool overlay = (data[0] & 1) != 0;
    const uint32_t idIndex = overlay ? IdProcessCounterIndex : static_cast<uint32_t>(data[1] | data[2] << 8);
    const uint32_t ownId = static_cast<uint32_t>(data[3] | data[4] << 8);
    data += 5;
    size -= 5;

    // Copies of exactly the data's length, so that any read past it is seen.
    const std::vector<uint8_t> block =
        overlay ? OverWellFormedBlock(data, size) : std::vector<uint8_t>(data, data + size);
    (void)ReadProcessInstances(block.data(), block.size(), idIndex, ownId);

    std::vector<char16_t> table(size / 2);
    if (!table.empty()) std::memcpy(table.data(), data, table.size() * 2);
    (void)FindProcessCounters(table.data(), table.size());
    return 0;
}
