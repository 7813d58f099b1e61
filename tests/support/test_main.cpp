// Shared main of every test program. It refuses to run unless the system bus
// is the private one the test setup named, so that no test can ever reach the
// real system bus and its login manager. GUI tests get a QApplication; a
// build without Qt has no GUI tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "support/test_bus.h"

#if HALVANE_TEST_QT
#include <QApplication>
#endif

int main(int argc, char** argv) {
    if (!halvane_test::PrivateBusInPlace()) {
        std::fprintf(stderr,
                     "refusing to run: DBUS_SYSTEM_BUS_ADDRESS must name the private test bus "
                     "(HALVANE_TEST_BUS), never the real system bus; run the tests through ctest\n");
        return 2;
    }
    ::testing::InitGoogleTest(&argc, argv);
#if HALVANE_TEST_QT
    std::unique_ptr<QApplication> app;
    if (std::getenv("HALVANE_TEST_GUI") != nullptr) app = std::make_unique<QApplication>(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
