#include "dlg_main/dlg_main_end.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWidget>
#include <utility>

#include "window_utils/handle_notifier.h"

// Watches the application's native events for the destruction of the
// window's native window, which Qt itself does not report.
class TEndingWatch::TNativeWatch final : public QAbstractNativeEventFilter {
public:
    TNativeWatch(QWidget* window, std::function<void()> destroyed)
        : Window(window), Destroyed(std::move(destroyed)) {}
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override {
        // Only a window on screen counts; Qt destroys native windows of its
        // own (hidden ones, or when recreating one) with other ids.
        if (Window->isVisible() && Window->testAttribute(Qt::WA_WState_Created) &&
            platform::NativeWindowDestroyed(eventType.constData(), message, Window->winId()))
            QMetaObject::invokeMethod(Window, Destroyed, Qt::QueuedConnection);
        return false;
    }

private:
    QWidget* Window;
    std::function<void()> Destroyed;
};

TEndingWatch::TEndingWatch(QWidget* window, std::function<void()> terminated,
                           std::function<void()> destroyed) {
    if (QCoreApplication::instance() != nullptr) {
        NativeWatch = new TNativeWatch(window, std::move(destroyed));
        QCoreApplication::instance()->installNativeEventFilter(NativeWatch);
    }
    TerminationHandle = platform::CatchTerminationSignals();
    if (TerminationHandle != platform::NoHandle)
        TerminationNotifier =
            WatchHandle(TerminationHandle, window, [this, terminated = std::move(terminated)] {
                if (platform::TakeTerminationSignals(TerminationHandle)) terminated();
            });
}

TEndingWatch::~TEndingWatch() {
    if (NativeWatch != nullptr && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(NativeWatch);
    delete NativeWatch;
    if (TerminationNotifier != nullptr) {
        delete TerminationNotifier;
        platform::ReleaseTerminationSignals();
    }
}
