/*
 * Splits a fade into equal whole-number steps and appends the target when truncation leaves a gap.
 */
#include "alphaform/fade_steps.h"

namespace fade {

int StepCount(int32_t duration, int32_t stepDelay) {
    if (stepDelay <= 0 || duration <= 0) return 0;
    return duration / stepDelay;
}

int StepDelta(uint8_t target, uint8_t current, int steps) {
    return (static_cast<int>(target) - static_cast<int>(current)) / steps;
}

uint8_t StepValue(uint8_t current, int delta) {
    return static_cast<uint8_t>((static_cast<int>(current) + delta) & 0xFF);
}

std::vector<uint8_t> FadeValues(uint8_t from, uint8_t to, int32_t duration, int32_t stepDelay) {
    std::vector<uint8_t> values;
    const int steps = StepCount(duration, stepDelay);
    // Leaving here also keeps StepDelta from dividing by zero.
    if (steps == 0) {
        values.push_back(to);
        return values;
    }
    uint8_t value = from;
    const int delta = StepDelta(to, from, steps);
    for (int i = 0; i < steps; ++i) {
        value = StepValue(value, delta);
        values.push_back(value);
    }
    // From 255 to 0 with duration 1000 and delay 100, ten steps of -25 end at 5, so 0 follows as
    // an eleventh value.
    if (value != to) values.push_back(to);
    return values;
}

}  // namespace fade
