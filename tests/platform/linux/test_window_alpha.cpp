// The window alpha setter against a private Xvfb server started by the test:
// the value reaches the window's _NET_WM_WINDOW_OPACITY from any thread.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <thread>

#include "platform/platform.h"
#include "support/private_x_server.h"

namespace {

using halvane_test::OpacityOf;
using halvane_test::TPrivateXServer;

// The test creates a window on a private X server, sets its alpha from a worker thread and reads
// the property back over its own connection. The server object is made during static
// initialisation and handed to GoogleTest, which owns it from then on, so nothing here deletes it.
// Each worker is joined before the property is read.
TPrivateXServer* Server = nullptr;

TEST(WindowAlpha, SetsTheOpacityPropertyFromAnotherThread) {
    ASSERT_FALSE(Server->Display.empty()) << "Xvfb did not start";
    xcb_connection_t* c = xcb_connect(Server->Display.c_str(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(c), 0);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_flush(c);

    struct Case {
        uint8_t alpha;
        bool present;
        uint32_t opacity;
    };
    // The opacity repeats the alpha in all four bytes: 50 is 0x32 and gives 0x32323232. Full alpha
    // comes last, when the property is already set, so its absence proves a removal.
    const Case cases[] = {{128, true, 0x80808080u}, {0, true, 0u}, {50, true, 0x32323232u}, {255, false, 0u}};
    for (const Case& step : cases) {
        SCOPED_TRACE(int{step.alpha});
        std::thread worker([&] { platform::SetWindowAlpha(window, step.alpha); });
        worker.join();
        bool present = false;
        const uint32_t opacity = OpacityOf(c, window, &present);
        EXPECT_EQ(present, step.present);
        if (step.present) {
            EXPECT_EQ(opacity, step.opacity);
        }
    }
    xcb_disconnect(c);
}

}  // namespace

int RegisterServer = [] {
    Server = new TPrivateXServer;
    ::testing::AddGlobalTestEnvironment(Server);
    return 0;
}();
