// The dock drag of a dockable form under the offscreen platform: the mouse
// goes through the platform's input path, as a user's would.
#define QTEST_QPA_MOUSE_HANDLING
#include "dock/dock_object.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <vector>

#include "alphaform/alphaform.h"
#include "support/language_scope.h"
#include "support/scopes.h"

namespace {

// Neither flag makes a form draggable by its client area; the drag tests add afDockable to these
// to get a drag.
constexpr uint32_t HalvaneOptions = afFade | afTiledBackground;
constexpr uint32_t DockableOptions = afDockable | afDockMenu;
const QRect FormRect(400, 300, 200, 150);  // the client area; the frame is around it

// Records what the drag reports to the form. The two hook overrides do not call the base class, so
// the counts and positions kept here are their only effect.
class TDockForm : public TAlphaForm {
public:
    explicit TDockForm(uint32_t options = DockableOptions) : TAlphaForm(nullptr, options) {
        setGeometry(FormRect);
    }
    struct TEndDock {
        QWidget* target;
        QPoint cursor;
    };
    int StartDocks = 0;
    std::vector<TEndDock> EndDocks;
    // Counts WM_REDOCK events as they are delivered, not as they are posted, so posted events have
    // to be processed before a test reads it.
    int Redocks = 0;

    // Where the form floats: its outer rectangle once shown.
    QRect FloatRect() const { return frameGeometry(); }
    // The order is 0 Dockable, 1 Dock, 2 Undock. QList::at does not accept an index outside the
    // list.
    QAction* MenuItem(int index) { return PopupMenu()->actions().at(index); }
    // What the menu shows when it pops up.
    void PopUp() { emit PopupMenu()->aboutToShow(); }

protected:
    void FormStartDock(TDragDockObjectPtr& /*dragObject*/) override { ++StartDocks; }
    void FormEndDock(QWidget* target, int x, int y) override { EndDocks.push_back({target, {x, y}}); }
    // The event is counted and then still handed to the base class; without that call a drop over
    // a site would be counted but the form would stay floating.
    void customEvent(QEvent* event) override {
        if (event->type() == WM_REDOCK) ++Redocks;
        TAlphaForm::customEvent(event);
    }
};

// A dock site that logs each DockOver call it gets. Without a parent it is a window at a fixed
// place; with one, the test sets its geometry, and the alignment given here is what Align()
// reports.
class TSite : public QWidget, public TDockSite {
public:
    explicit TSite(QWidget* parent = nullptr, TAlign align = TAlign::alNone)
        : QWidget(parent), FAlign(align) {
        // Parentless sites all land on the same rectangle, which the search order test relies on.
        // It ends at x 169, well left of a form at FormRect (x 400), so a drag starts clear of it.
        if (parent == nullptr) setGeometry(50, 50, 120, 160);
    }
    // One DockOver call. acceptIn is the value accept had on entry, saved before DockOver
    // overwrites it. source may outlive its drag object in this log, so it is only good for
    // comparing while the drag lasts.
    struct TOver {
        QWidget* sender;
        TDragDockObject* source;
        QPoint cursor;
        TDragState state;
        bool acceptIn;
    };
    std::vector<TOver> Overs;

    TAlign Align() const override { return FAlign; }
    void DockOver(QWidget* sender, TDragDockObject* source, int x, int y, TDragState state,
                  bool& accept) override {
        Overs.push_back({sender, source, {x, y}, state, accept});
        accept = false;  // not consulted
    }

private:
    TAlign FAlign;
};

// The image window of the drag in progress, if any.
QWidget* ImageWindow() {
    // Hidden windows are found too, so nullptr means that the image window is gone and not merely
    // invisible.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("ImageForm")) return widget;
    return nullptr;
}

// QTest takes positions local to the widget, while the tests reckon in screen positions. The
// mapping is done at each call, so it also holds for a form that is docked in a site.
void MoveTo(QWidget* widget, const QPoint& global) {
    QTest::mouseMove(widget, widget->mapFromGlobal(global));
}

class DockDrag : public ::testing::Test {
protected:
    // Runs after the test body has returned and its local sites, forms and drag objects are
    // destroyed, so a site still listed here was not dropped from the list by its destruction.
    void TearDown() override {
        EXPECT_EQ(DockSiteCount(), 0) << "a site outlived its test";
        EXPECT_EQ(ImageWindow(), nullptr) << "an image window outlived its drag";
    }
    // A failed ASSERT leaves only this helper; the calling test records the failure and carries
    // on.
    static void ShowAll(std::initializer_list<QWidget*> windows) {
        for (QWidget* window : windows) {
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        }
    }
};

// Walks one form through the whole cycle: press, drag, drop, the posted redock, then undocking and
// docking again from the menu. Each part starts from the state the one before it left.
TEST_F(DockDrag, DropOverARegisteredSiteDocksTheFormAndUndockFloatsItBack) {
    // Declared before the form so that it is destroyed after it. A docked form is a child widget
    // of the site, and a site destroyed first would delete a form that lives on the stack.
    TSite site;
    TDockForm form;
    RegisterDockSite(&site);
    ShowAll({&site, &form});
    const QRect floatRect = form.FloatRect();
    const QPoint press(20, 20);
    const QPoint pressGlobal = form.mapToGlobal(press);
    const int distance = QApplication::startDragDistance();

    QTest::mousePress(&form, Qt::LeftButton, {}, press);
    // One pixel short of the threshold: with a drag distance of 10 the pointer has moved 9, and
    // nothing may start yet.
    QTest::mouseMove(&form, press + QPoint(distance - 1, 0));
    EXPECT_EQ(form.StartDocks, 0) << "the drag started before the drag distance";
    EXPECT_EQ(ImageWindow(), nullptr);

    struct TStep {
        const char* name;
        QPoint cursor;
        size_t overs;
    };
    const QPoint overSite = site.mapToGlobal(QPoint(10, 10));
    // overs is the running total of DockOver calls, not the number for that step. The press is at
    // (420, 320), so the second step is at (270, 220), outside the site, which ends at (169, 209).
    const TStep steps[] = {
        {"at the drag distance", pressGlobal + QPoint(distance, 0), 0},
        {"up and left", pressGlobal + QPoint(-150, -100), 0},
        {"over the site", overSite, 1},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.name);
        MoveTo(&form, step.cursor);
        QWidget* image = ImageWindow();
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->isVisible());
        // The rectangle is the form's outer frame shifted by the pointer's travel since the press.
        // Over the site the cursor is at (60, 60), a shift of (-360, -260).
        EXPECT_EQ(image->geometry(), floatRect.translated(step.cursor - pressGlobal));
        EXPECT_EQ(site.Overs.size(), step.overs);
    }
    EXPECT_EQ(form.StartDocks, 1);
    EXPECT_EQ(form.frameGeometry(), floatRect) << "the form itself stays while the rectangle moves";
    ASSERT_EQ(site.Overs.size(), 1u);
    // The sender is the site itself, not the form being dragged.
    EXPECT_EQ(site.Overs[0].sender, &site);
    EXPECT_NE(site.Overs[0].source, nullptr);
    EXPECT_EQ(site.Overs[0].cursor, overSite);
    EXPECT_EQ(site.Overs[0].state, TDragState::dsDragEnter);
    EXPECT_TRUE(site.Overs[0].acceptIn);

    QTest::mouseRelease(&form, Qt::LeftButton, {}, form.mapFromGlobal(overSite));
    EXPECT_EQ(ImageWindow(), nullptr) << "the image stayed after the drop";
    // The release only posts the redock, so the form can still be floating when mouseRelease
    // returns; the docking has to be waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Floating(); }, 5000)) << "the form never docked";
    EXPECT_EQ(form.Redocks, 1);
    EXPECT_EQ(form.parentWidget(), &site);
    // Left docking keeps the form's width and takes the site's height: 200 by 160, although the
    // site is only 120 wide.
    EXPECT_EQ(form.geometry(), QRect(0, 0, FormRect.width(), site.height()));  // docked on the left
    ASSERT_EQ(form.EndDocks.size(), 2u);
    EXPECT_EQ(form.EndDocks[0].target, nullptr);  // the drop itself
    EXPECT_EQ(form.EndDocks[0].cursor, overSite);
    EXPECT_EQ(form.EndDocks[1].target, &site);  // the redock

    form.PopUp();
    EXPECT_TRUE(form.MenuItem(0)->isEnabled());
    EXPECT_TRUE(form.MenuItem(0)->isChecked());
    EXPECT_FALSE(form.MenuItem(1)->isEnabled()) << "Dock while docked";
    EXPECT_TRUE(form.MenuItem(2)->isEnabled()) << "Undock while docked";

    form.MenuItem(2)->trigger();
    EXPECT_TRUE(form.Floating());
    // The undocked form appears at the place it had in the site, whose corner is its own, and gets
    // back the outer size it had before docking rather than the stretched one.
    EXPECT_EQ(form.frameGeometry(), QRect(site.mapToGlobal(QPoint(0, 0)), floatRect.size()));
    form.PopUp();
    EXPECT_TRUE(form.MenuItem(1)->isEnabled()) << "Dock while floating";
    EXPECT_FALSE(form.MenuItem(2)->isEnabled()) << "Undock while floating";

    // Dock docks it back into the last site; clearing Dockable floats it
    // first, and then neither item is enabled.
    form.MenuItem(1)->trigger();
    EXPECT_EQ(form.parentWidget(), &site);
    form.MenuItem(0)->trigger();
    EXPECT_TRUE(form.Floating());
    EXPECT_FALSE(form.Options() & afDockable);
    form.PopUp();
    EXPECT_TRUE(form.MenuItem(0)->isEnabled());
    EXPECT_FALSE(form.MenuItem(0)->isChecked());
    EXPECT_FALSE(form.MenuItem(1)->isEnabled());
    EXPECT_FALSE(form.MenuItem(2)->isEnabled());
}

// With no registered site the rectangle still follows the drag, and the
// drop floats the form where the rectangle was; a window built as
// Halvane's are is never dragged by its client area at all.
TEST_F(DockDrag, DropOverNoSiteMovesADockableFormOnly) {
    struct TCase {
        const char* name;
        uint32_t options;
        bool drags;
    };
    const TCase cases[] = {
        {"dockable", DockableOptions, true},
        {"dockable with Halvane's options", HalvaneOptions | afDockable, true},
        {"Halvane's windows", HalvaneOptions, false},
    };
    // Each case builds its own form, so the counters start from zero.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(DockSiteCount(), 0);
        TDockForm form(c.options);
        ShowAll({&form});
        const QRect floatRect = form.FloatRect();
        const QPoint press(30, 40);
        const QPoint pressGlobal = form.mapToGlobal(press);
        // The first move is 20 pixels in all, enough to pass the usual drag distance of 10,
        // because the image is expected from that move on. The last one is also the drop point.
        const QPoint moves[] = {pressGlobal + QPoint(10, 10), pressGlobal + QPoint(-200, 50),
                                pressGlobal + QPoint(-120, -90)};
        QTest::mousePress(&form, Qt::LeftButton, {}, press);
        for (const QPoint& cursor : moves) {
            MoveTo(&form, cursor);
            QWidget* image = ImageWindow();
            if (!c.drags) {
                EXPECT_EQ(image, nullptr);
                // The remaining moves are still made, to see that a later one does not start a
                // drag either.
                continue;
            }
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->geometry(), floatRect.translated(cursor - pressGlobal));
        }
        QTest::mouseRelease(&form, Qt::LeftButton, {}, form.mapFromGlobal(moves[2]));
        // Gives a redock posted by mistake the chance to arrive; otherwise the zero below would
        // prove nothing.
        QCoreApplication::processEvents();
        EXPECT_EQ(ImageWindow(), nullptr);
        EXPECT_EQ(form.Redocks, 0);
        EXPECT_TRUE(form.Floating());
        if (c.drags) {
            EXPECT_EQ(form.StartDocks, 1);
            ASSERT_EQ(form.EndDocks.size(), 1u);
            EXPECT_EQ(form.EndDocks[0].target, nullptr);
            EXPECT_EQ(form.frameGeometry(), floatRect.translated(moves[2] - pressGlobal));
        } else {
            EXPECT_EQ(form.StartDocks, 0);
            EXPECT_TRUE(form.EndDocks.empty());
            EXPECT_EQ(form.frameGeometry(), floatRect);
        }
    }
}

// A docked form dragged out floats at the rectangle, also when dropped over
// a site: EndDrag posts nothing for a form that is docked.
TEST_F(DockDrag, ADockedFormDraggedOutFloatsAtTheRectangle) {
    TSite site;
    TDockForm form;
    RegisterDockSite(&site);
    ShowAll({&site, &form});
    const QRect floatRect = form.FloatRect();
    form.ShowDocked(&site, TAlign::alLeft);
    ASSERT_FALSE(form.Floating());
    const QPoint press(20, 20);
    const QPoint pressGlobal = form.mapToGlobal(press);
    const QPoint drop = site.mapToGlobal(QPoint(60, 90));  // still over the site
    QTest::mousePress(&form, Qt::LeftButton, {}, press);
    // Both moves stay over the site, this one at (70, 100), which is why two DockOver calls are
    // expected below.
    MoveTo(&form, pressGlobal + QPoint(0, 30));
    MoveTo(&form, drop);
    // Worked through: the docked form's corner is at (50, 50), the press at (70, 70) and the drop
    // at (110, 140), so the rectangle's corner is at (90, 120). Its size is the floating frame's,
    // not the docked form's.
    const QRect expected(site.mapToGlobal(QPoint(0, 0)) + drop - pressGlobal, floatRect.size());
    ASSERT_NE(ImageWindow(), nullptr);
    EXPECT_EQ(ImageWindow()->geometry(), expected);
    EXPECT_EQ(site.Overs.size(), 2u);
    QTest::mouseRelease(&form, Qt::LeftButton, {}, form.mapFromGlobal(drop));
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.Floating());
    EXPECT_EQ(form.frameGeometry(), expected);
    EXPECT_EQ(form.Redocks, 0);
    // The one entry comes from the drop; docking with ShowDocked above reported no FormEndDock.
    ASSERT_EQ(form.EndDocks.size(), 1u);
    EXPECT_EQ(form.EndDocks[0].target, nullptr);
    // A user-floated form shows where it floats.
    form.ShowForm();
    EXPECT_TRUE(form.Floating());
}

// Delivers the event straight to the form, past the platform's input path, so that a test can
// claim a button state that does not match the buttons QTest has pressed.
void SendMouse(QWidget& form, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
    const QPointF at(25, 25);
    QMouseEvent event(type, at, form.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&form, &event);
}

// A drag can end without a drop: the rectangle goes, the form stays where
// it is and records no dock drag, and its floating size is recorded again.
TEST_F(DockDrag, ACancelledDragLeavesTheFormWhereItIs) {
    struct TCase {
        const char* name;
        void (*cancel)(TDockForm& form);
    };
    const TCase cases[] = {
        {"Escape", [](TDockForm& form) { QTest::keyClick(&form, Qt::Key_Escape); }},
        {"the form is hidden", [](TDockForm& form) { form.hide(); }},
        // The release went to someone else (a popup, a grab).
        {"a move without the button, with mouse tracking",
         [](TDockForm& form) {
             // Qt does not pass on moves without a pressed button to a widget that has mouse
             // tracking off, so the form would not see the next event.
             form.setMouseTracking(true);
             SendMouse(form, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
         }},
        {"a new press",
         [](TDockForm& form) { SendMouse(form, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TSite site;
        TDockForm form;
        RegisterDockSite(&site);
        ShowAll({&site, &form});
        const QRect floatRect = form.FloatRect();
        const QPoint press(20, 20);
        const QPoint overSite = site.mapToGlobal(QPoint(5, 5));
        QTest::mousePress(&form, Qt::LeftButton, {}, press);
        MoveTo(&form, overSite);
        ASSERT_NE(ImageWindow(), nullptr);
        c.cancel(form);
        EXPECT_EQ(ImageWindow(), nullptr);
        // The release comes over the registered site, where a drag still alive would dock the
        // form. After a cancel it must have no effect.
        QTest::mouseRelease(&form, Qt::LeftButton, {}, form.mapFromGlobal(overSite));
        QCoreApplication::processEvents();
        EXPECT_TRUE(form.Floating());
        EXPECT_EQ(form.frameGeometry(), floatRect);
        EXPECT_EQ(form.Redocks, 0);
        EXPECT_TRUE(form.EndDocks.empty());

        // The next drag shows the floating size the form has now.
        form.show();
        // The show above is for the case that hid the form. The new size has to differ from the
        // old one, or the check of the rectangle could not tell a fresh size from a remembered
        // one.
        form.resize(180, 120);
        const QRect resized = form.FloatRect();
        ASSERT_NE(resized.size(), floatRect.size());
        QTest::mousePress(&form, Qt::LeftButton, {}, press);
        MoveTo(&form, form.mapToGlobal(press) + QPoint(20, 0));
        ASSERT_NE(ImageWindow(), nullptr);
        EXPECT_EQ(ImageWindow()->geometry(), resized.translated(20, 0));
        // The cancelled drag counts as started too, so this is the second.
        EXPECT_EQ(form.StartDocks, 2);
        QTest::mouseRelease(&form, Qt::LeftButton, {}, press + QPoint(20, 0));
    }
}

// Drives the drag object by hand, without mouse events: TargetSite is set directly and EndDrag
// called, which leaves only its own decision to post or not.
TEST_F(DockDrag, EndDragPostsRedockOnlyForAFloatingFormOverASite) {
    struct TCase {
        const char* name;
        bool overSite;
        bool docked;
        int redocks;
    };
    const TCase cases[] = {
        {"floating over a site", true, false, 1},
        {"docked over a site", true, true, 0},
        {"floating over no site", false, false, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TSite site;
        TDockForm form;
        ShowAll({&site, &form});
        if (c.docked) form.ShowDocked(&site, TAlign::alLeft);
        auto object = NewDragDockObject<TVcluDockObject>(&form);
        object->TargetSite = c.overSite ? &site : nullptr;
        object->EndDrag(nullptr, 0, 0);
        // Delivers only the redocks posted to this form, and at once, so the count is final
        // without waiting.
        QCoreApplication::sendPostedEvents(&form, WM_REDOCK);
        EXPECT_EQ(form.Redocks, c.redocks);
        // True for the last case alone. The first form was docked by its redock, and the docked
        // one stays docked, since EndDrag by itself does not float it.
        EXPECT_EQ(form.Floating(), !c.docked && c.redocks == 0);
    }
}

TEST_F(DockDrag, TheImageWindowLooksAsItShouldAndGoesWithItsObject) {
    TDockForm form;
    auto object = NewDragDockObject<TVcluDockObject>(&form);
    EXPECT_EQ(object->DragControl, &form);
    EXPECT_FALSE(object->GetEraseWhenMoving());
    QWidget* image = object->ImageForm.get();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->isWindow());
    EXPECT_EQ(image->parentWidget(), nullptr);
    EXPECT_FALSE(image->isVisible());
    EXPECT_EQ(image->size(), QSize(0, 0));
    EXPECT_EQ(image->windowType(), Qt::Tool);
    EXPECT_TRUE(image->windowFlags() & Qt::FramelessWindowHint);
    // An alpha of 100 out of 255, about 0.39.
    EXPECT_DOUBLE_EQ(image->windowOpacity(), 100.0 / 255.0);
    EXPECT_EQ(image->palette().color(QPalette::Window), QColor(96, 111, 151));

    // With no site registered the rectangle shows and nothing is targeted.
    ASSERT_EQ(DockSiteCount(), 0);
    object->DockRect = QRect(10, 20, 30, 40);
    object->DragPos = QPoint(15, 25);
    object->DrawDragDockImage();
    EXPECT_TRUE(image->isVisible());
    EXPECT_EQ(image->geometry(), QRect(10, 20, 30, 40));
    EXPECT_EQ(object->TargetSite, nullptr);
    object->EndDrag(nullptr, 15, 25);
    QCoreApplication::sendPostedEvents(&form, WM_REDOCK);
    EXPECT_EQ(form.Redocks, 0);

    // A QPointer becomes null when its object is destroyed, whereas image is left dangling by the
    // reset. The window has no parent, so it is the drag object that has to delete it.
    QPointer<QWidget> watch(image);
    object.reset();
    EXPECT_TRUE(watch.isNull());
}

TEST_F(DockDrag, SitesAreSearchedInOrderAndLeaveTheListWhenDestroyed) {
    TSite first;
    TSite second;  // at the same place
    QWidget host;
    host.setGeometry(300, 400, 200, 100);
    auto* strip = new TSite(&host, TAlign::alTop);
    // The strip has no height, yet it must be possible to drop on it: a top-aligned one is hit on
    // rows 0 to 3. From its origin, (99, 3) is inside and (0, 4) is already below.
    strip->setGeometry(0, 10, 100, 0);
    ShowAll({&first, &second, &host});
    RegisterDockSite(&first);
    RegisterDockSite(&second);
    // Registering again neither adds an entry nor moves the existing one to the end.
    RegisterDockSite(&first);  // listed once
    RegisterDockSite(strip);
    EXPECT_EQ(DockSites(), (std::vector<QWidget*>{&first, &second, strip}));
    EXPECT_EQ(DockSiteCount(), 3);

    TDockForm form;
    auto object = NewDragDockObject<TVcluDockObject>(&form);
    struct TCase {
        const char* name;
        QPoint cursor;
        QWidget* target;
    };
    const QPoint stripOrigin = strip->mapToGlobal(QPoint(0, 0));
    const TCase cases[] = {
        {"over both: the first", first.mapToGlobal(QPoint(5, 5)), &first},
        {"top strip, last row", stripOrigin + QPoint(99, 3), strip},
        {"below the strip", stripOrigin + QPoint(0, 4), nullptr},
        {"over none", QPoint(700, 10), nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One object serves all the cases, so the rows that expect nullptr also show that a draw
        // clears the target found before.
        object->DragPos = c.cursor;
        object->DrawDragDockImage();
        EXPECT_EQ(object->TargetSite, c.target);
    }
    EXPECT_TRUE(second.Overs.empty()) << "a later site was looked at";

    RemoveDockSite(&first);
    // The first site is still on the screen at this same place; being off the list is enough for
    // the search to pass it over.
    object->DragPos = second.mapToGlobal(QPoint(5, 5));
    object->DrawDragDockImage();
    EXPECT_EQ(object->TargetSite, &second);
    // Destroying a site takes it off the list without a call to RemoveDockSite.
    delete strip;
    EXPECT_EQ(DockSites(), (std::vector<QWidget*>{&second}));
    RemoveDockSite(&second);
    RemoveDockSite(&second);  // not listed: nothing happens
    EXPECT_EQ(DockSiteCount(), 0);
}

// Dock with no last site, or with a last site that has been destroyed since,
// shows the form where it floats.
TEST_F(DockDrag, DockWithoutALiveLastSiteShowsTheFormFloating) {
    TDockForm form;
    form.MenuItem(1)->trigger();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.Floating());
    {
        TSite site;
        ShowAll({&site});
        form.ShowDocked(&site, TAlign::alLeft);
        ASSERT_EQ(form.parentWidget(), &site);
        // The form outlives this block, so it must leave the site before the site is destroyed and
        // deletes its children. The form has by then been docked there, which makes this its last
        // site.
        form.Undock();
        ASSERT_TRUE(form.Floating());
        // Hidden so that the visibility checked below can only come from the Dock item.
        form.hide();
    }
    form.MenuItem(1)->trigger();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.Floating());
}

TEST_F(DockDrag, TheMenuCaptionsAreTheSameInEveryLanguage) {
    for (const char* code : {"en", "it", "de"}) {
        SCOPED_TRACE(code);
        // Set before the form is built, so that its menu is created under this language.
        halvane_test::LanguageScope language(code);
        TDockForm form;
        QStringList texts;
        for (QAction* action : form.PopupMenu()->actions()) texts << action->text();
        EXPECT_EQ(texts, (QStringList{"Dockable", "Dock", "Undock"}));
    }
}

}  // namespace
