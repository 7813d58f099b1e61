/*
 * Decides whether and on which Qt platform windows can open, starts a fitting application object,
 * and shows messages in a box or on standard error. DisplayAvailable gathers the facts about the
 * displays, ChooseQtPlatform picks from them without touching the system, and the choice goes to
 * Qt through the environment. That is why the check has to come before a QApplication is made.
 */
#include "services/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "services/light_look.h"
#include "services/texts.h"

namespace {
QPointer<QWidget> BoxOwner;
}

QWidget* ErrorBoxOwner() {
    return BoxOwner;
}
void SetErrorBoxOwner(QWidget* owner) {
    BoxOwner = owner;
}

namespace {

// Qt's Wayland plugin among the platform plugins Qt will look at.
bool WaylandPluginInstalled() {
    QStringList folders = QCoreApplication::libraryPaths();
    const QString extra = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!extra.isEmpty()) folders.prepend(extra);
    for (const QString& folder : folders) {
        QDir platforms(folder);
        // The folder from the environment holds the plugins directly; a library path keeps them in
        // a "platforms" subfolder and is skipped when it has none.
        if (folder != extra && !platforms.cd(QStringLiteral("platforms"))) continue;
        if (!platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty()) return true;
    }
    return false;
}

}  // namespace

std::string ChooseQtPlatform(const TDisplays& displays) {
    const std::string& requested = displays.requested;
    if (!requested.empty()) {
        // Compared by prefix, so "wayland-egl" counts as Wayland and is returned whole. A
        // requested platform that cannot be reached gives "" and does not fall back to the other
        // one.
        if (requested.rfind("xcb", 0) == 0) return displays.x11 ? requested : "";
        if (requested.rfind("wayland", 0) == 0)
            return displays.wayland && displays.waylandPlugin ? requested : "";
        return requested;  // offscreen, vnc, ...: no display server to reach
    }
    if (displays.x11) return "xcb";
    if (displays.waylandNamed && displays.wayland && displays.waylandPlugin) return "wayland";
    return "";
}

bool DisplayAvailable() {
    if (platform::NativeWindowSystem()) return platform::DisplayReachable();
    TDisplays displays;
    displays.requested = qEnvironmentVariable("QT_QPA_PLATFORM").toStdString();
    displays.x11 = platform::X11DisplayReachable();
    displays.waylandNamed = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    // Wayland is probed just when the answer can matter. With nothing requested and X11 answering,
    // both Wayland flags stay false, and the choice is "xcb" before they are read.
    const bool wantsWayland = displays.requested.rfind("wayland", 0) == 0 ||
                              (displays.requested.empty() && !displays.x11 && displays.waylandNamed);
    if (wantsWayland) {
        displays.wayland = platform::WaylandDisplayReachable();
        displays.waylandPlugin = WaylandPluginInstalled();
    }
    const std::string platform = ChooseQtPlatform(displays);
    // The variable set below counts as the request in later calls: once "xcb" has been picked,
    // losing the X11 display gives false, not a switch to Wayland.
    if (platform.empty()) return false;
    // Qt reads its platform from here when the application object starts.
    if (displays.requested.empty()) qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platform));
    return true;
}

int& QtArgc() {
    static int argc = 1;
    return argc;
}

char** QtArgv() {
    static char name[] = "halvane";
    static char* argv[] = {name, nullptr};
    return argv;
}

// The caller owns the result and must keep it alive while boxes are shown; null means an
// application object exists already.
std::unique_ptr<QCoreApplication> StartBoxApplication() {
    if (QCoreApplication::instance() != nullptr) return nullptr;
    if (!DisplayAvailable()) return std::make_unique<QCoreApplication>(QtArgc(), QtArgv());
    auto application = std::make_unique<QApplication>(QtArgc(), QtArgv());
    UseLightLook();
    return application;
}

void ShowMessageBox(QWidget* owner, const QString& caption, const QString& text, BoxIcon icon) {
    // The display is checked again for each box, as it may have gone since the start. The cast
    // also catches a plain QCoreApplication, which cannot show widgets.
    if (!DisplayAvailable() || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        std::fprintf(stderr, "%s\n%s\n", caption.toUtf8().constData(), text.toUtf8().constData());
        std::fflush(stderr);
        return;
    }
    QMessageBox box(icon == BoxIcon::Error ? QMessageBox::Critical : QMessageBox::Information, caption, text,
                    QMessageBox::Ok, owner);
    // The texts come from the program, the system and the command line: shown
    // as they are, never read as markup.
    box.setTextFormat(Qt::PlainText);
    // exec runs a nested event loop, so timers and notifiers still fire while the box is open.
    box.exec();
}

void ShowErrorMessage(const QString& text) {
    ShowMessageBox(ErrorBoxOwner(), ErrorCaption(), text, BoxIcon::Error);
}
