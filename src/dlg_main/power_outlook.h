// What the countdown window tells a user, early, about the power-off ahead:
// the login manager's answer to CanPowerOff and the block-mode shutdown
// locks it lists, turned into the texts of the warning. Pure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace power_outlook {

enum class TAbility {
    Unknown,           // not asked, or no answer
    Yes,               // powers off without asking
    Challenge,         // asks for a password
    No,                // this user may not
    NotAvailable,      // "na": the login manager cannot power off here
    Blocked,           // a block-mode lock holds it off
    ChallengeBlocked,  // a block-mode lock holds it off; overriding it asks for a password
};

TAbility AbilityOf(std::string_view canPowerOff);

// A lock that holds a power-off off: block mode (or the weak block of
// systemd 257) with "shutdown" among what it inhibits.
bool BlocksShutdown(const platform::LoginInhibitor& lock);
// Whether "shutdown" is among a colon-separated list of what is inhibited
// (the BlockInhibited property).
bool ShutdownAmong(std::string_view inhibited);

// An outside text as it may be shown: control characters become spaces and
// a text longer than limit characters is cut with an ellipsis.
std::u16string Shown(std::string_view utf8, size_t limit = 80);

// One line of the warning; its words are the window's (warning_text.h).
enum class TNote {
    AsksPassword,            // powering off will ask for a password
    UserMayNot,              // this user may not power off
    NotFromHere,             // the login manager cannot power off here
    BlockAsksPassword,       // overriding the block will ask for a password
    OtherProgramBlocks,      // a block nobody is listed for
    BlockedBy,               // Who blocks, and Why when given
    AndMore,                 // Count more locks
    WaitsForBlock,           // the power-off waits for the block to end
    Refusal,                 // Who holds the login manager's own message
    PowersOffWhenBlockEnds,  // and powers off as soon as it ends
};
struct TLine {
    TNote Note;
    std::u16string Who{}, Why{};
    size_t Count = 0;
    bool operator==(const TLine&) const = default;
};

// The warning's lines; none when all is well. The shutdown locks are named
// with who holds them and why.
std::vector<TLine> WarningLines(TAbility ability, const std::vector<platform::LoginInhibitor>& locks);

// The lines shown while a refused power-off waits for the locks to go: who
// blocks (from the list, else the login manager's own message).
std::vector<TLine> BlockedWaitLines(const std::vector<platform::LoginInhibitor>& locks,
                                    std::string_view refusal);

}  // namespace power_outlook
