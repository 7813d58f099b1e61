// The image window of a dock drag on a real display (a private Xvfb on
// Linux; Wine's on Xvfb for Windows): its colour in a screenshot of the
// screen, and its opacity. Nothing composites on these displays, so the
// opacity does not show in the pixels; it is read back from the system (the
// window's opacity property, which compositing window managers apply; the
// alpha of a layered window).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include "alphaform/alphaform.h"
#include "dock/dock_object.h"
#include "support/desktop_display.h"

namespace {

using halvane_test::TDisplayApplication;

QColor ScreenPixel(const QPoint& at) {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixelColor(at);
}

// Waits until the screen shows (or no longer shows) colour at a point.
bool ScreenShows(const QPoint& at, const QColor& colour, bool shows = true) {
    return QTest::qWaitFor([&] { return (ScreenPixel(at) == colour) == shows; }, 5000);
}

TEST(DockImage, ShowsTheRectangleInItsColourAndOpacityWhileTheDragLasts) {
    ASSERT_NE(TDisplayApplication::App(), nullptr) << "no display";
    QWidget control;  // the form being dragged
    auto object = NewDragDockObject<TVcluDockObject>(&control);
    object->DockRect = QRect(100, 80, 200, 120);
    object->DragPos = QPoint(150, 100);
    object->DrawDragDockImage();
    QWidget* image = object->ImageForm.get();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(image));
    ASSERT_TRUE(ScreenShows(QPoint(200, 140), DockImageColor))
        << "the screen shows " << ScreenPixel(QPoint(200, 140)).name().toStdString();
    struct TPixel {
        const char* name;
        QPoint at;
        bool coloured;
    };
    const TPixel pixels[] = {
        {"top-left corner", {100, 80}, true},
        {"bottom-right corner", {299, 199}, true},
        {"left of it", {99, 80}, false},
        {"below it", {299, 200}, false},
    };
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    for (const TPixel& pixel : pixels) {
        SCOPED_TRACE(pixel.name);
        EXPECT_EQ(shot.pixelColor(pixel.at) == DockImageColor, pixel.coloured);
    }

    EXPECT_EQ(halvane_test::WindowAlpha(image), std::optional<uint8_t>(100)) << "not the image's opacity";

    // It follows the drag, and goes when the drag object goes.
    object->DockRect = QRect(350, 250, 200, 120);
    object->DrawDragDockImage();
    EXPECT_TRUE(ScreenShows(QPoint(450, 310), DockImageColor));
    EXPECT_TRUE(ScreenShows(QPoint(200, 140), DockImageColor, false)) << "the old place kept the colour";
    object.reset();
    EXPECT_TRUE(ScreenShows(QPoint(450, 310), DockImageColor, false)) << "the image stayed after the drag";
}

// Under Wine on a loaded machine a drag sent with SendInput does not always
// reach the form within its time, so the pointer's drag is checked on Linux.
#ifndef _WIN32
QWidget* ImageWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("ImageForm") && widget->isVisible()) return widget;
    return nullptr;
}

// The system's own pointer grab and event order, not Qt's test events:
// press in the client area, drag over a registered site, release.
TEST(DockImage, APointerDragOverASiteDocksTheForm) {
    ASSERT_NE(TDisplayApplication::App(), nullptr) << "no display";
    QWidget site;
    site.setGeometry(400, 100, 150, 200);
    TAlphaForm form(nullptr, afDockable);
    form.setGeometry(50, 250, 200, 150);
    RegisterDockSite(&site);
    for (QWidget* window : {static_cast<QWidget*>(&site), static_cast<QWidget*>(&form)}) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    ASSERT_EQ(form.geometry(), QRect(50, 250, 200, 150)) << "a window manager is placing windows";
    // Its frame: on Windows the caption and borders too.
    const QRect frame = form.frameGeometry();

    ASSERT_TRUE(halvane_test::PointerMove({100, 300}));
    ASSERT_TRUE(halvane_test::PointerDown());
    ASSERT_TRUE(halvane_test::PointerMove({140, 300}));
    ASSERT_TRUE(halvane_test::PointerMove({450, 150}));
    // The rectangle is the form's frame, keeping the cursor's offset from its corner.
    const QRect expected = frame.translated(QPoint(450, 150) - QPoint(100, 300));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return ImageWindow() != nullptr && ImageWindow()->geometry() == expected; }, 5000))
        << "the rectangle did not follow the pointer";
    EXPECT_TRUE(form.Floating());
    ASSERT_TRUE(halvane_test::PointerUp());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.parentWidget() == &site; }, 5000))
        << "the form did not dock";
    EXPECT_EQ(ImageWindow(), nullptr);
    form.Undock();
    EXPECT_TRUE(form.Floating());
    RemoveDockSite(&site);
}
#endif

}  // namespace

const auto* const DisplayEnvironment = ::testing::AddGlobalTestEnvironment(new TDisplayApplication);
