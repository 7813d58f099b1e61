/*
 * Applies one typed key at a time to a set of numeric sections, without touching a widget. An
 * entry starts with BeginTyping; TypeDigit and TypeSeparator then work on the same state, where
 * HandedOver lets a separator know that a digit has already moved the entry on.
 */
#include "dlg_config/section_typing.h"

#include <utility>

TSectionTyping BeginTyping(std::vector<TSectionSpec> specs, std::vector<int> values, int section) {
    TSectionTyping typing{std::move(specs), std::move(values), section};
    for (size_t i = static_cast<size_t>(section) + 1; i < typing.Specs.size(); ++i)
        if (typing.Specs[i].Reset) typing.Values[i] = *typing.Specs[i].Reset;
    return typing;
}

namespace {

void MoveOn(TSectionTyping& typing, bool handedOver) {
    // Also done in the last section, so a further digit there starts its value afresh.
    typing.Digits = 0;
    typing.HandedOver = false;
    if (typing.Section + 1 < static_cast<int>(typing.Specs.size())) {
        ++typing.Section;
        typing.HandedOver = handedOver;
    }
}

}  // namespace

bool TypeDigit(TSectionTyping& typing, int digit) {
    const TSectionSpec& spec = typing.Specs[typing.Section];
    int& value = typing.Values[typing.Section];
    const int typed = typing.Digits == 0 ? digit : value * 10 + digit;
    // With a Max of 23, a 2 waits for another digit (20 fits), but a 3 fills the section at once
    // (30 does not).
    const bool full = typing.Digits + 1 == spec.Digits || typed * 10 > spec.Max;
    if (typed > spec.Max || (full && typed < spec.Min)) return false;
    value = typed;
    ++typing.Digits;
    typing.HandedOver = false;
    if (full) MoveOn(typing, true);
    return true;
}

bool TypeSeparator(TSectionTyping& typing) {
    if (std::exchange(typing.HandedOver, false)) return true;
    if (typing.Values[typing.Section] < typing.Specs[typing.Section].Min) return false;
    if (typing.Section + 1 >= static_cast<int>(typing.Specs.size())) return false;
    MoveOn(typing, false);
    return true;
}
