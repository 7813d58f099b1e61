// The geometry of snapping, group moves and the overlap test, as plain
// functions of rectangles, sizes and option flags. The forms and the window
// system's answers about them come in through TSnapForms, so the rules run
// apart from any window system.
#pragma once

#include <cstddef>
#include <cstdint>

// A screen rectangle: right and bottom lie one past the last pixel.
struct TRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const TRect&) const = default;
};

// The proposed outer position and size of a window (the system's WINDOWPOS).
struct TWindowPos {
    int32_t x = 0;
    int32_t y = 0;
    int32_t cx = 0;
    int32_t cy = 0;
    uint32_t flags = 0;
    bool operator==(const TWindowPos&) const = default;
};
constexpr uint32_t SwpNoSize = 0x0001;
constexpr uint32_t SwpNoMove = 0x0002;
constexpr uint32_t SwpNoZOrder = 0x0004;
constexpr uint32_t SwpNoActivate = 0x0010;

// The option bits of the base form that these rules read.
namespace snap_options {
constexpr uint32_t Dockable = 0x0010;
constexpr uint32_t SnapTarget = 0x0100;
constexpr uint32_t Snap = 0x0200;
constexpr uint32_t SnapDrag = 0x0400;
}  // namespace snap_options

// Snapping tolerance in pixels, inclusive, for every snap test.
constexpr int32_t SnapDistance = 25;
// The system parks a minimized window's frame at or left of this.
constexpr int32_t MinimizedFrameLeft = -32000;

// Halving rounded toward minus infinity, as the frame insets are.
constexpr int32_t HalfDown(int32_t value) {
    return value / 2 - (value % 2 != 0 && value < 0 ? 1 : 0);
}

// The candidate forms in candidate order (the application's forms in
// creation order), each with what the rules ask of it. Implemented over the
// real forms by the windows and over plain records by the tests.
class TSnapForms {
public:
    virtual ~TSnapForms() = default;
    virtual size_t Count() const = 0;
    virtual uint32_t Options(size_t form) const = 0;
    // A dockable form that is docked into a site (not floating).
    virtual bool Docked(size_t form) const = 0;
    virtual bool Visible(size_t form) const = 0;
    // Left, Top, Left + Width, Top + Height: the outer window.
    virtual TRect Bounds(size_t form) const = 0;
    // The visible frame (GetFrameBounds).
    virtual TRect FrameBounds(size_t form) const = 0;
    // The work area of the form's monitor (GetWorkArea).
    virtual TRect WorkArea(size_t form) const = 0;
    virtual bool GroupMoved(size_t form) const = 0;
    virtual void SetGroupMoved(size_t form, bool moved) = 0;
    // Moves the form's window to (x, y), size and Z order unchanged, not
    // activated (SetWindowPos with 0x15). The form's own position hook runs
    // inside this call, as the system's window procedure would.
    virtual void SetWindowPos(size_t form, int32_t x, int32_t y) = 0;
};

// True when (x1, y1) lies within SnapDistance of (x2, y2) on both axes,
// edges included, but not on it: a corner already in place is not snapped
// again.
bool CornersNear(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// Rewrites the proposed position (and, for a resize, the size) of `form` so
// that it sticks to its work area and, unless it has afSnapDrag, to the
// visible afSnapTarget forms near it. A record with SwpNoMove, or a
// minimized form, is left alone.
void SnapWindowPos(const TSnapForms& forms, size_t form, TWindowPos& pos);

// Moves every visible afSnapTarget form that touches `form`, directly or
// through a chain of touching forms, by (dx, dy), once each. No marker is
// left set when the outermost call returns.
void MoveFormGroup(TSnapForms& forms, size_t form, int32_t dx, int32_t dy);
void MoveTouchingForms(TSnapForms& forms, size_t form, int32_t dx, int32_t dy);

// True when the frame of `form` overlaps (touching is not overlapping) the
// frame of another visible form that is not dockable or is docked.
bool OverlapsOtherForm(const TSnapForms& forms, size_t form);
