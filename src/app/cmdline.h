// The command line rules: which options there are, how their values are
// read, and what the run does. Pure: the clock and the local-time conversion
// come in as arguments, so a test fixes both.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The settings of a run that the window start-up receives.
struct RunSettings {
    int32_t wait = 60;  // seconds
    std::optional<std::u16string> button, label, title;
    std::vector<uint32_t> pids;  // command-line order, repeats kept
    bool config = false;
};

enum class CommandAction { Help, Error, PowerOffNow, StartWindows };

enum class CommandError {
    None,
    UnknownArgument,
    ConflictingArguments,
    MissingArgument,
    DuplicatedArgument,
    InvalidDate,
    IllegalDelay,
    IllegalTime,
    InvalidProcessId,
    TimeExceeded,
    UnableToAttach,  // a process to wait for cannot be opened
};

struct CommandLineResult {
    CommandAction action = CommandAction::StartWindows;
    CommandError error = CommandError::None;
    std::u16string message;  // the error's text in the language of LanguageId
    RunSettings settings;    // meaningful for StartWindows
};

// The local-time conversions the rules use: localtime (false when it cannot
// convert) and mktime (which normalises the record and gives -1 on failure).
struct LocalTime {
    std::function<bool(std::time_t, std::tm&)> localtime;
    std::function<std::time_t(std::tm&)> mktime;
};

// Reads the arguments (the program's path first, skipped) left to right and
// stops at the first error. `now` is the moment the options are read at.
CommandLineResult ParseCommandLine(const std::vector<std::u16string>& args, std::time_t now,
                                   const LocalTime& time);

// The text of an error, in the language of LanguageId.
std::u16string CommandErrorText(CommandError error);
// The "Halvane error" caption in the language of LanguageId.
std::u16string ErrorCaption();
// The help box's caption and text in the language of LanguageId.
std::u16string HelpCaption();
std::u16string HelpText();

// The wide scanf the option values are read with, over a format of literal
// characters, blanks and the conversions %d (signed 32-bit) and %u (unsigned
// 32-bit, a minus sign wrapping as the C library does). Each conversion skips
// leading blanks and accepts a sign; whatever follows the last number read is
// ignored. `read` counts the numbers stored, or is -1 when the input ended
// before the first conversion. A number whose digits do not fit 32 bits
// stops the scan with `overflow` set; its field is left alone.
struct ScanResult {
    int read = 0;
    bool overflow = false;
    // A scan that read no number at all, or met a number too long, failed.
    bool Failed() const { return read <= 0 || overflow; }
};
// One target per conversion, in format order: int32_t* for %d, uint32_t* for
// %u. A target of the other type stops the scan there.
using ScanTarget = std::variant<int32_t*, uint32_t*>;
ScanResult ScanNumbers(std::u16string_view input, std::u16string_view format,
                       std::initializer_list<ScanTarget> targets);
