/*
 * Pairs two arrow buttons with a line edit someone else owns. A click on a button and an Up or
 * Down key caught by the event filter both end in the same step, which starts from the edit's text
 * and goes through the position setter, where the range is enforced and the text written back.
 */
#include "dlg_config/up_down.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QResizeEvent>
#include <QToolButton>
#include <algorithm>

#include "dlg_config/config_rules.h"

TUpDown::TUpDown(QWidget* parent) : QWidget(parent) {
    auto makeButton = [this](Qt::ArrowType arrow, int delta, const QString& name) {
        auto* button = new QToolButton(this);
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAccessibleName(name);
        connect(button, &QToolButton::clicked, this, [this, delta] { Step(delta); });
        return button;
    };
    FUp = makeButton(Qt::UpArrow, +1, QStringLiteral("Up"));
    FDown = makeButton(Qt::DownArrow, -1, QStringLiteral("Down"));
}

void TUpDown::SetAssociate(QLineEdit* edit) {
    if (FAssociate != nullptr) FAssociate->removeEventFilter(this);
    FAssociate = edit;
    if (FAssociate != nullptr) FAssociate->installEventFilter(this);
}

// A maximum below the minimum is raised to it, since std::clamp needs ordered bounds. The edit's
// text stays as it is until the next SetPosition.
void TUpDown::SetRange(int min, int max) {
    FMin = min;
    FMax = std::max(min, max);
    FPosition = std::clamp(FPosition, FMin, FMax);
}

void TUpDown::SetPosition(int position) {
    FPosition = std::clamp(position, FMin, FMax);
    const QString text = QString::number(FPosition);
    // Equal text is not set again, as setText would move the cursor and drop the undo history.
    if (FAssociate != nullptr && FAssociate->text() != text) FAssociate->setText(text);
}

void TUpDown::Step(int delta) {
    // The edit may hold anything the user typed; a number outside the range
    // steps back into it, text that is no number steps from the last position.
    int64_t base = FPosition;
    if (FAssociate != nullptr)
        if (const auto typed = StrToInt(FAssociate->text().toStdU16String())) base = *typed;
    // Added in 64 bits, so a step from the largest int cannot overflow before the clamp. In 0 to
    // 100, a typed 250 gives 100 in either direction.
    SetPosition(static_cast<int>(std::clamp<int64_t>(base + delta, FMin, FMax)));
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FAssociate && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? +1 : -1);
            // Consumed here, so the edit does not handle the key as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TUpDown::resizeEvent(QResizeEvent* event) {
    const int upHeight = height() / 2;
    FUp->setGeometry(0, 0, width(), upHeight);
    // Takes the odd pixel: a height of 25 splits into 12 and 13.
    FDown->setGeometry(0, upHeight, width(), height() - upHeight);
    QWidget::resizeEvent(event);
}
