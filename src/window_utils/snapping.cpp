/*
 * Keeps one list of living forms for the process and connects it to the index-based snapping
 * rules. The base constructor and destructor maintain the list, so its order is creation order.
 * Snapping, group moves and the overlap test find the form's index, then pass it with a list
 * adapter to the overload that holds the rule; the rule asks back through the adapter, which
 * answers from the form or the window system. Placement bypasses the list: it gathers rectangles,
 * has the placement rules choose a point and moves the window.
 */
#include "window_utils/snapping.h"

#include <QWidget>
#include <algorithm>

#include "window_utils/window_system.h"

namespace {

std::vector<TSnapForm*>& Registry() {
    // Built on first use, so a form constructed during static initialisation still finds a ready
    // list.
    static std::vector<TSnapForm*> forms;
    return forms;
}

}  // namespace

TSnapForm::TSnapForm() {
    Registry().push_back(this);
}

TSnapForm::~TSnapForm() {
    auto& forms = Registry();
    // Erasing shifts later forms down one place, so an index kept across a form's destruction may
    // mean another form.
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

const std::vector<TSnapForm*>& TSnapForm::SnapForms() {
    return Registry();
}

// The application's forms as the snapping rules see them. It reads the
// registry in place (no copy: snapping runs on every step of a drag), and
// an index past its end, should a form go while a group moves, reads as a
// form without options, which every rule passes over.
class TSnapFormList final : public TSnapForms {
public:
    size_t Count() const override { return Forms().size(); }
    uint32_t Options(size_t i) const override { return i < Count() ? Forms()[i]->Options() : 0; }
    bool Docked(size_t i) const override { return i < Count() && !Forms()[i]->Floating(); }
    bool Visible(size_t i) const override { return i < Count() && Widget(i)->isVisible(); }
    // The rectangle calls index directly; for neighbours the rules reach them after Visible has
    // returned true, which requires a valid index.
    TRect Bounds(size_t i) const override { return window_system::OuterBounds(Widget(i)); }
    TRect FrameBounds(size_t i) const override { return window_system::GetFrameBounds(Widget(i)); }
    TRect WorkArea(size_t i) const override { return window_system::GetWorkArea(Widget(i)); }
    bool GroupMoved(size_t i) const override { return i < Count() && Forms()[i]->SnapGroupMoved(); }
    void SetGroupMoved(size_t i, bool moved) override {
        if (i < Count()) Forms()[i]->SetSnapGroupMoved(moved);
    }
    void SetWindowPos(size_t i, int32_t x, int32_t y) override {
        window_system::SetWindowPos(Widget(i), x, y);
    }

    // Where the form stands in the list; Count() when it is not there.
    size_t IndexOf(const TSnapForm* form) const {
        return static_cast<size_t>(std::find(Forms().begin(), Forms().end(), form) - Forms().begin());
    }

private:
    static const std::vector<TSnapForm*>& Forms() { return TSnapForm::SnapForms(); }
    static QWidget* Widget(size_t i) { return Forms()[i]->SnapWidget(); }
};

void SnapWindowPos(TSnapForm* form, TWindowPos& pos) {
    TSnapFormList forms;
    const size_t index = forms.IndexOf(form);
    // The size_t index selects the rule's overload, so this is no recursion; an unlisted form
    // leaves pos untouched.
    if (index < forms.Count()) SnapWindowPos(forms, index, pos);
}

void MoveFormGroup(TSnapForm* form, int32_t dx, int32_t dy) {
    TSnapFormList forms;
    const size_t index = forms.IndexOf(form);
    if (index < forms.Count()) MoveFormGroup(forms, index, dx, dy);
}

bool OverlapsOtherForm(TSnapForm* form) {
    TSnapFormList forms;
    const size_t index = forms.IndexOf(form);
    return index < forms.Count() && OverlapsOtherForm(forms, index);
}

void PlaceForm(TSnapForm* snapForm, QWidget* reference, uint32_t placement) {
    if (placement == 0) return;
    QWidget* form = snapForm->SnapWidget();
    if (reference == form || (reference != nullptr && window_system::IsMinimized(reference)))
        reference = nullptr;
    TPlacement place;
    const TRect outer = window_system::OuterBounds(form);
    place.width = outer.Width();
    place.height = outer.Height();
    if (reference != nullptr) place.reference = window_system::GetFrameBounds(reference);
    // With the reference cleared above, the limits are those of the primary monitor.
    window_system::GetWorkAreaLimits(reference, place.limitRight, place.limitBottom);
    place.frame = window_system::GetFrameBounds(form);
    // No point means no move. Otherwise the size is added back to form edges: (100, 50) with 400 x
    // 300 gives right 500, bottom 350.
    if (const std::optional<TPoint> at = PlaceForm(place, placement))
        window_system::MoveWindow(form, {at->x, at->y, at->x + place.width, at->y + place.height});
}

void CenterFormOn(TSnapForm* form, QWidget* reference) {
    PlaceForm(form, reference, pfCentred);
}

void ShowAtStoredRect(QWidget* window, const TRect& outer) {
    window_system::ShowAtStoredRect(window, outer);
}
