// TDlgMain: the always-on-top countdown window. It counts down once a second,
// ticks and turns red in the last seconds, and powers the machine off at zero.
// It can first wait, on a watcher thread, for a set of processes to end.
#pragma once

#include <QEvent>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "alphaform/alphaform.h"
#include "dlg_main/deadline.h"
#include "dlg_main/power_outlook.h"
#include "platform/platform.h"

namespace Ui {
class TDlgMain;
}
class QLabel;
class QPushButton;
class QProgressBar;
class QTimer;
class QFrame;
class QKeyEvent;
class QMenu;
class QAction;
class TDesktopPower;

// The event the watcher thread posts to the window (the system's WM_USER).
constexpr QEvent::Type WM_USER = QEvent::User;
// The event the name watcher posts when no process of its names is left.
constexpr QEvent::Type WM_NAMESENDED = static_cast<QEvent::Type>(QEvent::User + 1);

class TDlgMain : public TAlphaForm {
    Q_OBJECT
public:
    explicit TDlgMain(QWidget* owner = nullptr);
    ~TDlgMain() override;

    int32_t SecondsLeft = 60;
    // The calendar moment of /TIME, /DATE or the dialog's timer, in
    // milliseconds since 1970 (UTC). With it the count ends at that moment
    // on the wall clock; without it SecondsLeft runs on the clock that goes
    // on through a suspend. A count that starts after awaited processes runs
    // SecondsLeft from their end on the same clock.
    std::optional<int64_t> WallClockTarget;

    // The clocks the countdown reads; tests put fixed ones in place.
    using TClockSource = deadline::TNow (*)();
    static TClockSource SetClockSource(TClockSource source);
    static deadline::TNow Now();

    // More time: moves the end of a running count by seconds (the menu, the
    // "+" and "-" keys, the notification's action).
    void AddTime(int32_t seconds);

    // Process watcher (dlg_main/watcher.cpp).
    bool WatchProcesses(const uint32_t* ids, int32_t count);
    // How WatchProcesses opens a process (default platform::OpenProcessForWait);
    // tests put a failing one in place. Returns the previous one.
    using TProcessOpener = platform::Handle (*)(uint32_t pid);
    static TProcessOpener SetProcessOpener(TProcessOpener opener);
    void CloseProcessHandles();
    static uint32_t WatchRoutine(TDlgMain* window);

    // Waiting by name (dlg_main/name_watcher.cpp): until no process of the
    // names is left, those started meanwhile included; together with a set
    // of processes attached by id, the countdown starts once both are over.
    // False when a name stands for no running process (missing is set to
    // it) or the process table cannot be read (the last error says why).
    bool WatchNames(const std::vector<std::u16string>& names, std::u16string& missing);

    void ShowCountdown(bool visible);
    static void SplitSeconds(int32_t seconds, int32_t& hours, int32_t& minutes, int32_t& secs);
    void Update();

    // Handlers, public as the form's published handlers are.
    void BT_AbortClick();
    void TM_TimerEvent();

    // Controls, named as in the form layout.
    QFrame* PN_CountDown = nullptr;
    QLabel* IMG_Logo = nullptr;
    QPushButton* BT_Abort = nullptr;
    QTimer* TM_Timer = nullptr;
    QLabel* LBL_TimeLeft = nullptr;
    QLabel* LBL_HrsV = nullptr;
    QProgressBar* PB_Progress = nullptr;
    QLabel* LBL_Hrs = nullptr;
    QLabel* LBL_MinV = nullptr;
    QLabel* LBL_SecV = nullptr;
    QLabel* LBL_Min = nullptr;
    QLabel* LBL_Sec = nullptr;
    QLabel* LBL_Wait = nullptr;
    // Early warnings about the power-off, under the button; hidden when all is well.
    QLabel* LBL_Warning = nullptr;
    QMenu* PM_MoreTime = nullptr;
    QAction* PM_Add5 = nullptr;
    QAction* PM_Add15 = nullptr;
    QAction* PM_Add60 = nullptr;
    // Opens PM_MoreTime over the numbers, its first item active (the keys).
    void PM_MoreTimePopup();

    // Sets the caption of LBL_TimeLeft (the form's label or /LABEL). It
    // wraps onto a second line in the room beside the logo; a longer text is
    // elided, with the whole of it in the tooltip and the accessible name.
    void SetTimeLeftText(const QString& text);
    const QString& TimeLeftText() const { return FTimeLeftText; }
    // Sets the caption of BT_Abort (the form's or /BUTTON). The button grows
    // to fit it within the window, centred; a text longer than the window
    // is elided, with the whole of it in the tooltip.
    void SetAbortText(const QString& text);
    const QString& AbortText() const { return FAbortText; }

signals:
    // The window has closed and, at zero, the power-off has been requested
    // (and a refusal reported). The window start-up ends the event loop here.
    void Closed();

protected:
    // Makes room for the count about to be shown, then shows.
    void DoShow() override;
    bool event(QEvent* event) override;
    // Routes the watcher's WM_USER to ProcessesEnded and every other event to
    // the base form.
    bool Dispatch(QEvent* message);
    // Escape aborts, as Return does.
    void keyPressEvent(QKeyEvent* event) override;
    void FormShow() override;
    void FormClose() override;
    void FormDestroy() override;

private:
    void ProcessesEnded(QEvent* message);
    // Every wait is over: show the count and start it, or power off now.
    void CountAfterWait();
    void ShowWaitText();
    // At zero: close, then request the power-off, exactly once whatever else
    // is pending; a refused request shows the system's text, one refused
    // because a program blocks it waits for the block to end.
    void PowerOffAtZero();

    // Sizing (dlg_main_fit.cpp). The window widens beyond its form's width
    // when the starting count's numbers need more room than the bar gives.
    void FitToCount(int32_t seconds);
    void SetExtraWidth(int extra);
    void LayoutTimeLeft();
    void LayoutAbort();
    QString FTimeLeftText;
    QString FAbortText;
    int FormWidth = 0;  // the form's own sizes, which the fitting starts from
    int FormBarWidth = 0;
    int FormButtonWidth = 0;
    int FormLabelHeight = 0;
    int ExtraWidth = 0;

    // Ending early (dlg_main_end.cpp): the window destroyed by another
    // program, and SIGTERM, SIGINT or SIGHUP, close it as Abort does.
    class TNativeWatch;
    void WatchForEnding();
    void StopWatchingForEnding();
    void TerminationSignal();
    void NativeWindowDestroyed();
    TNativeWatch* NativeWatch = nullptr;  // owned
    QObject* TerminationNotifier = nullptr;
    platform::Handle TerminationHandle = platform::NoHandle;

    // The appointment (dlg_main/appointment.cpp).
    void SetUpAppointment();
    void StartDesktop();
    void StopDesktop();
    // Starts the count from SecondsLeft (or WallClockTarget), displays it
    // and arms the timer; at zero powers off.
    void StartCounting(bool afterWaiting);
    void ArmTimer(int64_t delayMs);
    // Shows a new count and does what falls due on the way to it.
    void ShowCount(int32_t seconds);
    void SetRed(bool red);
    void ShowWarning();
    void OnOutlook(power_outlook::TAbility ability, const std::vector<platform::LoginInhibitor>& locks);
    void OnShutdownBlock(bool blocked);
    void OnNoticeAction(const std::string& action);
    void Notice(int32_t seconds);
    void EnterBlockedWait();
    void RetryPowerOff();

    Ui::TDlgMain* ui = nullptr;
    bool PowerOffRequested = false;
    bool InPowerOff = false;

    std::unique_ptr<TDesktopPower> Desktop;
    deadline::TDeadline Deadline;
    deadline::TLook LastLook;
    bool Counting = false;
    bool Red = false;
    int32_t PreviousShown = -1;  // the count of the previous display; -1 before the first
    // A refused power-off waits for the locks that hold it off to go.
    bool BlockedWait = false;
    bool RetryPending = false;
    std::string BlockRefusal;
    int64_t LastAttemptAwake = 0;
    std::vector<power_outlook::TLine> OutlookLines;
    std::vector<platform::LoginInhibitor> OutlookLocks;
    int BaseHeight = 0;  // the window's height without the warning

    // Watcher state. While the watcher thread runs only it writes the
    // entries and the count; the window reads them again only after the
    // thread's posted event or after joining it.
    void StartWatcher();  // FormShow: starts WatchRoutine on WatchThread
    void StopWatcher();   // FormClose: sets StopEvent and joins WatchThread
    // Stops the watcher and closes a set attached earlier, with its event.
    void ReleaseWatchSet();
    // Set by the watcher thread, before its post, when its wait failed.
    bool WatchFailed = false;
    platform::SystemError WatchError;
    // The event the watcher posts, made on this thread before the thread
    // starts; WatchPosted tells, after the join, whether Qt owns it now.
    QEvent* WatchEvent = nullptr;
    bool WatchPosted = false;
    platform::Handle* ProcessHandles = nullptr;
    platform::Handle StopEvent = platform::NoHandle;
    std::thread WatchThread;
    int32_t SecondsTotal = 0;
    int32_t ProcessCount = 0;
    QString WaitTextMany;
    QString WaitTextOne;

    // Name watcher state, handed over as the process watcher's is.
    void StartNameWatcher();
    void StopNameWatcher();
    void ReleaseNameWatch();
    void NamesEnded(QEvent* message);
    static void NameRoutine(TDlgMain* window);
    std::vector<std::u16string> AwaitedNames;  // empty: no wait by name
    platform::Handle NameStopEvent = platform::NoHandle;
    std::thread NameThread;
    QEvent* NameEvent = nullptr;
    bool NamePosted = false;
    bool NameFailed = false;
    platform::SystemError NameError;
};

extern TDlgMain* DlgMain;

// The ids of the running processes the names stand for (dlg_main/
// name_watcher.cpp). False when a name stands for none (missing is set to
// it) or the process table cannot be read (the last error says why).
bool FindNamedProcesses(const std::vector<std::u16string>& names, std::vector<uint32_t>& ids,
                        std::u16string& missing);
