#include "app/cmdline.h"

#include <algorithm>
#include <limits>

#include "app/number_scan.h"
#include "platform/ascii_text.h"
#include "platform/platform.h"
#include "services/command_error.h"

// -------------------------------------------------------------- options

namespace {

// Seen-markers of the options.
enum : uint32_t {
    SeenButton = 0x01,
    SeenConfig = 0x02,
    SeenDate = 0x04,
    SeenDelay = 0x08,  // /DELAY and /DELAYS share it
    SeenLabel = 0x10,
    SeenTime = 0x20,
    SeenTitle = 0x40,
    SeenIdle = 0x80,
    SeenQuiet = 0x100,
    SeenCpu = 0x200,
    SeenNet = 0x400,
    SeenDisk = 0x800,
};
constexpr uint32_t SeenLimit = SeenCpu | SeenNet | SeenDisk;
// The conditions wait for the computer, not for a moment on the calendar;
// the configuration dialog knows nothing of them.
constexpr uint32_t SeenCondition = SeenIdle | SeenQuiet;

bool IsHelp(std::u16string_view arg) {
    return SameIgnoringCase(arg, u"/HELP") || SameIgnoringCase(arg, u"/H") || arg == u"/?";
}

size_t Count(std::u16string_view text, char16_t c) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), c));
}

constexpr int64_t MaxWait = std::numeric_limits<int32_t>::max();
// The error text names the number of processes one wait covers.
static_assert(platform::MaximumWaitProcesses == 63, "the text of CommandError::TooManyProcesses names 63");

// An argument as the error box shows it: quoted when it is empty or holds
// blanks, so that the box shows where it begins and ends.
std::u16string Shown(std::u16string_view arg) {
    const bool quote = arg.empty() || std::any_of(arg.begin(), arg.end(), [](char16_t c) {
                           return c == u' ' || (c >= u'\t' && c <= u'\r');
                       });
    std::u16string shown(arg);
    return quote ? u"\"" + shown + u"\"" : shown;
}

// The state of one pass over the options.
struct OptionReader {
    const LocalTime& time;
    std::time_t now;
    RunSettings settings;
    std::tm target{};
    uint32_t seen = 0;
    // The /DATE and /TIME arguments that set the target, for its errors.
    std::u16string dateArgument, timeArgument;
    std::u16string limitArgument;  // the last /CPU, /NET or /DISK, for its error

    CommandError Date(std::u16string_view value) {
        if (Count(value, u'/') != 2) return CommandError::InvalidDate;
        int32_t day = 0, month = 0, year = 0;
        const ScanResult scan = ScanNumbers(value, u"%d/%d/%d", {&day, &month, &year});
        // A year too long for 32 bits is a date, only too far away.
        const bool yearTooLong = scan.overflow && scan.overflowAt == 2 && scan.read == 2;
        if (!scan.WellFormed() || (scan.read != 3 && !yearTooLong)) return CommandError::InvalidDate;
        if (month < 1 || month > 12 || day < 1 || day > 31) return CommandError::InvalidDate;
        if (yearTooLong) return CommandError::WaitTooLong;
        if (year < 1900) return CommandError::InvalidDate;
        target.tm_mday = day;
        target.tm_mon = month - 1;
        target.tm_year = year - 1900;
        return CommandError::None;
    }

    CommandError Time(std::u16string_view value) {
        if (Count(value, u':') != 2) return CommandError::IllegalTime;
        // Fields the scan does not reach keep what an earlier /TIME gave them.
        int32_t hour = target.tm_hour, minute = target.tm_min, second = target.tm_sec;
        if (!ScanNumbers(value, u"%d:%d:%d", {&hour, &minute, &second}).Exact())
            return CommandError::IllegalTime;
        if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
            return CommandError::IllegalTime;
        target.tm_hour = hour;
        target.tm_min = minute;
        target.tm_sec = second;
        if ((seen & SeenDate) == 0) {
            std::tm today{};
            if (!time.localtime(now, today)) return CommandError::TimeExceeded;
            target.tm_mday = today.tm_mday;
            target.tm_mon = today.tm_mon;
            target.tm_year = today.tm_year;
        }
        return CommandError::None;
    }

    CommandError Delay(std::u16string_view value) {
        int32_t hours = 0, minutes = 0, seconds = 0;
        ScanResult scan;
        switch (Count(value, u':')) {
            case 0:
                scan = ScanNumbers(value, u"%d", {&seconds});
                break;
            case 1:
                scan = ScanNumbers(value, u"%d:%d", {&minutes, &seconds});
                break;
            case 2:
                scan = ScanNumbers(value, u"%d:%d:%d", {&hours, &minutes, &seconds});
                break;
            default:
                return CommandError::IllegalDelay;
        }
        // Anything the form does not read ("0.5", "0x10", a sign) is refused:
        // read as far as it goes it would give a shorter wait, down to an
        // immediate power-off.
        if (!scan.WellFormed()) return CommandError::IllegalDelay;
        // Hours have no upper bound of their own: too many are a wait too long.
        const bool hoursTooLong = scan.overflow && scan.overflowAt == 0 && Count(value, u':') == 2;
        if (scan.overflow && !hoursTooLong) return CommandError::IllegalDelay;
        if (hours < 0 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59)
            return CommandError::IllegalDelay;
        const int64_t total = int64_t{hours} * 3600 + int64_t{minutes} * 60 + seconds;
        if (hoursTooLong || total > MaxWait) return CommandError::WaitTooLong;
        settings.wait = static_cast<int32_t>(total);
        return CommandError::None;
    }

    CommandError DelayS(std::u16string_view value) {
        uint32_t seconds = 0;
        // One number and nothing else: "00:10:00", "1e3" or "0,5" read as
        // far as digits go would be 0, 1 or 0 seconds.
        const ScanResult scan = ScanNumbers(value, u"%u", {&seconds});
        if (!scan.WellFormed()) return CommandError::IllegalDelay;
        // The count is unsigned; one that does not fit the signed wait is
        // refused rather than turned negative.
        if (scan.overflow || seconds > MaxWait) return CommandError::WaitTooLong;
        settings.wait = static_cast<int32_t>(seconds);
        return CommandError::None;
    }

    CommandError Button(std::u16string_view value) {
        settings.button = std::u16string(value);
        return CommandError::None;
    }
    CommandError Config(std::u16string_view) {
        settings.config = true;
        return CommandError::None;
    }
    CommandError Label(std::u16string_view value) {
        settings.label = std::u16string(value);
        return CommandError::None;
    }
    CommandError Title(std::u16string_view value) {
        settings.title = std::u16string(value);
        return CommandError::None;
    }

    // A whole number from 1 to max, written as a count is (no sign, no
    // fraction, nothing after it).
    static std::optional<int32_t> WholeNumber(std::u16string_view value, int32_t max) {
        int32_t number = 0;
        if (!ScanNumbers(value, u"%d", {&number}).Exact() || number < 1 || number > max) return std::nullopt;
        return number;
    }
    CommandError Minutes(std::u16string_view value, std::optional<int32_t>& minutes) {
        minutes = WholeNumber(value, MaxMinutes);
        return minutes ? CommandError::None : CommandError::IllegalMinutes;
    }
    CommandError Idle(std::u16string_view value) { return Minutes(value, settings.idleMinutes); }
    CommandError Quiet(std::u16string_view value) { return Minutes(value, settings.quietMinutes); }
    CommandError Limit(std::u16string_view value, int32_t max, int32_t& limit) {
        const std::optional<int32_t> number = WholeNumber(value, max);
        if (!number) return CommandError::IllegalLimit;
        limit = *number;
        return CommandError::None;
    }
    CommandError Cpu(std::u16string_view value) {
        return Limit(value, MaxCpuPercent, settings.quietLimits.CpuPercent);
    }
    CommandError Net(std::u16string_view value) {
        return Limit(value, MaxNetKiBs, settings.quietLimits.NetKiBs);
    }
    CommandError Disk(std::u16string_view value) {
        return Limit(value, MaxDiskMiBs, settings.quietLimits.DiskMiBs);
    }

    CommandError Pid(std::u16string_view value) {
        uint32_t id = 0;
        if (!ScanNumbers(value, u"%u", {&id}).Exact() || id == 0) return CommandError::InvalidProcessId;
        if (settings.pids.size() >= platform::MaximumWaitProcesses) return CommandError::TooManyProcesses;
        settings.pids.push_back(id);
        return CommandError::None;
    }

    CommandError Name(std::u16string_view value) {
        if (value.empty()) return CommandError::InvalidProcessName;
        settings.names.emplace_back(value);
        return CommandError::None;
    }

    // The wait until the target record, after the last option.
    CommandError WaitForTarget() {
        if (target.tm_year > LastTargetYear - 1900) return CommandError::WaitTooLong;
        std::tm record = target;
        record.tm_isdst = -1;  // let the library decide daylight saving for that date
        const std::time_t when = time.mktime(record);
        if (when == static_cast<std::time_t>(-1) || when < now) return CommandError::TimeExceeded;
        const int64_t wait = static_cast<int64_t>(when) - static_cast<int64_t>(now);
        if (wait > MaxWait) return CommandError::WaitTooLong;
        settings.wait = static_cast<int32_t>(wait);
        settings.target = static_cast<int64_t>(when);
        return CommandError::None;
    }
};

// The option table. Its checks run in this order: the markers already seen
// that refuse the option, the presence of its value, the value itself.
struct OptionRule {
    std::u16string_view name;
    bool takesValue;
    uint32_t refusedBy;    // markers that refuse the option
    CommandError refusal;  // what the refusal says
    uint32_t marker;       // set once the option is read
    CommandError (OptionReader::*read)(std::u16string_view value);
    uint32_t conflictsWith = 0;  // markers that refuse it as "Conflicting arguments."
};

constexpr uint32_t DelayRefusedBy = SeenDate | SeenDelay | SeenTime;
constexpr CommandError Duplicated = CommandError::DuplicatedArgument;
constexpr CommandError Conflicting = CommandError::ConflictingArguments;

constexpr OptionRule OptionTable[] = {
    {u"/BUTTON", true, SeenButton, Duplicated, SeenButton, &OptionReader::Button},
    {u"/CONFIG", false, SeenConfig, Duplicated, SeenConfig, &OptionReader::Config, SeenCondition},
    {u"/CPU", true, SeenCpu, Duplicated, SeenCpu, &OptionReader::Cpu},
    {u"/DATE", true, SeenDelay, Conflicting, SeenDate, &OptionReader::Date, SeenCondition},
    {u"/DELAY", true, DelayRefusedBy, Conflicting, SeenDelay, &OptionReader::Delay},
    {u"/DELAYS", true, DelayRefusedBy, Conflicting, SeenDelay, &OptionReader::DelayS},
    {u"/DISK", true, SeenDisk, Duplicated, SeenDisk, &OptionReader::Disk},
    {u"/IDLE", true, SeenIdle, Duplicated, SeenIdle, &OptionReader::Idle, SeenDate | SeenTime | SeenConfig},
    {u"/LABEL", true, SeenLabel, Duplicated, SeenLabel, &OptionReader::Label},
    {u"/NAME", true, 0, CommandError::None, 0, &OptionReader::Name},
    {u"/NET", true, SeenNet, Duplicated, SeenNet, &OptionReader::Net},
    {u"/PID", true, 0, CommandError::None, 0, &OptionReader::Pid},
    {u"/QUIET", true, SeenQuiet, Duplicated, SeenQuiet, &OptionReader::Quiet,
     SeenDate | SeenTime | SeenConfig},
    {u"/TIME", true, SeenDelay, Conflicting, SeenTime, &OptionReader::Time, SeenCondition},
    {u"/TITLE", true, SeenTitle, Duplicated, SeenTitle, &OptionReader::Title},
};

const OptionRule* FindOption(std::u16string_view arg) {
    for (const OptionRule& rule : OptionTable)
        if (SameIgnoringCase(arg, rule.name)) return &rule;
    return nullptr;
}

// The error, and the arguments it is about.
CommandLineResult Failure(CommandError error, const std::u16string& arguments) {
    CommandLineResult result;
    result.action = CommandAction::Error;
    result.error = error;
    result.arguments = arguments;
    return result;
}

}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::u16string>& args, std::time_t now,
                                   const LocalTime& time) {
    OptionReader reader{time, now, {}, {}, 0, {}, {}, {}};
    for (size_t i = 1; i < args.size(); ++i) {
        // The long forms are written as every other program spells them.
        if (IsHelp(args[i]) || args[i] == u"--help" || args[i] == u"--version") {
            CommandLineResult help;
            help.action = args[i] == u"--version" ? CommandAction::Version : CommandAction::Help;
            help.terminalHelp = args[i] == u"--help";
            return help;
        }
        const std::u16string& option = args[i];
        const OptionRule* rule = FindOption(option);
        if (rule == nullptr) return Failure(CommandError::UnknownArgument, Shown(option));
        if (reader.seen & rule->refusedBy) return Failure(rule->refusal, option);
        if (reader.seen & rule->conflictsWith) return Failure(Conflicting, option);
        std::u16string_view value;
        if (rule->takesValue) {
            // The next argument is the value, whatever it looks like.
            if (i + 1 >= args.size()) return Failure(CommandError::MissingArgument, option);
            value = args[++i];
        }
        const std::u16string given = rule->takesValue ? option + u" " + Shown(value) : option;
        if (const CommandError error = (reader.*rule->read)(value); error != CommandError::None)
            return Failure(error, given);
        if (rule->marker == SeenDate) reader.dateArgument = given;
        if (rule->marker == SeenTime) reader.timeArgument = given;
        if (rule->marker & SeenLimit) reader.limitArgument = given;
        reader.seen |= rule->marker;
    }
    if ((reader.seen & SeenLimit) && !(reader.seen & SeenQuiet))
        return Failure(CommandError::LimitWithoutQuiet, reader.limitArgument);

    if (reader.seen & (SeenDate | SeenTime)) {
        if (const CommandError error = reader.WaitForTarget(); error != CommandError::None) {
            std::u16string target = reader.dateArgument;
            if (!target.empty() && !reader.timeArgument.empty()) target += u" ";
            return Failure(error, target + reader.timeArgument);
        }
    }
    CommandLineResult result;
    result.settings = std::move(reader.settings);
    const RunSettings& s = result.settings;
    const bool waitsFirst = !s.pids.empty() || !s.names.empty() || s.idleMinutes || s.quietMinutes;
    result.action = s.wait == 0 && !waitsFirst ? CommandAction::PowerOffNow : CommandAction::StartWindows;
    return result;
}
