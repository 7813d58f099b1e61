// The countdown display as arithmetic: which number labels show, their texts,
// where the group sits over the progress bar, the bar's position, the red
// state and the tick. The window measures its labels and applies the result.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace countdown {

struct THms {
    int32_t Hours = 0;
    int32_t Minutes = 0;
    int32_t Seconds = 0;
};

// Hours, minutes and seconds of a count; division truncates toward zero and
// each remainder takes the sign of the count, so every int32_t is exact.
THms SplitSeconds(int32_t seconds);

// The large number labels whose widths the layout reads.
enum class TNumber { Hours, Minutes, Seconds };

// Width in pixels of a number label sized to its text, once it shows text.
using TMeasure = std::function<int(TNumber label, const std::string& text)>;

// The gap after a number for its unit and the space to the next number.
constexpr int UnitGap = 4;
constexpr int GroupGap = 24;
// From this many seconds left the display ticks; a count that reaches this
// from at or above it turns the seconds and the bar red (one that starts
// below it never does).
constexpr int32_t LastSeconds = 9;

struct TDisplayInput {
    int32_t SecondsLeft = 0;
    int32_t SecondsTotal = 0;
    // The count shown before this display; -1 for the first display. A count
    // that jumps (after a suspend) past LastSeconds still turns red.
    int32_t PreviousSeconds = -1;
    // The seconds and the bar are red already; a red display ticks.
    bool Red = false;
    // Whether the hour and minute labels are shown now; hidden ones stay hidden.
    bool HoursShown = true;
    bool MinutesShown = true;
    int ProgressLeft = 0;
    int ProgressWidth = 0;
    int SecUnitWidth = 0;  // width of the "s" label
};

struct TDisplay {
    bool TurnRed = false;  // the seconds labels and the bar turn red now
    bool HoursShown = false;
    bool MinutesShown = false;
    // New texts; empty where a label keeps its text.
    std::string HoursText;
    std::string MinutesText;
    std::string SecondsText;
    // Left edges; those of hidden labels are left unchanged and are 0 here.
    int HoursLeft = 0;
    int HrsUnitLeft = 0;
    int MinutesLeft = 0;
    int MinUnitLeft = 0;
    int SecondsLeft = 0;
    int SecUnitLeft = 0;
    int32_t Progress = 0;
    bool Tick = false;
};

TDisplay ComputeDisplay(const TDisplayInput& input, const TMeasure& measure);

// The width the display of a count takes, from the left of its first number
// to the right of the "s", for a window that must make room for it.
int GroupWidth(int32_t secondsLeft, int secUnitWidth, const TMeasure& measure);

// The count the window starts from when it is shown: a negative count would
// never reach zero, so it is taken as zero (power off at once).
inline int32_t StartingCount(int32_t secondsLeft) {
    return secondsLeft < 0 ? 0 : secondsLeft;
}

// Whether the time left is announced to a screen reader at this count:
// each whole minute of the last five, and at 30 and 10 seconds. (It is also
// announced when the window appears and when time is added.)
bool IsAnnounced(int32_t seconds);

}  // namespace countdown
