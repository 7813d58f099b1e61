#include "dlg_config/check_list_box.h"

#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// An unchecked, checkable item, ordered as a reader looks names up: letter
// case decides only between texts that are otherwise equal.
class CheckListItem : public QListWidgetItem {
public:
    explicit CheckListItem(const QString& text) : QListWidgetItem(text) {
        setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        setCheckState(Qt::Unchecked);
    }

    bool operator<(const QListWidgetItem& other) const override {
        const int order = text().compare(other.text(), Qt::CaseInsensitive);
        return order != 0 ? order < 0 : text() < other.text();
    }
};

class FixedHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(TCheckListBox::ItemHeight);
        return size;
    }
};

}  // namespace

TCheckListBox::TCheckListBox(QWidget* parent) : QListWidget(parent) {
    setSortingEnabled(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setItemDelegate(new FixedHeightDelegate(this));
    // A check mark changes through the item's data, whoever changes it.
    connect(model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                if (!roles.isEmpty() && !roles.contains(Qt::CheckStateRole)) return;
                for (int row = topLeft.row(); row <= bottomRight.row(); ++row) emit checkToggled(row);
            });
}

void TCheckListBox::BeginUpdate() {
    if (updateDepth_++ == 0) setUpdatesEnabled(false);
}

void TCheckListBox::EndUpdate() {
    if (updateDepth_ == 0) return;
    if (--updateDepth_ == 0) setUpdatesEnabled(true);  // schedules the one repaint
}

void TCheckListBox::Clear() {
    clear();
}

int TCheckListBox::Add(const QString& text) {
    auto* item = new CheckListItem(text);
    addItem(item);
    return row(item);
}

int TCheckListBox::Count() const {
    return count();
}

QString TCheckListBox::Text(int row) const {
    const QListWidgetItem* it = item(row);
    return it != nullptr ? it->text() : QString();
}

bool TCheckListBox::Checked(int row) const {
    const QListWidgetItem* it = item(row);
    return it != nullptr && it->checkState() == Qt::Checked;
}

void TCheckListBox::SetChecked(int row, bool checked) {
    if (QListWidgetItem* it = item(row)) it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

int TCheckListBox::ItemIndex() const {
    return currentRow();
}

void TCheckListBox::SetItemIndex(int row) {
    setCurrentRow(row);
}

void TCheckListBox::SetColumns(int columns) {
    columns_ = std::max(columns, 0);
    setWrapping(columns_ > 0);
    UpdateGrid();
}

void TCheckListBox::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    UpdateGrid();
}

void TCheckListBox::UpdateGrid() {
    if (columns_ > 0)
        setGridSize(QSize(std::max(1, viewport()->width() / columns_), ItemHeight));
    else
        setGridSize(QSize());
}
