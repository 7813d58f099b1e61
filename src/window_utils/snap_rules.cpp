#include "window_utils/snap_rules.h"

#include <cstdlib>

namespace {

using namespace snap_options;
constexpr int32_t D = SnapDistance;

// What a snap rule looks at: the proposed rectangle P with its size w x h,
// the target T (the work area or a neighbour's frame) and the frame inset.
// The inset is added where the form's left or top edge is put on a target
// and subtracted where its right or bottom edge is, so that the visible
// frame, not the window's outer edge, meets the target.
struct TSnap {
    TRect P;
    TRect T;
    int32_t w, h, ox, oy;
};

struct TSnapRule {
    bool (*holds)(const TSnap&);
    void (*move)(const TSnap&, TWindowPos&);
    void (*resize)(const TSnap&, TWindowPos&);
};

void Apply(const TSnapRule& rule, bool resize, const TSnap& s, TWindowPos& pos) {
    (resize ? rule.resize : rule.move)(s, pos);
}

// clang-format off
// The work area (T = A). The first row that holds is applied.
constexpr TSnapRule WorkAreaRules[] = {
    // W1 top-left corner
    {[](const TSnap& s) { return CornersNear(s.P.left, s.P.top, s.T.left, s.T.top); },
     [](const TSnap& s, TWindowPos& p) { p.x = s.T.left + s.ox; p.y = s.T.top + s.oy; },
     [](const TSnap& s, TWindowPos& p) { p.x = s.T.left + s.ox; p.y = s.T.top + s.oy;
                                         p.cx = s.P.right - s.T.left; p.cy = s.P.bottom - s.T.top; }},
    // W2 top-right corner
    {[](const TSnap& s) { return CornersNear(s.P.right, s.P.top, s.T.right, s.T.top); },
     [](const TSnap& s, TWindowPos& p) { p.x = s.T.right - s.w - s.ox; p.y = s.T.top + s.oy; },
     [](const TSnap& s, TWindowPos& p) { p.y = s.T.top + s.oy;
                                         p.cx = s.T.right - s.P.left; p.cy = s.P.bottom - s.T.top; }},
    // W3 bottom-left corner
    {[](const TSnap& s) { return CornersNear(s.P.left, s.P.bottom, s.T.left, s.T.bottom); },
     [](const TSnap& s, TWindowPos& p) { p.x = s.T.left + s.ox; p.y = s.T.bottom - s.h - s.oy; },
     [](const TSnap& s, TWindowPos& p) { p.x = s.T.left + s.ox;
                                         p.cx = s.P.right - s.T.left; p.cy = s.T.bottom - s.P.top; }},
    // W4 bottom-right corner
    {[](const TSnap& s) { return CornersNear(s.P.right, s.P.bottom, s.T.right, s.T.bottom); },
     [](const TSnap& s, TWindowPos& p) { p.x = s.T.right - s.w - s.ox; p.y = s.T.bottom - s.h - s.oy; },
     [](const TSnap& s, TWindowPos& p) { p.cx = s.T.right - s.P.left; p.cy = s.T.bottom - s.P.top; }},
    // W5 left edge
    {[](const TSnap& s) { return std::abs(s.P.left - s.T.left) <= D; },
     [](const TSnap& s, TWindowPos& p) { p.x = s.T.left + s.ox; },
     [](const TSnap& s, TWindowPos& p) { p.x = s.T.left + s.ox; p.cx = s.P.right - s.T.left; }},
    // W6 right edge
    {[](const TSnap& s) { return std::abs(s.P.right - s.T.right) <= D; },
     [](const TSnap& s, TWindowPos& p) { p.x = s.T.right - s.w - s.ox; },
     [](const TSnap& s, TWindowPos& p) { p.cx = s.T.right - s.P.left; }},
    // W7 top edge
    {[](const TSnap& s) { return std::abs(s.P.top - s.T.top) <= D; },
     [](const TSnap& s, TWindowPos& p) { p.y = s.T.top + s.oy; },
     [](const TSnap& s, TWindowPos& p) { p.y = s.T.top + s.oy; p.cy = s.P.bottom - s.T.top; }},
    // W8 bottom edge
    {[](const TSnap& s) { return std::abs(s.P.bottom - s.T.bottom) <= D; },
     [](const TSnap& s, TWindowPos& p) { p.y = s.T.bottom - s.h - s.oy; },
     [](const TSnap& s, TWindowPos& p) { p.cy = s.T.bottom - s.P.top; }},
};

// A neighbour's corners (T = O). The first row that holds is applied and
// ends the whole scan.
constexpr TSnapRule CornerRules[] = {
    // N1 right of O, tops aligned
    {[](const TSnap& s) { return CornersNear(s.P.left, s.P.top, s.T.right, s.T.top); },
     [](const TSnap& s, TWindowPos& p) { p.x = s.T.right + s.ox; p.y = s.T.top + s.oy; },
     [](const TSnap& s, TWindowPos& p) { p.x = s.T.right + s.ox; p.y = s.T.top + s.oy;
                                         p.cx = s.P.right - s.T.right; p.cy = s.P.bottom - s.T.top; }},
    // N2 at O's bottom-right corner
    {[](const TSnap& s) { return CornersNear(s.P.left, s.P.top, s.T.right, s.T.bottom); },
     [](const TSnap& s, TWindowPos& p) { p.x = s.T.right + s.ox; p.y = s.T.bottom + s.oy; },
     [](const TSnap& s, TWindowPos& p) { p.x = s.T.right + s.ox; p.y = s.T.bottom + s.oy;
                                         p.cx = s.P.right - s.T.right; p.cy = s.P.bottom - s.T.bottom; }},
    // N3 at O's top-right corner
    {[](const TSnap& s) { return CornersNear(s.P.left, s.P.bottom, s.T.right, s.T.top); },
     [](const TSnap& s, TWindowPos& p) { p.x = s.T.right + s.ox; p.y = s.T.top - s.h - s.oy; },
     [](const TSnap& s, TWindowPos& p) { p.x = s.T.right + s.ox; p.y = s.P.top;
                                         p.cx = s.P.right - s.T.right; p.cy = s.T.top - s.P.top; }},
    // N4 right of O, bottoms aligned
    {[](const TSnap& s) { return CornersNear(s.P.left, s.P.bottom, s.T.right, s.T.bottom); },
     [](const TSnap& s, TWindowPos& p) { p.x = s.T.right + s.ox; p.y = s.T.bottom - s.h - s.oy; },
     [](const TSnap& s, TWindowPos& p) { p.x = s.T.right + s.ox; p.y = s.P.top;
                                         p.cx = s.P.right - s.T.right; p.cy = s.T.bottom - s.P.top; }},
    // N5 left of O, tops aligned
    {[](const TSnap& s) { return CornersNear(s.P.right, s.P.top, s.T.left, s.T.top); },
     [](const TSnap& s, TWindowPos& p) { p.x = s.T.left - s.w - s.ox; p.y = s.T.top + s.oy; },
     [](const TSnap& s, TWindowPos& p) { p.y = s.T.top + s.oy;
                                         p.cx = s.T.left - s.P.left; p.cy = s.P.bottom - s.T.top; }},
    // N6 at O's bottom-left corner
    {[](const TSnap& s) { return CornersNear(s.P.right, s.P.top, s.T.left, s.T.bottom); },
     [](const TSnap& s, TWindowPos& p) { p.x = s.T.left - s.w - s.ox; p.y = s.T.bottom + s.oy; },
     [](const TSnap& s, TWindowPos& p) { p.x = s.P.left; p.y = s.T.bottom + s.oy;
                                         p.cx = s.T.left - s.P.left; p.cy = s.P.bottom - s.T.bottom; }},
    // N7 at O's top-left corner
    {[](const TSnap& s) { return CornersNear(s.P.right, s.P.bottom, s.T.left, s.T.top); },
     [](const TSnap& s, TWindowPos& p) { p.x = s.T.left - s.w - s.ox; p.y = s.T.top - s.h - s.oy; },
     [](const TSnap& s, TWindowPos& p) { p.x = s.P.left; p.y = s.P.top;
                                         p.cx = s.T.left - s.P.left; p.cy = s.T.top - s.P.top; }},
    // N8 left of O, bottoms aligned
    {[](const TSnap& s) { return CornersNear(s.P.right, s.P.bottom, s.T.left, s.T.bottom); },
     [](const TSnap& s, TWindowPos& p) { p.x = s.T.left - s.w - s.ox; p.y = s.T.bottom - s.h - s.oy; },
     [](const TSnap& s, TWindowPos& p) { p.x = s.P.left; p.y = s.P.top;
                                         p.cx = s.T.left - s.P.left; p.cy = s.T.bottom - s.P.top; }},
    // N9 above O, lefts aligned
    {[](const TSnap& s) { return CornersNear(s.P.left, s.P.bottom, s.T.left, s.T.top); },
     [](const TSnap& s, TWindowPos& p) { p.x = s.T.left + s.ox; p.y = s.T.top - s.h - s.oy; },
     [](const TSnap& s, TWindowPos& p) { p.x = s.T.left + s.ox; p.y = s.P.top;
                                         p.cx = s.P.right - s.T.left; p.cy = s.T.top - s.P.top; }},
    // N10 above O, rights aligned
    {[](const TSnap& s) { return CornersNear(s.P.right, s.P.bottom, s.T.right, s.T.top); },
     [](const TSnap& s, TWindowPos& p) { p.x = s.T.right - s.w - s.ox; p.y = s.T.top - s.h - s.oy; },
     [](const TSnap& s, TWindowPos& p) { p.x = s.P.left; p.y = s.P.top;
                                         p.cx = s.T.right - s.P.left; p.cy = s.T.top - s.P.top; }},
    // N11 below O, lefts aligned
    {[](const TSnap& s) { return CornersNear(s.P.left, s.P.top, s.T.left, s.T.bottom); },
     [](const TSnap& s, TWindowPos& p) { p.x = s.T.left + s.ox; p.y = s.T.bottom + s.oy; },
     [](const TSnap& s, TWindowPos& p) { p.x = s.T.left + s.ox; p.y = s.T.bottom + s.oy;
                                         p.cx = s.P.right - s.T.left; p.cy = s.P.bottom - s.T.bottom; }},
    // N12 below O, rights aligned
    {[](const TSnap& s) { return CornersNear(s.P.right, s.P.top, s.T.right, s.T.bottom); },
     [](const TSnap& s, TWindowPos& p) { p.x = s.T.right - s.w - s.ox; p.y = s.T.bottom + s.oy; },
     [](const TSnap& s, TWindowPos& p) { p.x = s.P.left; p.y = s.T.bottom + s.oy;
                                         p.cx = s.T.right - s.P.left; p.cy = s.P.bottom - s.T.bottom; }},
};

// A neighbour's edges (T = O), tried when no corner holds. The first row
// that holds is applied and the scan goes on, so a later neighbour can
// overwrite the coordinate. Sideways snapping needs a true overlap on the
// other axis (strict comparisons).
constexpr TSnapRule EdgeRules[] = {
    // E1 right of O
    {[](const TSnap& s) { return std::abs(s.P.left - s.T.right) <= D &&
                               s.P.bottom > s.T.top && s.P.top < s.T.bottom; },
     [](const TSnap& s, TWindowPos& p) { p.x = s.T.right + s.ox; },
     [](const TSnap& s, TWindowPos& p) { p.x = s.T.right + s.ox; p.cx = s.P.right - s.T.right; }},
    // E2 left of O
    {[](const TSnap& s) { return std::abs(s.P.right - s.T.left) <= D &&
                               s.P.bottom > s.T.top && s.P.top < s.T.bottom; },
     [](const TSnap& s, TWindowPos& p) { p.x = s.T.left - s.w - s.ox; },
     [](const TSnap& s, TWindowPos& p) { p.cx = s.T.left - s.P.left; }},
    // E3 below O
    {[](const TSnap& s) { return std::abs(s.P.top - s.T.bottom) <= D &&
                               s.P.right > s.T.left && s.P.left < s.T.right; },
     [](const TSnap& s, TWindowPos& p) { p.y = s.T.bottom + s.oy; },
     [](const TSnap& s, TWindowPos& p) { p.y = s.T.bottom + s.oy; p.cy = s.P.bottom - s.T.bottom; }},
    // E4 above O
    {[](const TSnap& s) { return std::abs(s.P.bottom - s.T.top) <= D &&
                               s.P.right > s.T.left && s.P.left < s.T.right; },
     [](const TSnap& s, TWindowPos& p) { p.y = s.T.top - s.h - s.oy; },
     [](const TSnap& s, TWindowPos& p) { p.cy = s.T.top - s.P.top; }},
};
// clang-format on

TRect Proposed(const TWindowPos& pos) {
    return {pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
}

// O widened by D on every side meets P.
bool WithinReach(const TRect& P, const TRect& O) {
    return O.top - D <= P.bottom && O.bottom + D >= P.top && O.left - D <= P.right && O.right + D >= P.left;
}

// Inclusive: a shared edge or corner counts.
bool Touches(const TRect& a, const TRect& b) {
    return a.bottom >= b.top && a.top <= b.bottom && a.right >= b.left && a.left <= b.right;
}

// Strict: touching is not overlapping.
bool Overlaps(const TRect& a, const TRect& b) {
    return a.bottom > b.top && a.top < b.bottom && a.right > b.left && a.left < b.right;
}

}  // namespace

bool CornersNear(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x1 == x2 && y1 == y2) return false;
    return x2 - D <= x1 && x1 <= x2 + D && y2 - D <= y1 && y1 <= y2 + D;
}

void SnapWindowPos(const TSnapForms& forms, size_t form, TWindowPos& pos) {
    if (pos.flags & SwpNoMove) return;
    const TRect C = forms.FrameBounds(form);
    if (C.left <= MinimizedFrameLeft) return;
    const TRect outer = forms.Bounds(form);
    // Decided once: later steps compare against the first proposal.
    const bool resize = pos.cx != outer.Width() || pos.cy != outer.Height();
    const int32_t ox = HalfDown(C.Width() - outer.Width());
    const int32_t oy = HalfDown(C.Height() - outer.Height());

    const TSnap toArea{Proposed(pos), forms.WorkArea(form), pos.cx, pos.cy, ox, oy};
    for (const TSnapRule& rule : WorkAreaRules) {
        if (rule.holds(toArea)) {
            Apply(rule, resize, toArea, pos);
            break;
        }
    }
    if (forms.Options(form) & SnapDrag) return;

    // P, w and h stay those of the record after the work-area phase.
    TSnap toForm{Proposed(pos), {}, pos.cx, pos.cy, ox, oy};
    const size_t count = forms.Count();
    for (size_t other = 0; other < count; ++other) {
        if (other == form) continue;
        const uint32_t options = forms.Options(other);
        if (!(options & SnapTarget) || ((options & Dockable) && forms.Docked(other)) || !forms.Visible(other))
            continue;
        toForm.T = forms.FrameBounds(other);
        if (!WithinReach(toForm.P, toForm.T)) continue;
        for (const TSnapRule& rule : CornerRules) {
            if (rule.holds(toForm)) {
                Apply(rule, resize, toForm, pos);
                return;
            }
        }
        for (const TSnapRule& rule : EdgeRules) {
            if (rule.holds(toForm)) {
                Apply(rule, resize, toForm, pos);
                break;
            }
        }
    }
}

void MoveFormGroup(TSnapForms& forms, size_t form, int32_t dx, int32_t dy) {
    // A carried-along form with afSnapDrag starts a group move of its own
    // from inside the outer one (its position hook runs while it is moved).
    // Clearing the markers then would let the outer group move forms a
    // second time, back and forth, so only the outermost call clears them.
    bool nested = false;
    for (size_t i = 0; i < forms.Count() && !nested; ++i) nested = forms.GroupMoved(i);

    forms.SetGroupMoved(form, true);
    MoveTouchingForms(forms, form, dx, dy);
    if (nested) return;
    for (size_t i = 0; i < forms.Count(); ++i) forms.SetGroupMoved(i, false);
}

void MoveTouchingForms(TSnapForms& forms, size_t form, int32_t dx, int32_t dy) {
    if (dx == 0 && dy == 0) return;
    TRect R = forms.FrameBounds(form);
    // A carried-along form has moved already: its former place is wanted.
    // The dragged form is asked before its own move.
    if (!(forms.Options(form) & SnapDrag)) R = {R.left - dx, R.top - dy, R.right - dx, R.bottom - dy};
    const size_t count = forms.Count();
    for (size_t other = 0; other < count; ++other) {
        const uint32_t options = forms.Options(other);
        if (((options & Dockable) && forms.Docked(other)) || forms.GroupMoved(other) ||
            !(options & SnapTarget) || !forms.Visible(other))
            continue;
        if (!Touches(R, forms.FrameBounds(other))) continue;
        // Marked before the move, whose position hook may look at it.
        forms.SetGroupMoved(other, true);
        const TRect bounds = forms.Bounds(other);
        forms.SetWindowPos(other, bounds.left + dx, bounds.top + dy);
        MoveTouchingForms(forms, other, dx, dy);
    }
}

bool OverlapsOtherForm(const TSnapForms& forms, size_t form) {
    const TRect R = forms.FrameBounds(form);
    for (size_t other = 0; other < forms.Count(); ++other) {
        if (other == form || !forms.Visible(other)) continue;
        if ((forms.Options(other) & Dockable) && !forms.Docked(other)) continue;
        if (Overlaps(R, forms.FrameBounds(other))) return true;
    }
    return false;
}
