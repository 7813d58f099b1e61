// Snapping and placement of real forms under the offscreen platform, whose
// single screen is the snap area. On Linux the hook rewrites the moves and
// resizes made by code.
#include "window_utils/snapping.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <memory>

#include "alphaform/alphaform.h"

namespace {

constexpr uint32_t HalvaneOptions = afFade | afTiledBackground;

class TForm : public TAlphaForm {
public:
    explicit TForm(uint32_t options) : TAlphaForm(nullptr, options) { QWidget::resize(160, 120); }
};

QRect Screen() {
    return QGuiApplication::primaryScreen()->geometry();
}

// Shows the form and puts its frame's top-left corner at (x, y) without
// going through the snapping hook.
void ShowAt(TForm& form, int x, int y) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.QWidget::move(x, y);
    ASSERT_EQ(form.frameGeometry().topLeft(), QPoint(x, y));
}

class Snapping : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(TAlphaForm::Forms().empty()); }
    void TearDown() override { EXPECT_FALSE(UserMoving); }
};

TEST_F(Snapping, AMoveByCodeTwentyPixelsFromTheEdgeLandsOnIt) {
    const QRect screen = Screen();
    struct Case {
        const char* name;
        uint32_t options;
        bool snaps;
    };
    const Case cases[] = {
        {"afSnap", HalvaneOptions | afSnap, true},
        {"afSnap with afSnapDrag", HalvaneOptions | afSnap | afSnapDrag, true},
        {"afSnapDrag alone: a move by code is no drag", HalvaneOptions | afSnapDrag, false},
        {"the program's own windows do not snap", HalvaneOptions, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm form(c.options);
        ShowAt(form, 300, 200);
        const QRect frame = form.frameGeometry();

        form.move(screen.left() + 20, 250);
        EXPECT_EQ(form.frameGeometry().left(), c.snaps ? screen.left() : screen.left() + 20);
        EXPECT_EQ(form.frameGeometry().top(), 250);

        const int nearRight = screen.left() + screen.width() - frame.width() - 20;
        form.move(QPoint(nearRight, 250));
        EXPECT_EQ(form.frameGeometry().left() + frame.width(),
                  c.snaps ? screen.left() + screen.width() : nearRight + frame.width());
        EXPECT_EQ(form.frameGeometry().size(), frame.size());
    }
}

TEST_F(Snapping, AResizeByCodeNearTheEdgeStretchesToIt) {
    const QRect screen = Screen();
    TForm form(HalvaneOptions | afSnap);
    ShowAt(form, 300, 200);
    const int frameExtra = form.frameGeometry().width() - form.width();
    // The right edge would end 15 pixels short of the screen's.
    const int width = screen.left() + screen.width() - 15 - 300 - frameExtra;
    form.resize(width, 120);
    EXPECT_EQ(form.frameGeometry().left(), 300);
    EXPECT_EQ(form.frameGeometry().left() + form.frameGeometry().width(), screen.left() + screen.width());
    EXPECT_EQ(form.height(), 120);
}

// Centring is a move by code, not a drag: the form lands where the centring
// puts it, 10 pixels from the screen's corner, and carries nothing along.
TEST_F(Snapping, ASnapDragFormCentredByCodeIsNeitherSnappedNorCarriesItsTouchingTarget) {
    TForm main(HalvaneOptions);
    main.QWidget::resize(180, 140);
    ShowAt(main, 0, 0);
    TForm dragged(HalvaneOptions | afSnapDrag);
    TForm touching(HalvaneOptions | afSnapTarget);
    ShowAt(dragged, 510, 310);
    const QRect frame = dragged.frameGeometry();
    ASSERT_EQ(main.frameGeometry().width() - frame.width(), 20);
    ASSERT_EQ(main.frameGeometry().height() - frame.height(), 20);
    // Sharing the dragged form's right edge.
    ShowAt(touching, frame.left() + frame.width(), 330);

    CenterFormOn(&dragged, &main);
    EXPECT_EQ(dragged.frameGeometry().topLeft(), QPoint(10, 10));
    EXPECT_EQ(touching.frameGeometry().topLeft(), QPoint(frame.left() + frame.width(), 330));

    dragged.move(520, 320);
    EXPECT_EQ(dragged.frameGeometry().topLeft(), QPoint(520, 320));
    EXPECT_EQ(touching.frameGeometry().topLeft(), QPoint(frame.left() + frame.width(), 330));
}

// A minimized window is not snapped: moved by code 20 pixels from the
// screen's edge it stays there, as on Windows.
TEST_F(Snapping, AMinimizedFormMovedByCodeIsNotSnapped) {
    const QRect screen = Screen();
    TForm form(HalvaneOptions | afSnap);
    ShowAt(form, 300, 200);
    form.showMinimized();
    ASSERT_TRUE(form.isMinimized());
    form.move(screen.left() + 20, 250);
    EXPECT_EQ(form.frameGeometry().left(), screen.left() + 20);
    form.showNormal();
    ASSERT_FALSE(form.isMinimized());
    form.move(screen.left() + 20, 250);
    EXPECT_EQ(form.frameGeometry().left(), screen.left()) << "snapped again once restored";
}

TEST_F(Snapping, ASnapFormMovedByCodeSnapsToATargetAndCarriesNothing) {
    TForm moving(HalvaneOptions | afSnap);
    TForm target(HalvaneOptions | afSnapTarget);
    ShowAt(target, 300, 200);
    ShowAt(moving, 100, 400);
    const QRect t = target.frameGeometry();
    // 10 pixels right of the target, tops 5 apart: its top-right corner.
    moving.move(t.left() + t.width() + 10, t.top() + 5);
    EXPECT_EQ(moving.frameGeometry().topLeft(), QPoint(t.left() + t.width(), t.top()));
    EXPECT_EQ(target.frameGeometry(), t);
}

TEST_F(Snapping, CenterOnShowCentresOverTheMainForm) {
    TForm main(HalvaneOptions);
    ShowAt(main, 200, 150);
    TForm form(HalvaneOptions | afCenterOnShow);
    form.QWidget::resize(100, 60);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QRect m = main.frameGeometry();
    const QRect f = form.frameGeometry();
    EXPECT_EQ(f.left(), m.left() + (m.width() - f.width()) / 2);
    EXPECT_EQ(f.top(), m.top() + (m.height() - f.height()) / 2);
}

// The form's own window and a minimized one count as no reference: the
// form is centred in the area from 0 to the screen's right and bottom.
TEST_F(Snapping, CentringOnItselfOrOnAMinimizedWindowCentresOnTheScreen) {
    const QRect screen = Screen();
    TForm reference(HalvaneOptions);
    reference.QWidget::resize(180, 140);
    ShowAt(reference, 0, 0);
    reference.showMinimized();
    ASSERT_TRUE(reference.isMinimized());
    TForm form(HalvaneOptions);
    const struct {
        const char* name;
        QWidget* reference;
    } cases[] = {{"its own window", &form}, {"a minimized window", &reference}, {"none", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowAt(form, 50, 60);
        const QSize size = form.frameGeometry().size();
        CenterFormOn(&form, c.reference);
        EXPECT_EQ(form.frameGeometry().topLeft(),
                  QPoint((screen.left() + screen.width() - size.width()) / 2,
                         (screen.top() + screen.height() - size.height()) / 2));
    }
}

TEST_F(Snapping, OverlapIsStrict) {
    TForm self(HalvaneOptions);
    TForm other(HalvaneOptions);
    ShowAt(self, 100, 100);
    const QRect frame = self.frameGeometry();
    ShowAt(other, frame.left() + frame.width(), 100);
    EXPECT_FALSE(OverlapsOtherForm(&self));
    other.QWidget::move(frame.left() + frame.width() - 1, 100);
    EXPECT_TRUE(OverlapsOtherForm(&self));
    other.hide();
    EXPECT_FALSE(OverlapsOtherForm(&self));
}

TEST_F(Snapping, ShowAtStoredRectPlacesTheFirstShowOnly) {
    TForm form(HalvaneOptions);
    ShowAtStoredRect(&form, {120, 90, 120 + 250, 90 + 180});
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.frameGeometry(), QRect(120, 90, 250, 180));
    form.hide();
    form.QWidget::move(10, 20);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(10, 20));
}

}  // namespace
