/*
 * Has Qt's event loop run the callback when a Windows event is set.
 */
#include <QWinEventNotifier>

#include "window_utils/handle_notifier.h"

QObject* WatchHandle(platform::Handle handle, QObject* parent, std::function<void()> ready) {
    auto* notifier = new QWinEventNotifier(reinterpret_cast<Qt::HANDLE>(handle), parent);
    // With parent as context, ready runs in parent's thread.
    QObject::connect(notifier, &QWinEventNotifier::activated, parent,
                     [ready = std::move(ready)] { ready(); });
    return notifier;
}
