// The wait for processes on a thread of its own, over scripted sources: what
// it hands to the window's thread, and how it stops.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QSemaphore>
#include <QTest>
#include <atomic>
#include <memory>

#include "dlg_main/process_wait.h"
#include "support/owned_handles.h"

namespace {

// Taken from the range Qt leaves to applications. The wait gets this same value in SetUp, and the
// receiver counts by it.
constexpr QEvent::Type Ended = static_cast<QEvent::Type>(QEvent::User + 40);
constexpr int Patience = 20000;  // bounds the waits for the thread; measures nothing

// Counts the ended events it receives.
class TReceiver : public QObject {
public:
    int events = 0;
    bool event(QEvent* e) override {
        if (e->type() != Ended) return QObject::event(e);
        ++events;
        return true;
    }
};

// Shared between the test and the wait's thread. The test sets outcome and untilStopped before
// Start; what Watch reports back is atomic or a semaphore, while releases is read after the thread
// has been joined.
struct TScript {
    watch_rules::WatchOutcome outcome = watch_rules::WatchOutcome::AllEnded;
    bool untilStopped = false;  // blocks on the stop event first
    QSemaphore returned;        // released as Watch returns
    std::atomic<int> watches{0};
    std::atomic<bool> sawStop{false};
    int releases = 0;
};

class TScriptedSource final : public TProcessSource {
public:
    explicit TScriptedSource(TScript& script) : Script(script) {}
    // untilStopped wins over the scripted outcome: such a Watch returns Stopped, whatever outcome
    // says.
    watch_rules::WatchOutcome Watch(platform::Handle stopEvent) override {
        ++Script.watches;
        watch_rules::WatchOutcome outcome = Script.outcome;
        if (Script.untilStopped) {
            // Index 0 is the stop event itself, so sawStop turns true only if that event ended the
            // wait.
            Script.sawStop = platform::WaitForAny(&stopEvent, 1) == 0;
            outcome = watch_rules::WatchOutcome::Stopped;
        } else if (outcome == watch_rules::WatchOutcome::Failed) {
            // Set on the thread that runs Watch, whereas the test reads the error on its own
            // thread after Finish.
            platform::SetLastError(platform::ErrorInvalidHandle, "scripted failure");
        }
        Script.returned.release();
        return outcome;
    }
    void Release() override { ++Script.releases; }

private:
    TScript& Script;
};

// The wait takes over stopEvent and closes it, so the fixture must not. It is declared last and
// therefore destroyed first, while the receiver and the script it refers to still exist.
class ProcessWait : public ::testing::Test {
protected:
    void SetUp() override {
        stopEvent = platform::CreateAutoResetEvent();
        ASSERT_NE(stopEvent, platform::NoHandle);
        wait = std::make_unique<TProcessWait>(&receiver, Ended, stopEvent,
                                              std::make_unique<TScriptedSource>(script));
    }
    // Runs the event loop while it waits, without which a posted event would never reach the
    // receiver.
    bool Delivered() {
        return QTest::qWaitFor([&] { return receiver.events > 0; }, Patience);
    }
    TReceiver receiver;
    TScript script;
    platform::Handle stopEvent = platform::NoHandle;
    std::unique_ptr<TProcessWait> wait;
};

// Delivery of the event does not end the run: Finish joins the thread, and Running stays true
// until then.
TEST_F(ProcessWait, AnEndHandsOverOnceAndLetsGoOfTheProcesses) {
    wait->Start();
    ASSERT_TRUE(Delivered());
    EXPECT_TRUE(wait->Running()) << "the thread is joined only by Finish";
    EXPECT_TRUE(wait->Finish());
    EXPECT_FALSE(wait->Running());
    EXPECT_TRUE(wait->Ended());
    EXPECT_EQ(script.releases, 1);
    // A wait that has ended starts no second thread.
    wait->Start();
    QCoreApplication::processEvents();
    EXPECT_EQ(script.watches, 1);
    EXPECT_EQ(receiver.events, 1);
}

TEST_F(ProcessWait, AFailedWaitCarriesItsErrorToTheWindowsThread) {
    script.outcome = watch_rules::WatchOutcome::Failed;
    // Clears this thread's own error first, so the code found after Finish can only have come from
    // the wait.
    platform::SetLastError(0);
    wait->Start();
    ASSERT_TRUE(Delivered());
    EXPECT_FALSE(wait->Finish());
    const platform::SystemError error = platform::GetLastError();
    EXPECT_EQ(error.code, platform::ErrorInvalidHandle);
    EXPECT_EQ(platform::LastErrorText(), "scripted failure");
}

// Stop may come before the thread has reached Watch. The event stays signalled until a wait takes
// it, so the request is not lost, and sawStop can be read at once because Stop returns after the
// thread has ended.
TEST_F(ProcessWait, StopEndsAWaitingThreadWithoutAnEvent) {
    script.untilStopped = true;
    wait->Start();
    wait->Stop();
    EXPECT_TRUE(script.sawStop);
    EXPECT_FALSE(wait->Running());
    QCoreApplication::processEvents();
    EXPECT_EQ(receiver.events, 0);
}

// Neither the semaphore nor the sleep runs the event loop, so a posted event stays queued until
// Stop. The processEvents call afterwards would deliver it if it were still there.
TEST_F(ProcessWait, AnEventOnItsWayWhenStoppedIsTakenBack) {
    wait->Start();
    ASSERT_TRUE(script.returned.tryAcquire(1, Patience));
    // The thread posts right after Watch returns; the window's thread has
    // taken no event yet.
    QTest::qSleep(50);
    wait->Stop();
    QCoreApplication::processEvents();
    EXPECT_EQ(receiver.events, 0) << "a stopped wait's event reached the window";
}

// The fixture's copy of the handle is kept to ask whether it is still open; the script outlives
// the wait, so its marks can be read after the reset.
TEST_F(ProcessWait, DestroyedWhileRunningStopsAndClosesItsEvent) {
    script.untilStopped = true;
    wait->Start();
    wait.reset();
    EXPECT_TRUE(script.sawStop);
    EXPECT_EQ(script.releases, 1);
    EXPECT_FALSE(halvane_test::HandleIsOpen(stopEvent)) << "the stop event is still open";
}

}  // namespace
