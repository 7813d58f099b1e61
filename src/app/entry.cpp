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

namespace {

const LocalTime SystemLocalTime{
    platform::LocalTimeOf,
    [](std::tm& record) { return std::mktime(&record); },
};

}  // namespace

int HalvaneMain(int& argc, char** argv) {
    LanguageId = platform::GetSystemDefaultLangID() & 0x3FF;
    const CommandLineResult result =
        ParseCommandLine(platform::CommandLineArguments(argc, argv), std::time(nullptr), SystemLocalTime,
                         platform::GetCurrentProcessId());

    // Qt starts only for a box, so an immediate power-off needs no display.
    std::unique_ptr<QApplication> boxes;
    switch (result.action) {
        case CommandAction::Help:
            boxes = StartBoxApplication();
            ShowMessageBox(nullptr, QString::fromStdU16String(HelpCaption()),
                           QString::fromStdU16String(HelpText()), BoxIcon::Information);
            break;
        case CommandAction::Error:
            boxes = StartBoxApplication();
            ShowErrorMessage(result.message);
            break;
        case CommandAction::PowerOffNow:
            if (!RequestShutdown(PowerOffFlags)) {
                boxes = StartBoxApplication();
                ShowPowerOffError();
            }
            break;
        case CommandAction::StartWindows:
            WindowStartup(result.settings);
            break;
    }
    return 0;
}
