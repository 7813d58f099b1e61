// The ways a countdown ends early besides the Abort button and the close box:
// Escape, the window destroyed by another program, and the signals that ask
// the program to end. Each closes the window as the Abort button does, so
// that nothing is powered off and the program ends normally.
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

#include "dlg_main/dlg_main.h"
#include "services/messagebox.h"
#include "window_utils/handle_notifier.h"

// Watches the application's native events for the destruction of the
// window's native window, which Qt itself does not report.
class TDlgMain::TNativeWatch final : public QAbstractNativeEventFilter {
public:
    explicit TNativeWatch(TDlgMain* window) : Window(window) {}
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override {
        // Only a window on screen counts; Qt destroys native windows of its
        // own (hidden ones, or when recreating one) with other ids.
        if (Window->isVisible() && Window->testAttribute(Qt::WA_WState_Created) &&
            platform::NativeWindowDestroyed(eventType.constData(), message, Window->winId()))
            QMetaObject::invokeMethod(Window, &TDlgMain::NativeWindowDestroyed, Qt::QueuedConnection);
        return false;
    }

private:
    TDlgMain* Window;
};

void TDlgMain::WatchForEnding() {
    if (QCoreApplication::instance() != nullptr) {
        NativeWatch = new TNativeWatch(this);
        QCoreApplication::instance()->installNativeEventFilter(NativeWatch);
    }
    TerminationHandle = platform::CatchTerminationSignals();
    if (TerminationHandle != platform::NoHandle)
        TerminationNotifier = WatchHandle(TerminationHandle, this, [this] { TerminationSignal(); });
}

void TDlgMain::StopWatchingForEnding() {
    if (NativeWatch != nullptr && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(NativeWatch);
    delete NativeWatch;
    NativeWatch = nullptr;
    if (TerminationNotifier != nullptr) {
        delete TerminationNotifier;
        TerminationNotifier = nullptr;
        TerminationHandle = platform::NoHandle;
        platform::ReleaseTerminationSignals();
    }
}

void TDlgMain::TerminationSignal() {
    if (!platform::TakeTerminationSignals(TerminationHandle)) return;
    // A box open now (a start-up error before any event loop of the window
    // runs, or the report of a refused power-off) ends first: closing the
    // window alone would leave it waiting for an answer.
    EndOpenBoxes();
    if (!PowerOffRequested) {
        // A countdown, a wait, or the configuration dialog in front of the
        // hidden window: aborted as the button does.
        BT_AbortClick();
        return;
    }
    // Zero was reached: the request has been made and only its error box can
    // still be open. The program ends without waiting for an answer to it.
    QCoreApplication::quit();
}

void TDlgMain::NativeWindowDestroyed() {
    // Closed by another program: the countdown must not go on unseen.
    if (isVisible()) BT_AbortClick();
}

void TDlgMain::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        BT_Abort->click();
        event->accept();
        return;
    }
    TAlphaForm::keyPressEvent(event);
}
