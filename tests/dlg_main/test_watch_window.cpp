// The countdown window waiting for real processes, in-process on the
// offscreen platform, with the recording power-off and tick fakes.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <chrono>
#include <climits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#endif

#include "dlg_main/dlg_main.h"
#include "dlg_main/tick_sound.h"
#include "support/box_answerer.h"
#include "support/close_window.h"
#include "support/countdown_window.h"
#include "support/fake_power.h"
#include "support/language_scope.h"
#include "support/named_child.h"
#include "support/watch_children.h"

#ifdef _WIN32
// After dlg_main.h, whose event type WM_USER the system's macro would rename.
#include <windows.h>
#endif

using halvane_test::EndedProcessId;
using halvane_test::HeldProcess;
using halvane_test::OpenHandleCount;
using halvane_test::OpenHandlesSettleAt;

namespace {

// Bounds the waits for the watcher thread; it measures nothing.
constexpr int Patience = 20000;

class WatchingWindow : public halvane_test::CountdownWindowTest {
protected:
    // What the window holds of its own goes with it (on Windows a few of the
    // system's objects behind Qt's; on Linux nothing).
    void SetUp() override {
        const int without = OpenHandleCount();
        CountdownWindowTest::SetUp();
        windowOwn = OpenHandleCount() - without;
    }
    // Qt opens some descriptors of its own the first time a window shows.
    static void SetUpTestSuite() {
        KeepOnePaintingThread();
        halvane_test::FakePowerOff power;
        TDlgMain first;
        first.show();
        QTest::qWait(20);
        first.close();
    }
    // Qt's painting hands parts of large images to the global thread pool,
    // and each pooled thread holds an event descriptor while it lives (until
    // 30 s after its last task), so a count could meet one more or one less.
    // One pooled thread, started now and kept, is in every count. (Newer Qt
    // paints with a pool of its own, which the test environment turns off.)
    static void KeepOnePaintingThread() {
        QThreadPool* pool = QThreadPool::globalInstance();
        pool->setExpiryTimeout(-1);
        pool->setMaxThreadCount(1);
        static QSemaphore started;  // outlives the task that releases it
        pool->start([] { started.release(); });
        started.acquire();
    }
    bool Watch(const std::vector<uint32_t>& ids) {
        return window->WatchProcesses(ids.data(), static_cast<int32_t>(ids.size()));
    }
    bool Waiting() const {
        return window->LBL_Wait->isVisibleTo(window.get()) && !window->LBL_SecV->isVisibleTo(window.get());
    }
    bool Counting() const {
        return !window->LBL_Wait->isVisibleTo(window.get()) && window->LBL_SecV->isVisibleTo(window.get()) &&
               window->LBL_TimeLeft->isVisibleTo(window.get());
    }
    bool MinimizeBox() const { return window->windowFlags() & Qt::WindowMinimizeButtonHint; }

    int windowOwn = 0;
};

struct TextCase {
    const char* name;
    int processes;
    bool italian;
    const char16_t* text;
};

class WaitingText : public WatchingWindow, public ::testing::WithParamInterface<TextCase> {};

TEST_P(WaitingText, ReplacesTheNumbersAndAddsTheMinimizeBox) {
    const TextCase& c = GetParam();
    {
        const halvane_test::LanguageScope language(c.italian ? "it" : "en");
        window = std::make_unique<TDlgMain>();  // the texts are chosen by the constructor
    }
    std::vector<std::unique_ptr<HeldProcess>> processes;
    std::vector<uint32_t> ids;
    for (int i = 0; i < c.processes; ++i) {
        processes.push_back(std::make_unique<HeldProcess>());
        ids.push_back(processes.back()->Pid());
    }
    EXPECT_FALSE(MinimizeBox());
    ASSERT_TRUE(Watch(ids));
    EXPECT_TRUE(Waiting());
    EXPECT_FALSE(window->LBL_TimeLeft->isVisibleTo(window.get()));
    // A text wrapped onto two lines holds its dots to the word before.
    EXPECT_EQ(QString(window->LBL_Wait->text()).replace(QChar(0x00A0), QLatin1Char(' ')),
              QString::fromUtf16(c.text));
    EXPECT_EQ(window->LBL_Wait->accessibleName(), QString::fromUtf16(c.text));
    EXPECT_TRUE(MinimizeBox());
}

INSTANTIATE_TEST_SUITE_P(Counts, WaitingText,
                         ::testing::Values(TextCase{"None", 0, false, u"Waiting for process ..."},
                                           TextCase{"One", 1, false, u"Waiting for process ..."},
                                           TextCase{"Two", 2, false, u"Waiting for processes ..."},
                                           TextCase{"OneItalian", 1, true, u"Attendo il processo ..."},
                                           TextCase{"ThreeItalian", 3, true, u"Attendo i processi ..."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WatchingWindow, CountsDownOnlyOnceTheLastProcessHasEnded) {
    HeldProcess processes[3];
    const int baseline = OpenHandleCount();
    ASSERT_TRUE(Watch({processes[0].Pid(), processes[1].Pid(), processes[2].Pid(), processes[1].Pid()}));
    window->SecondsLeft = 300;
    window->show();
    EXPECT_FALSE(window->TM_Timer->isActive());
    processes[2].End();
    processes[0].End();
    QTest::qWait(50);
    EXPECT_TRUE(Waiting()) << "counting while a process is still running";
    EXPECT_FALSE(window->TM_Timer->isActive());
    processes[1].End();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->TM_Timer->isActive(); }, Patience));
    EXPECT_TRUE(Counting());
    EXPECT_FALSE(window->LBL_HrsV->isVisibleTo(window.get())) << "5 m 00 s has no hours";
    EXPECT_EQ(window->LBL_MinV->text(), QStringLiteral("5"));
    EXPECT_EQ(window->LBL_SecV->text(), QStringLiteral("00"));
    EXPECT_EQ(window->PB_Progress->maximum(), 300);
    EXPECT_EQ(window->SecondsLeft, 300);
    EXPECT_TRUE(MinimizeBox()) << "the border stays as it was while waiting";
    EXPECT_EQ(power.calls(), 0);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(OpenHandlesSettleAt(baseline + 1)) << "only the stop event is still held";
    window->close();
    EXPECT_EQ(power.calls(), 0);
}

TEST_F(WatchingWindow, WithNoSecondsLeftPowersOffAsSoonAsTheProcessEnds) {
    HeldProcess process;
    ASSERT_TRUE(Watch({process.Pid()}));
    window->SecondsLeft = 0;
    window->show();
    QTest::qWait(20);
    EXPECT_EQ(power.calls(), 0);
    process.End();
    ASSERT_TRUE(QTest::qWaitFor([&] { return power.calls() == 1; }, Patience));
    EXPECT_EQ(power.lastFlags(), 0x19u);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->TM_Timer->isActive());
    EXPECT_EQ(window->LBL_SecV->text(), QStringLiteral("0"));
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(closed->count(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(power.calls(), 1);
}

TEST_F(WatchingWindow, NoProcessesStartsTheCountdownRightAfterTheShow) {
    ASSERT_TRUE(Watch({}));
    EXPECT_TRUE(Waiting());
    window->SecondsLeft = 30;
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->TM_Timer->isActive(); }, Patience));
    EXPECT_TRUE(Counting());
    EXPECT_EQ(window->LBL_SecV->text(), QStringLiteral("30"));
    EXPECT_EQ(power.calls(), 0);
}

TEST_F(WatchingWindow, AMinimizedWindowIsRestoredWhenTheCountdownStarts) {
    HeldProcess process;
    ASSERT_TRUE(Watch({process.Pid()}));
    window->show();
    window->setWindowState(window->windowState() | Qt::WindowMinimized);
    ASSERT_TRUE(window->isMinimized());
    process.End();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->TM_Timer->isActive(); }, Patience));
    EXPECT_FALSE(window->isMinimized());
}

struct RefusedCase {
    const char* name;
    int held;           // running processes listed first
    bool endedIdAfter;  // then an id that names no process
    int copies;         // how often the list is repeated
};

class RefusedSet : public WatchingWindow, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSet, HoldsNothingAndLeavesTheWindowCounting) {
    const RefusedCase& c = GetParam();
    std::vector<std::unique_ptr<HeldProcess>> processes;
    std::vector<uint32_t> once;
    for (int i = 0; i < c.held; ++i) {
        processes.push_back(std::make_unique<HeldProcess>());
        once.push_back(processes.back()->Pid());
    }
    if (c.endedIdAfter) once.push_back(EndedProcessId());
    std::vector<uint32_t> ids;
    for (int k = 0; k < c.copies; ++k) ids.insert(ids.end(), once.begin(), once.end());
    const int before = OpenHandleCount();

    EXPECT_FALSE(Watch(ids));
    EXPECT_TRUE(OpenHandlesSettleAt(before)) << "a handle opened before the failure is still open";
    EXPECT_TRUE(Counting());
    EXPECT_FALSE(MinimizeBox());
    window->SecondsLeft = 10;
    window->show();
    EXPECT_TRUE(window->TM_Timer->isActive()) << "no watcher: the countdown starts at once";
}

INSTANTIATE_TEST_SUITE_P(Sets, RefusedSet,
                         ::testing::Values(RefusedCase{"OnlyAnEndedId", 0, true, 1},
                                           RefusedCase{"EndedIdAfterTwoRunning", 2, true, 1},
                                           RefusedCase{"SixtyFourProcesses", 1, false, 64},
                                           RefusedCase{"ManyMore", 2, false, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WatchingWindow, SixtyThreeProcessesFitOneWait) {
    HeldProcess process;
    const int baseline = OpenHandleCount();
    ASSERT_TRUE(Watch(std::vector<uint32_t>(63, process.Pid())));
    EXPECT_TRUE(OpenHandlesSettleAt(baseline + 64));
    window->show();
    process.End();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->TM_Timer->isActive(); }, Patience));
    EXPECT_TRUE(OpenHandlesSettleAt(baseline + 1));
}

TEST_F(WatchingWindow, ASecondSetReleasesTheFirst) {
    HeldProcess first, second, third;
    const int baseline = OpenHandleCount();
    ASSERT_TRUE(Watch({first.Pid(), second.Pid()}));
    EXPECT_TRUE(OpenHandlesSettleAt(baseline + 3));
    ASSERT_TRUE(Watch({third.Pid()}));
    EXPECT_TRUE(OpenHandlesSettleAt(baseline + 2)) << "the first set's handles or event leaked";
    EXPECT_EQ(window->LBL_Wait->text(), QStringLiteral("Waiting for process ..."));
    // A refused replacement leaves nothing held and the window counting.
    EXPECT_FALSE(Watch({third.Pid(), EndedProcessId()}));
    EXPECT_TRUE(OpenHandlesSettleAt(baseline));
    EXPECT_TRUE(Counting());
    EXPECT_FALSE(MinimizeBox());
    // The set that counts is the last one attached.
    ASSERT_TRUE(Watch({third.Pid()}));
    window->show();
    third.End();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->TM_Timer->isActive(); }, Patience));
}

using halvane_test::CloseBy;
struct CloseCase {
    const char* name;
    CloseBy how;
    int32_t seconds;
};

class ClosedWhileWaiting : public WatchingWindow, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosedWhileWaiting, EndsTheWatcherAndPowersNothingOff) {
    const CloseCase& c = GetParam();
    HeldProcess processes[2];
    const int baseline = OpenHandleCount();
    ASSERT_TRUE(Watch({processes[0].Pid(), processes[1].Pid()}));
    window->SecondsLeft = c.seconds;
    window->show();
    halvane_test::CloseWindow(*window, c.how);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closed->count(), 1);
    // The watcher is gone: the processes ending now start nothing.
    processes[0].End();
    processes[1].End();
    QTest::qWait(50);
    EXPECT_FALSE(window->TM_Timer->isActive());
    EXPECT_EQ(power.calls(), 0);
    window.reset();
    EXPECT_TRUE(OpenHandlesSettleAt(baseline - windowOwn)) << "a handle outlived the window";
}

INSTANTIATE_TEST_SUITE_P(Ways, ClosedWhileWaiting,
                         ::testing::Values(CloseCase{"Abort", CloseBy::Abort, 60},
                                           CloseCase{"ReturnKey", CloseBy::ReturnKey, 60},
                                           CloseCase{"CloseBoxWithNoSecondsLeft", CloseBy::CloseBox, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WatchingWindow, ClosedWhileTheEndOfTheLastProcessIsPendingStartsNothing) {
    HeldProcess process;
    ASSERT_TRUE(Watch({process.Pid()}));
    window->SecondsLeft = 5;
    window->show();
    process.End();
    process.Reap();
    // The watcher posts now; the window takes no event before it closes.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    window->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->TM_Timer->isActive()) << "a closed window started counting";
    EXPECT_EQ(power.calls(), 0);
    EXPECT_EQ(closed->count(), 1);
}

TEST_F(WatchingWindow, DestroyedWhileWaitingStopsTheWatcher) {
    HeldProcess process;
    const int baseline = OpenHandleCount();
    ASSERT_TRUE(Watch({process.Pid()}));
    window->show();
    window.reset();
    EXPECT_TRUE(OpenHandlesSettleAt(baseline - windowOwn));
}

#ifdef _WIN32
// Windows cannot put another object under a handle the window holds: the
// window is given, in place of the process, a handle to it that a wait may
// not use (no SYNCHRONIZE access).
platform::Handle OpenWithoutSynchronize(uint32_t pid) {
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    return process != nullptr ? reinterpret_cast<platform::Handle>(process) : platform::NoHandle;
}
// The system's text for the refused wait.
QString FailedWaitText() {
    return QString::fromStdString(platform::SystemErrorText(platform::ErrorAccessDenied));
}
#else
// The number of the descriptor the window opened for its process.
int ProcessDescriptor() {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error).string() == "anon_inode:[pidfd]")
            return std::stoi(entry.path().filename().string());
    }
    return -1;
}
QString FailedWaitText() {
    return QStringLiteral("The handle is invalid.");
}
#endif

TEST_F(WatchingWindow, AFailedWaitShowsTheSystemTextAndClosesWithoutPowerOff) {
    HeldProcess process;
    const int baseline = OpenHandleCount();
#ifdef _WIN32
    const TDlgMain::TProcessOpener opener = TDlgMain::SetProcessOpener(&OpenWithoutSynchronize);
    const bool watching = Watch({process.Pid()});
    TDlgMain::SetProcessOpener(opener);
    ASSERT_TRUE(watching);
#else
    ASSERT_TRUE(Watch({process.Pid()}));
    // Turn the window's process handle into a pipe at its end, which no
    // wait can take as a process or an event.
    const int handle = ProcessDescriptor();
    ASSERT_GE(handle, 0);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[1]);
    ASSERT_EQ(dup2(ends[0], handle), handle);
    close(ends[0]);
#endif

    halvane_test::BoxAnswerer answerer;
    window->SecondsLeft = 0;
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed->count() == 1; }, Patience));
    ASSERT_EQ(answerer.boxes().size(), 1u);
    EXPECT_FALSE(FailedWaitText().isEmpty());
    EXPECT_EQ(answerer.boxes()[0].text, FailedWaitText());
    EXPECT_EQ(answerer.boxes()[0].icon, QMessageBox::Critical);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(power.calls(), 0);
    EXPECT_FALSE(window->TM_Timer->isActive());
    window.reset();
    EXPECT_TRUE(OpenHandlesSettleAt(baseline - windowOwn));
}

TEST_F(WatchingWindow, ByNameWaitsForTheNameAndTheIdsThenCounts) {
    HeldProcess byId;
    auto named = std::make_unique<halvane_test::NamedChild>("halvane-name-probe");
    ASSERT_GT(named->Pid(), 0u);
    ASSERT_TRUE(Watch({byId.Pid()}));
    std::u16string missing;
    ASSERT_TRUE(window->WatchNames({u"halvane-name-probe"}, missing));
    EXPECT_TRUE(missing.empty());
    EXPECT_TRUE(Waiting());
    EXPECT_EQ(window->LBL_Wait->toolTip(),
              QStringLiteral("Waiting for halvane-name-probe and 1 process ..."));
    window->SecondsLeft = 30;
    window->show();
    byId.End();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window->LBL_Wait->toolTip() == QStringLiteral("Waiting for halvane-name-probe ..."); },
        Patience));
    EXPECT_TRUE(Waiting()) << "counting while a process of the name runs";
    named.reset();
    // The end, then one more look at the table a second later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->TM_Timer->isActive(); }, Patience));
    EXPECT_TRUE(Counting());
    EXPECT_EQ(window->SecondsLeft, 30);
    EXPECT_EQ(power.calls(), 0);
    window->close();
}

TEST_F(WatchingWindow, ANameThatStandsForNoProcessIsRefusedAndNamed) {
    std::u16string missing;
    EXPECT_FALSE(window->WatchNames({u"halvane-no-such-program"}, missing));
    EXPECT_EQ(missing, u"halvane-no-such-program");
    EXPECT_FALSE(Waiting());

    // What the configuration dialog checks for /CONFIG /NAME: the ids now.
    const halvane_test::NamedChild named("halvane-name-probe");
    ASSERT_GT(named.Pid(), 0u);
    std::vector<uint32_t> ids;
    EXPECT_TRUE(FindNamedProcesses({u"halvane-name-probe"}, ids, missing));
    EXPECT_EQ(ids, std::vector<uint32_t>{named.Pid()});
    EXPECT_TRUE(missing.empty());
    EXPECT_FALSE(FindNamedProcesses({u"halvane-name-probe", u"halvane-no-such-program"}, ids, missing));
    EXPECT_EQ(missing, u"halvane-no-such-program");
}

#ifndef _WIN32
// A zombie, a process that has ended and is not yet reaped by its parent, is
// Linux's.

// A directory of its own holding a link to /bin/sleep under a short name, so
// that the kernel's short name of the process (which a zombie is listed by)
// is the whole name.
class ShortNamedSleep {
public:
    ShortNamedSleep() {
        char dir[] = "/tmp/halvane-zombie-XXXXXX";
        if (mkdtemp(dir) == nullptr) return;
        dir_ = dir;
        path_ = dir_ + "/hv-zombie";
        if (symlink("/bin/sleep", path_.c_str()) != 0) path_.clear();
    }
    ~ShortNamedSleep() {
        if (!path_.empty()) unlink(path_.c_str());
        if (!dir_.empty()) rmdir(dir_.c_str());
    }
    const std::string& Path() const { return path_; }

private:
    std::string dir_, path_;
};

struct ZombieCase {
    const char* name;
    bool closeAtOnce;
};

class ZombieOfTheName : public WatchingWindow, public ::testing::WithParamInterface<ZombieCase> {};

// A process of the name that has ended but is not reaped yet is listed all
// the same; it counts as ended, as it does for a wait by id, and never keeps
// the watcher from its stop event.
TEST_P(ZombieOfTheName, CountsAsEndedAndNeverHoldsTheWindowUp) {
    const ShortNamedSleep program;
    ASSERT_FALSE(program.Path().empty());
    halvane_test::NamedChild named(program.Path(), program.Path());
    ASSERT_GT(named.Pid(), 0u);
    named.EndAsZombie();
    std::u16string missing;
    ASSERT_TRUE(window->WatchNames({u"hv-zombie"}, missing)) << "a zombie is listed by its short name";
    window->SecondsLeft = 30;
    window->show();
    if (GetParam().closeAtOnce) {
        window->close();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(closed->count(), 1);
    } else {
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->TM_Timer->isActive(); }, Patience));
        EXPECT_TRUE(Counting());
        window->close();
    }
    EXPECT_EQ(power.calls(), 0);
}

INSTANTIATE_TEST_SUITE_P(Moments, ZombieOfTheName,
                         ::testing::Values(ZombieCase{"LeftAlone", false}, ZombieCase{"ClosedAtOnce", true}),
                         [](const auto& info) { return std::string(info.param.name); });

#endif

}  // namespace
