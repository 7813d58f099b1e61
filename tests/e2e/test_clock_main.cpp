// halvane with the test clock: the program the end-to-end scenarios run when
// they move the countdown's clocks.
#include "app/entry.h"
#include "test_clock.h"

int main(int argc, char** argv) {
    InstallTestClock();
    return HalvaneMain(argc, argv);
}
