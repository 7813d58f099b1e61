// Calls back on the user-interface thread when a system handle becomes
// ready: a descriptor that turns readable on Linux, an event that is set on
// Windows (Qt watches the two with different notifiers).
#pragma once

#include <QObject>
#include <functional>

#include "platform/platform.h"

// The notifier is a child of parent; deleting it stops the watch.
QObject* WatchHandle(platform::Handle handle, QObject* parent, std::function<void()> ready);
