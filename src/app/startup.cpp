#include "app/startup.h"

#include <QApplication>
#include <QPushButton>
#include <QThreadPool>
#include <cstdlib>
#include <exception>
#include <memory>
#include <vector>

#include "app/running_countdown.h"
#include "dlg_config/dlg_config.h"
#include "dlg_main/dlg_main.h"
#include "platform/platform.h"
#include "services/light_look.h"
#include "services/messagebox.h"
#include "services/shutdown.h"
#include "services/texts.h"

namespace {

constexpr int PaintWorkerExpiryMs = 1000;

// The box for an exception: the error box with its text.
void ShowException(const char* what) {
    ShowErrorMessage(QString::fromUtf8(what != nullptr ? what : ""));
}

// The application object. An exception that escapes an event handler would
// make Qt abort, so it is caught here and shown in the error box instead.
class THalvaneApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& error) {
            ShowException(error.what());
        } catch (...) {
            ShowException("");
        }
        return false;
    }
};

// Whether every process of /PID can be waited for, as attaching them would
// find; the handles are closed again at once.
bool ProcessesCanBeOpened(const std::vector<uint32_t>& pids) {
    for (const uint32_t pid : pids) {
        const platform::Handle process = platform::OpenProcessForWait(pid);
        if (process == platform::NoHandle) return false;
        platform::CloseHandle(process);
    }
    return true;
}

// An exception that escaped the start-up or the event loop ends the run.
void EndOnException(const char* what) {
    platform::WaitForFontConfiguration();
    DlgMain = nullptr;
    SetErrorBoxOwner(nullptr);
    SetRunExitCode(ExitFailed);
    ShowException(what);
}

void RunWindows(const RunSettings& settings) {
    // The display name follows the application name ("Halvane"); setting it
    // as well would make Qt append it to every window title.
    QCoreApplication::setApplicationName(QStringLiteral("Halvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("halvane"));
    QGuiApplication::setQuitOnLastWindowClosed(true);

    // The countdown window is the main form: the first form created.
    auto window = std::make_unique<TDlgMain>();
    DlgMain = window.get();
    QGuiApplication::setWindowIcon(DlgMain->windowIcon());
    // Closing the main form ends the event loop, whatever other window (a
    // hidden configuration dialog) is still around.
    QObject::connect(DlgMain, &TDlgMain::Closed, qApp, &QCoreApplication::quit);

    // Declared after the countdown window, so it is destroyed first.
    std::unique_ptr<TDlgConfig> dialog;
    if (settings.config) {
        // The configuration dialog shows the countdown window on Apply; until
        // then the countdown window stays hidden.
        dialog = std::make_unique<TDlgConfig>();
        DlgConfig = dialog.get();
    }
    ApplyRunSettings(*DlgMain, settings);

    // With /CONFIG the processes of /PID are the dialog's first choice, shown
    // checked: what is applied replaces them, so nothing is attached before.
    bool attached = true;
    if (!settings.pids.empty()) {
        if (DlgConfig == nullptr)
            attached =
                DlgMain->WatchProcesses(settings.pids.data(), static_cast<int32_t>(settings.pids.size()));
        else if ((attached = ProcessesCanBeOpened(settings.pids)))
            DlgConfig->CheckProcesses(settings.pids);
    }
    // With /CONFIG the processes of /NAME are checked in the dialog as those
    // of /PID are: what is applied replaces them.
    std::u16string missing;
    std::vector<uint32_t> named;
    const bool namesFound = DlgConfig != nullptr ? FindNamedProcesses(settings.names, named, missing)
                                                 : DlgMain->WatchNames(settings.names, missing);
    // The quiet and idle conditions, refused where what they need cannot be
    // read rather than waited for forever. The dialog knows nothing of them
    // (the options exclude each other).
    CommandError conditionsError = CommandError::None;
    if (attached && namesFound && DlgConfig == nullptr)
        conditionsError =
            DlgMain->WaitForConditions({settings.idleMinutes, settings.quietMinutes, settings.quietLimits});
    // A process of /PID or /NAME, or a condition, that cannot be waited for
    // refuses the option.
    if (!attached) {
        SetRunExitCode(ExitRefused);
        ShowErrorMessage(CommandErrorText(CommandError::UnableToAttach));
    } else if (conditionsError != CommandError::None) {
        SetRunExitCode(ExitRefused);
        ShowErrorMessage(CommandErrorText(conditionsError));
    } else if (!namesFound) {
        // A name that matches nothing is most likely a typo: refused, so
        // that it never powers off at once.
        if (!missing.empty()) {
            SetRunExitCode(ExitRefused);
            ShowErrorMessage(NoProcessNamedText(QString::fromStdU16String(missing)));
        } else
            ShowSystemErrorAndFail();
    } else if (const auto running = TRunningCountdown::Meet(*DlgMain)) {
        if (DlgConfig != nullptr) {
            if (!named.empty()) {
                named.insert(named.end(), settings.pids.begin(), settings.pids.end());
                DlgConfig->CheckProcesses(named);
            }
            DlgConfig->show();
        } else
            DlgMain->show();
        QApplication::exec();
    }
    DlgConfig = nullptr;
    // Error boxes have no owner from here on.
    DlgMain = nullptr;
    SetErrorBoxOwner(nullptr);
}

}  // namespace

void ApplyRunSettings(TDlgMain& window, const RunSettings& settings) {
    if (settings.button) window.SetAbortText(QString::fromStdU16String(*settings.button));
    if (settings.label) window.SetTimeLeftText(QString::fromStdU16String(*settings.label));
    if (settings.title) window.setWindowTitle(QString::fromStdU16String(*settings.title));
    window.SecondsLeft = settings.wait;
    if (settings.target)
        window.WallClockTarget = *settings.target * 1000;
    else
        window.WallClockTarget.reset();
}

void WindowStartup(const RunSettings& settings) {
    // Without a display Qt would abort; the run then ends with the error on
    // standard error, in the program's language, and no power-off.
    if (!DisplayAvailable()) {
        SetRunExitCode(ExitFailed);
        const auto boxes = StartBoxApplication();
        ShowErrorMessage(CommandErrorText(CommandError::NoDisplay));
        return;
    }
    // The font configuration is read while Qt loads its display plugin and
    // connects to the display, which use no font; the window's first font
    // waits for it.
    platform::StartReadingFontConfiguration();
    std::unique_ptr<THalvaneApplication> application;
    try {
        application = std::make_unique<THalvaneApplication>(QtArgc(), QtArgv());
        // The raster engine spreads wide antialiased drawing (the progress
        // bar's groove) over the global thread pool, whose workers would then
        // idle for 30 s. The windows paint all at once when they show and in
        // small pieces afterwards, so the workers may end soon after.
        QThreadPool::globalInstance()->setExpiryTimeout(PaintWorkerExpiryMs);
        UseLightLook();
        platform::WaitForFontConfiguration();
        RunWindows(settings);
    } catch (const std::exception& error) {
        EndOnException(error.what());
    } catch (...) {
        EndOnException("");
    }
}
