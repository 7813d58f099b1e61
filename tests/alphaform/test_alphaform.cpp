// The base form as Halvane's windows use it (afFade | afTiledBackground),
// under the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <string>
#include <vector>

#include "alphaform/alphaform.h"

namespace {

// afFade is what gives the form its FadeThread, and afTiledBackground is what keeps SetOptions
// from repainting. Tests below take one of the two away to see what it does.
constexpr uint32_t HalvaneOptions = afFade | afTiledBackground;

// Records the order in which the base's work and the window's hooks run.
class TRecordingForm : public TAlphaForm {
public:
    // The base takes the owner first and the options second. The order is turned round here so
    // that a test can pass options alone.
    explicit TRecordingForm(uint32_t options = HalvaneOptions, QWidget* owner = nullptr)
        : TAlphaForm(owner, options) {
        resize(310, 100);
    }
    std::vector<std::string> Log;
    // Filled inside the FormShow hook. Read after show() has returned, the value could not tell
    // whether it was set before or after the hook ran.
    uint8_t AlphaAtFormShow = 0;
    int Paints = 0;
    bool RefuseClose = false;

    using TAlphaForm::FormUnderCursor;

protected:
    void FormShow() override {
        AlphaAtFormShow = AlphaBlendValue();
        Log.push_back("FormShow");
    }
    void FormClose() override { Log.push_back("FormClose"); }
    // The base runs first, so FormClose is in the log even when RefuseClose then turns the close
    // down. With the two steps swapped, the base could overwrite the refusal.
    void DoClose(bool& accept) override {
        TAlphaForm::DoClose(accept);
        if (RefuseClose) accept = false;
    }
    void Paint() override {
        TAlphaForm::Paint();
        ++Paints;
    }
};

// The form is not shown here, so these are the values the constructor alone leaves. The worker
// exists although blending is off: afFade creates it, and it waits for a request.
TEST(AlphaForm, HalvaneWindowIsOpaqueWithAnIdleWorkerAndPlainDragging) {
    TRecordingForm form;
    EXPECT_EQ(form.Options(), HalvaneOptions);
    EXPECT_FALSE(form.AlphaBlend());
    ASSERT_NE(form.FadeThread(), nullptr);
    EXPECT_EQ(form.DragKind(), TDragKind::dkDrag);
    EXPECT_EQ(form.DragMode(), TDragMode::dmManual);
    EXPECT_FALSE(form.AutoScroll());
    EXPECT_EQ(form.PopupMenu(), nullptr);
    EXPECT_TRUE(form.Floating());
    EXPECT_TRUE(form.isWindow());
}

// With blending off, FadeTo returns at once and does not signal DoneEvent. An event that is still
// unset after show, activate and close therefore means that no fade was carried out.
TEST(AlphaForm, ShowActivateAndCloseLeaveTheWorkerAsleep) {
    TRecordingForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    // Runs the event loop so that activation events arrive, and gives a worker that was woken by
    // mistake time to change the value.
    QTest::qWait(20);
    EXPECT_EQ(form.AlphaBlendValue(), FaintAlpha);  // set by DoShow, never moved by the worker
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    // The close did not wait on the worker: it never finished a request.
    EXPECT_FALSE(form.FadeThread()->DoneEvent.IsSet());
    EXPECT_EQ(form.AlphaBlendValue(), FaintAlpha);
}

TEST(AlphaForm, HooksFireAfterTheBaseWork) {
    TRecordingForm form;
    form.show();
    ASSERT_EQ(form.Log, std::vector<std::string>{"FormShow"});
    EXPECT_EQ(form.AlphaAtFormShow, FaintAlpha);  // DoShow's own work came first
    form.close();
    EXPECT_EQ(form.Log, (std::vector<std::string>{"FormShow", "FormClose"}));
}

// Closing hides the form but does not end the object, which lives on the test's stack, so the same
// form can be shown a second time.
TEST(AlphaForm, ShowingAgainAfterCloseFiresFormShowAgain) {
    TRecordingForm form;
    form.show();
    form.close();
    form.ShowForm();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Log, (std::vector<std::string>{"FormShow", "FormClose", "FormShow"}));
}

TEST(AlphaForm, ACloseRefusedByDoCloseKeepsTheWindow) {
    TRecordingForm form;
    form.RefuseClose = true;
    form.show();
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Log.back(), "FormClose");
}

// An equal pointer shows that setting the same options keeps the running worker instead of
// replacing it. Leaving out afFade frees it.
TEST(AlphaForm, SetOptionsKeepsOrFreesTheWorker) {
    TRecordingForm form;
    TAlphaThread* worker = form.FadeThread();
    ASSERT_NE(worker, nullptr);
    form.SetOptions(HalvaneOptions);
    EXPECT_EQ(form.FadeThread(), worker);
    form.SetOptions(afTiledBackground);
    EXPECT_EQ(form.FadeThread(), nullptr);
    EXPECT_FALSE(form.AlphaBlend());
    // The pointer is compared with null and not with the old worker: that one has been freed, and
    // a new one may get the same address.
    form.SetOptions(HalvaneOptions);
    EXPECT_NE(form.FadeThread(), nullptr);
    // Without a worker, show and close still work.
    form.SetOptions(afTiledBackground);
    form.show();
    EXPECT_TRUE(form.close());
}

TEST(AlphaForm, SetOptionsRepaintsOnlyWithoutTiledBackground) {
    TRecordingForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Delivers paints still queued from showing the window, which would otherwise be counted
    // against SetOptions.
    QApplication::processEvents();
    const int before = form.Paints;
    // The event loop does not run between either SetOptions call and its check, so the count can
    // rise only through a paint made inside the call itself. A repaint that was merely queued
    // would fail the second check.
    form.SetOptions(HalvaneOptions);
    EXPECT_EQ(form.Paints, before);
    form.SetOptions(afFade);
    EXPECT_GT(form.Paints, before);
}

TEST(AlphaForm, DockMenuOptionSetsThePopupMenu) {
    TRecordingForm form(HalvaneOptions | afDockMenu);
    EXPECT_NE(form.PopupMenu(), nullptr);
    form.SetOptions(HalvaneOptions);
    EXPECT_EQ(form.PopupMenu(), nullptr);
}

// The drag kind, the drag mode and the scrolling follow the one option together, and SetOptions
// takes them back on a form that already exists.
TEST(AlphaForm, DockableOptionSwitchesDragging) {
    TRecordingForm form(HalvaneOptions | afDockable);
    EXPECT_EQ(form.DragKind(), TDragKind::dkDock);
    EXPECT_EQ(form.DragMode(), TDragMode::dmAutomatic);
    EXPECT_TRUE(form.AutoScroll());
    form.SetOptions(HalvaneOptions);
    EXPECT_EQ(form.DragKind(), TDragKind::dkDrag);
    EXPECT_FALSE(form.AutoScroll());
}

// The form may dock but is floating already, so Undock has no site to leave and must not move it
// from 40, 30.
TEST(AlphaForm, UndockOnAFloatingFormDoesNothing) {
    TRecordingForm form(HalvaneOptions | afDockable);
    form.move(40, 30);
    form.Undock();
    EXPECT_TRUE(form.Floating());
    EXPECT_EQ(form.pos(), QPoint(40, 30));
}

TEST(AlphaForm, RegistryKeepsCreationOrder) {
    // Sizes and positions are measured from this count, so the test does not need an empty
    // registry.
    const size_t before = TAlphaForm::Forms().size();
    {
        TRecordingForm first;
        TRecordingForm second;
        const auto& forms = TAlphaForm::Forms();
        ASSERT_EQ(forms.size(), before + 2);
        EXPECT_EQ(forms[before], &first);
        EXPECT_EQ(forms[before + 1], &second);
    }
    // Both forms ended with the block above, so the count is back only if a form takes itself off
    // the list when destroyed.
    EXPECT_EQ(TAlphaForm::Forms().size(), before);
}

// Return and Enter click the default button, or the focused button, as a
// form's buttons do; nothing without either.
class TButtonForm : public TRecordingForm {
public:
    // The form is the parent of all three controls and deletes them, so the plain pointers need no
    // cleanup. The buttons are moved down to 40 and 70 to keep clear of the edit at the top of the
    // 100 pixel high form.
    TButtonForm() {
        Edit = new QLineEdit(this);
        Other = new QPushButton(QStringLiteral("Other"), this);
        Default = new QPushButton(QStringLiteral("Default"), this);
        Default->setDefault(true);
        Other->move(0, 40);
        Default->move(0, 70);
    }
    QLineEdit* Edit;
    QPushButton* Other;
    QPushButton* Default;
};

// Qt reports the keypad's Enter with KeypadModifier, so that modifier has to be let through while
// Control blocks the click. A disabled default button swallows the click and does not pass it to
// the other button.
TEST(AlphaForm, ReturnClicksTheDefaultButton) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool defaultEnabled;
        bool focusOther;
        int defaultClicks;
        int otherClicks;
    };
    const Case cases[] = {
        {"return from an edit", Qt::Key_Return, Qt::NoModifier, true, false, 1, 0},
        {"keypad enter", Qt::Key_Enter, Qt::KeypadModifier, true, false, 1, 0},
        {"default disabled", Qt::Key_Return, Qt::NoModifier, false, false, 0, 0},
        {"focused button takes it", Qt::Key_Return, Qt::NoModifier, true, true, 0, 1},
        {"ctrl+return", Qt::Key_Return, Qt::ControlModifier, true, false, 0, 0},
        {"escape does nothing", Qt::Key_Escape, Qt::NoModifier, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TButtonForm form;
        form.Default->setEnabled(c.defaultEnabled);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // The spies start after the form is shown, so they count clicks from the key press alone.
        // Declared after the form, they are destroyed before its buttons.
        QSignalSpy defaultClicks(form.Default, &QPushButton::clicked);
        QSignalSpy otherClicks(form.Other, &QPushButton::clicked);
        // The cast gives both branches one type, as a button pointer and an edit pointer have no
        // common type of their own.
        QWidget* target = c.focusOther ? static_cast<QWidget*>(form.Other) : form.Edit;
        target->setFocus();
        QTest::keyClick(target, c.key, c.modifiers);
        EXPECT_EQ(defaultClicks.count(), c.defaultClicks);
        EXPECT_EQ(otherClicks.count(), c.otherClicks);
        EXPECT_TRUE(form.isVisible());
        form.close();
    }
}

// Three forms share one rectangle, and the search must pass over the hidden and the disabled one
// to reach the target. The right and bottom edges count as inside: a frame at 100 that is 200 wide
// still takes a cursor at 300 but not at 301, one pixel more than QRect's own last column, 299,
// plus one.
TEST(AlphaForm, FormUnderCursorCountsEdgesAndSkipsHiddenAndDisabledForms) {
    TRecordingForm self;
    TRecordingForm hidden;
    TRecordingForm disabled;
    TRecordingForm target;
    for (TRecordingForm* form : {&hidden, &disabled, &target}) form->setGeometry(100, 100, 200, 150);
    disabled.setEnabled(false);
    disabled.show();
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
    // Read once the window is exposed, because the frame is part of the expected edges and is not
    // known before the window exists.
    const QRect outer = target.frameGeometry();
    struct Case {
        const char* name;
        QPoint cursor;
        TAlphaForm* expected;
    };
    const Case cases[] = {
        {"inside", outer.topLeft() + QPoint(10, 10), &target},
        {"top-left corner", outer.topLeft(), &target},
        {"on Left + Width, Top + Height", outer.topLeft() + QPoint(outer.width(), outer.height()), &target},
        {"one past the right edge", outer.topLeft() + QPoint(outer.width() + 1, 5), nullptr},
        {"above", outer.topLeft() - QPoint(0, 1), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(self.FormUnderCursor(c.cursor), c.expected);
    }
    // The form itself never qualifies.
    EXPECT_EQ(target.FormUnderCursor(outer.topLeft() + QPoint(10, 10)), nullptr);
}

TEST(AlphaForm, MainFormHandleIsTheFirstForm) {
    // The test needs an empty registry, since a form left over from elsewhere would be the first
    // one instead of main.
    ASSERT_TRUE(TAlphaForm::Forms().empty());
    EXPECT_EQ(TAlphaForm::MainFormHandle(), nullptr);
    TRecordingForm main;
    TRecordingForm other;
    EXPECT_EQ(TAlphaForm::MainFormHandle(), &main);
}

}  // namespace
