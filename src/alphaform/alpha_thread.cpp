/*
 * FadeTo stores a target and wakes the worker, whose Execute loop steps the form's alpha towards
 * it, writes the target itself and sets DoneEvent. A wake-up that finds Pending clear ends the
 * loop, which is how the destructor stops it.
 */
#include "alphaform/alpha_thread.h"

#include <chrono>

#include "alphaform/fade_steps.h"

TAlphaThread::TAlphaThread(TAlphaTarget* form, bool createSuspended, int32_t fadeDuration,
                           int32_t fadeStepDelay)
    : Form(form), FFadeDuration(fadeDuration), FFadeStepDelay(fadeStepDelay) {
    if (!createSuspended) Start();
}

TAlphaThread::~TAlphaThread() {
    // Pending is cleared before the wake-up, so the worker ends even when an
    // outstanding request's wake-up and this one fall into one set state.
    Pending = false;
    WakeEvent.Set();
    if (FThread.joinable()) FThread.join();
}

void TAlphaThread::Start() {
    // Assigning over a joinable std::thread would terminate the program, so a second Start does
    // nothing.
    if (!FThread.joinable()) FThread = std::thread([this] { Execute(); });
}

void TAlphaThread::FadeTo(uint8_t alpha, bool wait) {
    if (!Form->AlphaBlend() || Form->AlphaBlendValue() == alpha) return;
    Pending = true;
    TargetAlpha = alpha;
    if (wait) {
        // Reset comes before the wake-up; after it, it could wipe out the worker's Set and leave
        // the wait below hanging.
        DoneEvent.Reset();
        WakeEvent.Set();
        DoneEvent.Wait();
    } else {
        WakeEvent.Set();
    }
}

void TAlphaThread::Execute() {
    for (;;) {
        WakeEvent.Wait();
        if (!Pending) return;
        // Cleared before the fade, so that a request arriving during it shows up in the poll
        // below.
        Pending = false;
        const int steps = fade::StepCount(FFadeDuration, FFadeStepDelay);
        if (steps != 0) {
            const int delta = fade::StepDelta(TargetAlpha, Form->AlphaBlendValue(), steps);
            for (int i = 0; i < steps; ++i) {
                Form->SetAlphaBlendValue(fade::StepValue(Form->AlphaBlendValue(), delta));
                if (Pending) break;  // a newer request: jump to its target now
                std::this_thread::sleep_for(std::chrono::milliseconds(FFadeStepDelay));
            }
            // Read once, so the test and the write agree even if FadeTo changes the target between
            // them.
            const uint8_t target = TargetAlpha;
            if (Form->AlphaBlendValue() != target) Form->SetAlphaBlendValue(target);
        } else {
            Form->SetAlphaBlendValue(TargetAlpha);
        }
        DoneEvent.Set();
    }
}
