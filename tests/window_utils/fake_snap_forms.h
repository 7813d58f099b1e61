// Plain form records for the snapping rules: the window system's answers
// are fields, and moves are recorded.
#pragma once

#include <functional>
#include <vector>

#include "window_utils/snap_rules.h"

struct TFakeForm {
    uint32_t options = 0;
    TRect bounds;  // the outer window
    // The frame inset on both axes: the visible frame reaches this far
    // beyond the window on every side, so -7 is a frame 7 pixels inside it.
    int32_t inset = 0;
    bool visible = true;
    bool docked = false;
    bool groupMoved = false;
    int moves = 0;  // SetWindowPos calls
    // How far inside the window the visible frame lies on the left, top,
    // right and bottom, beyond the inset: a frame of an odd size difference.
    TRect shrink{};
};

class TFakeForms : public TSnapForms {
public:
    std::vector<TFakeForm> forms;
    TRect workArea{0, 0, 1920, 1080};
    // Runs inside SetWindowPos before the record is applied, as the form's
    // own position hook does inside the system's call.
    std::function<void(size_t, TWindowPos&)> positionHook;

    // at(): a rule that reads past the last form fails the test.
    size_t Count() const override { return forms.size(); }
    uint32_t Options(size_t i) const override { return forms.at(i).options; }
    bool Docked(size_t i) const override { return forms.at(i).docked; }
    bool Visible(size_t i) const override { return forms.at(i).visible; }
    TRect Bounds(size_t i) const override { return forms.at(i).bounds; }
    TRect FrameBounds(size_t i) const override {
        const TRect& b = forms.at(i).bounds;
        const int32_t k = forms.at(i).inset;
        const TRect& s = forms.at(i).shrink;
        return {b.left - k + s.left, b.top - k + s.top, b.right + k - s.right, b.bottom + k - s.bottom};
    }
    TRect WorkArea(size_t) const override { return workArea; }
    bool GroupMoved(size_t i) const override { return forms.at(i).groupMoved; }
    void SetGroupMoved(size_t i, bool moved) override { forms.at(i).groupMoved = moved; }
    void SetWindowPos(size_t i, int32_t x, int32_t y) override {
        ++forms.at(i).moves;
        TRect& b = forms.at(i).bounds;
        TWindowPos pos{x, y, b.Width(), b.Height(), SwpNoSize | SwpNoZOrder | SwpNoActivate};
        if (positionHook) positionHook(i, pos);
        b = {pos.x, pos.y, pos.x + b.Width(), pos.y + b.Height()};
    }
};

// A form of size w x h at (x, y).
inline TRect At(int32_t x, int32_t y, int32_t w, int32_t h) {
    return {x, y, x + w, y + h};
}
