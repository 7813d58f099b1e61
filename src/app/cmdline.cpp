#include "app/cmdline.h"

#include <algorithm>
#include <limits>

#include "app/text_compare.h"
#include "app/texts.h"

namespace {

// ------------------------------------------------------------- scanning

bool IsBlank(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}
bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

enum class NumberScan { Read, NoNumber, TooLong };

// Reads an optional sign and decimal digits at `pos`. The magnitude must fit
// 32 bits: up to 2^31 for a signed conversion (2^31 only negated), up to
// 2^32 - 1 for an unsigned one.
NumberScan ScanNumber(std::u16string_view input, size_t& pos, bool isSigned, int64_t& value) {
    bool negative = false;
    if (pos < input.size() && (input[pos] == u'+' || input[pos] == u'-')) {
        negative = input[pos] == u'-';
        ++pos;
    }
    if (pos >= input.size() || !IsDigit(input[pos])) return NumberScan::NoNumber;
    const uint64_t limit = isSigned ? (negative ? 0x80000000ull : 0x7FFFFFFFull) : 0xFFFFFFFFull;
    uint64_t magnitude = 0;
    bool tooLong = false;
    for (; pos < input.size() && IsDigit(input[pos]); ++pos) {
        if (tooLong) continue;
        magnitude = magnitude * 10 + static_cast<uint64_t>(input[pos] - u'0');
        if (magnitude > limit) tooLong = true;
    }
    if (tooLong) return NumberScan::TooLong;
    value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return NumberScan::Read;
}

}  // namespace

ScanResult ScanNumbers(std::u16string_view input, std::u16string_view format,
                       std::initializer_list<ScanTarget> targets) {
    ScanResult result;
    size_t pos = 0;
    auto target = targets.begin();
    for (size_t f = 0; f < format.size(); ++f) {
        const char16_t fc = format[f];
        if (IsBlank(fc)) {
            while (pos < input.size() && IsBlank(input[pos])) ++pos;
            continue;
        }
        const bool conversion =
            fc == u'%' && f + 1 < format.size() && (format[f + 1] == u'd' || format[f + 1] == u'u');
        if (!conversion) {
            if (pos >= input.size()) break;
            if (input[pos] != fc) break;
            ++pos;
            continue;
        }
        const bool isSigned = format[++f] == u'd';
        while (pos < input.size() && IsBlank(input[pos])) ++pos;
        if (pos >= input.size()) {
            if (result.read == 0) result.read = -1;
            break;
        }
        if (target == targets.end()) break;
        int64_t value = 0;
        const NumberScan scan = ScanNumber(input, pos, isSigned, value);
        if (scan == NumberScan::TooLong) {
            result.overflow = true;
            break;
        }
        if (scan == NumberScan::NoNumber) break;
        if (isSigned) {
            auto* out = std::get_if<int32_t*>(&*target);
            if (out == nullptr) break;
            **out = static_cast<int32_t>(value);
        } else {
            auto* out = std::get_if<uint32_t*>(&*target);
            if (out == nullptr) break;
            // A negated unsigned number wraps modulo 2^32, as scanf's does.
            **out = static_cast<uint32_t>(static_cast<uint64_t>(value));
        }
        ++target;
        ++result.read;
    }
    return result;
}

// ---------------------------------------------------------------- texts

std::u16string CommandErrorText(CommandError error) {
    switch (error) {
        case CommandError::None:
            return {};
        case CommandError::UnknownArgument:
            return Tr(u"Unknown argument.", u"Argomento sconosciuto.");
        case CommandError::ConflictingArguments:
            return Tr(u"Conflicting arguments.", u"Argomenti in conflitto.");
        case CommandError::MissingArgument:
            return Tr(u"Missing argument.", u"Argomento mancante.");
        case CommandError::DuplicatedArgument:
            return Tr(u"Duplicated argument.", u"Argomento duplicato.");
        case CommandError::InvalidDate:
            return Tr(u"Invalid date format.", u"Formato data illegale.");
        case CommandError::IllegalDelay:
            return Tr(u"Illegal delay format.", u"Formato attesa illegale.");
        case CommandError::IllegalTime:
            return Tr(u"Illegal time format.", u"Formato ora illegale.");
        case CommandError::InvalidProcessId:
            return Tr(u"Invalid process ID.", u"ID processo non valido.");
        case CommandError::TimeExceeded:
            return Tr(u"Time already exceeded.", u"Orario gi\u00e0 superato.");
        case CommandError::UnableToAttach:
            return Tr(u"Unable to attach to process.", u"Impossibile agganciare i processi.");
    }
    return {};
}

std::u16string ErrorCaption() {
    return Tr(u"Halvane error", u"Errore di Halvane");
}

std::u16string HelpCaption() {
    return Tr(u"Halvane help", u"Aiuto di Halvane");
}

std::u16string HelpText() {
    return Tr(
        u"Available options:\n\n"
        u"/BUTTON text -> text of abort button\n"
        u"/CONFIG -> show the configuration dialog\n"
        u"/DATE d/m/yyyy -> shutdown date\n"
        u"/DELAY h:m:s -> delay before shutdown\n"
        u"/DELAYS sec -> delay before shutdown in seconds\n"
        u"/HELP or /H or /? -> show this help\n"
        u"/LABEL text -> window message\n"
        u"/PID id -> wait for process end\n"
        u"/TIME h:m:s -> shutdown time\n"
        u"/TITLE text -> window title\n\n"
        u"/DATE and /TIME can be used at the same time."
        u"/PID can be used more than one time to wait for\nmultiple processes.",
        u"Opzioni disponibili:\n\n"
        u"/BUTTON testo -> testo pulsante di annullamento\n"
        u"/CONFIG -> visulizza la finestra di configurazione\n"
        u"/DATE g/m/aaaa -> data spegnimento\n"
        u"/DELAY h:m:s -> attesa prima dello spegnimento\n"
        u"/DELAYS sec -> attesa in secondi prima dello spegnimento\n"
        u"/HELP o /H o /? -> visualizza questo aiuto\n"
        u"/LABEL testo -> messaggio della finestra\n"
        u"/PID id -> attende il termine del processo\n"
        u"/TIME h:m:s -> orario di spegnimento\n"
        u"/TITLE testo -> titolo della finestra\n\n"
        u"/DATE e /TIME possono essere utilizzati contemporaneamente.\n"
        u"/PID pu\u00f2 essere specificato pi\u00f9 volte per attendere pi\u00f9\nprocessi.");
}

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
};

bool IsHelp(std::u16string_view arg) {
    return SameIgnoringCase(arg, u"/HELP") || SameIgnoringCase(arg, u"/H") || arg == u"/?";
}

size_t Count(std::u16string_view text, char16_t c) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), c));
}

constexpr int64_t MaxWait = std::numeric_limits<int32_t>::max();

// The state of one pass over the options.
struct OptionReader {
    const LocalTime& time;
    std::time_t now;
    RunSettings settings;
    std::tm target{};
    uint32_t seen = 0;

    CommandError Date(std::u16string_view value) {
        if (Count(value, u'/') != 2) return CommandError::InvalidDate;
        int32_t day = 0, month = 0, year = 0;
        if (ScanNumbers(value, u"%d/%d/%d", {&day, &month, &year}).read != 3)
            return CommandError::InvalidDate;
        if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31) return CommandError::InvalidDate;
        target.tm_mday = day;
        target.tm_mon = month - 1;
        target.tm_year = year - 1900;
        return CommandError::None;
    }

    CommandError Time(std::u16string_view value) {
        if (Count(value, u':') != 2) return CommandError::IllegalTime;
        // Fields the scan does not reach keep what an earlier /TIME gave them.
        int32_t hour = target.tm_hour, minute = target.tm_min, second = target.tm_sec;
        if (ScanNumbers(value, u"%d:%d:%d", {&hour, &minute, &second}).Failed())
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
        if (scan.Failed()) return CommandError::IllegalDelay;
        if (hours < 0 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59)
            return CommandError::IllegalDelay;
        const int64_t total = int64_t{hours} * 3600 + int64_t{minutes} * 60 + seconds;
        if (total > MaxWait) return CommandError::IllegalDelay;
        settings.wait = static_cast<int32_t>(total);
        return CommandError::None;
    }

    CommandError DelayS(std::u16string_view value) {
        uint32_t seconds = 0;
        if (ScanNumbers(value, u"%u", {&seconds}).Failed()) return CommandError::IllegalDelay;
        // The count is unsigned; one that does not fit the signed wait (a
        // negative number wraps to one) is refused rather than turned negative.
        if (seconds > MaxWait) return CommandError::IllegalDelay;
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

    CommandError Pid(std::u16string_view value) {
        uint32_t id = 0;
        if (ScanNumbers(value, u"%u", {&id}).overflow || id == 0) return CommandError::InvalidProcessId;
        settings.pids.push_back(id);
        return CommandError::None;
    }

    // The wait until the target record, after the last option.
    CommandError WaitForTarget() {
        std::tm record = target;
        record.tm_isdst = -1;  // let the library decide daylight saving for that date
        const std::time_t when = time.mktime(record);
        if (when == static_cast<std::time_t>(-1) || when < now) return CommandError::TimeExceeded;
        const int64_t wait = static_cast<int64_t>(when) - static_cast<int64_t>(now);
        if (wait > MaxWait) return CommandError::InvalidDate;
        settings.wait = static_cast<int32_t>(wait);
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
};

constexpr uint32_t DelayRefusedBy = SeenDate | SeenDelay | SeenTime;
constexpr CommandError Duplicated = CommandError::DuplicatedArgument;
constexpr CommandError Conflicting = CommandError::ConflictingArguments;

constexpr OptionRule OptionTable[] = {
    {u"/BUTTON", true, SeenButton, Duplicated, SeenButton, &OptionReader::Button},
    {u"/CONFIG", false, SeenConfig, Duplicated, SeenConfig, &OptionReader::Config},
    {u"/DATE", true, SeenDelay, Conflicting, SeenDate, &OptionReader::Date},
    {u"/DELAY", true, DelayRefusedBy, Conflicting, SeenDelay, &OptionReader::Delay},
    {u"/DELAYS", true, DelayRefusedBy, Conflicting, SeenDelay, &OptionReader::DelayS},
    {u"/LABEL", true, SeenLabel, Duplicated, SeenLabel, &OptionReader::Label},
    {u"/PID", true, 0, CommandError::None, 0, &OptionReader::Pid},
    {u"/TIME", true, SeenDelay, Conflicting, SeenTime, &OptionReader::Time},
    {u"/TITLE", true, SeenTitle, Duplicated, SeenTitle, &OptionReader::Title},
};

const OptionRule* FindOption(std::u16string_view arg) {
    for (const OptionRule& rule : OptionTable)
        if (SameIgnoringCase(arg, rule.name)) return &rule;
    return nullptr;
}

CommandLineResult Failure(CommandError error) {
    CommandLineResult result;
    result.action = CommandAction::Error;
    result.error = error;
    result.message = CommandErrorText(error);
    return result;
}

}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::u16string>& args, std::time_t now,
                                   const LocalTime& time) {
    OptionReader reader{time, now, {}, {}, 0};
    for (size_t i = 1; i < args.size(); ++i) {
        if (IsHelp(args[i])) {
            CommandLineResult help;
            help.action = CommandAction::Help;
            return help;
        }
        const OptionRule* rule = FindOption(args[i]);
        if (rule == nullptr) return Failure(CommandError::UnknownArgument);
        if (reader.seen & rule->refusedBy) return Failure(rule->refusal);
        std::u16string_view value;
        if (rule->takesValue) {
            // The next argument is the value, whatever it looks like.
            if (i + 1 >= args.size()) return Failure(CommandError::MissingArgument);
            value = args[++i];
        }
        if (const CommandError error = (reader.*rule->read)(value); error != CommandError::None)
            return Failure(error);
        reader.seen |= rule->marker;
    }

    if (reader.seen & (SeenDate | SeenTime)) {
        if (const CommandError error = reader.WaitForTarget(); error != CommandError::None)
            return Failure(error);
    }
    CommandLineResult result;
    result.settings = std::move(reader.settings);
    result.action = result.settings.wait == 0 && result.settings.pids.empty() ? CommandAction::PowerOffNow
                                                                              : CommandAction::StartWindows;
    return result;
}
