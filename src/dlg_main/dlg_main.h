// TDlgMain: the always-on-top countdown window. It counts down once a second,
// ticks and turns red in the last seconds, and powers the machine off at zero.
// It can first wait, on a watcher thread, for a set of processes to end.
#pragma once

#include <QEvent>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "alphaform/alphaform.h"
#include "platform/platform.h"

namespace Ui {
class TDlgMain;
}
class QLabel;
class QPushButton;
class QProgressBar;
class QTimer;
class QFrame;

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

    // Process watcher (dlg_main/watcher.cpp).
    bool WatchProcesses(const uint32_t* ids, int32_t count);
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

    // Sets the caption of LBL_TimeLeft (the form's label or /LABEL), which
    // is sized to its text.
    void SetTimeLeftText(const QString& text);

signals:
    // The window has closed and, at zero, the power-off has been requested
    // (and a refusal reported). The window start-up ends the event loop here.
    void Closed();

protected:
    bool event(QEvent* event) override;
    // Routes the watcher's WM_USER to ProcessesEnded and every other event to
    // the base form.
    bool Dispatch(QEvent* message);
    void FormShow() override;
    void FormClose() override;
    void FormDestroy() override;

private:
    void ProcessesEnded(QEvent* message);
    // Every wait is over: show the count and start it, or power off now.
    void CountAfterWait();
    void ShowWaitText();
    // At zero: close, then request the power-off, exactly once whatever else
    // is pending; a refused request shows the system's text.
    void PowerOffAtZero();

    Ui::TDlgMain* ui = nullptr;
    bool PowerOffRequested = false;
    bool InPowerOff = false;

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
    const char16_t* WaitTextMany = nullptr;
    const char16_t* WaitTextOne = nullptr;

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
