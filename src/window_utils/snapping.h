// Window snapping, group moves, the overlap test and placement for the base
// form's windows: the rules of snap_rules.h and place_rules.h applied to
// the application's forms, with the window system's answers about them
// (window_system.h). Only forms built with afSnap, afSnapDrag,
// afSnapTarget, afFadeOnOverlap, afCenterOnShow or afCenterOnSet reach
// these; no window of Halvane asks for them.
#pragma once

#include <cstdint>
#include <vector>

#include "window_utils/place_rules.h"
#include "window_utils/snap_rules.h"

class QWidget;

// A form as snapping and placement see it. The base form (alphaform/)
// implements it, so these routines never need the form's own class. A form
// is listed from the end of this part's construction to the start of its
// destruction, in creation order.
class TSnapForm {
public:
    TSnapForm(const TSnapForm&) = delete;
    TSnapForm& operator=(const TSnapForm&) = delete;

    static const std::vector<TSnapForm*>& SnapForms();

    virtual QWidget* SnapWidget() = 0;
    virtual uint32_t Options() const = 0;
    // Not docked into a site: a top-level window.
    virtual bool Floating() const = 0;
    // Set while a group move carries the form along.
    virtual bool SnapGroupMoved() const = 0;
    virtual void SetSnapGroupMoved(bool moved) = 0;
    // The outer rectangle in one go, through the form's position hook.
    virtual void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) = 0;

protected:
    TSnapForm();
    virtual ~TSnapForm();
};

// Rewrites the proposed outer rectangle of a form's window.
void SnapWindowPos(TSnapForm* form, TWindowPos& pos);
// Carries the visible afSnapTarget forms touching the dragged form along by
// (dx, dy).
void MoveFormGroup(TSnapForm* form, int32_t dx, int32_t dy);
bool OverlapsOtherForm(TSnapForm* form);
// Places the form by the placement bits (place_rules.h) relative to the
// reference window, which may be nullptr; the form's own window or a
// minimized one counts as none.
void PlaceForm(TSnapForm* form, QWidget* reference, uint32_t placement);
void CenterFormOn(TSnapForm* form, QWidget* reference);
// One-shot placement: the window takes the outer rectangle when it is next
// shown, and is left alone after that.
void ShowAtStoredRect(QWidget* window, const TRect& outer);
