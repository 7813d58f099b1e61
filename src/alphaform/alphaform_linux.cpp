// The base form's position hook on Linux. X11 and Wayland tell a program
// about a move only after the window manager (or compositor) has made it,
// and never when a user's drag starts or ends, so nothing here can rewrite
// a user's drag. What the hook can rewrite are the moves and resizes the
// program makes itself: the form's move, resize, setGeometry and SetBounds,
// and so CenterFormOn and PlaceForm. None of them is a user's drag, so a
// group move never starts from one.
#include "alphaform/alphaform.h"

bool TAlphaForm::WndProc(const QByteArray& eventType, void* message, qintptr* result) {
    return QWidget::nativeEvent(eventType, message, result);
}

// Forms that never snap (the program's own windows among them) leave every
// call as it was made.
bool TAlphaForm::HooksMovesByCode() const {
    return isWindow() && (FOptions & (afSnap | afSnapDrag)) != 0;
}
