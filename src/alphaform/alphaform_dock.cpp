#include "alphaform/alphaform.h"

// The docking half of the base form: showing docked, floating, the dock
// menu and the redock message a dockable form posts to itself.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPointer>

#include "dock/dock_object.h"

namespace {

class TRedockEvent : public QEvent {
public:
    explicit TRedockEvent(QWidget* site) : QEvent(WM_REDOCK), Site(site) {}
    QPointer<QWidget> Site;  // a site destroyed before delivery reads as none
};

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
    if (control == nullptr) return;
    QCoreApplication::postEvent(control, new TRedockEvent(site));
}

// A docked form becomes a child of its site, placed on the given side.
void TAlphaForm::ManualDock(QWidget* site, TAlign side) {
    const bool wasVisible = isVisible();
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
    resize(frame.size());
    move(frame.topLeft());
    if (wasVisible) show();
}

void TAlphaForm::DoStartDock(std::unique_ptr<TVcluDockObject>& dragObject) {
    Docking = true;
    FormStartDock(dragObject);
    if (!dragObject) dragObject = std::make_unique<TVcluDockObject>(this);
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
