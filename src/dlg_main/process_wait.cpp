#include "dlg_main/process_wait.h"

#include <QCoreApplication>
#include <utility>

TProcessWait::TProcessWait(QObject* target, QEvent::Type ended, platform::Handle stopEvent,
                           std::unique_ptr<TProcessSource> source)
    : Target(target), EndedType(ended), StopEvent(stopEvent), Source(std::move(source)) {}

TProcessWait::~TProcessWait() {
    // A running std::thread must not be destroyed.
    Stop();
    Source->Release();
    if (StopEvent != platform::NoHandle) platform::CloseHandle(StopEvent);
}

void TProcessWait::Start() {
    if (Over || WatchThread.joinable()) return;
    Failed = false;
    Posted = false;
    // Made here rather than on the thread, so that all the thread hands over
    // is ordered by its start and by the event queue.
    EndedEvent = new QEvent(EndedType);
    WatchThread = std::thread(WatchRoutine, this);
}

void TProcessWait::WatchRoutine(TProcessWait* wait) {
    const watch_rules::WatchOutcome outcome = wait->Source->Watch(wait->StopEvent);
    if (outcome == watch_rules::WatchOutcome::Stopped) return;
    if (outcome == watch_rules::WatchOutcome::Failed) {
        // The last error is per thread: its text is taken here and shown by
        // the window's thread.
        wait->Error = platform::SystemError{platform::GetLastError().code, platform::LastErrorText()};
        wait->Failed = true;
    }
    wait->Posted = true;
    QCoreApplication::postEvent(wait->Target, wait->EndedEvent);
}

void TProcessWait::Stop() {
    if (!WatchThread.joinable()) return;
    platform::SetEvent(StopEvent);
    WatchThread.join();
    if (Posted) {
        // The processes ended together with the stop request and the event
        // is on its way: it is taken back.
        QCoreApplication::removePostedEvents(Target, EndedType);
    } else {
        delete EndedEvent;
    }
    EndedEvent = nullptr;
}

bool TProcessWait::Finish() {
    if (WatchThread.joinable()) WatchThread.join();
    EndedEvent = nullptr;  // the event being handled, which Qt frees
    Over = true;
    Source->Release();
    if (!Failed) return true;
    Failed = false;
    platform::SetLastError(Error.code, Error.text);
    return false;
}
