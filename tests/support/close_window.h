// The ways a user (or the system) closes the countdown window, for the tests
// that close it at some moment and check that nothing is powered off.
#pragma once

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "dlg_main/dlg_main.h"
#include "support/termination_requests.h"

namespace halvane_test {

enum class CloseBy { Abort, ReturnKey, EscapeKey, CloseBox, Signal };

// Closes the window the given way; signal is the request to end raised for
// CloseBy::Signal (termination_requests.h: a signal, or on Windows a console
// control event). Returns once the window is closed (a request is handled
// when the event loop sees it) or a failure has been recorded.
inline void CloseWindow(TDlgMain& window, CloseBy how, int signal = 0) {
    QWidget* target = window.focusWidget() != nullptr ? window.focusWidget() : &window;
    switch (how) {
        case CloseBy::Abort:
            QTest::mouseClick(window.BT_Abort, Qt::LeftButton);
            break;
        case CloseBy::ReturnKey:
            QTest::keyClick(target, Qt::Key_Return);
            break;
        case CloseBy::EscapeKey:
            QTest::keyClick(target, Qt::Key_Escape);
            break;
        case CloseBy::CloseBox:
            window.close();
            break;
        case CloseBy::Signal:
            // Caught by the window: handled once the event loop sees it.
            ASSERT_TRUE(RaiseTerminationRequest(signal));
            QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 5000);
            break;
    }
}

}  // namespace halvane_test
