// The image window of a dock drag on a real X server, a private Xvfb: its
// colour in a screenshot of the screen, and its opacity. Xvfb has no
// compositor, so the opacity does not show in the pixels; it is read from
// the window's _NET_WM_WINDOW_OPACITY property, which compositing window
// managers apply.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include "alphaform/alphaform.h"
#include "dock/dock_object.h"
#include "support/private_x_server.h"

namespace {

halvane_test::TPrivateXServer* Server = nullptr;
QApplication* App = nullptr;

// A Qt application on the private server, whatever display the session has.
class TXApplication : public ::testing::Environment {
public:
    void SetUp() override {
        if (Server->Display.empty()) return;
        unsetenv("WAYLAND_DISPLAY");
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        App = new QApplication(Argc, Argv);
    }
    void TearDown() override {
        delete App;
        App = nullptr;
    }

private:
    int Argc = 1;
    char Name[16] = "test_dock_image";
    char* Argv[2] = {Name, nullptr};
};

QColor ScreenPixel(const QPoint& at) {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixelColor(at);
}

// Waits until the screen shows (or no longer shows) colour at a point.
bool ScreenShows(const QPoint& at, const QColor& colour, bool shows = true) {
    return QTest::qWaitFor([&] { return (ScreenPixel(at) == colour) == shows; }, 5000);
}

TEST(DockImage, ShowsTheRectangleInItsColourAndOpacityWhileTheDragLasts) {
    ASSERT_NE(App, nullptr) << "Xvfb did not start";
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

    xcb_connection_t* connection = xcb_connect(Server->Display.c_str(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    bool present = false;
    const uint32_t opacity =
        halvane_test::OpacityOf(connection, static_cast<xcb_window_t>(image->winId()), &present);
    xcb_disconnect(connection);
    EXPECT_TRUE(present) << "no opacity on the image window";
    EXPECT_EQ(opacity, 100u * 0x01010101u);  // 100 of 255

    // It follows the drag, and goes when the drag object goes.
    object->DockRect = QRect(350, 250, 200, 120);
    object->DrawDragDockImage();
    EXPECT_TRUE(ScreenShows(QPoint(450, 310), DockImageColor));
    EXPECT_TRUE(ScreenShows(QPoint(200, 140), DockImageColor, false)) << "the old place kept the colour";
    object.reset();
    EXPECT_TRUE(ScreenShows(QPoint(450, 310), DockImageColor, false)) << "the image stayed after the drag";
}

QWidget* ImageWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("ImageForm") && widget->isVisible()) return widget;
    return nullptr;
}

// Real pointer input through the X server: xdotool's commands, in order.
int Pointer(const QStringList& commands) {
    return QProcess::execute(QStringLiteral("xdotool"), commands);
}

// The X server's own pointer grab and event order, not Qt's test events:
// press in the client area, drag over a registered site, release.
TEST(DockImage, APointerDragOverASiteDocksTheForm) {
    ASSERT_NE(App, nullptr) << "Xvfb did not start";
    QWidget site;
    site.setGeometry(400, 100, 150, 200);
    TAlphaForm form(nullptr, afDockable);
    form.setGeometry(50, 250, 200, 150);
    RegisterDockSite(&site);
    for (QWidget* window : {static_cast<QWidget*>(&site), static_cast<QWidget*>(&form)}) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    ASSERT_EQ(form.frameGeometry(), QRect(50, 250, 200, 150)) << "a window manager is placing windows";

    ASSERT_EQ(Pointer({"mousemove", "--sync", "100", "300", "mousedown", "1", "mousemove", "--sync", "140",
                       "300", "mousemove", "--sync", "450", "150"}),
              0);
    // The rectangle keeps the cursor's offset from the form's corner.
    const QRect expected(QPoint(400, 100), QSize(200, 150));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return ImageWindow() != nullptr && ImageWindow()->geometry() == expected; }, 5000))
        << "the rectangle did not follow the pointer";
    EXPECT_TRUE(form.Floating());
    ASSERT_EQ(Pointer({"mouseup", "1"}), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.parentWidget() == &site; }, 5000))
        << "the form did not dock";
    EXPECT_EQ(ImageWindow(), nullptr);
    form.Undock();
    EXPECT_TRUE(form.Floating());
    RemoveDockSite(&site);
}

}  // namespace

int RegisterEnvironments = [] {
    Server = new halvane_test::TPrivateXServer;
    ::testing::AddGlobalTestEnvironment(Server);
    ::testing::AddGlobalTestEnvironment(new TXApplication);
    return 0;
}();
