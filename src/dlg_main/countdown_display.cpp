/*
 * Turns a count of seconds into label texts, left edges, a bar value and the red and tick flags,
 * without touching a widget. ComputeDisplay splits the count, formats and measures the numbers it
 * needs, then places them from left to right; GroupWidth runs the same layout to learn how much
 * room a count takes. Nothing is remembered between calls, so the caller passes in the previous
 * count and what is shown and red already.
 */
#include "dlg_main/countdown_display.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace countdown {

THms SplitSeconds(int32_t seconds) {
    // C++ division truncates toward zero and % takes the sign of the dividend.
    return {seconds / 3600, (seconds % 3600) / 60, seconds % 60};
}

namespace {

std::string Format(const char* pattern, int32_t value) {
    // Sixteen bytes hold the longest int32_t, "-2147483648", with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, pattern, static_cast<int>(value));
    return text;
}

}  // namespace

TDisplay ComputeDisplay(const TDisplayInput& input, const TMeasure& measure) {
    TDisplay out;
    // The first display stands in for its own previous count: a count starting at 9 turns red at
    // once, one starting at 5 does not.
    const int32_t previous = input.PreviousSeconds < 0 ? input.SecondsLeft : input.PreviousSeconds;
    out.TurnRed = !input.Red && input.SecondsLeft <= LastSeconds && previous >= LastSeconds;

    const THms hms = SplitSeconds(input.SecondsLeft);
    const bool withHours = hms.Hours != 0;
    const bool withMinutes = withHours || hms.Minutes != 0;
    int width = 0, hoursWidth = 0, minutesWidth = 0;

    if (withHours) {
        out.HoursText = Format("%i", hms.Hours);
        hoursWidth = measure(TNumber::Hours, out.HoursText);
        width = hoursWidth + GroupGap;
    }
    out.HoursShown = input.HoursShown && withHours;

    if (withMinutes) {
        // Padded only behind a larger number: 3605 seconds reads 1, 00, 05, but 65 seconds reads
        // 1, 05.
        out.MinutesText = Format(withHours ? "%02d" : "%i", hms.Minutes);
        minutesWidth = measure(TNumber::Minutes, out.MinutesText);
        width += minutesWidth + GroupGap;
    }
    out.MinutesShown = input.MinutesShown && withMinutes;

    out.SecondsText = Format(withMinutes ? "%02d" : "%i", hms.Seconds);
    const int secondsWidth = measure(TNumber::Seconds, out.SecondsText);
    width += secondsWidth + input.SecUnitWidth + UnitGap;

    // Centred over the bar; the halving rounds toward minus infinity when the
    // group is wider than the bar (C++20 defines >> of a negative value so).
    int x = input.ProgressLeft + ((input.ProgressWidth - width) >> 1);
    if (out.HoursShown) {
        out.HoursLeft = x;
        x += hoursWidth;
        out.HrsUnitLeft = x + UnitGap;
        x += GroupGap;
    }
    if (out.MinutesShown) {
        out.MinutesLeft = x;
        x += minutesWidth;
        out.MinUnitLeft = x + UnitGap;
        x += GroupGap;
    }
    out.SecondsLeft = x;
    out.SecUnitLeft = x + secondsWidth + UnitGap;

    // 1 at the start, the maximum with one second left; computed wide so that
    // extreme counts cannot overflow.
    const int64_t progress = int64_t{input.SecondsTotal} - input.SecondsLeft + 1;
    // With 60 in total, 60 left gives 1, 1 left gives 60 and 0 left gives 61.
    out.Progress = static_cast<int32_t>(std::clamp<int64_t>(progress, std::numeric_limits<int32_t>::min(),
                                                            std::numeric_limits<int32_t>::max()));
    out.Tick = input.SecondsLeft <= LastSeconds || input.Red;
    return out;
}

// The bar is left at position and width 0, so the edges may be negative; only their difference
// counts.
int GroupWidth(int32_t secondsLeft, int secUnitWidth, const TMeasure& measure) {
    TDisplayInput input;
    input.SecondsLeft = secondsLeft;
    input.SecondsTotal = secondsLeft;
    input.SecUnitWidth = secUnitWidth;
    const TDisplay display = ComputeDisplay(input, measure);
    const int left = display.HoursShown     ? display.HoursLeft
                     : display.MinutesShown ? display.MinutesLeft
                                            : display.SecondsLeft;
    return display.SecUnitLeft + secUnitWidth - left;
}

bool IsAnnounced(int32_t seconds) {
    constexpr int32_t LastMinutes = 5;
    // Zero is a multiple of 60 too, so it is ruled out first; 300, 240, 180, 120 and 60 pass.
    if (seconds > 0 && seconds <= LastMinutes * 60 && seconds % 60 == 0) return true;
    return seconds == 30 || seconds == 10;
}

}  // namespace countdown
