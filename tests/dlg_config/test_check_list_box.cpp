// The check-list box of the process list: sorting, check marks and their
// signal, the update bracket, the item height and the column layout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>

#include "dlg_config/check_list_box.h"

namespace {

// Drives a TCheckListBox through its row-based calls and through simulated keys and clicks, and
// compares rows, check marks, signals and item rectangles with what is expected. Rows are
// positions after sorting, so an item added later can shift the row of an earlier one. Tests that
// need real geometry or input first size and show the list and wait until it is exposed. Each test
// builds its own list, so no state passes between them; FitItemText is also tested alone, with
// font metrics only.
QPoint CheckBoxCentre(const TCheckListBox& list, int row) {
    return list.CheckBoxRect(row).center();
}

// Reads the rows from top to bottom, so one comparison covers both the order and the number of
// items.
QStringList Texts(const TCheckListBox& list) {
    QStringList texts;
    for (int row = 0; row < list.Count(); ++row) texts << list.Text(row);
    return texts;
}

TEST(CheckListBox, KeepsItsItemsSortedWithoutRegardToLetterCase) {
    TCheckListBox list;
    // Added out of order on purpose. By character code the capital X would come before the small
    // letters; here Xorg must come last.
    for (const char* text : {"svchost (904)", "Xorg (10)", "bash (7)", "svchost (688)", "a(b) (12)"})
        list.Add(text);
    EXPECT_EQ(Texts(list),
              (QStringList{"a(b) (12)", "bash (7)", "svchost (688)", "svchost (904)", "Xorg (10)"}));
    EXPECT_EQ(list.Count(), 5);
    // The two items starting with a and b come before it, so the new item takes row 2, not the
    // last row.
    EXPECT_EQ(list.Add("c (1)"), 2) << "Add answers the row it took";
    // A row outside the list, on either side, answers an empty text.
    EXPECT_EQ(list.Text(99), QString());
    EXPECT_EQ(list.Text(-1), QString());
}

TEST(CheckListBox, SortsByNameThenByIdAsANumber) {
    TCheckListBox list;
    // The whole name is settled before the id is looked at, so Bash (3) precedes bash (2) in spite
    // of the larger id. Ids compare as numbers: 1519 comes before 12200, though as text 12200
    // would be first.
    for (const char* text :
         {"bash (12200)", "bash (1519)", "Bash (3)", "bash (2)", "bash-x (1)", "bash", "b (9)"})
        list.Add(text);
    // Letter case decides only between names otherwise equal; a text without
    // an id sorts as a name with none, before its own name's ids.
    EXPECT_EQ(Texts(list), (QStringList{"b (9)", "Bash (3)", "bash", "bash (2)", "bash (1519)",
                                        "bash (12200)", "bash-x (1)"}));
}

TEST(CheckListBox, KeepsATagWithEachItem) {
    TCheckListBox list;
    list.Add("b (2)", QVariant(20));
    list.Add("a (1)");
    list.Add("c (3)", QVariant(30));
    EXPECT_EQ(list.Tag(0), QVariant()) << "no tag";
    // b was added first and held row 0 until a was sorted in before it. A tag kept by row number
    // instead of with its item would now be found at the wrong row.
    EXPECT_EQ(list.Tag(1), QVariant(20)) << "the tag moves with its item";
    EXPECT_EQ(list.Tag(2), QVariant(30));
    // A row past the end answers the same invalid value as an item without a tag.
    EXPECT_EQ(list.Tag(3), QVariant());
}

TEST(CheckListBox, AsksForTheDescriptionOnceWhenItIsFirstWanted) {
    TCheckListBox list;
    int asked = 0;
    // Counts its calls, to show that adding does not run the function and that two roles asked for
    // in turn share one result.
    list.Add("a (1)", {}, [&asked] {
        ++asked;
        return QString("<i>a</i> & more");
    });
    list.Add("b (2)");
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(list.item(0)->data(Qt::AccessibleDescriptionRole).toString(), "<i>a</i> & more");
    // The tool tip holds the text escaped inside a paragraph, so Qt treats it as rich text and
    // still shows the angle brackets as typed. The accessible description stays plain.
    EXPECT_EQ(list.item(0)->data(Qt::ToolTipRole).toString(), "<p>&lt;i&gt;a&lt;/i&gt; &amp; more</p>");
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(list.item(1)->data(Qt::ToolTipRole).isValid());
}

TEST(FitItemText, CutsTheNameAndKeepsTheId) {
    const QFontMetrics metrics(QApplication::font());
    const QString longName = "gnome-session-binary-with-a-very-long-name (123456)";
    // Includes the blank before the parenthesis, since the ellipsis is expected to stand directly
    // before that blank.
    const QString id = " (123456)";
    // Widths are measured, not written as numbers, because they depend on the font. This one is
    // the exact limit: the text fits at full and must be cut at full - 1.
    const int full = metrics.horizontalAdvance(longName);
    const struct {
        const char* name;
        QString text;
        int width;
        QString expected;  // empty: cut, ending in the id
    } cases[] = {
        {"fits", "bash (1519)", 1000, "bash (1519)"},
        {"just_fits", longName, full, longName},
        {"one_pixel_short", longName, full - 1, {}},
        {"half", longName, full / 2, {}},
        {"only_the_id", longName, metrics.horizontalAdvance(id), id},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString fitted = FitItemText(c.text, metrics, c.width);
        // Where the cut falls depends on the font, so a cut text is checked by its ending and its
        // width only. At the width of the id alone there is no room for an ellipsis, and that row
        // names its result exactly.
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(fitted, c.expected);
            continue;
        }
        EXPECT_TRUE(fitted.endsWith(QString::fromUtf16(u"\u2026") + id)) << fitted.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(fitted), c.width);
    }
    // A text of another form is cut at its end.
    EXPECT_EQ(FitItemText("abcdefghijklmnopqrstuvwxyz", metrics, metrics.horizontalAdvance("abcdefghij")),
              metrics.elidedText("abcdefghijklmnopqrstuvwxyz", Qt::ElideRight,
                                 metrics.horizontalAdvance("abcdefghij")));
}

TEST(CheckListBox, ALongNameInItsColumnKeepsTheIdInView) {
    TCheckListBox list;
    list.resize(405, 114);
    list.SetColumns(2);
    list.Add("bash (7)");
    list.Add("a-process-with-a-name-far-too-long-for-its-column (123456)");
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // The long text was added second but sorts first; the checks on rows 0 and 1 below rest on
    // that.
    ASSERT_TRUE(list.Text(0).startsWith("a-process"));
    const QString shown = list.ShownText(0);
    EXPECT_TRUE(shown.endsWith(QString::fromUtf16(u"\u2026 (123456)"))) << shown.toStdString();
    EXPECT_LE(list.visualItemRect(list.item(0)).width(), list.viewport()->width() / 2);
    EXPECT_EQ(list.ShownText(1), "bash (7)");
    EXPECT_EQ(list.ShownText(5), "");
}

TEST(CheckListBox, ItemsAreCheckableAndStartUnchecked) {
    TCheckListBox list;
    list.Add("a (1)");
    list.Add("b (2)");
    const QListWidgetItem* item = list.item(0);
    EXPECT_TRUE(item->flags() & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(item->flags() & Qt::ItemIsEnabled);
    EXPECT_FALSE(item->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(list.Checked(0));
    list.SetChecked(1, true);
    EXPECT_FALSE(list.Checked(0));
    EXPECT_TRUE(list.Checked(1));
    list.SetChecked(1, false);
    EXPECT_FALSE(list.Checked(1));
    list.SetChecked(7, true);  // out of range: nothing happens
    // Shows that the call above stored nothing for a row that does not exist.
    EXPECT_FALSE(list.Checked(7));
    EXPECT_FALSE(list.Checked(-1));
}

TEST(CheckListBox, SignalsEveryChangeOfACheckMarkByCode) {
    TCheckListBox list;
    // Attached before the items are added, so that a signal sent while an item gets its first
    // check state would be counted.
    QSignalSpy toggled(&list, &TCheckListBox::checkToggled);
    list.Add("a (1)");
    list.Add("b (2)");
    EXPECT_EQ(toggled.count(), 0) << "adding is no toggle";
    list.SetChecked(1, true);
    list.SetChecked(1, true);  // unchanged: no signal
    list.SetChecked(0, true);
    list.SetChecked(1, false);
    ASSERT_EQ(toggled.count(), 3);
    EXPECT_EQ(toggled.at(0).at(0).toInt(), 1);
    EXPECT_EQ(toggled.at(1).at(0).toInt(), 0);
    EXPECT_EQ(toggled.at(2).at(0).toInt(), 1);
    // QListWidget reports a changed text through the same itemChanged signal as a changed check
    // state, so the list has to tell the two apart.
    list.item(0)->setText("c (3)");
    EXPECT_EQ(toggled.count(), 3) << "a text change is no toggle";
    // Row 0 is still checked here, and removing a checked item must not count as unchecking it.
    list.Clear();
    EXPECT_EQ(toggled.count(), 3);
}

TEST(CheckListBox, SpaceKeyAndClickOnTheBoxToggleAndSignal) {
    TCheckListBox list;
    list.resize(300, 120);
    list.Add("a (1)");
    list.Add("b (2)");
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QSignalSpy toggled(&list, &TCheckListBox::checkToggled);

    list.setFocus();
    // Space acts on the current item, so row 1 is made current first. The mouse click further down
    // goes by position alone.
    list.SetItemIndex(1);
    QTest::keyClick(list.viewport(), Qt::Key_Space);
    EXPECT_TRUE(list.Checked(1));
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_EQ(toggled.at(0).at(0).toInt(), 1);

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, CheckBoxCentre(list, 0));
    EXPECT_TRUE(list.Checked(0));
    ASSERT_EQ(toggled.count(), 2);
    EXPECT_EQ(toggled.at(1).at(0).toInt(), 0);
}

// As a real double-click comes: press, release, double-click, release.
void DoubleClick(QWidget* viewport, const QPoint& at) {
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
}

TEST(CheckListBox, DoubleClickNamesTheItemUnderThePointerAndWhetherOnItsBox) {
    TCheckListBox list;
    list.resize(300, 120);
    list.Add("a (1)");
    list.Add("b (2)");
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // Makes the other row current, so that a signal naming row 1 can only have taken it from the
    // pointer.
    list.SetItemIndex(0);
    QSignalSpy doubleClicks(&list, &TCheckListBox::itemDoubleClickedAt);

    const QPoint box = CheckBoxCentre(list, 1);
    EXPECT_TRUE(list.OnCheckBox(1, box));
    EXPECT_EQ(list.RowAt(box), 1);
    DoubleClick(list.viewport(), box);
    ASSERT_EQ(doubleClicks.count(), 1);
    EXPECT_EQ(doubleClicks.at(0).at(0).toInt(), 1) << "the item under the pointer, not the current one";
    EXPECT_TRUE(doubleClicks.at(0).at(1).toBool());
    // The box started unchecked, so of the two releases just one may toggle it; a second toggle
    // would leave it unchecked.
    EXPECT_TRUE(list.Checked(1)) << "the box's own click";
    EXPECT_EQ(list.ItemIndex(), 0) << "Qt makes no item current for a click on its box";

    const QRect text = list.visualItemRect(list.item(1));
    // Near the right end of the same row, well away from the check box, so only the second signal
    // argument should differ.
    const QPoint onText(text.right() - 10, text.center().y());
    EXPECT_FALSE(list.OnCheckBox(1, onText));
    DoubleClick(list.viewport(), onText);
    ASSERT_EQ(doubleClicks.count(), 2);
    EXPECT_EQ(doubleClicks.at(1).at(0).toInt(), 1);
    EXPECT_FALSE(doubleClicks.at(1).at(1).toBool());
    EXPECT_EQ(list.RowAt(QPoint(5, 110)), -1) << "below the items";
}

TEST(CheckListBox, ItemIndexIsTheCurrentRowOrMinusOne) {
    TCheckListBox list;
    EXPECT_EQ(list.ItemIndex(), -1);
    list.Add("a (1)");
    list.Add("b (2)");
    EXPECT_EQ(list.ItemIndex(), -1);
    list.SetItemIndex(1);
    EXPECT_EQ(list.ItemIndex(), 1);
    list.Clear();
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_EQ(list.Count(), 0);
}

TEST(CheckListBox, UpdateBracketsNestAndHoldRepaintsUntilTheOutermostEnd) {
    TCheckListBox list;
    list.BeginUpdate();
    list.BeginUpdate();
    EXPECT_FALSE(list.updatesEnabled());
    list.EndUpdate();
    EXPECT_FALSE(list.updatesEnabled());
    list.EndUpdate();
    EXPECT_TRUE(list.updatesEnabled());
    // If this took the nesting count below zero, the next BeginUpdate would only bring it back to
    // zero and repaints would stay on.
    list.EndUpdate();  // unbalanced: ignored
    list.BeginUpdate();
    EXPECT_FALSE(list.updatesEnabled());
    list.EndUpdate();
    EXPECT_TRUE(list.updatesEnabled());
}

TEST(CheckListBox, LaysItemsOutTopToBottomInTheGivenColumns) {
    struct Case {
        const char* name;
        QSize size;
        int columns;
    };
    const Case cases[] = {
        {"one_column", {405, 114}, 0},
        {"two_columns", {405, 114}, 2},
        {"three_columns", {606, 114}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCheckListBox list;
        list.resize(c.size);
        // The padded numbers make the sorted order equal to the order of adding, p00 to p19, so
        // item i is also row i.
        for (int i = 0; i < 20; ++i) list.Add(QString("p%1 (%2)").arg(i, 2, 10, QChar('0')).arg(i + 100));
        list.SetColumns(c.columns);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        QCoreApplication::processEvents();
        EXPECT_EQ(list.Columns(), c.columns);

        const QRect first = list.visualItemRect(list.item(0));
        const QRect second = list.visualItemRect(list.item(1));
        EXPECT_EQ(first.height(), TCheckListBox::ItemHeight);
        EXPECT_EQ(second.top(), first.top() + TCheckListBox::ItemHeight) << "the next item lies below";
        EXPECT_EQ(second.left(), first.left());
        // The number of whole items in one column, and so the index of the first item of the
        // second column. The assertion below makes sure that the 20 items reach that far.
        const int perColumn = list.viewport()->height() / TCheckListBox::ItemHeight;
        ASSERT_LT(perColumn, 20);
        const QRect wrapped = list.visualItemRect(list.item(perColumn));
        if (c.columns == 0) {
            EXPECT_EQ(wrapped.left(), first.left()) << "one column, no wrapping";
            EXPECT_FALSE(list.isWrapping());
        } else {
            const int columnWidth = list.viewport()->width() / c.columns;
            EXPECT_EQ(list.gridSize(), QSize(columnWidth, TCheckListBox::ItemHeight));
            EXPECT_EQ(wrapped.left(), first.left() + columnWidth) << "the column after the first";
            EXPECT_EQ(wrapped.top(), first.top());
        }
    }
}

TEST(CheckListBox, ColumnWidthFollowsTheWidth) {
    TCheckListBox list;
    list.resize(405, 114);
    list.SetColumns(2);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.resize(606, 114);
    QCoreApplication::processEvents();
    EXPECT_EQ(list.gridSize().width(), list.viewport()->width() / 2);
    // At the old width of 405 a column is at most 202 pixels wide, so passing 252 shows that the
    // grid was computed again.
    EXPECT_GT(list.gridSize().width(), 202 + 50);
}

}  // namespace
