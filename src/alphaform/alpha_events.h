// The two kinds of event the fade worker waits on, over a mutex and a
// condition variable: an auto-reset event lets exactly one wait through per
// Set, a manual-reset event stays set until it is reset.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

class TAutoResetEvent {
public:
    void Set() {
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FSet = true;
        }
        FCondition.notify_one();
    }
    // Waits until set, then clears it.
    void Wait() {
        std::unique_lock<std::mutex> lock(FMutex);
        FCondition.wait(lock, [this] { return FSet; });
        FSet = false;
    }

private:
    std::mutex FMutex;
    std::condition_variable FCondition;
    bool FSet = false;
};

class TManualResetEvent {
public:
    void Set() {
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FSet = true;
        }
        FCondition.notify_all();
    }
    void Reset() {
        std::lock_guard<std::mutex> lock(FMutex);
        FSet = false;
    }
    void Wait() {
        std::unique_lock<std::mutex> lock(FMutex);
        FCondition.wait(lock, [this] { return FSet; });
    }
    // True when the event was set within the time-out.
    bool WaitFor(std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> lock(FMutex);
        return FCondition.wait_for(lock, timeout, [this] { return FSet; });
    }
    bool IsSet() {
        std::lock_guard<std::mutex> lock(FMutex);
        return FSet;
    }

private:
    std::mutex FMutex;
    std::condition_variable FCondition;
    bool FSet = false;
};
