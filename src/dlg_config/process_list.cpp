#include "dlg_config/process_list.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "dlg_config/check_list_box.h"
#include "dlg_config/perf_data.h"
#include "services/shutdown.h"

namespace {

constexpr uint32_t FirstBlockSize = 51200;
constexpr uint32_t BlockSizeStep = 25600;

void ReportRegistryFailure(uint32_t status) {
    platform::SetLastError(status);
    ShowSystemError();
}

// Closes the perflib key on every way out of FillProcessList.
class KeyCloser {
public:
    KeyCloser(const RegistryCalls& registry, platform::RegKey key) : registry_(registry), key_(key) {}
    ~KeyCloser() { registry_.close(key_); }
    KeyCloser(const KeyCloser&) = delete;
    KeyCloser& operator=(const KeyCloser&) = delete;

private:
    const RegistryCalls& registry_;
    platform::RegKey key_;
};

class UpdateBracket {
public:
    explicit UpdateBracket(TCheckListBox* list) : list_(list) { list_->BeginUpdate(); }
    ~UpdateBracket() { list_->EndUpdate(); }
    UpdateBracket(const UpdateBracket&) = delete;
    UpdateBracket& operator=(const UpdateBracket&) = delete;

private:
    TCheckListBox* list_;
};

// The counter-name table is UTF-16 in little-endian byte order.
std::vector<char16_t> CodeUnits(const std::vector<uint8_t>& bytes, uint32_t length) {
    std::vector<char16_t> units(std::min<size_t>(length, bytes.size()) / 2);
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return units;
}

bool HasPerfSignature(const std::vector<uint8_t>& block, size_t length) {
    static constexpr uint8_t Signature[] = {'P', 0, 'E', 0, 'R', 0, 'F', 0};
    return length >= sizeof Signature && std::equal(Signature, Signature + sizeof Signature, block.begin());
}

// Queries the performance data into ever larger buffers while the answer is
// ErrorMoreData; returns the last status and leaves the data in block.
uint32_t QueryPerformanceData(const RegistryCalls& registry, const std::u16string& object,
                              std::vector<uint8_t>& block, uint32_t& length) {
    uint32_t bufferSize = FirstBlockSize;
    for (;;) {
        block.assign(bufferSize, 0);
        block.shrink_to_fit();
        length = bufferSize;
        const uint32_t status = registry.query(platform::HKeyPerformanceData, object, block.data(), &length);
        if (status != platform::ErrorMoreData) return status;
        // The byte count is 32-bit: a buffer that cannot grow is out of memory.
        if (bufferSize > UINT32_MAX - BlockSizeStep) throw std::bad_alloc();
        bufferSize += BlockSizeStep;
    }
}

}  // namespace

RegistryCalls& ProcessListRegistry() {
    static RegistryCalls calls;
    return calls;
}

void FillProcessList(TCheckListBox* list) {
    FillProcessList(list, ProcessListRegistry());
}

void FillProcessList(TCheckListBox* list, const RegistryCalls& registry) {
    platform::RegKey key = 0;
    uint32_t status = registry.open(platform::HKeyLocalMachine, std::u16string(PerflibEnglishKeyPath),
                                    platform::KeyRead, &key);
    if (status != platform::ErrorSuccess) return ReportRegistryFailure(status);
    const KeyCloser closeKey(registry, key);

    uint32_t tableSize = 0;
    status = registry.query(key, u"Counters", nullptr, &tableSize);
    if (status != platform::ErrorSuccess) return ReportRegistryFailure(status);
    ProcessCounters counters;
    {
        std::vector<uint8_t> table(tableSize, 0);
        uint32_t length = tableSize;
        status = registry.query(key, u"Counters", table.data(), &length);
        if (status != platform::ErrorSuccess) return ReportRegistryFailure(status);
        const std::vector<char16_t> units = CodeUnits(table, length);
        counters = FindProcessCounters(units.data(), units.size());
    }
    if (!counters.processIndex || counters.processIndex->empty() || !counters.idProcessIndex) return;

    std::vector<uint8_t> block;
    uint32_t length = 0;
    {
        // Closed after the queries on every path, an allocation failure too.
        const KeyCloser closePerformanceData(registry, platform::HKeyPerformanceData);
        status = QueryPerformanceData(registry, *counters.processIndex, block, length);
    }
    // A count beyond the buffer is not trusted further than the buffer.
    const size_t available = std::min<size_t>(length, block.size());
    if (status != platform::ErrorSuccess || available == 0 || !HasPerfSignature(block, available)) return;

    const auto pairs =
        ReadProcessInstances(block.data(), available, *counters.idProcessIndex, registry.currentProcessId());
    if (!pairs) return;

    // What the user had checked, and the item they were on, by identity:
    // an id alone may belong to another process by now.
    std::vector<platform::ProcessIdentity> checked;
    for (int row = 0; row < list->Count(); ++row)
        if (const auto identity = ListedIdentity(*list, row); identity && list->Checked(row))
            checked.push_back(*identity);
    const auto current = ListedIdentity(*list, list->ItemIndex());

    const UpdateBracket bracket(list);
    list->Clear();
    for (const ProcessInstance& process : *pairs) {
        // A process that has ended since the block was read is not listed.
        const auto identity = registry.identify(process.id);
        if (!identity) continue;
        const QString text =
            QString::fromStdU16String(FormatProcessItem(process.name, process.id, platform::ImageSuffix()));
        auto describe = [describe = registry.describe, identity = *identity,
                         name = process.name + platform::ImageSuffix()] {
            return ProcessTooltip(QString::fromStdU16String(name), describe(identity));
        };
        const int row = list->Add(text, QVariant::fromValue(*identity), std::move(describe));
        // Later items may come before it, so its row counts only now.
        if (std::find(checked.begin(), checked.end(), *identity) != checked.end())
            list->SetChecked(row, true);
    }
    if (current)
        for (int row = 0; row < list->Count(); ++row)
            if (ListedIdentity(*list, row) == current) list->SetItemIndex(row);
}

std::optional<platform::ProcessIdentity> ListedIdentity(const TCheckListBox& list, int row) {
    const QVariant tag = list.Tag(row);
    if (!tag.canConvert<platform::ProcessIdentity>()) return std::nullopt;
    return tag.value<platform::ProcessIdentity>();
}

QString ProcessTooltip(const QString& name, const platform::ProcessDescription& description) {
    if (description.commandLine.empty() && description.owner.empty())
        return QCoreApplication::translate("ProcessList", "This process has ended.");
    const QString command =
        description.commandLine.empty() ? name : QString::fromStdU16String(description.commandLine);
    return QCoreApplication::translate("ProcessList", "%1\nUser: %2")
        .arg(command, QString::fromStdU16String(description.owner));
}
