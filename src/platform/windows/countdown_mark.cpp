// The mark of a running countdown: a named mutex of the user's session,
// which the system closes with the last process that holds it. Windows has
// no session bus to ask its holder anything: another Halvane learns only
// that one runs.
#include <windows.h>

#include "platform/platform.h"

namespace platform {
namespace {

constexpr const wchar_t* MarkName = L"Local\\Halvane.Countdown";
// This process's handle of the mutex, kept for its whole life.
HANDLE Mark = nullptr;

}  // namespace

bool ClaimCountdownMark(BusLink* /*session*/, bool queue) {
    if (Mark != nullptr) return true;
    HANDLE mark = ::CreateMutexW(nullptr, FALSE, MarkName);
    if (mark == nullptr) return true;  // no mark can be had: nobody to meet
    const bool first = ::GetLastError() != ERROR_ALREADY_EXISTS;
    // Run beside: this process keeps the mark alive once the first has ended.
    if (first || queue)
        Mark = mark;
    else
        ::CloseHandle(mark);
    return first;
}

std::optional<CountdownHolder> AskCountdownHolder(BusLink* /*session*/) {
    HANDLE mark = ::OpenMutexW(SYNCHRONIZE, FALSE, MarkName);
    if (mark == nullptr) return std::nullopt;
    ::CloseHandle(mark);
    return CountdownHolder{};
}

bool TakeOverCountdownMark(BusLink* /*session*/) {
    return false;
}

BusSlotPtr ServeCountdownMark(BusLink* /*session*/, std::function<CountdownHolder()> /*describe*/,
                              std::function<void()> /*giveWay*/) {
    return nullptr;
}

}  // namespace platform
