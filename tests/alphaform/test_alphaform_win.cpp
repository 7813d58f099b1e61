// The base form's Windows side on real windows: Qt's windows platform (under
// Wine on Linux), the composited style of the option step and the fade
// reaching the layered window's alpha.
#include <gtest/gtest.h>
#include <windows.h>

#include <QApplication>
#include <QTest>

#include "alphaform/alpha_thread.h"
#include "alphaform/alphaform.h"
#include "platform/platform.h"

namespace {

HWND Native(const QWidget& form) {
    return reinterpret_cast<HWND>(form.winId());
}

bool Composited(const QWidget& form) {
    return (::GetWindowLongPtrW(Native(form), GWL_EXSTYLE) & WS_EX_COMPOSITED) != 0;
}

// The alpha the window is shown with, or -1 when it is not layered.
int LayeredAlpha(const QWidget& form) {
    BYTE alpha = 0;
    DWORD flags = 0;
    if ((::GetWindowLongPtrW(Native(form), GWL_EXSTYLE) & WS_EX_LAYERED) == 0) return -1;
    if (!::GetLayeredWindowAttributes(Native(form), nullptr, &alpha, &flags) || !(flags & LWA_ALPHA))
        return -1;
    return alpha;
}

TEST(AlphaFormWindows, TheOptionStepGivesTheCompositedStyleAndItStays) {
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("windows"));
    TAlphaForm form(nullptr, afFade | afTiledBackground);
    // The step asked for the handle, which created the window.
    EXPECT_TRUE(form.testAttribute(Qt::WA_WState_Created));
    EXPECT_TRUE(Composited(form));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(Composited(form));
    // Qt writes the extended style anew when the window's flags change.
    form.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    form.show();
    EXPECT_TRUE(Composited(form));
    form.setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    form.show();
    EXPECT_TRUE(Composited(form));
}

TEST(AlphaFormWindows, NoCompositedLeavesTheStyleAndTheWindowUncreated) {
    TAlphaForm form(nullptr, afFade | afTiledBackground | afNoComposited);
    EXPECT_FALSE(form.testAttribute(Qt::WA_WState_Created));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_FALSE(Composited(form));
}

TEST(AlphaFormWindows, TheFadeWorkerSetsTheLayeredAlpha) {
    TAlphaForm form(nullptr, afFade | afTiledBackground);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(LayeredAlpha(form), -1);  // blending is off: opaque, not layered
    form.SetAlphaBlend(true);
    EXPECT_EQ(LayeredAlpha(form), FaintAlpha);  // the value DoShow set, now shown
    ASSERT_NE(form.FadeThread(), nullptr);
    // The worker's steps, on its own thread, end at the target.
    form.FadeThread()->FadeTo(InactiveAlpha, true);
    EXPECT_EQ(LayeredAlpha(form), InactiveAlpha);
    form.FadeThread()->FadeTo(ActiveAlpha, true);
    EXPECT_EQ(LayeredAlpha(form), ActiveAlpha);
    form.SetAlphaBlend(false);
    EXPECT_EQ(form.AlphaBlendValue(), ActiveAlpha);
}

// Every move reaches the form as WM_WINDOWPOSCHANGING, a move by code as a
// user's drag: an afSnap form moved to 20 pixels from the work area's edge
// lands on it, by the system's frame bounds (which may count borders that
// Qt's frame geometry leaves out: Wine's do).
TEST(AlphaFormWindows, AMoveNearTheWorkAreasEdgeSnapsToItByTheSystemsFrame) {
    const struct {
        const char* name;
        uint32_t options;
        bool snaps;
    } cases[] = {
        {"afSnap", afFade | afTiledBackground | afSnap, true},
        {"the program's own windows do not snap", afFade | afTiledBackground, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TAlphaForm form(nullptr, c.options);
        form.QWidget::resize(160, 120);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        const auto window = reinterpret_cast<platform::WindowHandle>(form.winId());
        platform::ScreenRect area, frame, outer;
        platform::GetWorkArea(window, &area);
        ASSERT_TRUE(platform::GetFrameBounds(window, &frame));
        ASSERT_TRUE(platform::GetWindowRect(window, &outer));
        // The window is moved by its outer rectangle; the frame sits inside it.
        const int inset = frame.left - outer.left, insetTop = frame.top - outer.top;
        const int width = frame.right - frame.left;
        const struct {
            int left, edge;
        } moves[] = {{area.left + 20, area.left}, {area.right - width - 20, area.right - width}};
        for (const auto& move : moves) {
            SCOPED_TRACE(move.left);
            ASSERT_TRUE(platform::MoveWindow(window, move.left - inset, area.top + 200 - insetTop,
                                             outer.right - outer.left, outer.bottom - outer.top, true));
            ASSERT_TRUE(platform::GetFrameBounds(window, &frame));
            EXPECT_EQ(frame.left, c.snaps ? move.edge : move.left);
            EXPECT_EQ(frame.top, area.top + 200);
            EXPECT_EQ(frame.right - frame.left, width);
        }
    }
}

}  // namespace
