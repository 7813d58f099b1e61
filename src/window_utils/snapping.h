// Window snapping and placement used by the base form. Only forms built with
// afSnap, afSnapDrag, afFadeOnOverlap, afCenterOnShow or afCenterOnSet reach
// these; no window of Halvane asks for them.
#pragma once

#include <cstdint>

class QWidget;
class TAlphaForm;

// The proposed position and size of a moving window (the system's WINDOWPOS).
struct TWindowPos {
    int32_t x = 0;
    int32_t y = 0;
    int32_t cx = 0;
    int32_t cy = 0;
    uint32_t flags = 0;
};
constexpr uint32_t SWP_NOMOVE = 0x0002;

void SnapWindowPos(TAlphaForm* form, TWindowPos& pos);
void MoveFormGroup(TAlphaForm* form, int32_t dx, int32_t dy);
bool OverlapsOtherForm(TAlphaForm* form);
void CenterFormOn(TAlphaForm* form, QWidget* reference);
