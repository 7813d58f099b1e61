// The fade worker against a fake form that records every value it is given.
// The tests assert on the sequence of values and on the events, never on how
// long anything took.
#include "alphaform/alpha_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Short timings keep the tests quick; four steps as with 200/50.
constexpr int32_t TestDuration = 8;
constexpr int32_t TestStepDelay = 2;

class TFakeForm final : public TAlphaTarget {
public:
    explicit TFakeForm(uint8_t value, bool blend = true) : Value(value), Blend(blend) {}
    bool AlphaBlend() const override { return Blend; }
    uint8_t AlphaBlendValue() const override { return Value; }
    void SetAlphaBlendValue(uint8_t alpha) override {
        std::function<void(size_t)> hook;
        size_t index;
        {
            std::lock_guard<std::mutex> lock(Mutex);
            Value = alpha;
            Set.push_back(alpha);
            index = Set.size() - 1;
            hook = OnSet;
        }
        Changed.notify_all();
        if (hook) hook(index);  // runs on the worker thread
    }
    std::vector<uint8_t> Values() {
        std::lock_guard<std::mutex> lock(Mutex);
        return Set;
    }
    void WaitForValues(size_t count) {
        std::unique_lock<std::mutex> lock(Mutex);
        Changed.wait(lock, [&] { return Set.size() >= count; });
    }

    std::atomic<uint8_t> Value;
    std::atomic<bool> Blend;
    std::function<void(size_t)> OnSet;  // set before the worker runs

private:
    std::mutex Mutex;
    std::condition_variable Changed;
    std::vector<uint8_t> Set;
};

// A gate the worker waits at inside a step until the test opens it.
class TGate {
public:
    void Arrive() {
        std::unique_lock<std::mutex> lock(FMutex);
        FArrived = true;
        FChanged.notify_all();
        FChanged.wait(lock, [this] { return FOpen; });
    }
    void WaitArrived() {
        std::unique_lock<std::mutex> lock(FMutex);
        FChanged.wait(lock, [this] { return FArrived; });
    }
    void Open() {
        std::lock_guard<std::mutex> lock(FMutex);
        FOpen = true;
        FChanged.notify_all();
    }

private:
    std::mutex FMutex;
    std::condition_variable FChanged;
    bool FArrived = false;
    bool FOpen = false;
};

struct WorkerRow {
    const char* name;
    uint8_t from;
    uint8_t to;
    std::vector<uint8_t> values;
};

class WorkerFade : public ::testing::TestWithParam<WorkerRow> {};

TEST_P(WorkerFade, AWaitingRequestSetsEveryStepThenTheTarget) {
    const WorkerRow& row = GetParam();
    TFakeForm form(row.from);
    TAlphaThread worker(&form, false, TestDuration, TestStepDelay);
    worker.FadeTo(row.to, true);
    EXPECT_TRUE(worker.DoneEvent.IsSet());
    EXPECT_EQ(form.Values(), row.values);
    EXPECT_EQ(form.AlphaBlendValue(), row.to);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, WorkerFade,
    ::testing::Values(WorkerRow{"Shown_to_active", 50, 255, {101, 152, 203, 254, 255}},
                      WorkerRow{"Active_to_inactive", 255, 128, {224, 193, 162, 131, 128}},
                      WorkerRow{"Active_to_faint", 255, 50, {204, 153, 102, 51, 50}},
                      WorkerRow{"Inactive_to_faint", 128, 50, {109, 90, 71, 52, 50}},
                      WorkerRow{"Inactive_to_active", 128, 255, {159, 190, 221, 252, 255}},
                      WorkerRow{"Faint_to_inactive", 50, 128, {69, 88, 107, 126, 128}}),
    [](const ::testing::TestParamInfo<WorkerRow>& info) { return std::string(info.param.name); });

TEST(AlphaThread, RequestsThatNeedNoFadeReturnAtOnceAndLeaveTheWorkerAsleep) {
    struct Case {
        const char* name;
        bool blend;
        uint8_t value;
        bool wait;
    };
    const Case cases[] = {
        {"blending off, no wait", false, 50, false},
        {"blending off, wait", false, 50, true},
        {"already at target, no wait", true, 255, false},
        {"already at target, wait", true, 255, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFakeForm form(c.value, c.blend);
        TAlphaThread worker(&form, false, TestDuration, TestStepDelay);
        worker.FadeTo(255, c.wait);
        EXPECT_FALSE(worker.Pending);
        EXPECT_FALSE(worker.DoneEvent.IsSet());
        EXPECT_TRUE(form.Values().empty());
    }
}

TEST(AlphaThread, DurationBelowTheStepDelaySetsTheValueInOneGo) {
    TFakeForm form(50);
    TAlphaThread worker(&form, false, 30, 50);
    worker.FadeTo(255, true);
    EXPECT_EQ(form.Values(), std::vector<uint8_t>{255});
}

TEST(AlphaThread, ARequestWithoutWaitFadesInTheBackground) {
    TFakeForm form(50);
    TAlphaThread worker(&form, false, TestDuration, TestStepDelay);
    worker.FadeTo(255, false);
    ASSERT_TRUE(worker.DoneEvent.WaitFor(std::chrono::seconds(60)));
    EXPECT_EQ(form.Values(), (std::vector<uint8_t>{101, 152, 203, 254, 255}));
}

TEST(AlphaThread, ARequestDuringAFadeJumpsToTheNewTargetAfterTheCurrentStep) {
    TFakeForm form(50);
    TGate gate;
    std::vector<bool> doneAtSet;  // written by the worker only, read after it has ended
    {
        TAlphaThread worker(&form, false, TestDuration, TestStepDelay);
        form.OnSet = [&, &w = worker](size_t index) {
            doneAtSet.push_back(w.DoneEvent.IsSet());
            if (index == 0) gate.Arrive();
        };
        worker.FadeTo(255, false);
        gate.WaitArrived();         // the worker is inside its first step
        worker.FadeTo(128, false);  // a newer request
        gate.Open();
        // The second request re-applies its value in its own steps.
        form.WaitForValues(2 + 4);
    }
    // First step, then the jump, then four steps of the second request,
    // which starts from its own target.
    EXPECT_EQ(form.Values(), (std::vector<uint8_t>{101, 128, 128, 128, 128, 128}));
    // DoneEvent was set right after the jump, before the next request's steps.
    ASSERT_EQ(doneAtSet.size(), 6u);
    EXPECT_FALSE(doneAtSet[0]);
    EXPECT_FALSE(doneAtSet[1]);
    EXPECT_TRUE(doneAtSet[2]);
}

TEST(AlphaThread, FreeingAnIdleWorkerEndsIt) {
    TFakeForm form(50);
    { TAlphaThread worker(&form, false, TestDuration, TestStepDelay); }
    EXPECT_TRUE(form.Values().empty());
}

TEST(AlphaThread, FreeingDuringAFadeWaitsForTheFadeToEnd) {
    TFakeForm form(50);
    {
        TAlphaThread worker(&form, false, TestDuration, TestStepDelay);
        worker.FadeTo(255, false);
        form.WaitForValues(1);
    }
    EXPECT_EQ(form.Values(), (std::vector<uint8_t>{101, 152, 203, 254, 255}));
}

TEST(AlphaThread, FreeingRightAfterARequestStillEndsTheWorker) {
    // The request may be dropped or carried out whole, never half.
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        TFakeForm form(50);
        {
            TAlphaThread worker(&form, false, TestDuration, TestStepDelay);
            worker.FadeTo(255, false);
        }
        const std::vector<uint8_t> values = form.Values();
        EXPECT_TRUE(values.empty() || values == (std::vector<uint8_t>{101, 152, 203, 254, 255}));
    }
}

TEST(AlphaThread, ASuspendedWorkerRunsOnceStarted) {
    TFakeForm form(50);
    TAlphaThread worker(&form, true, TestDuration, TestStepDelay);
    worker.Start();
    worker.FadeTo(255, true);
    EXPECT_EQ(form.AlphaBlendValue(), 255);
}

}  // namespace
