// The ways a countdown ends early besides the Abort button, the keys and the
// close box: the window destroyed by another program, and the signals that
// ask the program to end (SIGTERM, SIGINT, SIGHUP).
#pragma once

#include <functional>

#include "platform/platform.h"

class QObject;
class QWidget;

class TEndingWatch {
public:
    // From now on, terminated is called on the window's thread for each
    // termination signal, and destroyed (queued) when the native window of
    // a shown window is destroyed by another program.
    TEndingWatch(QWidget* window, std::function<void()> terminated, std::function<void()> destroyed);
    ~TEndingWatch();
    TEndingWatch(const TEndingWatch&) = delete;
    TEndingWatch& operator=(const TEndingWatch&) = delete;

private:
    class TNativeWatch;
    TNativeWatch* NativeWatch = nullptr;  // owned
    QObject* TerminationNotifier = nullptr;
    platform::Handle TerminationHandle = platform::NoHandle;
};
