// Message boxes: a modal box with one OK button, or, when there is no display
// to show it on, its caption and text on standard error.
#pragma once

#include <QString>
#include <memory>
#include <string>

class QCoreApplication;
class QWidget;

enum class BoxIcon { Information, Error };

// Shows the box and returns when the user has closed it. With no display
// (none named, or the one named does not answer) or no QApplication, writes
// the caption and the text to standard error and returns at once.
void ShowMessageBox(QWidget* owner, const QString& caption, const QString& text, BoxIcon icon);

// The owner of error boxes: the countdown window while it exists, else none.
// A window that has been destroyed reads as none.
QWidget* ErrorBoxOwner();
void SetErrorBoxOwner(QWidget* owner);

// One of the program's own error texts, with the error icon and the caption
// "Halvane error", owned by ErrorBoxOwner().
void ShowErrorMessage(const QString& text);

// What the choice of Qt's platform rests on.
struct TDisplays {
    std::string requested;       // QT_QPA_PLATFORM, empty when not set
    bool x11 = false;            // DISPLAY answers
    bool waylandNamed = false;   // WAYLAND_DISPLAY is set
    bool wayland = false;        // the Wayland socket takes a connection
    bool waylandPlugin = false;  // Qt's Wayland platform plugin is installed
};
// The Qt platform the windows open on, or "" when none can open (Qt would
// abort). What QT_QPA_PLATFORM names is kept. Otherwise X11 whenever DISPLAY
// answers, also beside Wayland (XWayland), because only there can the
// countdown window stay on top and be centred; else Wayland, when its Qt
// plugin is there.
std::string ChooseQtPlatform(const TDisplays& displays);

// True when a display to show windows on is named in the environment and
// answers, and Qt has a plugin for it, so that starting Qt cannot abort the
// program. It also makes Qt use the platform ChooseQtPlatform picks.
bool DisplayAvailable();

// The arguments Qt is started with: the program's name alone, kept for the
// application's whole life. The user's arguments are Halvane's options and
// their values, which Qt must never take for its own (-platform, -display,
// -style ... given as a /TITLE would change or abort the program).
int& QtArgc();
char** QtArgv();

// Starts the application object boxes need when there is none yet (null
// otherwise): a QApplication when there is a display, else a QCoreApplication,
// so that the texts written to standard error are translated all the same.
std::unique_ptr<QCoreApplication> StartBoxApplication();
