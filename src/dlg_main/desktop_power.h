// What the countdown window asks of the login manager and the desktop while
// it counts or waits: hold off the automatic suspend, say early whether the
// power-off will go through, tell the user ahead through the desktop's
// notifications, follow the locks that hold a refused power-off off, and
// hear when someone else powers off or the machine wakes. Nothing here ever
// blocks: answers and signals come back as events on the window's thread,
// outside any bus dispatch. Tests put a recording fake in its place.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dlg_main/power_outlook.h"
#include "platform/platform.h"

class TDesktopPower {
public:
    struct TEvents {
        // The answers of CanPowerOff and ListInhibitors, once both are in.
        std::function<void(power_outlook::TAbility, std::vector<platform::LoginInhibitor>)> Outlook;
        // The login manager starts powering off or rebooting (for anyone).
        std::function<void()> ShutdownStarting;
        // The machine has woken from a suspend.
        std::function<void()> Resumed;
        // While followed: whether a block-mode lock holds a shutdown off, at
        // the first reading and at each change of it.
        std::function<void(bool blocked)> ShutdownBlock;
        // An action of the window's notification ("abort", "add-15", "default").
        std::function<void(const std::string& action)> NoticeAction;
    };
    struct TNotice {
        std::u16string Summary;
        std::vector<std::pair<std::string, std::u16string>> Actions;  // key, label
        uint8_t Urgency = 1;
    };

    virtual ~TDesktopPower() = default;
    // Connects and subscribes; the events go to the handlers from now on.
    virtual void Start(TEvents events) = 0;
    // Holds the automatic suspend off, or lets it go.
    virtual void HoldOffSuspend(bool hold) = 0;
    virtual void AskOutlook() = 0;
    // Shows the notice, in place of the one shown before.
    virtual void Notify(const TNotice& notice) = 0;
    virtual void CloseNotice() = 0;
    virtual void FollowShutdownBlock(bool follow) = 0;
    // Releases every lock and notice and writes that out at once: the
    // window closes, or the power-off is about to be requested.
    virtual void Release() = 0;
};

using TDesktopPowerFactory = std::function<std::unique_ptr<TDesktopPower>()>;
// The desktop service the next window gets (default: the system's buses);
// returns the previous factory. An empty factory restores the default.
TDesktopPowerFactory SetDesktopPowerFactory(TDesktopPowerFactory factory);
std::unique_ptr<TDesktopPower> MakeDesktopPower();
