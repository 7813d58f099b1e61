// The countdown window's side of its waits for processes, by id and by name:
// attaching them, the switch to the waiting mode, and the switch back to the
// countdown when every wait has ended. The waits' threads touch no control;
// they post WM_USER and WM_NAMESENDED, which Dispatch hands to the handlers.
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
#include <utility>

#include "dlg_main/dlg_main.h"
#include "services/shutdown.h"

bool TDlgMain::WatchProcesses(const uint32_t* ids, int32_t count) {
    // A second set (the configuration dialog's choice after /PID or /NAME)
    // replaces what was attached before: its handles and events are closed,
    // and the window is back in counting mode until the new set is attached.
    if (ProcessWait || NameWait) {
        NameWait.reset();
        CloseProcessHandles();
        ShowWaitMode();
    }
    auto processes = std::make_unique<TProcessSet>();
    platform::Handle stopEvent = platform::NoHandle;
    if (!processes->Open(ids, count, stopEvent)) return false;
    ProcessCount = count;
    ProcessWait = std::make_unique<TProcessWait>(this, WM_USER, stopEvent, std::move(processes));
    ShowWaitMode();
    return true;
}

void TDlgMain::CloseProcessHandles() {
    // The wait lets go of the processes still held and of its stop event.
    ProcessWait.reset();
}

bool TDlgMain::WatchNames(const std::vector<std::u16string>& names, std::u16string& missing) {
    if (NameWait) {
        NameWait.reset();
        ShowWaitMode();
    }
    std::vector<uint32_t> ids;
    if (!FindNamedProcesses(names, ids, missing)) return false;
    if (names.empty()) return true;
    const platform::Handle stopEvent = platform::CreateAutoResetEvent();
    if (stopEvent == platform::NoHandle) return false;
    AwaitedNames = names;
    NameWait =
        std::make_unique<TProcessWait>(this, WM_NAMESENDED, stopEvent, std::make_unique<TNameSource>(names));
    ShowWaitMode();
    return true;
}

void TDlgMain::ShowWaitMode() {
    const bool waiting = AwaitingAny();
    ShowCountdown(!waiting);
    // Waiting may take long: the window can be minimized meanwhile.
    setWindowFlag(Qt::WindowMinimizeButtonHint, waiting);
    if (waiting) ShowWaitText();
}

void TDlgMain::ShowWaitText() {
    QString text;
    if (!Awaiting(ProcessWait) && !Awaiting(NameWait)) {
        // Only conditions are awaited: their lines below say it all.
    } else if (!Awaiting(NameWait)) {
        text = ProcessCount > 1 ? WaitTextMany : WaitTextOne;
    } else {
        // The names, and the processes awaited by id beside them.
        QStringList names;
        for (const std::u16string& name : AwaitedNames) names << QString::fromStdU16String(name);
        const QString list = names.join(QStringLiteral(", "));
        text = Awaiting(ProcessWait) && ProcessCount > 0
                   ? tr("Waiting for %1 and %n process(es) ...", nullptr, ProcessCount).arg(list)
                   : tr("Waiting for %1 ...").arg(list);
    }
    QString whole = text;
    // A long list of names is shortened to the label; the whole text stays
    // in the tooltip and for screen readers.
    if (Awaiting(NameWait))
        text = LBL_Wait->fontMetrics().elidedText(text, Qt::ElideRight, LBL_Wait->width());
    // The conditions' lines with their figures follow.
    if (Conditions) {
        const QString lines = Conditions->Text();
        // On screen a figure stays on one line with its unit.
        QString shown = lines;
        for (const char* unit : {" %", " KiB/s", " MiB/s"})
            shown.replace(QLatin1String(unit), QChar(0x00A0) + QLatin1String(unit + 1));
        text = text.isEmpty() ? shown : text + QLatin1Char('\n') + shown;
        whole = whole.isEmpty() ? lines : whole + QLatin1Char('\n') + lines;
    }
    SetWaitLabelText(text);
    LBL_Wait->setToolTip(whole);
    LBL_Wait->setAccessibleName(whole);
}

void TDlgMain::SetWaitLabelText(const QString& text) {
    if (Conditions)
        LBL_Wait->setText(text);
    else
        Fit->SetWaitLine(text);
}

void TDlgMain::ProcessesEnded(QEvent* message) {
    message->accept();
    WaitEnded(ProcessWait);
}

void TDlgMain::NamesEnded(QEvent* message) {
    message->accept();
    WaitEnded(NameWait);
}

void TDlgMain::WaitEnded(std::unique_ptr<TProcessWait>& wait) {
    // A wait released since took its event back; one still running has
    // posted as its last act.
    if (!wait || !wait->Running()) return;
    if (!wait->Finish()) {
        // The wait itself failed: nothing more can be watched. Report the
        // system's text and end without a power-off.
        const platform::SystemError failure = platform::GetLastError();
        wait.reset();
        ShowSystemErrorAndFail(failure);
        close();
        return;
    }
    // Another wait, or a condition not met, keeps the window waiting.
    if (AwaitingAny()) {
        ShowWaitText();
        return;
    }
    CountAfterWait();
}

void TDlgMain::CountAfterWait() {
    ShowCountdown(true);
    if (SecondsLeft != 0 && isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    if (Conditions) Conditions->SetCounting(true);
    Appointment->StartCounting(SecondsLeft, WallClockTarget, true);
}
