// A sorted check-list box with the operations the configuration dialog uses:
// an update bracket, item access by row, check marks and a column layout.
// Items are ordinary QListWidget items, so screen readers read them as such.
// Its items read "name (id)": they sort by name, then by id as a number, and
// a name too long for its column is cut short before the id, never the id.
#pragma once

#include <QListWidget>
#include <functional>

class TCheckListBox : public QListWidget {
    Q_OBJECT

public:
    static constexpr int ItemHeight = 18;

    explicit TCheckListBox(QWidget* parent = nullptr);

    // Between the outermost BeginUpdate and its EndUpdate the box does not
    // repaint; EndUpdate schedules a single repaint. Brackets may nest.
    void BeginUpdate();
    void EndUpdate();

    void Clear();
    // Adds an unchecked item at its sorted place and returns its row. The
    // tag stays with the item; describe, when given, gives the item's
    // description in plain text the first time a tooltip or a screen reader
    // asks for it.
    int Add(const QString& text, const QVariant& tag = {}, std::function<QString()> describe = {});
    int Count() const;
    QString Text(int row) const;  // empty for a row out of range
    QVariant Tag(int row) const;  // null for a row out of range or without a tag

    bool Checked(int row) const;  // false for a row out of range
    void SetChecked(int row, bool checked);

    // The current item's row, -1 when there is none.
    int ItemIndex() const;
    void SetItemIndex(int row);

    // Lays the items out top to bottom in that many columns, each a fraction
    // of the visible width; 0 or less: one column without wrapping.
    void SetColumns(int columns);
    int Columns() const { return columns_; }

    // The text an item is drawn with in its place: the whole text, or the
    // name cut short with "…" so that " (id)" stays whole.
    QString ShownText(int row) const;
    // The row at a point of the viewport, -1 for none; where an item's check
    // box is drawn, and whether a point lies on it.
    int RowAt(const QPoint& at) const;
    QRect CheckBoxRect(int row) const;  // empty for a row out of range
    bool OnCheckBox(int row, const QPoint& at) const;

signals:
    // A check mark changed: by a click on its box, the space key or by code.
    void checkToggled(int row);
    // A double-click on an item, with whether it landed on the item's check
    // box, which the first click of the pair has toggled already.
    void itemDoubleClickedAt(int row, bool onCheckBox);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void UpdateGrid();
    void AnnounceCheck(int row);
    QStyleOptionViewItem ItemOption(int row) const;

    int columns_ = 0;
    int updateDepth_ = 0;
    bool doubleClickOnCheckBox_ = false;
};

// The text of a "name (id)" item fitting width pixels of metrics: the whole
// text when it fits, else the name cut with "…" and the " (id)" whole.
// Texts of another form are cut at their end.
QString FitItemText(const QString& text, const QFontMetrics& metrics, int width);
