#include "alphaform/alphaform.h"

// The docking half of the base form: showing docked, floating, the dock
// drag in the automatic drag mode, the dock menu and the redock message a
// dockable form posts to itself.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

#include "dock/dock_object.h"

namespace {

// The drag object follows the cursor: DockRect keeps the offset the cursor
// had from the form's corner when the drag started.
void Place(TDockDrag& drag, const QPoint& cursor) {
    drag.Object->DragPos = cursor;
    drag.Object->DockRect = drag.StartRect.translated(cursor - drag.PressPos);
}

}  // namespace

void TAlphaForm::ShowForm() {
    ShowDocked(UserFloated ? nullptr : LastDockSite, DockSide);
}

void TAlphaForm::ShowDocked(QWidget* site, TAlign side) {
    if (FOptions & afDockable) {
        resize(FloatWidth - (frameGeometry().width() - width()),
               FloatHeight - (frameGeometry().height() - height()));
        if (site != nullptr) {
            ManualDock(site, side);
            LastDockSite = site;
            UserFloated = false;
        }
    }
    show();
    if (!UserFloated && (FOptions & afFocusOnShow)) setFocus();
}

void TAlphaForm::Undock() {
    if (!(FOptions & afDockable) || Floating()) return;
    QPoint origin(0, 0);
    if (LastDockSite != nullptr) origin = LastDockSite->mapToGlobal(QPoint(0, 0));
    ManualFloat(QRect(origin.x(), origin.y(), FloatWidth, FloatHeight));
    UserFloated = true;
}

void TAlphaForm::PostRedock(QWidget* control, QWidget* site) {
    PostRedockEvent(control, site);
}

// A docked form becomes a child of its site, placed on the given side.
void TAlphaForm::ManualDock(QWidget* site, TAlign side) {
    const bool wasVisible = isVisible();
    if (isWindow()) {
        // Kept for floating out again: Qt sizes a window without its frame.
        const QRect frame = frameGeometry(), client = geometry();
        FloatFrame = QMargins(client.left() - frame.left(), client.top() - frame.top(),
                              frame.right() - client.right(), frame.bottom() - client.bottom());
    }
    setParent(site, Qt::Widget);
    const QSize size = this->size();
    switch (side) {
        case TAlign::alRight:
            setGeometry(site->width() - size.width(), 0, size.width(), site->height());
            break;
        case TAlign::alTop:
            setGeometry(0, 0, site->width(), size.height());
            break;
        case TAlign::alBottom:
            setGeometry(0, site->height() - size.height(), site->width(), size.height());
            break;
        case TAlign::alClient:
            setGeometry(site->rect());
            break;
        case TAlign::alLeft:
        case TAlign::alNone:
            setGeometry(0, 0, size.width(), site->height());
            break;
    }
    if (wasVisible) show();
}

// frame: the outer rectangle the floating window gets, in screen pixels.
void TAlphaForm::ManualFloat(const QRect& frame) {
    const bool wasVisible = isVisible();
    setParent(FOwner, Qt::Window);
    resize(frame.size().shrunkBy(FloatFrame));
    move(frame.topLeft());
    if (wasVisible) show();
}

void TAlphaForm::DoStartDock(TDragDockObjectPtr& dragObject) {
    Docking = true;
    FormStartDock(dragObject);
    if (!dragObject) dragObject = NewDragDockObject<TVcluDockObject>(this);
}

void TAlphaForm::DoEndDock(QWidget* target, int x, int y) {
    if (target != nullptr) {
        LastDockSite = target;
        UserFloated = false;
    } else {
        UserFloated = true;
    }
    Docking = false;
    FormEndDock(target, x, y);
}

// ------------------------------------------------------------ dock drag

bool TAlphaForm::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            if (DockDragMouse(static_cast<QMouseEvent*>(event))) return true;
            break;
        case QEvent::KeyPress:
            if (FDockDrag.Object && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                EndDockDrag(QCursor::pos(), false);
                return true;
            }
            break;
        case QEvent::Hide:  // a hidden form hears no release
            if (FDockDrag.Object) EndDockDrag(QCursor::pos(), false);
            FDockDrag.Armed = false;
            break;
        case QEvent::WinIdChange:  // a new native window has none of the old one's styles
            if (FComposited) SetCompositedStyle();
            break;
        default:
            break;
    }
    return QWidget::event(event);
}

// The presses that reach the form are those in its client area: a child
// that takes the press (a button, an edit box) keeps it, and on Linux the
// title bar belongs to the window manager. True when the drag used the event.
bool TAlphaForm::DockDragMouse(QMouseEvent* event) {
    const QPoint cursor = event->globalPosition().toPoint();
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (FDockDrag.Object) {
                if (event->button() != Qt::LeftButton) return true;  // another button during the drag
                EndDockDrag(cursor, false);  // the release went elsewhere (a popup, a grab)
            }
            FDockDrag.Armed = event->button() == Qt::LeftButton && event->buttons() == Qt::LeftButton &&
                              FDragKind == TDragKind::dkDock && FDragMode == TDragMode::dmAutomatic;
            FDockDrag.PressPos = cursor;
            return false;  // the form's own press handling goes on
        case QEvent::MouseMove:
            if (!FDockDrag.Armed) return false;
            if (!(event->buttons() & Qt::LeftButton)) {
                // With mouse tracking on: the release went elsewhere.
                if (FDockDrag.Object) EndDockDrag(cursor, false);
                FDockDrag.Armed = false;
                return false;
            }
            if (!FDockDrag.Object) {
                if ((cursor - FDockDrag.PressPos).manhattanLength() < QApplication::startDragDistance())
                    return false;
                StartDockDrag();
                if (!FDockDrag.Object) return false;
            }
            Place(FDockDrag, cursor);
            if (FDockDrag.Object->GetEraseWhenMoving()) FDockDrag.Object->EraseDragDockImage();
            FDockDrag.Object->DrawDragDockImage();
            return true;
        case QEvent::MouseButtonRelease:
            if (event->button() != Qt::LeftButton) return FDockDrag.Object != nullptr;
            FDockDrag.Armed = false;
            if (!FDockDrag.Object) return false;  // a click, not a drag
            EndDockDrag(cursor, true);
            return true;
        default:
            return false;
    }
}

void TAlphaForm::StartDockDrag() {
    TDragDockObjectPtr object;
    DoStartDock(object);
    if (!object) {
        Docking = false;
        FDockDrag.Armed = false;
        return;
    }
    // Where the form would float: its own frame while it floats, else at
    // its place in the site, at the floating size either way.
    const QPoint corner = Floating() ? frameGeometry().topLeft() : mapToGlobal(QPoint(0, 0));
    FDockDrag.StartRect = QRect(corner, QSize(FloatWidth, FloatHeight));
    object->OnDrop = [this](TDragDockObject& dropped, QWidget* target, int x, int y) {
        DockDrop(dropped, target, x, y);
    };
    FDockDrag.Object = std::move(object);
    grabKeyboard();  // for Escape
}

// drop: false cancels the drag, which leaves the form where it is.
void TAlphaForm::EndDockDrag(const QPoint& cursor, bool drop) {
    releaseKeyboard();
    FDockDrag.Armed = false;
    if (drop) Place(FDockDrag, cursor);
    TDragDockObjectPtr object = std::move(FDockDrag.Object);
    if (drop) {
        // The registered sites are the dock object's own business; for the
        // class library the drop is over no dock site.
        object->EndDrag(nullptr, cursor.x(), cursor.y());
    } else {
        Docking = false;
    }
}  // the object goes here, and its image with it

// After the dock object's own EndDrag: a drop over a site docks into it,
// any other drop floats the form where the rectangle was.
void TAlphaForm::DockDrop(TDragDockObject& object, QWidget* target, int x, int y) {
    if (target != nullptr)
        ManualDock(target, DockSide);
    else if (Floating())
        move(object.DockRect.topLeft());
    else
        ManualFloat(object.DockRect);
    DoEndDock(target, x, y);
}

// ------------------------------------------------------------ dock menu

void TAlphaForm::PM_DockFormPopup() {
    const bool dockable = (FOptions & afDockable) != 0;
    PM_Dock->setEnabled(dockable && Floating());
    PM_UnDock->setEnabled(dockable && !Floating());
    PM_Dockable->setEnabled(true);
}

void TAlphaForm::PM_DockableClick() {
    // The action has toggled its own check mark already; SetOptions sets it
    // from the option, so decide by the option in force.
    SetOptions((FOptions & afDockable) ? (FOptions & ~uint32_t{afDockable}) : (FOptions | afDockable));
}

void TAlphaForm::PM_DockClick() {
    ShowDocked(LastDockSite, DockSide);
}

void TAlphaForm::PM_UnDockClick() {
    Undock();
}

void TAlphaForm::customEvent(QEvent* event) {
    if (event->type() == WM_REDOCK) {
        QWidget* site = static_cast<TRedockEvent*>(event)->Site;
        ShowDocked(site, DockSide);
        const QPoint cursor = QCursor::pos();
        DoEndDock(site, cursor.x(), cursor.y());
        return;
    }
    QWidget::customEvent(event);
}
