// A sorted check-list box with the operations the configuration dialog uses:
// an update bracket, item access by row, check marks and a column layout.
// Items are ordinary QListWidget items, so screen readers read them as such.
#pragma once

#include <QListWidget>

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
    // Adds an unchecked item at its sorted place and returns its row.
    int Add(const QString& text);
    int Count() const;
    QString Text(int row) const;  // empty for a row out of range

    bool Checked(int row) const;  // false for a row out of range
    void SetChecked(int row, bool checked);

    // The current item's row, -1 when there is none.
    int ItemIndex() const;
    void SetItemIndex(int row);

    // Lays the items out top to bottom in that many columns, each a fraction
    // of the visible width; 0 or less: one column without wrapping.
    void SetColumns(int columns);
    int Columns() const { return columns_; }

signals:
    // A check mark changed: by a click on its box, the space key or by code.
    void checkToggled(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateGrid();

    int columns_ = 0;
    int updateDepth_ = 0;
};
