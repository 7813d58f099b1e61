// The registry as far as the process list reads it: the English counter-name
// table and the performance data of the process object, built from /proc in
// the structures the system documents.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ascii_text.h"
#include "platform/perf_block.h"
#include "platform/platform.h"

namespace platform {

// The predefined keys carry their Windows values.
const RegKey HKeyLocalMachine = static_cast<RegKey>(static_cast<int32_t>(0x80000002));
const RegKey HKeyPerformanceData = static_cast<RegKey>(static_cast<int32_t>(0x80000004));

namespace {

// The only key this backend opens: perflib's English language subkey.
constexpr RegKey PerflibEnglishKey = 0x1009;

// (index, name) pairs of the counter-name table, with the classic indices.
constexpr std::u16string_view CounterNames[][2] = {
    {u"2", u"System"},   {u"4", u"Memory"},      {u"6", u"% Processor Time"}, {u"230", u"Process"},
    {u"232", u"Thread"}, {u"238", u"Processor"}, {u"784", u"ID Process"},
};

std::vector<uint8_t> CounterTable() {
    std::vector<uint8_t> bytes;
    auto put = [&bytes](std::u16string_view text) {
        for (char16_t c : text) {
            bytes.push_back(static_cast<uint8_t>(c));
            bytes.push_back(static_cast<uint8_t>(c >> 8));
        }
        bytes.push_back(0);
        bytes.push_back(0);
    };
    for (const auto& pair : CounterNames) {
        put(pair[0]);
        put(pair[1]);
    }
    put(u"");
    return bytes;
}

// One entry per user-space process; processes that end meanwhile are skipped.
std::vector<ProcessInstance> RunningProcesses() {
    std::vector<RunningProcess> running;
    std::vector<ProcessInstance> processes;
    if (!ListProcesses(running)) return processes;
    processes.reserve(running.size());
    for (RunningProcess& process : running) processes.push_back({std::move(process.name), process.id});
    return processes;
}

// Hands a value to the caller as the system does: the size alone when data
// is null, ErrorMoreData with the size needed when the buffer is too small.
uint32_t AnswerValue(const std::vector<uint8_t>& value, uint8_t* data, uint32_t* size) {
    if (size == nullptr) return ErrorInvalidParameter;
    const auto needed = static_cast<uint32_t>(value.size());
    if (data == nullptr) {
        *size = needed;
        return ErrorSuccess;
    }
    if (*size < needed) {
        *size = needed;
        return ErrorMoreData;
    }
    if (needed > 0) std::memcpy(data, value.data(), needed);
    *size = needed;
    return ErrorSuccess;
}

// The process block of a query that answered ErrorMoreData. The caller's
// retry with a larger buffer is answered from it instead of reading /proc
// again, so a refill costs one pass over the processes however often the
// buffer has to grow. Closing the performance data key drops it.
std::mutex SnapshotMutex;
std::optional<std::vector<uint8_t>> Snapshot;

uint32_t AnswerProcessBlock(uint8_t* data, uint32_t* size) {
    std::lock_guard<std::mutex> lock(SnapshotMutex);
    if (!Snapshot) Snapshot = BuildProcessBlock(RunningProcesses());
    const uint32_t status = AnswerValue(*Snapshot, data, size);
    if (status != ErrorMoreData) Snapshot.reset();
    return status;
}

}  // namespace

uint32_t OpenRegistryKey(RegKey key, const std::u16string& subKey, uint32_t /*access*/, RegKey* result) {
    if (result == nullptr) return ErrorInvalidParameter;
    if (key != HKeyLocalMachine) return ErrorInvalidHandle;
    if (!SameIgnoringCase(subKey, PerflibEnglishKeyPath)) return ErrorFileNotFound;
    *result = PerflibEnglishKey;
    return ErrorSuccess;
}

uint32_t QueryRegistryValue(RegKey key, const std::u16string& valueName, uint8_t* data, uint32_t* size) {
    if (key == PerflibEnglishKey) {
        if (!SameIgnoringCase(valueName, u"Counters")) return ErrorFileNotFound;
        return AnswerValue(CounterTable(), data, size);
    }
    if (key == HKeyPerformanceData) {
        if (valueName != u"230") return ErrorFileNotFound;
        return AnswerProcessBlock(data, size);
    }
    return ErrorInvalidHandle;
}

uint32_t CloseRegistryKey(RegKey key) {
    if (key == HKeyPerformanceData) {
        std::lock_guard<std::mutex> lock(SnapshotMutex);
        Snapshot.reset();
    }
    if (key == PerflibEnglishKey || key == HKeyLocalMachine || key == HKeyPerformanceData)
        return ErrorSuccess;
    return ErrorInvalidHandle;
}

const char16_t* ImageSuffix() {
    return u"";
}

}  // namespace platform
