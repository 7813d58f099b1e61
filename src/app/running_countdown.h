// Meeting a Halvane that already counts down: each run that opens its
// windows holds the per-user mark of a running countdown (platform.h). A run
// that finds it held says so, naming the other one and what it waits for,
// and lets the user replace it or run beside it; the window then opens where
// both are seen. An immediate power-off (/DELAYS 0) never comes here.
#pragma once

#include <QCoreApplication>
#include <memory>

#include "platform/platform.h"

class TBusPump;
class TDlgMain;

class TRunningCountdown {
    Q_DECLARE_TR_FUNCTIONS(TRunningCountdown)

public:
    ~TRunningCountdown();
    TRunningCountdown(const TRunningCountdown&) = delete;
    TRunningCountdown& operator=(const TRunningCountdown&) = delete;

    // Before the countdown window (or the dialog) is first shown. Null when
    // the user chose not to start this run; otherwise the mark, held or
    // queued for, which answers the others while it lives.
    static std::unique_ptr<TRunningCountdown> Meet(TDlgMain& window);

private:
    TRunningCountdown(TDlgMain& window, std::unique_ptr<platform::BusLink> session);
    platform::CountdownHolder Describe() const;

    TDlgMain& Window;
    std::unique_ptr<TBusPump> Pump;  // the session link, on Linux
    platform::BusSlotPtr Served;
};
