// The countdown window's wait for processes by name: the check that each
// name stands for a running process, the name watcher thread, and the switch
// to the countdown once no process of the names is left (and the processes
// attached by id have ended). The thread touches no control; it posts
// WM_NAMESENDED, which Dispatch hands to NamesEnded.
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <new>

#include "dlg_main/dlg_main.h"
#include "dlg_main/name_watch.h"
#include "services/shutdown.h"
#include "services/texts.h"

namespace {

name_watch::NameRule SystemNameRule() {
    return {platform::ImageSuffix(), platform::ProcessNamesIgnoreCase()};
}

std::optional<std::vector<platform::RunningProcess>> SystemList() {
    std::vector<platform::RunningProcess> processes;
    if (!platform::ListProcesses(processes)) return std::nullopt;
    return processes;
}

}  // namespace

bool FindNamedProcesses(const std::vector<std::u16string>& names, std::vector<uint32_t>& ids,
                        std::u16string& missing) {
    ids.clear();
    missing.clear();
    if (names.empty()) return true;
    const auto list = SystemList();
    if (!list) return false;
    const uint32_t own = platform::GetCurrentProcessId();
    const auto unmatched = name_watch::UnmatchedNames(*list, names, SystemNameRule(), own);
    if (!unmatched.empty()) {
        missing = unmatched.front();
        return false;
    }
    ids = name_watch::MatchingIds(*list, names, SystemNameRule(), own);
    return true;
}

bool TDlgMain::WatchNames(const std::vector<std::u16string>& names, std::u16string& missing) {
    ReleaseNameWatch();
    std::vector<uint32_t> ids;
    if (!FindNamedProcesses(names, ids, missing)) return false;
    if (names.empty()) return true;
    NameStopEvent = platform::CreateAutoResetEvent();
    if (NameStopEvent == platform::NoHandle) return false;
    AwaitedNames = names;
    ShowCountdown(false);
    ShowWaitText();
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    return true;
}

void TDlgMain::ShowWaitText() {
    QString text;
    if (AwaitedNames.empty()) {
        text = QString::fromUtf16(ProcessCount > 1 ? WaitTextMany : WaitTextOne);
    } else {
        // The names, and the processes awaited by id beside them.
        text = QString::fromUtf16(Tr(u"Waiting for ", u"Attendo "));
        for (size_t i = 0; i < AwaitedNames.size(); ++i) {
            if (i > 0) text += QStringLiteral(", ");
            text += QString::fromStdU16String(AwaitedNames[i]);
        }
        if (ProcessHandles != nullptr && ProcessCount > 0) {
            text += QString::fromUtf16(Tr(u" and ", u" e "));
            text += ProcessCount == 1
                        ? QString::fromUtf16(Tr(u"1 process", u"1 processo"))
                        : QString::number(ProcessCount) + QString::fromUtf16(Tr(u" processes", u" processi"));
        }
        text += QStringLiteral(" ...");
    }
    const QString whole = text;
    // A long list of names is shortened to the label; the whole text stays
    // in the tooltip and for screen readers.
    if (!AwaitedNames.empty())
        text = LBL_Wait->fontMetrics().elidedText(text, Qt::ElideRight, LBL_Wait->width());
    LBL_Wait->setText(text);
    LBL_Wait->setToolTip(whole);
    LBL_Wait->setAccessibleName(whole);
}

void TDlgMain::NameRoutine(TDlgMain* window) {
    // Each look after the first reads only the processes started since.
    platform::ProcessTable table;
    const name_watch::Services services{
        [&table]() -> std::optional<std::vector<platform::RunningProcess>> {
            if (!platform::RefreshProcesses(table)) return std::nullopt;
            return table.processes;
        },
        platform::OpenProcessForWait,
        platform::WaitForAnyFor,
        platform::CloseHandle,
    };
    const auto outcome =
        name_watch::WatchNames(window->AwaitedNames, SystemNameRule(), platform::GetCurrentProcessId(),
                               window->NameStopEvent, services);
    if (outcome == name_watch::Outcome::Stopped) return;
    if (outcome == name_watch::Outcome::Failed) {
        // The last error is per thread: its text is taken here.
        window->NameError = platform::SystemError{platform::GetLastError().code, platform::LastErrorText()};
        window->NameFailed = true;
    }
    window->NamePosted = true;
    QCoreApplication::postEvent(window, window->NameEvent);
}

void TDlgMain::StartNameWatcher() {
    if (AwaitedNames.empty() || NameThread.joinable()) return;
    NameFailed = false;
    NamePosted = false;
    NameEvent = new QEvent(WM_NAMESENDED);
    NameThread = std::thread(NameRoutine, this);
}

void TDlgMain::StopNameWatcher() {
    if (!NameThread.joinable()) return;
    platform::SetEvent(NameStopEvent);
    NameThread.join();
    if (NamePosted)
        QCoreApplication::removePostedEvents(this, WM_NAMESENDED);
    else
        delete NameEvent;
    NameEvent = nullptr;
}

void TDlgMain::ReleaseNameWatch() {
    StopNameWatcher();
    if (NameStopEvent != platform::NoHandle) {
        platform::CloseHandle(NameStopEvent);
        NameStopEvent = platform::NoHandle;
    }
    if (AwaitedNames.empty()) return;
    AwaitedNames.clear();
    if (ProcessHandles == nullptr) {
        ShowCountdown(true);
        setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    } else {
        ShowWaitText();
    }
}

void TDlgMain::NamesEnded(QEvent* message) {
    message->accept();
    if (NameThread.joinable()) NameThread.join();
    NameEvent = nullptr;               // this event, which Qt frees
    if (AwaitedNames.empty()) return;  // posted for a wait released since
    AwaitedNames.clear();
    platform::CloseHandle(NameStopEvent);
    NameStopEvent = platform::NoHandle;
    if (NameFailed) {
        NameFailed = false;
        platform::SetLastError(NameError.code, NameError.text);
        ShowSystemErrorAndFail();
        close();
        return;
    }
    // Processes attached by id keep the window waiting.
    if (ProcessHandles != nullptr) {
        ShowWaitText();
        return;
    }
    CountAfterWait();
}
