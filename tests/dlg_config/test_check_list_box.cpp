// The check-list box of the process list: sorting, check marks and their
// signal, the update bracket, the item height and the column layout.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include "dlg_config/check_list_box.h"

namespace {

// Exposes the view's item options to find where a check box is drawn.
class ProbedCheckListBox : public TCheckListBox {
public:
    QPoint CheckBoxCentre(int row) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = visualItemRect(item(row));
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        option.checkState = item(row)->checkState();
        return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this).center();
    }
};

QStringList Texts(const TCheckListBox& list) {
    QStringList texts;
    for (int row = 0; row < list.Count(); ++row) texts << list.Text(row);
    return texts;
}

TEST(CheckListBox, KeepsItsItemsSortedWithoutRegardToLetterCase) {
    TCheckListBox list;
    for (const char* text : {"svchost (904)", "Xorg (10)", "bash (7)", "svchost (688)", "a(b) (12)"})
        list.Add(text);
    EXPECT_EQ(Texts(list),
              (QStringList{"a(b) (12)", "bash (7)", "svchost (688)", "svchost (904)", "Xorg (10)"}));
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(list.Add("c (1)"), 2) << "Add answers the row it took";
    EXPECT_EQ(list.Text(99), QString());
    EXPECT_EQ(list.Text(-1), QString());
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
    EXPECT_FALSE(list.Checked(7));
    EXPECT_FALSE(list.Checked(-1));
}

TEST(CheckListBox, SignalsEveryChangeOfACheckMarkByCode) {
    TCheckListBox list;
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
    list.item(0)->setText("c (3)");
    EXPECT_EQ(toggled.count(), 3) << "a text change is no toggle";
    list.Clear();
    EXPECT_EQ(toggled.count(), 3);
}

TEST(CheckListBox, SpaceKeyAndClickOnTheBoxToggleAndSignal) {
    ProbedCheckListBox list;
    list.resize(300, 120);
    list.Add("a (1)");
    list.Add("b (2)");
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QSignalSpy toggled(&list, &TCheckListBox::checkToggled);

    list.setFocus();
    list.SetItemIndex(1);
    QTest::keyClick(list.viewport(), Qt::Key_Space);
    EXPECT_TRUE(list.Checked(1));
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_EQ(toggled.at(0).at(0).toInt(), 1);

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.CheckBoxCentre(0));
    EXPECT_TRUE(list.Checked(0));
    ASSERT_EQ(toggled.count(), 2);
    EXPECT_EQ(toggled.at(1).at(0).toInt(), 0);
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
    EXPECT_GT(list.gridSize().width(), 202 + 50);
}

}  // namespace
