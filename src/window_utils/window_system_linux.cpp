// The window system on Linux, from Qt. Qt keeps the screens and the frame
// geometry up to date itself, so nothing here is cached.
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "window_utils/snapping.h"
#include "window_utils/window_system.h"

namespace window_system {

namespace {

TRect ToRect(const QRect& r) {
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

QRect WindowArea(const QWidget* window) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) return {};
    // With one monitor the snap area is the whole screen, panels included.
    if (screens.size() == 1) return screens.front()->geometry();
    QScreen* screen = window != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) screen = screens.front();
    return screen->availableGeometry();
}

// Moves its window to the stored rectangle on the window's next show, then
// goes. Qt sends the show event before the window is mapped, as the system
// sends WM_SHOWWINDOW, so the window appears in its place.
class TShowAtStoredRect : public QObject {
public:
    TShowAtStoredRect(QWidget* window, const TRect& outer) : QObject(window), Outer(outer) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            MoveWindow(static_cast<QWidget*>(watched), Outer);
            deleteLater();
        }
        return false;
    }

private:
    const TRect Outer;
};

}  // namespace

TRect OuterBounds(const QWidget* window) {
    if (window->isWindow()) return ToRect(window->frameGeometry());
    return ToRect(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
}

TRect GetFrameBounds(const QWidget* window) {
    return OuterBounds(window);
}

bool IsCompositionEnabled() {
    return false;
}

TRect GetWorkArea(const QWidget* window) {
    return ToRect(WindowArea(window));
}

void GetWorkAreaLimits(const QWidget* window, int32_t& right, int32_t& bottom) {
    const TRect area = GetWorkArea(window);
    right = area.right;
    bottom = area.bottom;
}

bool IsMinimized(const QWidget* window) {
    return window->window()->isMinimized();
}

void SetWindowPos(QWidget* window, int32_t x, int32_t y) {
    const TRect outer = OuterBounds(window);
    MoveWindow(window, {x, y, x + outer.Width(), y + outer.Height()});
}

// A docked form is moved by its site, never by these.
void MoveWindow(QWidget* window, const TRect& outer) {
    if (!window->isWindow()) return;
    if (auto* form = dynamic_cast<TSnapForm*>(window)) {
        form->SetBounds(outer.left, outer.top, outer.Width(), outer.Height());
        return;
    }
    const QRect frame = window->frameGeometry();
    window->resize(outer.Width() - (frame.width() - window->width()),
                   outer.Height() - (frame.height() - window->height()));
    window->move(outer.left, outer.top);
}

void ShowAtStoredRect(QWidget* window, const TRect& outer) {
    window->installEventFilter(new TShowAtStoredRect(window, outer));
}

}  // namespace window_system
