#include "alphaform/alphaform.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>

#include "dock/dock_object.h"
#include "platform/platform.h"
#include "window_utils/background_tile.h"
#include "window_utils/snapping.h"
#include "window_utils/window_system.h"

// The snapping rules read these bits of the option word by their own names.
static_assert(afDockable == snap_options::Dockable && afSnapTarget == snap_options::SnapTarget &&
              afSnap == snap_options::Snap && afSnapDrag == snap_options::SnapDrag);

const bool FadeEnabled = false;
const bool SnapEnabled = true;
bool UserMoving = false;

namespace {

std::vector<TAlphaForm*>& Registry() {
    static std::vector<TAlphaForm*> forms;
    return forms;
}

// The push button Return or Enter clicks: the focused button of the window
// if any, as a focused button takes the key over, else its default button.
QPushButton* ReturnButton(QWidget* window) {
    auto usable = [window](QPushButton* button) {
        return button != nullptr && button->window() == window && button->isVisible() && button->isEnabled();
    };
    if (QPushButton* focused = qobject_cast<QPushButton*>(window->focusWidget()); usable(focused))
        return focused;
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->isDefault() && usable(button)) return button;
    return nullptr;
}

}  // namespace

void TWindowAlpha::SetAlphaBlendValue(uint8_t alpha) {
    Value = alpha;
    const uintptr_t window = NativeWindow.load();
    if (Blend && window != 0) platform::SetWindowAlpha(window, alpha);
}

namespace {

// A plain QWidget reads as a filler; a form is the window it is.
QAccessibleInterface* FormAccessible(const QString&, QObject* object) {
    auto* form = qobject_cast<TAlphaForm*>(object);
    return form != nullptr ? new QAccessibleWidget(form, form->AccessibleRole()) : nullptr;
}

}  // namespace

TAlphaForm::TAlphaForm(QWidget* owner, uint32_t options) : QWidget(owner, Qt::Window), FOwner(owner) {
    static const bool accessible = [] {
        QAccessible::installFactory(FormAccessible);
        return true;
    }();
    (void)accessible;
    Registry().push_back(this);
    // Qt builds a derived window's layout after this constructor, so the
    // floating size follows every later resize (Resizing) until docked.
    DockSide = TAlign::alLeft;
    FloatHeight = frameGeometry().height();
    FloatWidth = frameGeometry().width();

    // The captions are the same in every language.
    PM_DockForm = new QMenu(this);
    connect(PM_DockForm, &QMenu::aboutToShow, this, &TAlphaForm::PM_DockFormPopup);
    PM_Dock = new QAction(QStringLiteral("Dock"), this);
    connect(PM_Dock, &QAction::triggered, this, &TAlphaForm::PM_DockClick);
    PM_Dockable = new QAction(QStringLiteral("Dockable"), this);
    PM_Dockable->setCheckable(true);
    PM_Dockable->setChecked(true);
    connect(PM_Dockable, &QAction::triggered, this, &TAlphaForm::PM_DockableClick);
    PM_UnDock = new QAction(QStringLiteral("Undock"), this);
    connect(PM_UnDock, &QAction::triggered, this, &TAlphaForm::PM_UnDockClick);
    PM_DockForm->addAction(PM_Dockable);
    PM_DockForm->addAction(PM_Dock);
    PM_DockForm->addAction(PM_UnDock);

    SetOptions(options);
}

TAlphaForm::~TAlphaForm() {
    FFadeThread.reset();
    auto& forms = Registry();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

const std::vector<TAlphaForm*>& TAlphaForm::Forms() {
    return Registry();
}

QWidget* TAlphaForm::MainFormHandle() {
    if (QApplication::instance() == nullptr || Registry().empty()) return nullptr;
    return Registry().front();
}

bool TAlphaForm::Floating() const {
    return isWindow();
}

void TAlphaForm::SetOptions(uint32_t options) {
    // 1. Docking.
    if (options & afDockable) {
        FAutoScroll = true;
        FDragKind = TDragKind::dkDock;
        FDragMode = TDragMode::dmAutomatic;
        PM_Dockable->setChecked(true);
    } else {
        if (!Floating()) Undock();  // Undock tests the options still in force
        FAutoScroll = false;
        FDragKind = TDragKind::dkDrag;
        FDragMode = TDragMode::dmManual;
        PM_Dockable->setChecked(false);
    }
    // 2. Fading.
    if (options & afFade) {
        FAlpha.Blend = FadeEnabled;
        if (FAlpha.Blend) UpdateNativeWindow();
        if (!FFadeThread) FFadeThread = std::make_unique<TAlphaThread>(&FAlpha, false);
    } else {
        FFadeThread.reset();
        if (FAlpha.Blend.exchange(false) && FAlpha.NativeWindow != 0)
            platform::SetWindowAlpha(FAlpha.NativeWindow, 255);
    }
    // 3. The composited extended style, which double-buffers a window's
    // children (Windows XP and later). Asking for the handle creates the
    // window. X11 and Wayland have no such style (Qt's backing store already
    // paints every window off-screen), and there no window is created here.
    FComposited = !(options & afNoComposited) && platform::CheckWin32Version(5, 1);
    if (FComposited) SetCompositedStyle();
    // 4. Popup menu.
    FPopupMenu = (options & afDockMenu) ? PM_DockForm : nullptr;
    // 5. Centring.
    if (options & afCenterOnSet) CenterFormOn(this, MainFormHandle());
    // 6.
    FOptions = options;
    // 7. A tiled form repaints through its own paint events.
    if (!(options & afTiledBackground) && isVisible()) repaint();
}

void TAlphaForm::SetCompositedStyle() {
    if (isWindow()) platform::SetWindowComposited(static_cast<uintptr_t>(winId()));
}

void TAlphaForm::SetAlphaBlend(bool blend) {
    FAlpha.Blend = blend;
    if (blend) {
        UpdateNativeWindow();
        FAlpha.SetAlphaBlendValue(FAlpha.Value);
    } else if (FAlpha.NativeWindow != 0) {
        platform::SetWindowAlpha(FAlpha.NativeWindow, 255);
    }
}

void TAlphaForm::UpdateNativeWindow() {
    // Only X11 and Windows windows can be given an alpha value from another
    // thread (the platform's setter); Wayland and the offscreen platform
    // have no native window for it.
    const QString platformName = QGuiApplication::platformName();
    const bool reachable = platformName == QLatin1String("xcb") || platformName == QLatin1String("windows");
    if (!reachable || !testAttribute(Qt::WA_WState_Created) || !isWindow()) {
        FAlpha.NativeWindow = 0;
        return;
    }
    FAlpha.NativeWindow = static_cast<uintptr_t>(winId());
}

TAlphaForm* TAlphaForm::FormUnderCursor(const QPoint& cursor) const {
    for (TAlphaForm* form : Registry()) {
        if (form == this || !form->isVisible() || !form->isEnabled()) continue;
        const QRect outer = form->frameGeometry();
        // Left <= x <= Left + Width: the far edges count as inside.
        if (cursor.x() >= outer.x() && cursor.x() <= outer.x() + outer.width() && cursor.y() >= outer.y() &&
            cursor.y() <= outer.y() + outer.height())
            return form;
    }
    return nullptr;
}

void TAlphaForm::Activate() {
    if ((FOptions & afFade) && FFadeThread) {
        if (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) {
            if (TAlphaForm* other = FormUnderCursor(QCursor::pos())) {
                other->activateWindow();
                other->setFocus();
                FFadeThread->FadeTo(ActiveAlpha, false);
            }
        } else {
            FFadeThread->FadeTo(ActiveAlpha, false);
        }
    }
}

void TAlphaForm::Deactivate() {
    if ((FOptions & afFade) && FFadeThread && (!(FOptions & afDockable) || Floating()) &&
        (!(FOptions & afFadeOnOverlap) || OverlapsOtherForm(this)))
        FFadeThread->FadeTo(InactiveAlpha, false);
}

void TAlphaForm::DoShow() {
    UpdateNativeWindow();
    SetAlphaBlendValue(FaintAlpha);
    if (!(FOptions & afDockable)) {
        if (FOptions & afCenterOnShow) CenterFormOn(this, MainFormHandle());
        if (FOptions & afForeground) {
            raise();
            activateWindow();
        }
    }
    FormShow();
}

void TAlphaForm::DoClose(bool& /*accept*/) {
    if ((FOptions & afDockable) && !Floating()) {
        // Parked just outside the top-left corner of the primary screen.
        ManualFloat(QRect(-FloatWidth, -FloatHeight, FloatWidth, FloatHeight));
    } else if ((FOptions & afFade) && FFadeThread) {
        FFadeThread->FadeTo(FaintAlpha, true);  // the close waits for the fade
    }
    FormClose();
}

void TAlphaForm::Paint() {
    if (FOptions & afTiledBackground) PaintBackgroundTile(this);
}

void TAlphaForm::Resizing() {
    if (Floating() && !Docking) {
        FloatHeight = frameGeometry().height();
        FloatWidth = frameGeometry().width();
    }
}

// The proposed outer rectangle of the window, before it is applied. While
// the user drags an afSnapDrag form (UserMoving, one flag for all forms),
// only afSnapDrag forms react: the dragged one snaps and carries its
// touching afSnapTarget forms, and a carried-along form that is only a
// target moves exactly with it, unsnapped.
void TAlphaForm::WindowPosChanging(TWindowPos& pos) {
    if (!SnapEnabled || (pos.flags & SwpNoMove)) return;
    if (UserMoving) {
        if (!(FOptions & afSnapDrag)) return;
        SnapWindowPos(this, pos);
        // The offset from where the form is now, so its group follows it.
        const TRect outer = window_system::OuterBounds(this);
        MoveFormGroup(this, pos.x - outer.left, pos.y - outer.top);
    } else if (FOptions & afSnap) {
        SnapWindowPos(this, pos);
    }
}

// Moves and resizes made by code. Each builds the proposed outer rectangle
// from the call only where the form hooks such calls itself; otherwise, and
// when the hook leaves the proposal as it was, the call goes to Qt exactly
// as it was made.
void TAlphaForm::move(int x, int y) {
    if (HooksMovesByCode()) {
        const QRect outer = frameGeometry();
        TWindowPos pos{x, y, outer.width(), outer.height(), 0};
        if (ProposeBounds(pos)) {
            ApplyBounds(pos);
            return;
        }
    }
    QWidget::move(x, y);
}

void TAlphaForm::resize(int width, int height) {
    if (HooksMovesByCode()) {
        const QRect outer = frameGeometry();
        TWindowPos pos{outer.x(), outer.y(), width + outer.width() - QWidget::width(),
                       height + outer.height() - QWidget::height(), 0};
        if (ProposeBounds(pos)) {
            ApplyBounds(pos);
            return;
        }
    }
    QWidget::resize(width, height);
}

void TAlphaForm::setGeometry(int x, int y, int width, int height) {
    if (HooksMovesByCode()) {
        const QRect outer = frameGeometry();
        const QRect inner = geometry();
        TWindowPos pos{x - (inner.x() - outer.x()), y - (inner.y() - outer.y()),
                       width + outer.width() - inner.width(), height + outer.height() - inner.height(), 0};
        if (ProposeBounds(pos)) {
            ApplyBounds(pos);
            return;
        }
    }
    QWidget::setGeometry(x, y, width, height);
}

void TAlphaForm::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    TWindowPos pos{left, top, width, height, 0};
    if (HooksMovesByCode()) ProposeBounds(pos);
    ApplyBounds(pos);
}

// A move by code is no user drag, as on Windows: it snaps only a form with
// afSnap, and carries no other form along.
bool TAlphaForm::ProposeBounds(TWindowPos& pos) {
    const TWindowPos proposed = pos;
    WindowPosChanging(pos);
    return !(pos == proposed);
}

// Qt sizes a window by its client area and places it by its frame.
void TAlphaForm::ApplyBounds(const TWindowPos& pos) {
    const QRect outer = frameGeometry();
    const QSize client(pos.cx - (outer.width() - QWidget::width()),
                       pos.cy - (outer.height() - QWidget::height()));
    if (client != size()) QWidget::resize(client);
    QWidget::move(pos.x, pos.y);
}

// ------------------------------------------------------------ Qt handlers

void TAlphaForm::showEvent(QShowEvent* event) {
    // A window shown again by the window system (restored) is no new show.
    if (!event->spontaneous()) DoShow();
    QWidget::showEvent(event);
}

void TAlphaForm::closeEvent(QCloseEvent* event) {
    bool accept = true;
    DoClose(accept);
    if (accept)
        event->accept();
    else
        event->ignore();
}

void TAlphaForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            Activate();
        else
            Deactivate();
    }
    QWidget::changeEvent(event);
}

void TAlphaForm::paintEvent(QPaintEvent* event) {
    Paint();
    QWidget::paintEvent(event);
}

void TAlphaForm::resizeEvent(QResizeEvent* event) {
    Resizing();
    QWidget::resizeEvent(event);
}

void TAlphaForm::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (QPushButton* button = ReturnButton(this)) {
            button->click();
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void TAlphaForm::contextMenuEvent(QContextMenuEvent* event) {
    if (FPopupMenu != nullptr) {
        FPopupMenu->popup(event->globalPos());
        event->accept();
        return;
    }
    QWidget::contextMenuEvent(event);
}

bool TAlphaForm::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    return WndProc(eventType, message, result);
}

// Compiled here rather than in the library's shared moc unit, so a program
// that uses the base form does not link every other window with it.
#include "moc_alphaform.cpp"
