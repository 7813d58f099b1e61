// The countdown window's process watcher: attaching the processes, the
// watcher thread, and the switch back to the countdown when they have ended.
// The thread touches no control; it posts WM_USER, which Dispatch hands to
// ProcessesEnded on the user-interface thread.
#include <QCoreApplication>
#include <QLabel>
#include <QTimer>
#include <new>
#include <utility>

#include "dlg_main/dlg_main.h"
#include "dlg_main/watch_rules.h"
#include "services/shutdown.h"

namespace {

TDlgMain::TProcessOpener CurrentOpener = &platform::OpenProcessForWait;

const watch_rules::OpenServices SystemOpen{[](uint32_t pid) { return CurrentOpener(pid); },
                                           platform::CreateAutoResetEvent, platform::CloseHandle};

}  // namespace

TDlgMain::TProcessOpener TDlgMain::SetProcessOpener(TProcessOpener opener) {
    return std::exchange(CurrentOpener, opener != nullptr ? opener : &platform::OpenProcessForWait);
}

bool TDlgMain::WatchProcesses(const uint32_t* ids, int32_t count) {
    ReleaseWatchSet();
    // One wait covers the processes and the stop event: refuse what it
    // cannot cover rather than fail every wait later.
    if (!watch_rules::AcceptableCount(count)) {
        platform::SetLastError(platform::ErrorInvalidParameter);
        return false;
    }
    ProcessCount = count;
    auto* handles = new (std::nothrow) platform::Handle[count + 1];
    if (handles == nullptr) {
        platform::SetLastError(platform::ErrorNotEnoughMemory);
        return false;
    }
    if (!watch_rules::OpenWatchSet(ids, count, handles, StopEvent, SystemOpen)) {
        delete[] handles;
        return false;
    }
    ProcessHandles = handles;
    ShowCountdown(false);
    ShowWaitText();
    // Waiting may take long: the window can be minimized meanwhile.
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    return true;
}

void TDlgMain::ReleaseWatchSet() {
    // A second set (the configuration dialog's choice after /PID) replaces
    // the first: its handles and event are closed, and the window is back in
    // counting mode until the new set is attached.
    ReleaseNameWatch();
    if (ProcessHandles == nullptr && StopEvent == platform::NoHandle) return;
    StopWatcher();
    CloseProcessHandles();
    platform::CloseHandle(StopEvent);
    StopEvent = platform::NoHandle;
    ShowCountdown(true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
}

void TDlgMain::CloseProcessHandles() {
    if (ProcessHandles == nullptr) return;
    watch_rules::CloseWatchSet(ProcessHandles, ProcessCount, platform::CloseHandle);
    delete[] ProcessHandles;
    ProcessHandles = nullptr;
}

uint32_t TDlgMain::WatchRoutine(TDlgMain* window) {
    auto post = [window] {
        window->WatchPosted = true;
        QCoreApplication::postEvent(window, window->WatchEvent);
    };
    const watch_rules::WatchServices services{
        platform::WaitForAny,
        platform::CloseHandle,
        post,
        [window, post] {
            // The last error is per thread: its text is taken here and shown
            // by the user-interface thread.
            window->WatchError =
                platform::SystemError{platform::GetLastError().code, platform::LastErrorText()};
            window->WatchFailed = true;
            post();
        },
    };
    watch_rules::WatchLoop(window->ProcessHandles, window->ProcessCount, services);
    return 0;
}

void TDlgMain::StartWatcher() {
    if (ProcessHandles == nullptr || WatchThread.joinable()) return;
    WatchFailed = false;
    WatchPosted = false;
    // Made here rather than on the watcher thread, so that all the thread
    // hands over is ordered by its start and by the event queue.
    WatchEvent = new QEvent(WM_USER);
    WatchThread = std::thread(WatchRoutine, this);
}

void TDlgMain::StopWatcher() {
    if (!WatchThread.joinable()) return;
    platform::SetEvent(StopEvent);
    WatchThread.join();
    if (WatchPosted) {
        // The last process ended together with the stop request and its
        // event is on its way: a window that is closing starts no countdown
        // and no power-off from it.
        QCoreApplication::removePostedEvents(this, WM_USER);
    } else {
        delete WatchEvent;
    }
    WatchEvent = nullptr;
}

void TDlgMain::ProcessesEnded(QEvent* message) {
    message->accept();
    // The watcher posts as its last act, so this join returns at once; it
    // hands the array back to this thread and leaves no thread to stop.
    if (WatchThread.joinable()) WatchThread.join();
    WatchEvent = nullptr;                   // this event, which Qt frees
    if (ProcessHandles == nullptr) return;  // posted for a set released since

    if (WatchFailed) {
        // The wait itself failed: nothing more can be watched. Report the
        // system's text and end without a power-off.
        WatchFailed = false;
        CloseProcessHandles();
        platform::SetLastError(WatchError.code, WatchError.text);
        ShowSystemErrorAndFail();
        close();
        return;
    }

    CloseProcessHandles();
    // Processes awaited by name keep the window waiting.
    if (!AwaitedNames.empty()) {
        ShowWaitText();
        return;
    }
    CountAfterWait();
}

void TDlgMain::CountAfterWait() {
    ShowCountdown(true);
    if (SecondsLeft != 0 && isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    StartCounting(true);
}
