// The end-to-end tests' hold on the countdown's clocks, built only into the
// test program halvane_test_clock, never into halvane itself. When
// HALVANE_TEST_CLOCK names a file and the system bus is the tests' private
// one, the countdown reads the system's clocks moved by the offsets in that
// file, read afresh at each look, so a test can skip minutes or fake a suspend.
#pragma once

void InstallTestClock();
