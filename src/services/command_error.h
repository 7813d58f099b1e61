// The program's own errors, as the command line and the dialog report them.
// Pure: the texts are the services' (texts.h).
#pragma once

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
};
