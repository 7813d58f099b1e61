/*
 * Turns the raw contents of the configuration dialog into decisions: whether Apply is available,
 * and what the countdown is given. ApplyRule and HandOver share the same converters, DelaySeconds
 * for typed fields and TimerSeconds for a target moment, so both judge a wait by the same limits;
 * HandOver checks again because time passes in between. Moments are doubles counting days, with
 * the time of day as the fraction. Nothing here keeps state, and failures come back as values.
 */
#include "dlg_config/config_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/ascii_text.h"

int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, so the leap day falls last and January and February belong to
    // the year before. 1 January 1970 gives era 4, yoe 369, doy 306 and a result of 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

namespace {

constexpr int64_t MsPerDay = 86400000;
// Days from 1 January 1970 back to 30 December 1899.
constexpr int64_t EpochShift = 25569;

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365, undoing DaysFromCivil. Day 0 gives doe
    // 135080, yoe 369, doy 306 and mp 10: 1 January 1970.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

bool LeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && LeapYear(y) ? 29 : days[m - 1];
}

std::optional<int32_t> FitInt32(int64_t value) {
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

bool CountdownFields(const TConfigInput& in) {
    return !in.Hours.empty() && !in.Minutes.empty() && !in.Seconds.empty();
}

TConfigError NotAnInteger(std::u16string_view text) {
    return {TConfigFault::NotAnInteger, std::u16string(text)};
}

// The id text of a process item: what follows its last "(", less the last
// character, the closing parenthesis.
std::u16string_view IdTextOfItem(std::u16string_view item) {
    const size_t open = item.rfind(u'(');
    if (open != std::u16string_view::npos) item.remove_prefix(open + 1);
    if (!item.empty()) item.remove_suffix(1);
    return item;
}

}  // namespace

std::optional<TDateTime> EncodeDateTime(const TDateTimeParts& p) {
    if (p.Year < 1 || p.Year > 9999 || p.Month < 1 || p.Month > 12 || p.Day < 1 ||
        p.Day > DaysInMonth(p.Year, p.Month))
        return std::nullopt;
    if (p.Hour < 0 || p.Hour > 23 || p.Minute < 0 || p.Minute > 59 || p.Second < 0 || p.Second > 59 ||
        p.Millisecond < 0 || p.Millisecond > 999)
        return std::nullopt;
    const int64_t days = DaysFromCivil(p.Year, p.Month, p.Day) + EpochShift;
    const int64_t ms = ((p.Hour * 60 + p.Minute) * 60 + p.Second) * 1000 + p.Millisecond;
    // The fraction counts forward from midnight even for days before 30 December 1899, as the
    // floor in DecodeDateTime expects; 1 January 1970 06:00 is 25569.25.
    return static_cast<double>(days) + static_cast<double>(ms) / MsPerDay;
}

TDateTime UniversalFromEpochMs(int64_t ms) {
    return static_cast<double>(ms) / MsPerDay + static_cast<double>(EpochShift);
}

int64_t EpochMsFromUniversal(TDateTime value) {
    return std::llround((value - static_cast<double>(EpochShift)) * MsPerDay);
}

TDateTimeParts DecodeDateTime(TDateTime value) {
    int64_t days = static_cast<int64_t>(std::floor(value));
    int64_t ms = std::llround((value - static_cast<double>(days)) * MsPerDay);
    // Rounding can reach a full day: 25569.999999999 gives 86400000 ms, which must become midnight
    // of 2 January 1970, not hour 24.
    if (ms >= MsPerDay) {
        ++days;
        ms -= MsPerDay;
    }
    TDateTimeParts p;
    CivilFromDays(days - EpochShift, p.Year, p.Month, p.Day);
    p.Millisecond = static_cast<int>(ms % 1000);
    p.Second = static_cast<int>(ms / 1000 % 60);
    p.Minute = static_cast<int>(ms / 60000 % 60);
    p.Hour = static_cast<int>(ms / 3600000);
    return p;
}

TDateTime DateOf(TDateTime value) {
    return std::floor(value);
}
TDateTime TimeOf(TDateTime value) {
    return value - std::floor(value);
}
TDateTime ReplaceTime(TDateTime value, TDateTime time) {
    return DateOf(value) + TimeOf(time);
}
TDateTime ReplaceDate(TDateTime value, TDateTime date) {
    return DateOf(date) + TimeOf(value);
}

std::optional<int32_t> StrToInt(std::u16string_view text) {
    size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        i = 1;
    }
    if (i == text.size()) return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (!IsAsciiDigit(text[i])) return std::nullopt;
        value = value * 10 + (text[i] - u'0');
        // Lets through one more than the largest int32 so that "-2147483648" converts; FitInt32
        // refuses the same digits without the minus. Stopping here also keeps long digit strings
        // from overflowing value.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
    }
    return FitInt32(negative ? -value : value);
}

TDateTime TimerDifference(const TConfigInput& in) {
    const TDateTime target = DateOf(in.DateValue) + TimeOf(in.TimeValue);
    if (!in.ToUniversal) return target - in.Now;
    // Both ends are converted before subtracting, so a clock change between them counts towards
    // the wait. ToUniversal runs on Now even when UniversalNow is given, because value_or's
    // argument is evaluated first.
    return in.ToUniversal(target) - in.UniversalNow.value_or(in.ToUniversal(in.Now));
}

std::optional<int32_t> TimerSeconds(const TConfigInput& in) {
    // Every value is whole milliseconds: round the difference to them first,
    // so that a target a whole number of seconds away does not come out one
    // second short through the floating point, then truncate to seconds.
    const double ms = std::round(TimerDifference(in) * MsPerDay);
    // Negated so that NaN fails too; casting NaN or a huge value to an integer would be undefined.
    // The division truncates towards zero: 1999 ms is 1 second, 999 ms is 0.
    if (!(std::fabs(ms) < 1e15)) return std::nullopt;
    return FitInt32(static_cast<int64_t>(ms) / 1000);
}

TDelay DelaySeconds(const TConfigInput& in) {
    // Hours, then minutes, then seconds: the first text that fails is named.
    const auto h = StrToInt(in.Hours);
    if (!h) return {std::nullopt, NotAnInteger(in.Hours)};
    const auto m = StrToInt(in.Minutes);
    if (!m) return {std::nullopt, NotAnInteger(in.Minutes)};
    const auto s = StrToInt(in.Seconds);
    if (!s) return {std::nullopt, NotAnInteger(in.Seconds)};
    // Summed in 64 bits so that nothing overflows before the range check: 596523 h 14 min 7 s is
    // exactly 2147483647 and passes, one second more is WaitTooLong.
    const auto total = FitInt32(int64_t{*h} * 3600 + int64_t{*m} * 60 + *s);
    if (!total) return {std::nullopt, {TConfigFault::WaitTooLong, {}}};
    return {total, {}};
}

TApplyVerdict ApplyRule(const TConfigInput& in) {
    if (in.Mode == cmTimer) {
        const bool ahead = TimerDifference(in) > 0 && TimerSeconds(in).has_value();
        return {ahead ? TApplyState::Enabled : TApplyState::Disabled, {}};
    }
    const TApplyVerdict disabled{TApplyState::Disabled, {}};
    if (!CountdownFields(in)) return disabled;
    const auto m = StrToInt(in.Minutes);
    // Text that does not convert leaves the state as it was and is named, while 60 or more
    // disables.
    if (!m) return {TApplyState::Unchanged, NotAnInteger(in.Minutes)};
    if (*m >= 60) return disabled;
    const auto s = StrToInt(in.Seconds);
    if (!s) return {TApplyState::Unchanged, NotAnInteger(in.Seconds)};
    if (*s >= 60) return disabled;
    // The whole delay must fit the countdown's count. Minutes and seconds
    // have converted; the hours are not a conversion the rule reports: an
    // hours text too long for 32 bits is a wait too long, like any other.
    if (!DelaySeconds(in).Seconds) return disabled;
    if (in.Mode == cmWaitForProcess &&
        (in.CheckedItems.empty() || in.CheckedItems.size() > platform::MaximumWaitProcesses))
        return disabled;
    return {TApplyState::Enabled, {}};
}

THandOver HandOver(const TConfigInput& in) {
    THandOver out;
    if (in.Mode == cmTimer) {
        // A target reached while the dialog sat open would power off at once,
        // with no countdown to abort: it is refused as the command line
        // refuses a time already past.
        const auto seconds = TimerSeconds(in);
        if (!seconds || *seconds <= 0) {
            // A positive difference without seconds means a target too far off for 32 bits;
            // otherwise it is past or under a second away.
            const bool ahead = TimerDifference(in) > 0;
            out.Error = {ahead && !seconds ? TConfigFault::WaitTooLong : TConfigFault::TimeExceeded, {}};
            return out;
        }
        out.SecondsLeft = *seconds;
        const TDateTime target = DateOf(in.DateValue) + TimeOf(in.TimeValue);
        out.TargetEpochMs = EpochMsFromUniversal(in.ToUniversal ? in.ToUniversal(target) : target);
    } else {
        const TDelay delay = DelaySeconds(in);
        if (!delay.Seconds) {
            out.Error = delay.Error;
            return out;
        }
        out.SecondsLeft = *delay.Seconds;
    }
    if (in.Mode == cmWaitForProcess) {
        // A larger set would make the watcher fail and the countdown start
        // at once, without waiting for any of them.
        if (in.CheckedItems.size() > platform::MaximumWaitProcesses) {
            out.Error = {TConfigFault::TooManyProcesses, {}};
            return out;
        }
        for (const auto& item : in.CheckedItems) {
            const auto id = ProcessIdOfItem(item.Text);
            if (!id) {
                // Drops the ids gathered so far, so a failed hand-over carries no partial list.
                out.ProcessIds.clear();
                out.Error = NotAnInteger(IdTextOfItem(item.Text));
                return out;
            }
            if (in.Identify) {
                // Leaves out processes that have gone since they were listed. A recorded identity
                // is compared with the present one; without it, finding the id is enough.
                const auto now = in.Identify(*id);
                if (item.Identity ? !platform::StillRunning(*item.Identity, now) : !now) continue;
            }
            out.ProcessIds.push_back(*id);
        }
        // Set even when every item was skipped and ProcessIds is empty.
        out.Watch = true;
    }
    // A zero delay powers off at once only outside the process mode, where the wait still comes
    // first. Timer mode never arrives here with 0, having been refused above.
    out.Action = out.SecondsLeft != 0 || in.Mode == cmWaitForProcess ? THandOverAction::ShowCountdown
                                                                     : THandOverAction::PowerOffNow;
    return out;
}

TSize MinimumClientSize(TSize frame) {
    // The client area gets what the frame leaves of the minimum outer size: 0 when the frame is
    // larger, and at most the design size.
    return {std::clamp(MinOuterSize.Width - frame.Width, 0, DesignClientSize.Width),
            std::clamp(MinOuterSize.Height - frame.Height, 0, DesignClientSize.Height)};
}

// The id must be decimal and at most 2147483647: "bash (1519)" gives 1519, while "bash ()" gives
// null, which HandOver reports as NotAnInteger.
std::optional<uint32_t> ProcessIdOfItem(std::u16string_view item) {
    const auto id = StrToInt(IdTextOfItem(item));
    if (!id) return std::nullopt;
    return static_cast<uint32_t>(*id);
}
