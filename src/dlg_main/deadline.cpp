/*
 * Keeps a countdown as an end instant and works out the shown count afresh from the clocks at each
 * look, so late timers add no drift. A count begins with a deadline and FirstLook; after that the
 * Deadline and Look that Evaluate returns must go into its next call, because a rerun replaces the
 * deadline.
 */
#include "dlg_main/deadline.h"

#include <algorithm>
#include <limits>

namespace deadline {

namespace {

constexpr int64_t MsPerSecond = 1000;
constexpr int64_t LargestCount = std::numeric_limits<int32_t>::max();
constexpr int64_t LargestRemainingMs = LargestCount * MsPerSecond;

}  // namespace

// Clamping before the multiplication keeps the product within int64_t; a negative count ends now.
TDeadline After(TClock clock, int64_t seconds, const TNow& now) {
    seconds = std::clamp<int64_t>(seconds, 0, LargestCount);
    return {clock, Reading(clock, now) + seconds * MsPerSecond};
}

int64_t RemainingMs(const TDeadline& deadline, const TNow& now) {
    return deadline.End - Reading(deadline.Clock, now);
}

int32_t ShownSeconds(int64_t remainingMs) {
    if (remainingMs <= 0) return 0;
    // Taking one off first rounds up: 1 and 1000 ms both give 1, 1001 ms gives 2.
    const int64_t seconds = (remainingMs - 1) / MsPerSecond + 1;
    return static_cast<int32_t>(std::min(seconds, LargestCount));
}

int64_t DelayToNextChange(int64_t remainingMs) {
    if (remainingMs <= 0) return 1;
    // With 2500 ms left the count shows 3 and the delay is 500 ms; at 2000 ms it shows 2.
    return (remainingMs - 1) % MsPerSecond + 1;
}

TLook FirstLook(const TDeadline& deadline, const TNow& now) {
    return {now.Awake, RemainingMs(deadline, now)};
}

TTick Evaluate(const TDeadline& deadline, const TLook& previous, const TNow& now) {
    TTick tick;
    tick.Deadline = deadline;
    const int64_t remaining = RemainingMs(deadline, now);
    if (remaining > 0) {
        tick.Seconds = ShownSeconds(remaining);
        tick.NextInMs = DelayToNextChange(remaining);
        tick.Look = {now.Awake, remaining};
        return tick;
    }
    // The awake time that was still due at the previous look and has not
    // passed since: what is left of it went by while the machine slept or
    // the calendar jumped, with nobody seeing the last seconds.
    const int64_t dueAwake = previous.RemainingMs - (now.Awake - previous.Awake);
    // With 5000 ms due and 200 ms awake since, 4800 ms went unseen and the end is rerun; with 1000
    // ms due and 1005 ms awake, -5 means power off.
    if (dueAwake > UnseenSlackMs) {
        tick.Step = TStep::Rerun;
        tick.Deadline = After(deadline.Clock, RerunSeconds, now);
        tick.Seconds = static_cast<int32_t>(RerunSeconds);
        tick.NextInMs = MsPerSecond;
        tick.Look = {now.Awake, RerunSeconds * MsPerSecond};
        return tick;
    }
    tick.Step = TStep::PowerOff;
    tick.Look = {now.Awake, remaining};
    return tick;
}

int64_t AddTime(TDeadline& deadline, int64_t seconds, const TNow& now) {
    if (seconds <= 0) return 0;
    // A passed end counts as now, so lateness does not eat into the added time.
    const int64_t base = std::max<int64_t>(RemainingMs(deadline, now), 0);
    const int64_t added =
        std::min(seconds, (LargestRemainingMs - std::min(base, LargestRemainingMs)) / MsPerSecond);
    deadline.End = Reading(deadline.Clock, now) + base + added * MsPerSecond;
    return added;
}

TNotice NoticeDue(int32_t previous, int32_t now) {
    // A jump from 400 to 50 crosses both thresholds; the second test here leaves it to the last
    // notice.
    if (Crosses(previous, now, FirstNoticeSeconds) && now > LastNoticeSeconds) return TNotice::First;
    if (Crosses(previous, now, LastNoticeSeconds)) return TNotice::Last;
    return TNotice::None;
}

int32_t NoticeMinutes(int32_t seconds) {
    if (seconds <= 0) return 1;
    // Widened so that adding 59 cannot overflow; 60 seconds give 1 minute, 61 give 2.
    return static_cast<int32_t>((int64_t{seconds} + 59) / 60);
}

}  // namespace deadline
