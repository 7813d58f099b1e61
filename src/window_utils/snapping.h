// Window snapping, group moves, the overlap test and placement for the base
// form's windows: the rules of snap_rules.h and place_rules.h applied to
// the application's forms, with the window system's answers about them
// (window_system.h). Only forms built with afSnap, afSnapDrag,
// afSnapTarget, afFadeOnOverlap, afCenterOnShow or afCenterOnSet reach
// these; no window of Halvane asks for them.
#pragma once

#include <cstdint>

#include "window_utils/place_rules.h"
#include "window_utils/snap_rules.h"

class QWidget;
class TAlphaForm;

// Rewrites the proposed outer rectangle of a form's window.
void SnapWindowPos(TAlphaForm* form, TWindowPos& pos);
// Carries the visible afSnapTarget forms touching the dragged form along by
// (dx, dy).
void MoveFormGroup(TAlphaForm* form, int32_t dx, int32_t dy);
bool OverlapsOtherForm(TAlphaForm* form);
// Places the form by the placement bits (place_rules.h) relative to the
// reference window, which may be nullptr; the form's own window or a
// minimized one counts as none.
void PlaceForm(TAlphaForm* form, QWidget* reference, uint32_t placement);
void CenterFormOn(TAlphaForm* form, QWidget* reference);
// One-shot placement: the window takes the outer rectangle when it is next
// shown, and is left alone after that.
void ShowAtStoredRect(QWidget* window, const TRect& outer);
