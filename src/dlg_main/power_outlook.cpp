/*
 * Turns the login manager's strings into enum values and note lines, keeping no state between
 * calls. AbilityOf classifies the answer, and WarningLines joins that class with the lock list.
 * BlockedWaitLines builds the lines for a power-off already refused. Both list builders share
 * AddLockLines, which filters with BlocksShutdown and passes outside text through Shown.
 */
#include "dlg_main/power_outlook.h"

#include "platform/ascii_text.h"
#include "platform/utf8.h"

namespace power_outlook {

namespace {

// At most this many locks are named; the rest are counted.
constexpr size_t NamedLocks = 3;

// Compares whole items between colons, so a longer word that merely contains the item does not
// match. For "sleep:shutdown" the first pass takes 0 to 5, the second 6 to 14.
bool Among(std::string_view list, std::string_view item) {
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string_view::npos) end = list.size();
        if (list.substr(start, end - start) == item) return true;
        start = end + 1;
    }
    return false;
}

// One line per shutdown lock, the first few by name.
void AddLockLines(const std::vector<platform::LoginInhibitor>& locks, std::vector<TLine>& lines) {
    size_t named = 0, more = 0;
    for (const auto& lock : locks) {
        if (!BlocksShutdown(lock)) continue;
        if (named < NamedLocks) {
            lines.push_back({TNote::BlockedBy, Shown(lock.who), Shown(lock.why)});
            ++named;
        } else {
            ++more;
        }
    }
    // Five blocking locks give three BlockedBy lines and one AndMore line with Count 2.
    if (more > 0) lines.push_back({TNote::AndMore, {}, {}, more});
}

}  // namespace

// The match is exact; any other text, an empty one included, gives Unknown, which adds no line of
// its own to the warning.
TAbility AbilityOf(std::string_view answer) {
    if (answer == "yes") return TAbility::Yes;
    if (answer == "challenge") return TAbility::Challenge;
    if (answer == "no") return TAbility::No;
    if (answer == "na") return TAbility::NotAvailable;
    if (answer == "inhibited" || answer == "inhibitor-blocked") return TAbility::Blocked;
    if (answer == "challenge-inhibitor-blocked") return TAbility::ChallengeBlocked;
    return TAbility::Unknown;
}

// A lock in another mode, such as "delay", does not count even when it lists "shutdown".
bool BlocksShutdown(const platform::LoginInhibitor& lock) {
    return (lock.mode == "block" || lock.mode == "block-weak") && Among(lock.what, "shutdown");
}

bool ShutdownAmong(std::string_view inhibited) {
    return Among(inhibited, "shutdown");
}

std::u16string Shown(std::string_view utf8, size_t limit) {
    std::u16string text = DecodeUtf8(utf8);
    for (char16_t& c : text)
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029) c = u' ';
    if (text.size() > limit) {
        // The ellipsis counts towards the limit, in UTF-16 units: at 80, a text of 81 keeps 79 and
        // gains the ellipsis.
        size_t cut = limit > 0 ? limit - 1 : 0;
        // Never between the halves of a surrogate pair.
        if (cut > 0 && text[cut - 1] >= 0xD800 && text[cut - 1] < 0xDC00) --cut;
        text.resize(cut);
        text += u'\u2026';
    }
    return text;
}

std::vector<TLine> WarningLines(TAbility ability, const std::vector<platform::LoginInhibitor>& locks) {
    std::vector<TLine> lines;
    switch (ability) {
        case TAbility::Challenge:
            lines.push_back({TNote::AsksPassword});
            break;
        case TAbility::No:
            lines.push_back({TNote::UserMayNot});
            break;
        case TAbility::NotAvailable:
            lines.push_back({TNote::NotFromHere});
            break;
        case TAbility::ChallengeBlocked:
            lines.push_back({TNote::BlockAsksPassword});
            break;
        case TAbility::Unknown:
        case TAbility::Yes:
        case TAbility::Blocked:
            break;
    }
    // Counted after the switch, so the BlockAsksPassword line is not mistaken for a named lock and
    // OtherProgramBlocks is still added when no lock was listed.
    const size_t before = lines.size();
    AddLockLines(locks, lines);
    const bool blocked = ability == TAbility::Blocked || ability == TAbility::ChallengeBlocked;
    if (blocked && lines.size() == before) lines.push_back({TNote::OtherProgramBlocks});
    return lines;
}

std::vector<TLine> BlockedWaitLines(const std::vector<platform::LoginInhibitor>& locks,
                                    std::string_view refusal) {
    std::vector<TLine> lines;
    lines.push_back({TNote::WaitsForBlock});
    AddLockLines(locks, lines);
    // A size of 1 means that only WaitsForBlock is there, so no lock was named and the refusal
    // text stands in.
    if (lines.size() == 1 && !refusal.empty()) lines.push_back({TNote::Refusal, Shown(refusal, 160)});
    lines.push_back({TNote::PowersOffWhenBlockEnds});
    return lines;
}

}  // namespace power_outlook
