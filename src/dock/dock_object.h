// TVcluDockObject: the drag object of a dockable form. Instead of a frame it
// shows the dock rectangle as a translucent coloured window that follows the
// drag, and when the drag ends over a registered dock site while the form
// floats, the form posts itself WM_REDOCK to dock there.
#pragma once

#include <QColor>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "dock/dock_rules.h"
#include "dock/drag_dock_object.h"

enum class TDragState { dsDragEnter, dsDragLeave, dsDragMove };

// The event a dockable form posts to itself to dock into a site (the
// system's WM_REDOCK, WM_USER + 255; Qt's user events start at QEvent::User).
constexpr QEvent::Type WM_REDOCK = static_cast<QEvent::Type>(QEvent::User + 255);

class TRedockEvent : public QEvent {
public:
    explicit TRedockEvent(QWidget* site) : QEvent(WM_REDOCK), Site(site) {}
    QPointer<QWidget> Site;  // a site destroyed before delivery reads as none
};

// Posts WM_REDOCK naming the site to the control; nothing without a control.
// The base form's PostRedock and the drag object's EndDrag both post it.
void PostRedockEvent(QWidget* control, QWidget* site);

// What a dock site widget may add to a registered site: the side it keeps
// to (which places the hot strip of a site with no size) and its dock-over
// handler. A registered widget without it keeps to no side and has no
// handler.
class TDockSite {
public:
    virtual ~TDockSite() = default;
    virtual TAlign Align() const { return TAlign::alNone; }
    // A dock drag's cursor is over the site. accept comes in true; the drag
    // does not look at it afterwards.
    virtual void DockOver(QWidget* /*sender*/, TDragDockObject* /*source*/, int /*x*/, int /*y*/,
                          TDragState /*state*/, bool& /*accept*/) {}
};

// The look of the image window.
constexpr QColor DockImageColor{96, 111, 151};
constexpr int DockImageAlpha = 100;  // of 255

class TVcluDockObject : public TDragDockObject {
public:
    explicit TVcluDockObject(QWidget* control);

    void AfterConstruction() override;
    void BeforeDestruction() override;
    void EndDrag(QWidget* target, int x, int y) override;
    void DrawDragDockImage() override;
    bool GetEraseWhenMoving() override { return false; }

    QWidget* const DragControl;
    std::unique_ptr<QWidget> ImageForm;  // the translucent window; none before AfterConstruction
    QPointer<QWidget> TargetSite;        // the site under the cursor at the last drawing
};

// The registered dock sites, searched in order. A site is listed once; a
// site that is destroyed leaves the list by itself.
void RegisterDockSite(QWidget* site);
void RemoveDockSite(QWidget* site);
const std::vector<QWidget*>& DockSites();
int DockSiteCount();
