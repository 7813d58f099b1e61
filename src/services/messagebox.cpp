#include "services/messagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/platform.h"
#include "services/light_look.h"
#include "services/texts.h"

namespace {
QPointer<QWidget> BoxOwner;
// Room beside a box's caption for the frame's icon and buttons.
constexpr int CaptionFrameRoom = 120;
// The boxes whose event loop runs, the innermost last.
std::vector<QPointer<QMessageBox>> OpenBoxes;
}  // namespace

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
        if (folder != extra && !platforms.cd(QStringLiteral("platforms"))) continue;
        if (!platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty()) return true;
    }
    return false;
}

}  // namespace

std::string ChooseQtPlatform(const TDisplays& displays) {
    const std::string& requested = displays.requested;
    if (!requested.empty()) {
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
    const bool wantsWayland = displays.requested.rfind("wayland", 0) == 0 ||
                              (displays.requested.empty() && !displays.x11 && displays.waylandNamed);
    if (wantsWayland) {
        displays.wayland = platform::WaylandDisplayReachable();
        displays.waylandPlugin = WaylandPluginInstalled();
    }
    const std::string platform = ChooseQtPlatform(displays);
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

std::unique_ptr<QCoreApplication> StartBoxApplication() {
    if (QCoreApplication::instance() != nullptr) return nullptr;
    if (!DisplayAvailable()) return std::make_unique<QCoreApplication>(QtArgc(), QtArgv());
    auto application = std::make_unique<QApplication>(QtArgc(), QtArgv());
    UseLightLook();
    return application;
}

namespace {

// False, with the box written to standard error, when no box can be shown.
bool CanShowBoxes(const QString& caption, const QString& text) {
    if (DisplayAvailable() && qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
        return true;
    std::fprintf(stderr, "%s\n%s\n", caption.toUtf8().constData(), text.toUtf8().constData());
    std::fflush(stderr);
    return false;
}

// Shows the box until it is answered, or ended by EndOpenBoxes.
void RunBox(QMessageBox& box, const QString& caption) {
    // The texts come from the program, the system and the command line: shown
    // as they are, never read as markup.
    box.setTextFormat(Qt::PlainText);
    // Never narrower than its caption, which the window manager draws with
    // the frame's buttons beside it and would otherwise cut short.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int width = box.fontMetrics().horizontalAdvance(caption) + CaptionFrameRoom;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(),
                      0, 1, grid->columnCount());
    }
    OpenBoxes.emplace_back(&box);
    box.exec();
    OpenBoxes.pop_back();
}

}  // namespace

void ShowMessageBox(QWidget* owner, const QString& caption, const QString& text, BoxIcon icon) {
    if (!CanShowBoxes(caption, text)) return;
    QMessageBox box(icon == BoxIcon::Error ? QMessageBox::Critical : QMessageBox::Information, caption, text,
                    QMessageBox::Ok, owner);
    RunBox(box, caption);
}

int ShowChoiceBox(QWidget* owner, const QString& caption, const QString& text, const QStringList& buttons) {
    if (!CanShowBoxes(caption, text)) return -1;
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, owner);
    std::vector<QAbstractButton*> added;
    for (const QString& label : buttons) added.push_back(box.addButton(label, QMessageBox::ActionRole));
    if (!added.empty()) box.setDefaultButton(qobject_cast<QPushButton*>(added.front()));
    // Escape and the close box answer nothing.
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setEscapeButton(cancel);
    RunBox(box, caption);
    const auto chosen = std::find(added.begin(), added.end(), box.clickedButton());
    return chosen == added.end() ? -1 : static_cast<int>(chosen - added.begin());
}

void EndOpenBoxes() {
    for (auto box = OpenBoxes.rbegin(); box != OpenBoxes.rend(); ++box)
        if (!box->isNull()) (*box)->done(QMessageBox::Ok);
}

void ShowErrorMessage(const QString& text) {
    ShowMessageBox(ErrorBoxOwner(), ErrorCaption(), text, BoxIcon::Error);
}
