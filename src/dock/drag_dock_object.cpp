/*
 * Passes a finished drop to OnDrop, or does nothing without one.
 */
#include "dock/drag_dock_object.h"

void TDragDockObject::EndDrag(QWidget* target, int x, int y) {
    if (OnDrop) OnDrop(*this, target, x, y);
}
