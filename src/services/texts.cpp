/*
 * Turns error codes and fixed messages into the text the user reads. Each text is translated when
 * its function is called, so a translator has to be installed before the call to have an effect.
 * Numbers and names are filled in after the translation, which lets a translation move their
 * markers.
 */
#include "services/texts.h"

#include <cstdint>
#include <limits>

#include "platform/platform.h"

// The switch has no default, so the compiler can warn when a new CommandError has no text here. A
// value outside the enumeration falls through to the empty string at the end.
QString CommandErrorText(CommandError error) {
    switch (error) {
        case CommandError::None:
            return {};
        case CommandError::UnknownArgument:
            return THalvaneTexts::tr("Unknown argument.");
        case CommandError::ConflictingArguments:
            return THalvaneTexts::tr("Conflicting arguments.");
        case CommandError::MissingArgument:
            return THalvaneTexts::tr("Missing argument.");
        case CommandError::DuplicatedArgument:
            return THalvaneTexts::tr("Duplicated argument.");
        case CommandError::InvalidDate:
            return THalvaneTexts::tr("Invalid date format.");
        case CommandError::IllegalDelay:
            return THalvaneTexts::tr("Illegal delay format.");
        case CommandError::IllegalTime:
            return THalvaneTexts::tr("Illegal time format.");
        case CommandError::InvalidProcessId:
            return THalvaneTexts::tr("Invalid process ID.");
        case CommandError::TimeExceeded:
            return THalvaneTexts::tr("Time already exceeded.");
        case CommandError::UnableToAttach:
            return THalvaneTexts::tr("Unable to attach to process.");
        case CommandError::InvalidProcessName:
            return THalvaneTexts::tr("Invalid process name.");
        case CommandError::WaitTooLong:
            // 2147483647 seconds divided by 31557600, the seconds in a year of 365.25 days, is
            // about 68.05, hence the 68. It is written by hand and has to follow a change of the
            // longest wait.
            return THalvaneTexts::tr("The wait is too long: at most %1 seconds (about %2 years).")
                .arg(std::numeric_limits<int32_t>::max())
                .arg(68);
        case CommandError::TooManyProcesses:
            // The number comes from the platform's own limit, so the message follows it.
            return THalvaneTexts::tr("At most %1 processes can be awaited.")
                .arg(platform::MaximumWaitProcesses);
        case CommandError::NoDisplay:
            return THalvaneTexts::tr("Cannot open the countdown window: no display.");
        case CommandError::IllegalMinutes:
            // The upper bound shown is 35791394: that many minutes are 2147483640 seconds, and one
            // more minute would pass 2147483647.
            return THalvaneTexts::tr("Illegal number of minutes: give whole minutes from 1 to %1.")
                .arg(MaxMinutes);
        case CommandError::IllegalLimit:
            // Each arg call fills the lowest marker still left, so the order of the calls must
            // stay percent, KiB/s, MiB/s. They give 100, 1048576 and 1048576.
            return THalvaneTexts::tr(
                       "Illegal limit: /CPU takes 1 to %1 (percent), /NET 1 to %2 (KiB/s), "
                       "/DISK 1 to %3 (MiB/s).")
                .arg(MaxCpuPercent)
                .arg(MaxNetKiBs)
                .arg(MaxDiskMiBs);
        case CommandError::LimitWithoutQuiet:
            return THalvaneTexts::tr("/CPU, /NET and /DISK are limits of /QUIET and need it.");
        case CommandError::NoIdleTime:
            return THalvaneTexts::tr(
                "/IDLE cannot be used here: this desktop does not tell how long the "
                "keyboard and the mouse have not been used.");
        case CommandError::NoActivity:
            return THalvaneTexts::tr(
                "/QUIET cannot be used here: the activity of the computer cannot be read.");
    }
    return {};
}

QString CommandErrorMessage(CommandError error, const QString& arguments) {
    // The arguments are appended, not filled in through arg, so a "%1" typed by the user stays as
    // it is. For None the result is a line break followed by the arguments.
    return CommandErrorText(error) + u'\n' + arguments;
}

QString NoProcessNamedText(const QString& name) {
    // The name is inserted in a single pass: a name that itself contains "%1" is not expanded
    // again.
    return THalvaneTexts::tr("No process named “%1” is running.").arg(name);
}

QString ErrorCaption() {
    return THalvaneTexts::tr("Halvane error");
}

QString HelpCaption() {
    return THalvaneTexts::tr("Halvane help");
}

QString HelpText() {
    // The whole help is one source string, and translations are found by that string: changing a
    // single character here leaves the text untranslated until the translations are updated. The
    // limits 10, 20 and 2 are plain text tied to no constant.
    return THalvaneTexts::tr(
        "Available options:\n\n"
        "/BUTTON text -> text of abort button\n"
        "/CONFIG -> show the configuration dialog\n"
        "/DATE d/m/yyyy -> shutdown date\n"
        "/DELAY h:m:s -> delay before shutdown\n"
        "/DELAYS sec -> delay before shutdown in seconds\n"
        "/HELP or /H or /? -> show this help\n"
        "/IDLE min -> first wait until nobody has used keyboard and mouse for min minutes\n"
        "/LABEL text -> window message\n"
        "/NAME image -> wait until no process of that name is left\n"
        "/PID id -> wait for process end\n"
        "/QUIET min -> first wait until the computer has been quiet for min minutes\n"
        "   (/CPU percent, /NET KiB/s, /DISK MiB/s: its limits, 10, 20 and 2;\n"
        "   with /PID, /NAME and /IDLE it waits until all are met)\n"
        "/TIME h:m:s -> shutdown time\n"
        "/TITLE text -> window title\n\n"
        "/DATE and /TIME can be used at the same time.\n"
        "/PID can be used more than one time to wait for\nmultiple processes.");
}
