// TDlgMain: the always-on-top countdown window. It counts down once a second,
// ticks and turns red in the last seconds, and powers the machine off at zero.
// It can first wait, on a watcher thread, for a set of processes to end.
#pragma once

#include <QEvent>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alphaform/alphaform.h"
#include "dlg_main/appointment.h"
#include "dlg_main/condition_wait.h"
#include "dlg_main/countdown_speech.h"
#include "dlg_main/dlg_main_end.h"
#include "dlg_main/dlg_main_fit.h"
#include "dlg_main/name_watcher.h"
#include "dlg_main/process_set.h"
#include "dlg_main/process_wait.h"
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

// The colour of the numbers and their units.
constexpr unsigned NumberNavy = 0x000080;
// The red of the last seconds (the numbers and the bar): dark enough for
// 4.5:1 on the light panel.
constexpr unsigned AlarmRed = 0xc00000;

// The form's font at one of its character heights in pixels: Tahoma, or the
// nearest sans where it is not installed.
QFont CountdownFont(int pixels);

// The event the watcher thread posts to the window (the system's WM_USER).
constexpr QEvent::Type WM_USER = QEvent::User;
// The event the wait by name posts when no process of its names is left.
constexpr QEvent::Type WM_NAMESENDED = static_cast<QEvent::Type>(QEvent::User + 1);

class TDlgMain : public TAlphaForm, private TAppointmentWindow {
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
    using TClockSource = TAppointment::TClockSource;
    static TClockSource SetClockSource(TClockSource source) { return TAppointment::SetClockSource(source); }

    // More time: moves the end of a running count by seconds (the menu, the
    // "+" and "-" keys, the notification's action).
    void AddTime(int32_t seconds);

    // Process watcher: the processes given by id.
    bool WatchProcesses(const uint32_t* ids, int32_t count);
    // How WatchProcesses opens a process (default platform::OpenProcessForWait);
    // tests put a failing one in place. Returns the previous one.
    using TProcessOpener = TProcessSet::TProcessOpener;
    static TProcessOpener SetProcessOpener(TProcessOpener opener) {
        return TProcessSet::SetProcessOpener(opener);
    }
    void CloseProcessHandles();

    // Waiting by name: until no process of the names is left, those started
    // meanwhile included; together with a set of processes attached by id,
    // the countdown starts once both are over. False when a name stands for
    // no running process (missing is set to it) or the process table cannot
    // be read (the last error says why).
    bool WatchNames(const std::vector<std::u16string>& names, std::u16string& missing);

    // Waiting for the quiet and idle conditions (dlg_main/conditions.cpp),
    // beside the processes: the countdown starts once every wait is over,
    // and input during a count after /IDLE puts the window back to waiting.
    // NoIdleTime or NoActivity when what they need cannot be read.
    CommandError WaitForConditions(const TConditions& conditions);
    // The wait itself; null without conditions. Tests take its looks.
    TConditionWait* ConditionWait() const { return Conditions.get(); }

    // The icon theme's "halvane", where the program is installed, so that
    // the window shows what the menu and the task bar show; the embedded
    // icon stays where the theme has none. The window asks for it itself
    // once it has first been drawn.
    void UseThemeIcon();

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

    // The caption of LBL_TimeLeft (the form's label or /LABEL) and of
    // BT_Abort (the form's or /BUTTON), fitted into the window.
    void SetTimeLeftText(const QString& text) { Fit->SetTimeLeftText(text); }
    const QString& TimeLeftText() const { return Fit->TimeLeftText(); }
    void SetAbortText(const QString& text) { Fit->SetAbortText(text); }
    const QString& AbortText() const { return Fit->AbortText(); }

signals:
    // The window has closed and, at zero, the power-off has been requested
    // (and a refusal reported). The window start-up ends the event loop here.
    void Closed();

protected:
    // Makes room for the count about to be shown, then shows.
    void DoShow() override;
    bool event(QEvent* event) override;
    // Routes the watchers' WM_USER and WM_NAMESENDED to their handlers and
    // every other event to the base form.
    bool Dispatch(QEvent* message);
    // Escape aborts, as Return does.
    void keyPressEvent(QKeyEvent* event) override;
    void FormShow() override;
    void FormClose() override;
    void FormDestroy() override;

private:
    void ProcessesEnded(QEvent* message);
    void NamesEnded(QEvent* message);
    // A wait has ended by itself: the next one, or the count. wait is reset
    // when it failed.
    void WaitEnded(std::unique_ptr<TProcessWait>& wait);
    // Every wait is over: show the count and start it, or power off now.
    void CountAfterWait();
    void ShowWaitText();
    // The text of LBL_Wait: fitted to its line, or with the conditions'
    // figures in the room of the numbers.
    void SetWaitLabelText(const QString& text);
    // The window's mode follows the waits attached: the waiting text and a
    // minimize box while one is still to end, else the numbers.
    void ShowWaitMode();
    static bool Awaiting(const std::unique_ptr<TProcessWait>& wait) { return wait && !wait->Ended(); }
    // A wait for processes, or a condition not met.
    bool AwaitingAny() const;
    // A look at the conditions: new figures, or every wait over, or input
    // during the count.
    void ConditionsLooked();
    // At zero: close, then request the power-off, exactly once whatever else
    // is pending; a refused request shows the system's text, one refused
    // because a program blocks it waits for the block to end.
    void PowerOffAtZero();
    void SetRed(bool red);
    void SetUpMoreTime();
    // Once the window has first been drawn: what the start left for later.
    void AfterFirstPaint();
    void TerminationSignal();
    void NativeWindowDestroyed();

    // What the appointment asks of the window.
    int32_t ShownSeconds() const override { return SecondsLeft; }
    void ShowSeconds(int32_t seconds, bool first) override;
    bool IsRed() const override { return Red; }
    void ShowRed(bool red) override { SetRed(red); }
    void ArmTimer(int64_t delayMs) override;
    void GrowCount(int64_t seconds) override;
    void ShowWarning(const std::vector<power_outlook::TLine>& lines) override;
    void ShowTarget(std::optional<int64_t> wallMs) override;
    // While a power-off request awaits its answer: what the window shows.
    void ShowPowerOffWait(bool waiting);
    void PowerOff() override { PowerOffAtZero(); }
    bool IsOpen() const override { return isVisible(); }
    void Abort() override { BT_AbortClick(); }
    void ShowAgain() override { show(); }
    void BringForward() override;

    Ui::TDlgMain* ui = nullptr;
    int32_t SecondsTotal = 0;
    // Processes attached by id, for the waiting text.
    int32_t ProcessCount = 0;
    QString WaitTextMany;
    QString WaitTextOne;
    bool Red = false;
    bool FirstPaintSeen = false;
    bool DigitsMemoryReturned = false;
    int32_t PreviousShown = -1;  // the count of the previous display; -1 before the first
    std::unique_ptr<TCountdownFit> Fit;
    std::unique_ptr<TAppointment> Appointment;
    std::unique_ptr<TEndingWatch> Ending;
    std::unique_ptr<TCountdownSpeech> Speech;
    // The waits for processes by id and by name; none when not waiting so.
    std::unique_ptr<TProcessWait> ProcessWait;
    std::unique_ptr<TProcessWait> NameWait;
    std::vector<std::u16string> AwaitedNames;    // empty: no wait by name
    std::unique_ptr<TConditionWait> Conditions;  // none without /IDLE and /QUIET
};

extern TDlgMain* DlgMain;
