#include "dock/dock_object.h"

#include <QCoreApplication>
#include <QPalette>
#include <algorithm>

namespace {

struct TSiteList {
    std::vector<QWidget*> Sites;
    std::vector<QMetaObject::Connection> Destroyed;  // one per site, same order
};

TSiteList& SiteList() {
    static TSiteList list;
    return list;
}

dock_rules::TSiteGeometry GeometryOf(QWidget* site) {
    const QPoint origin = site->mapToGlobal(QPoint(0, 0));
    const auto* dockSite = dynamic_cast<const TDockSite*>(site);
    return {origin.x(), origin.y(), site->width(), site->height(),
            dockSite != nullptr ? dockSite->Align() : TAlign::alNone};
}

}  // namespace

void PostRedockEvent(QWidget* control, QWidget* site) {
    if (control == nullptr) return;
    QCoreApplication::postEvent(control, new TRedockEvent(site));
}

void RegisterDockSite(QWidget* site) {
    TSiteList& list = SiteList();
    if (site == nullptr || std::find(list.Sites.begin(), list.Sites.end(), site) != list.Sites.end()) return;
    list.Sites.push_back(site);
    list.Destroyed.push_back(QObject::connect(site, &QObject::destroyed, [site] { RemoveDockSite(site); }));
}

void RemoveDockSite(QWidget* site) {
    TSiteList& list = SiteList();
    const auto found = std::find(list.Sites.begin(), list.Sites.end(), site);
    if (found == list.Sites.end()) return;
    const auto index = found - list.Sites.begin();
    QObject::disconnect(list.Destroyed[index]);
    list.Sites.erase(found);
    list.Destroyed.erase(list.Destroyed.begin() + index);
}

const std::vector<QWidget*>& DockSites() {
    return SiteList().Sites;
}

int DockSiteCount() {
    return static_cast<int>(SiteList().Sites.size());
}

// The class library clears the brush of the frame it would draw; this one
// draws no frame at all, so there is no brush to clear.
TVcluDockObject::TVcluDockObject(QWidget* control) : TDragDockObject(control), DragControl(control) {}

void TVcluDockObject::AfterConstruction() {
    TDragDockObject::AfterConstruction();
    // A top-level tool window without a caption, translucent, that never
    // takes the focus or the mouse from the form being dragged.
    ImageForm =
        std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                                               Qt::WindowTransparentForInput);
    ImageForm->setObjectName(QStringLiteral("ImageForm"));
    ImageForm->setAttribute(Qt::WA_ShowWithoutActivating);
    ImageForm->setWindowOpacity(DockImageAlpha / 255.0);
    QPalette palette = ImageForm->palette();
    palette.setColor(QPalette::Window, DockImageColor);
    ImageForm->setPalette(palette);
    ImageForm->setAutoFillBackground(true);
    ImageForm->resize(0, 0);
}

void TVcluDockObject::BeforeDestruction() {
    TDragDockObject::BeforeDestruction();
    ImageForm.reset();
}

void TVcluDockObject::EndDrag(QWidget* target, int x, int y) {
    // A floating control is a top-level window.
    if (TargetSite != nullptr && DragControl->isWindow()) PostRedockEvent(DragControl, TargetSite);
    TDragDockObject::EndDrag(target, x, y);
}

void TVcluDockObject::DrawDragDockImage() {
    const std::vector<QWidget*>& sites = DockSites();
    std::vector<dock_rules::TSiteGeometry> geometry;
    geometry.reserve(sites.size());
    for (QWidget* site : sites) geometry.push_back(GeometryOf(site));

    TargetSite = nullptr;
    const int found = dock_rules::FindSite(geometry, DragPos.x(), DragPos.y());
    if (found >= 0) {
        const QPointer<QWidget> site = sites[found];  // the handler may destroy it
        if (auto* handler = dynamic_cast<TDockSite*>(site.data())) {
            bool accept = true;
            handler->DockOver(site, this, DragPos.x(), DragPos.y(), TDragState::dsDragEnter, accept);
        }
        TargetSite = site;
    }
    if (ImageForm == nullptr) return;
    // Placed before it is first shown, so it never appears where it was.
    ImageForm->setGeometry(DockRect);
    if (!ImageForm->isVisible()) ImageForm->show();
}
