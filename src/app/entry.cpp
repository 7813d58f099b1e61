#include "app/entry.h"

#include <QApplication>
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

}  // namespace

int HalvaneMain(int& argc, char** argv) {
    InstallTranslations(platform::PreferredLanguages());
    const CommandLineResult result =
        ParseCommandLine(platform::CommandLineArguments(argc, argv), std::time(nullptr), SystemLocalTime);

    // Qt starts only for a box, so an immediate power-off needs no display.
    std::unique_ptr<QCoreApplication> boxes;
    switch (result.action) {
        case CommandAction::Help:
            boxes = StartBoxApplication();
            ShowMessageBox(nullptr, HelpCaption(), HelpText(), BoxIcon::Information);
            break;
        case CommandAction::Error:
            boxes = StartBoxApplication();
            ShowErrorMessage(CommandErrorMessage(result.error, QString::fromStdU16String(result.arguments)));
            break;
        case CommandAction::PowerOffNow:
            if (!RequestShutdown(PowerOffFlags)) {
                const platform::SystemError refusal = platform::GetLastError();
                boxes = StartBoxApplication();
                ShowSystemError(refusal);
            }
            break;
        case CommandAction::StartWindows:
            WindowStartup(result.settings);
            break;
    }
    return 0;
}
