// The arithmetic of a fade: how many steps it takes, how far each step moves
// the alpha value, and the values an uninterrupted fade sets.
#pragma once

#include <cstdint>
#include <vector>

namespace fade {

// duration / stepDelay in integer division; 0 (set the target in one go)
// when the delay is not positive, so that no division by zero can happen.
int StepCount(int32_t duration, int32_t stepDelay);

// (target - current) / steps, truncated towards zero; steps must be > 0.
int StepDelta(uint8_t target, uint8_t current, int steps);

// current + delta modulo 256: a step always writes a whole byte.
uint8_t StepValue(uint8_t current, int delta);

// The values a fade from `from` to `to` sets when nothing interrupts it and
// nobody else writes the alpha value meanwhile.
std::vector<uint8_t> FadeValues(uint8_t from, uint8_t to, int32_t duration, int32_t stepDelay);

}  // namespace fade
