// TAlphaThread: the fade worker of one form. It moves the form's alpha value
// towards the last requested target in a few timed steps on a thread of its
// own, and sets the value itself, without help from the user-interface
// thread (which may be blocked waiting for the fade).
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "alphaform/alpha_events.h"

// What the worker needs of its form. Implementations must allow
// AlphaBlendValue and SetAlphaBlendValue from any thread.
class TAlphaTarget {
public:
    virtual bool AlphaBlend() const = 0;
    virtual uint8_t AlphaBlendValue() const = 0;
    virtual void SetAlphaBlendValue(uint8_t alpha) = 0;

protected:
    ~TAlphaTarget() = default;
};

// Length of a fade and the pause after each of its steps, in milliseconds.
constexpr int32_t FadeDuration = 200;
constexpr int32_t FadeStepDelay = 50;

class TAlphaThread {
public:
    // The thread runs once construction has completed, unless created
    // suspended (then Start runs it). The timings are parameters for tests.
    TAlphaThread(TAlphaTarget* form, bool createSuspended, int32_t fadeDuration = FadeDuration,
                 int32_t fadeStepDelay = FadeStepDelay);
    // Ends the worker at its next wake-up, whatever request is outstanding,
    // and waits for it; a fade under way is finished first.
    ~TAlphaThread();
    TAlphaThread(const TAlphaThread&) = delete;
    TAlphaThread& operator=(const TAlphaThread&) = delete;

    void Start();

    // Asks for a fade to alpha (user-interface thread). Returns at once when
    // the form's alpha blending is off or the value is already alpha; with
    // wait, returns when the worker has finished the request.
    void FadeTo(uint8_t alpha, bool wait);

    // Written by FadeTo before it sets WakeEvent, read by the worker after
    // its wait and polled after every step; atomic because the two threads
    // share them without a lock.
    std::atomic<bool> Pending{false};
    TAutoResetEvent WakeEvent;
    TManualResetEvent DoneEvent;
    TAlphaTarget* const Form;
    std::atomic<uint8_t> TargetAlpha{0};

private:
    void Execute();

    const int32_t FFadeDuration;
    const int32_t FFadeStepDelay;
    std::thread FThread;  // last: starts only after every other member exists
};
