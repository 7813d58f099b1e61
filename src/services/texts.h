// The language of every text in the program, chosen once at start.
#pragma once

#include <cstdint>
#include <string>

// The system default language id masked to its primary language.
extern uint16_t LanguageId;
constexpr uint16_t LangItalian = 0x10;
inline bool Italian() {
    return LanguageId == LangItalian;
}
// Picks the English or the Italian form of a text by LanguageId.
inline const char16_t* Tr(const char16_t* english, const char16_t* italian) {
    return Italian() ? italian : english;
}

// The program's own errors, as the command line and the dialog report them.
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
    UnableToAttach,      // a process to wait for cannot be opened
    InvalidProcessName,  // an empty /NAME
    WaitTooLong,         // a well-formed wait past the longest one
    TooManyProcesses,    // more /PID than one wait can cover
    NoDisplay,           // the countdown window has no display to open on
    IllegalMinutes,      // /IDLE or /QUIET not a whole number of minutes in range
    IllegalLimit,        // /CPU, /NET or /DISK not a whole number in range
    LimitWithoutQuiet,   // /CPU, /NET or /DISK without /QUIET
    NoIdleTime,          // the desktop tells no idle time for /IDLE
    NoActivity,          // the activity counters of /QUIET cannot be read
};

// The text of an error, in the language of LanguageId.
std::u16string CommandErrorText(CommandError error);
// The box for a /NAME that stands for no running process.
std::u16string NoProcessNamedText(const std::u16string& name);
// The "Halvane error" caption in the language of LanguageId.
std::u16string ErrorCaption();
// The help box's caption and text in the language of LanguageId.
std::u16string HelpCaption();
std::u16string HelpText();
