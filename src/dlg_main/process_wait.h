// One wait for processes on a thread of its own: the countdown window waits
// so for the processes it was given by id and for those of the names it was
// given, each with a wait of its own. Only the source of the processes
// differs; the thread, the stop event and the hand-over of the result to the
// window's thread are the same for both.
#pragma once

#include <QEvent>
#include <memory>
#include <thread>

#include "dlg_main/watch_rules.h"
#include "platform/platform.h"

class QObject;

// What a wait watches. Watch runs on the wait's thread until the processes
// have ended (AllEnded), the stop event is signalled (Stopped), or the wait
// fails (Failed, with the last error in place on that thread).
class TProcessSource {
public:
    virtual ~TProcessSource() = default;
    virtual watch_rules::WatchOutcome Watch(platform::Handle stopEvent) = 0;
    // On the window's thread, once the thread has ended: lets go of the
    // processes still held.
    virtual void Release() {}
};

class TProcessWait {
public:
    // Takes stopEvent and source. When the processes have ended, or the wait
    // has failed, the thread posts an event of type ended to target.
    TProcessWait(QObject* target, QEvent::Type ended, platform::Handle stopEvent,
                 std::unique_ptr<TProcessSource> source);
    // Stops a running thread, then closes the processes and the stop event.
    ~TProcessWait();
    TProcessWait(const TProcessWait&) = delete;
    TProcessWait& operator=(const TProcessWait&) = delete;

    // Starts the thread; does nothing while one runs or once the wait is over.
    void Start();
    // Sets the stop event and joins the thread. An ended event already on
    // its way is taken back: a window that is closing starts nothing from it.
    void Stop();
    // In the handler of the ended event: joins the thread, which posts as its
    // last act, and lets go of the processes. False when the wait failed; the
    // last error is then the failed wait's.
    bool Finish();
    bool Running() const { return WatchThread.joinable(); }
    // The wait has ended by itself and been finished.
    bool Ended() const { return Over; }

private:
    static void WatchRoutine(TProcessWait* wait);

    QObject* Target;
    QEvent::Type EndedType;
    platform::Handle StopEvent;
    std::unique_ptr<TProcessSource> Source;
    std::thread WatchThread;
    bool Over = false;  // finished: nothing to start again
    // The hand-over. The event is made on the window's thread before the
    // thread starts; Posted tells, after the join, whether Qt owns it now.
    // Failed and Error are written by the thread before its post.
    QEvent* EndedEvent = nullptr;
    bool Posted = false;
    bool Failed = false;
    platform::SystemError Error;
};
