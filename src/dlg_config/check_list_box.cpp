#include "dlg_config/check_list_box.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <algorithm>

namespace {

// The parts of a "name (id)" text; no id for a text of another form.
struct ItemParts {
    QStringView name;
    std::optional<qulonglong> id;
};

ItemParts PartsOf(const QString& text) {
    const qsizetype open = text.lastIndexOf(u" (");
    if (open >= 0 && text.endsWith(u')')) {
        bool ok = false;
        const qulonglong id = QStringView(text).sliced(open + 2, text.size() - open - 3).toULongLong(&ok);
        if (ok) return {QStringView(text).first(open), id};
    }
    return {QStringView(text), std::nullopt};
}

// An unchecked, checkable item, ordered as a reader looks processes up: by
// name, letter case deciding only between names otherwise equal, then by id
// as a number, so that "bash (1519)" comes before "bash (12200)". Its
// description is asked for once, when it is first wanted.
class CheckListItem : public QListWidgetItem {
public:
    CheckListItem(const QString& text, const QVariant& tag, std::function<QString()> describe)
        : QListWidgetItem(text), describe_(std::move(describe)) {
        setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        setCheckState(Qt::Unchecked);
        if (tag.isValid()) setData(Qt::UserRole, tag);
    }

    bool operator<(const QListWidgetItem& other) const override {
        const QString mine = text(), theirs = other.text();
        const ItemParts a = PartsOf(mine), b = PartsOf(theirs);
        if (const int order = a.name.compare(b.name, Qt::CaseInsensitive)) return order < 0;
        if (const int order = a.name.compare(b.name, Qt::CaseSensitive)) return order < 0;
        if (a.id != b.id) return a.id < b.id;  // a name without an id first
        return mine < theirs;
    }

    QVariant data(int role) const override {
        if ((role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole) && describe_) {
            if (!described_) {
                description_ = describe_();
                described_ = true;
            }
            if (description_.isEmpty()) return {};
            // A tooltip that looks like markup would be read as markup: it is
            // converted from plain text, which also lets long lines wrap.
            if (role == Qt::ToolTipRole) return Qt::convertFromPlainText(description_, Qt::WhiteSpaceNormal);
            return description_;
        }
        return QListWidgetItem::data(role);
    }

private:
    std::function<QString()> describe_;
    mutable QString description_;
    mutable bool described_ = false;
};

// Items of the fixed height, drawn with their text fitted to their place.
class ItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(TCheckListBox::ItemHeight);
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem fitted = Prepared(option, index);
        fitted.text = ShownText(fitted);
        StyleOf(fitted)->drawControl(QStyle::CE_ItemViewItem, &fitted, painter, fitted.widget);
    }

    // The option as the delegate draws the item with, before its text is fitted.
    QStyleOptionViewItem Prepared(const QStyleOptionViewItem& option, const QModelIndex& index) const {
        QStyleOptionViewItem prepared(option);
        initStyleOption(&prepared, index);
        return prepared;
    }

    static QString ShownText(const QStyleOptionViewItem& prepared) {
        const QStyle* style = StyleOf(prepared);
        // The style keeps a margin on either side of the text.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, prepared.widget) + 1;
        const QRect place = style->subElementRect(QStyle::SE_ItemViewItemText, &prepared, prepared.widget);
        return FitItemText(prepared.text, prepared.fontMetrics, place.width() - 2 * margin);
    }

    static QRect CheckBoxRect(const QStyleOptionViewItem& prepared) {
        return StyleOf(prepared)->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &prepared,
                                                 prepared.widget);
    }

private:
    static const QStyle* StyleOf(const QStyleOptionViewItem& option) {
        return option.widget != nullptr ? option.widget->style() : QApplication::style();
    }
};

ItemDelegate* DelegateOf(const TCheckListBox* list) {
    return static_cast<ItemDelegate*>(list->itemDelegate());
}

}  // namespace

QString FitItemText(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width) return text;
    const ItemParts parts = PartsOf(text);
    if (!parts.id) return metrics.elidedText(text, Qt::ElideRight, width);
    const QString id = QStringView(text).sliced(parts.name.size()).toString();
    return metrics.elidedText(parts.name.toString(), Qt::ElideRight, width - metrics.horizontalAdvance(id)) +
           id;
}

void TCheckListBox::AnnounceCheck(int row) {
    // Qt tells a screen reader of the data change only; the item's check
    // state changes as well.
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface* table = list != nullptr ? list->tableInterface() : nullptr;
    if (table == nullptr) return;
    if (QAccessibleInterface* cell = table->cellAt(row, 0)) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(cell, changed);
        QAccessible::updateAccessibility(&event);
    }
}

TCheckListBox::TCheckListBox(QWidget* parent) : QListWidget(parent) {
    setSortingEnabled(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setItemDelegate(new ItemDelegate(this));
    // A check mark changes through the item's data, whoever changes it.
    connect(model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                if (!roles.isEmpty() && !roles.contains(Qt::CheckStateRole)) return;
                for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
                    AnnounceCheck(row);
                    emit checkToggled(row);
                }
            });
    // Qt makes no item current for a click on its check box: the item is
    // the one under the pointer, not the current one.
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { emit itemDoubleClickedAt(row(item), doubleClickOnCheckBox_); });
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

int TCheckListBox::Add(const QString& text, const QVariant& tag, std::function<QString()> describe) {
    auto* item = new CheckListItem(text, tag, std::move(describe));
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

QVariant TCheckListBox::Tag(int row) const {
    const QListWidgetItem* it = item(row);
    return it != nullptr ? it->data(Qt::UserRole) : QVariant();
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

QStyleOptionViewItem TCheckListBox::ItemOption(int row) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualItemRect(item(row));
    return DelegateOf(this)->Prepared(option, model()->index(row, 0));
}

QString TCheckListBox::ShownText(int row) const {
    if (item(row) == nullptr) return {};
    return ItemDelegate::ShownText(ItemOption(row));
}

int TCheckListBox::RowAt(const QPoint& at) const {
    const QListWidgetItem* it = itemAt(at);
    return it != nullptr ? row(it) : -1;
}

QRect TCheckListBox::CheckBoxRect(int row) const {
    if (item(row) == nullptr) return {};
    return ItemDelegate::CheckBoxRect(ItemOption(row));
}

bool TCheckListBox::OnCheckBox(int row, const QPoint& at) const {
    return CheckBoxRect(row).contains(at);
}

void TCheckListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    doubleClickOnCheckBox_ = OnCheckBox(RowAt(at), at);
    QListWidget::mouseDoubleClickEvent(event);
    doubleClickOnCheckBox_ = false;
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
