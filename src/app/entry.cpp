/*
 * Turns the program's arguments into one action and carries it out. HalvaneMain fetches the
 * arguments and HalvaneRun parses them against the current time, then switches on the result. The
 * exit code is shared state: it starts as ExitDone, branches may change it, and it is read back
 * only at the end.
 */
#include "app/entry.h"

#include <QApplication>
#include <cstdio>
#include <ctime>
#include <memory>

#include "app/cmdline.h"
#include "app/startup.h"
#include "platform/platform.h"
#include "services/messagebox.h"
#include "services/shutdown.h"
#include "services/texts.h"
#include "services/translations.h"

namespace {

const LocalTime SystemLocalTime{
    platform::LocalTimeOf,
    [](std::tm& record) { return std::mktime(&record); },
};

void WriteToStandardOutput(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The help box, or its text on standard output where a box would not be
// seen: with no display, or for --help typed at a terminal.
void ShowHelp(bool terminalHelp, std::unique_ptr<QCoreApplication>& boxes) {
    // Without a display even /HELP prints. With one, --help whose output is piped or redirected
    // still opens the box.
    if ((terminalHelp && platform::StandardOutputIsTerminal()) || !DisplayAvailable()) {
        WriteToStandardOutput(HelpText());
        return;
    }
    // Handed to the caller's pointer, so the application object outlives this function.
    boxes = StartBoxApplication();
    ShowMessageBox(nullptr, HelpCaption(), HelpText(), BoxIcon::Information);
}

}  // namespace

int HalvaneMain(int& argc, char** argv) {
    return HalvaneRun(platform::CommandLineArguments(argc, argv));
}

int HalvaneRun(const std::vector<std::u16string>& arguments) {
    SetRunExitCode(ExitDone);
    // Comes before the switch, where the help and error texts are fetched.
    InstallTranslations(platform::PreferredLanguages());
    const CommandLineResult result =
        ParseCommandLine(arguments, std::time(nullptr), SystemLocalTime, platform::GetCurrentProcessId());

    // Qt starts only for a box, so an immediate power-off needs no display.
    std::unique_ptr<QCoreApplication> boxes;
    switch (result.action) {
        case CommandAction::Help:
            ShowHelp(result.terminalHelp, boxes);
            break;
        case CommandAction::Version:
            WriteToStandardOutput(QStringLiteral("halvane " HALVANE_VERSION_TEXT));
            break;
        case CommandAction::Error:
            SetRunExitCode(ExitRefused);
            boxes = StartBoxApplication();
            ShowErrorMessage(CommandErrorMessage(result.error, QString::fromStdU16String(result.arguments)));
            break;
        case CommandAction::PowerOffNow:
            if (!RequestShutdown(PowerOffFlags)) {
                // Read before Qt starts, since system calls made during its start could replace
                // the last error.
                const platform::SystemError refusal = platform::GetLastError();
                boxes = StartBoxApplication();
                ShowPowerOffError(refusal);
            }
            break;
        case CommandAction::StartWindows:
            WindowStartup(result.settings);
            break;
    }
    return RunExitCode();
}
