// The countdown window's side of its wait for the quiet and idle
// conditions: attaching them, their lines in the waiting text, the count
// once every wait is over, and the way back to waiting when somebody uses
// the keyboard or the mouse during a count after /IDLE.
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>

#include "dlg_main/dlg_main.h"

CommandError TDlgMain::WaitForConditions(const TConditions& conditions) {
    Conditions.reset();
    if (conditions.Any()) {
        auto wait = std::make_unique<TConditionWait>(&TAppointment::Now);
        if (const CommandError error = wait->Open(conditions); error != CommandError::None) return error;
        Conditions = std::move(wait);
        connect(Conditions.get(), &TConditionWait::Looked, this, &TDlgMain::ConditionsLooked);
        // Their lines of figures take the room of the numbers, which are
        // hidden while waiting, in a smaller font.
        LBL_Wait->setFont(CountdownFont(12));
        LBL_Wait->setWordWrap(true);
        LBL_Wait->setGeometry(LBL_Wait->x(), LBL_TimeLeft->y(), LBL_Wait->width(),
                              PB_Progress->y() - LBL_TimeLeft->y() - 4);
    }
    ShowWaitMode();
    return CommandError::None;
}

bool TDlgMain::AwaitingAny() const {
    return Awaiting(ProcessWait) || Awaiting(NameWait) || (Conditions && !Conditions->Met());
}

void TDlgMain::ConditionsLooked() {
    if (!isVisible() || Appointment->PowerOffRequested()) return;
    if (Conditions->Counting()) {
        if (Conditions->Met()) return;
        // Somebody is back: the count stops, and runs again in full once
        // nobody has been at the keyboard for long enough again.
        TM_Timer->stop();
        Appointment->StopCounting();
        Conditions->SetCounting(false);
        SecondsLeft = SecondsTotal;
        SetRed(false);
        PB_Progress->setValue(1);  // as at the start of a count
        // The window keeps its flags: changing them would hide it.
        ShowCountdown(false);
        ShowWaitText();
        return;
    }
    if (AwaitingAny()) {
        ShowWaitText();
        return;
    }
    CountAfterWait();
}
