// Refills a check-list box with the running processes, read from the
// system's performance data through the registry calls of the platform.
#pragma once

#include <QMetaType>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

class TCheckListBox;

// The calls FillProcessList makes, replaceable by a test: the registry's,
// and those that identify and describe each listed process.
struct RegistryCalls {
    std::function<uint32_t(platform::RegKey, const std::u16string&, uint32_t, platform::RegKey*)> open =
        platform::OpenRegistryKey;
    std::function<uint32_t(platform::RegKey, const std::u16string&, uint8_t*, uint32_t*)> query =
        platform::QueryRegistryValue;
    std::function<uint32_t(platform::RegKey)> close = platform::CloseRegistryKey;
    // The id left out of the list along with 0: the program's own process.
    std::function<uint32_t()> currentProcessId = platform::GetCurrentProcessId;
    std::function<std::optional<platform::ProcessIdentity>(uint32_t)> identify = platform::IdentifyProcess;
    // Asked when an item's tooltip is first wanted.
    std::function<platform::ProcessDescription(const platform::ProcessIdentity&)> describe =
        platform::DescribeProcess;
};

// The calls the one-argument FillProcessList uses; the platform's by default.
RegistryCalls& ProcessListRegistry();

// Replaces the items of list with one "name<suffix> (id)" item per running
// process other than id 0 and this program, each tagged with the identity
// the process had when it was listed. Every process that was checked and is
// listed again as the same process (by its identity) stays checked, the
// current one stays current; a process that has ended, or whose id another
// process has taken, is gone. A failure to open or read the counter-name
// table is shown in a system error box; the other failures are quiet. On any
// failure the list keeps its items and check marks.
void FillProcessList(TCheckListBox* list);
void FillProcessList(TCheckListBox* list, const RegistryCalls& registry);

// The identity a row's process had when FillProcessList listed it; nullopt
// for a row it did not add.
std::optional<platform::ProcessIdentity> ListedIdentity(const TCheckListBox& list, int row);

// The tooltip of a listed process: its command line, or its listed name when
// the command line is empty, and its user; or, when the description is empty,
// that the process has ended.
QString ProcessTooltip(const QString& name, const platform::ProcessDescription& description);

Q_DECLARE_METATYPE(platform::ProcessIdentity)
