// The countdown as an appointment: an end instant on a clock, and what the
// window shows and does at each look at the clocks. Pure: the clock readings
// come in as arguments, so a test can suspend the machine, set the wall clock
// or move across a daylight-saving change without waiting.
#pragma once

#include <cstdint>

namespace deadline {

// The clock an end instant is kept on. Boot runs on while the machine
// sleeps, so a delay ends when it is due even across a suspend; Wall is the
// calendar clock (milliseconds since 1970, UTC), for a chosen date and time:
// a daylight-saving change moves nothing, a clock correction moves the
// moment as the calendar does.
enum class TClock { Boot, Wall };

// One reading of the clocks, in milliseconds.
struct TNow {
    int64_t Awake = 0;  // stops while the machine sleeps, never set
    int64_t Boot = 0;   // runs through suspend, never set
    int64_t Wall = 0;   // the calendar, may be set
};

inline int64_t Reading(TClock clock, const TNow& now) {
    return clock == TClock::Boot ? now.Boot : now.Wall;
}

struct TDeadline {
    TClock Clock = TClock::Boot;
    int64_t End = 0;  // on Clock
};

// A count of seconds from now, on the given clock.
TDeadline After(TClock clock, int64_t seconds, const TNow& now);
// A moment on the calendar.
inline TDeadline AtWallTime(int64_t wallMs) {
    return {TClock::Wall, wallMs};
}

int64_t RemainingMs(const TDeadline& deadline, const TNow& now);
// The count shown for a remaining time: whole seconds rounded up, so the
// count changes exactly on each whole second before the end and shows 0 only
// at the end. Never negative; at most INT32_MAX.
int32_t ShownSeconds(int64_t remainingMs);
// Milliseconds until the shown count next changes (at least 1).
int64_t DelayToNextChange(int64_t remainingMs);

// The last ten seconds are run again when the end was passed while nobody
// could see it, that is while the machine slept or the calendar jumped.
constexpr int64_t RerunSeconds = 10;
// Below this much awake time still due at the end, a late look is taken as
// the count reaching its end as it ran (a loaded machine, a late timer).
constexpr int64_t UnseenSlackMs = 250;

// What the window saw at its previous look.
struct TLook {
    int64_t Awake = 0;
    int64_t RemainingMs = 0;
};

enum class TStep {
    Count,     // show Seconds; look again after NextInMs
    PowerOff,  // the end is reached
    Rerun,     // the end passed unseen: Deadline now holds the last ten seconds again
};

struct TTick {
    TStep Step = TStep::Count;
    TDeadline Deadline;    // the deadline from now on
    int32_t Seconds = 0;   // the count to show
    int64_t NextInMs = 0;  // when to look again (Count, Rerun)
    TLook Look;            // to pass in at the next look
};

// The window's look at the clocks, at start and at each timer event.
TTick Evaluate(const TDeadline& deadline, const TLook& previous, const TNow& now);
// The first look, when the count starts.
TLook FirstLook(const TDeadline& deadline, const TNow& now);

// More time: moves the end by seconds, as far as the count can show. Returns
// the seconds actually added (0 when the count is already at its largest).
int64_t AddTime(TDeadline& deadline, int64_t seconds, const TNow& now);

// True when a count falling from previous to now reaches the threshold: it
// was above it and is at or below it now.
inline bool Crosses(int32_t previous, int32_t now, int32_t threshold) {
    return previous > threshold && now <= threshold;
}

// When the desktop is told ahead, and when the power-off is asked about
// again: five minutes and one minute before zero.
constexpr int32_t FirstNoticeSeconds = 300;
constexpr int32_t LastNoticeSeconds = 60;
enum class TNotice { None, First, Last };
// The notice a count falling from previous to now calls for: the first as it
// reaches FirstNoticeSeconds, unless it is within the last minute already;
// the last as it reaches LastNoticeSeconds. A wait no longer than a notice's
// time never reaches it.
TNotice NoticeDue(int32_t previous, int32_t now);
// The minutes a notice names for a count: rounded up, at least 1.
int32_t NoticeMinutes(int32_t seconds);

}  // namespace deadline
