// TVcluDockObject: the drag object a dockable form uses while it is dragged
// to a dock site. Not built yet: it only records the control it drags, so the
// base form's dock path compiles; no window of Halvane is dockable.
#pragma once

class QWidget;

class TVcluDockObject {
public:
    explicit TVcluDockObject(QWidget* control) : Control(control) {}
    virtual ~TVcluDockObject() = default;
    QWidget* const Control;
};
