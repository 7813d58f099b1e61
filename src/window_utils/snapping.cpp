// Not built yet: these keep a form where it is. They only let the base form's
// snapping and centring paths link; the geometry comes with the snapping work.
#include "window_utils/snapping.h"

void SnapWindowPos(TAlphaForm*, TWindowPos&) {}
void MoveFormGroup(TAlphaForm*, int32_t, int32_t) {}
bool OverlapsOtherForm(TAlphaForm*) {
    return false;
}
void CenterFormOn(TAlphaForm*, QWidget*) {}
