#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// An up-down spinner beside its own edit box: each step reads the number in
// the edit, moves it by one within the range and writes it back, so the edit
// may still hold any text the user typed. The Up and Down keys in the edit
// step it too.
class TUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TUpDown(QWidget* parent = nullptr);

    void SetAssociate(QLineEdit* edit);
    void SetRange(int min, int max);
    int Min() const { return FMin; }
    int Max() const { return FMax; }
    // The number last written or read, within the range.
    int Position() const { return FPosition; }
    void SetPosition(int position);
    // One step up (+1) or down (-1) from the associate's number.
    void Step(int delta);

    QToolButton* UpButton() const { return FUp; }
    QToolButton* DownButton() const { return FDown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* FUp = nullptr;
    QToolButton* FDown = nullptr;
    QLineEdit* FAssociate = nullptr;
    int FMin = 0, FMax = 100, FPosition = 0;
};
