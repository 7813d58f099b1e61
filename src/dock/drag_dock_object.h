// The class library's side of a dock drag, which Qt does not have: the drag
// object a control carries from the start of a dock drag to its end, and the
// state of a drag in the automatic drag mode.
//
// A drag object is made with NewDragDockObject and freed through
// TDragDockObjectPtr, so that AfterConstruction runs once the object is
// fully built and BeforeDestruction while it still is: a constructor or a
// destructor cannot call a derived class's override.
#pragma once

#include <QPoint>
#include <QRect>
#include <functional>
#include <memory>
#include <utility>

class QWidget;

class TDragDockObject {
public:
    // What the dragged control does at the end of a drop: it floats or docks
    // as the drop says and records the outcome. Set by whoever runs the drag.
    using TDropHandler = std::function<void(TDragDockObject& object, QWidget* target, int x, int y)>;

    explicit TDragDockObject(QWidget* control) : FControl(control) {}
    virtual ~TDragDockObject() = default;
    TDragDockObject(const TDragDockObject&) = delete;
    TDragDockObject& operator=(const TDragDockObject&) = delete;

    virtual void AfterConstruction() {}
    virtual void BeforeDestruction() {}
    // The drop at (x, y), screen pixels, over target, a dock site of the
    // class library (nullptr: none). Hands the drop to the control.
    virtual void EndDrag(QWidget* target, int x, int y);
    // Shows DockRect. The class library draws nothing of its own here.
    virtual void DrawDragDockImage() {}
    virtual void EraseDragDockImage() {}
    // True: the image is erased before each new drawing.
    virtual bool GetEraseWhenMoving() { return true; }

    QWidget* Control() const { return FControl; }

    QRect DockRect;  // where the control would float if dropped now, screen pixels
    QPoint DragPos;  // the cursor, screen pixels
    TDropHandler OnDrop;

private:
    QWidget* FControl;
};

struct TDragDockObjectFree {
    void operator()(TDragDockObject* object) const {
        object->BeforeDestruction();
        delete object;
    }
};
template <class T = TDragDockObject>
using TDragDockObjectPtrOf = std::unique_ptr<T, TDragDockObjectFree>;
using TDragDockObjectPtr = TDragDockObjectPtrOf<>;

template <class T, class... Args>
TDragDockObjectPtrOf<T> NewDragDockObject(Args&&... args) {
    TDragDockObjectPtrOf<T> object(new T(std::forward<Args>(args)...));
    object->AfterConstruction();
    return object;
}

// A dock drag in the automatic drag mode: a left press in the control arms
// it, a move past the platform's drag distance starts it (the control hands
// over its drag object), and the release drops it.
struct TDockDrag {
    bool Armed = false;
    QPoint PressPos;            // the cursor at the press, screen pixels
    QRect StartRect;            // DockRect when the drag started
    TDragDockObjectPtr Object;  // while the drag runs
};
