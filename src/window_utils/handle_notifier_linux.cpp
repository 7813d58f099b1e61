/*
 * Has Qt's event loop run the callback while a descriptor is readable.
 */
#include <QSocketNotifier>

#include "window_utils/handle_notifier.h"

QObject* WatchHandle(platform::Handle handle, QObject* parent, std::function<void()> ready) {
    auto* notifier = new QSocketNotifier(static_cast<qintptr>(handle), QSocketNotifier::Read, parent);
    // Fires again until ready has read the descriptor empty.
    QObject::connect(notifier, &QSocketNotifier::activated, parent, [ready = std::move(ready)] { ready(); });
    return notifier;
}
