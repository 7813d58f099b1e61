// The countdown window fits what it is given: the label wraps onto a second
// line and is elided beyond it, the button grows to its text, and the window
// widens for a count whose numbers would not fit over the progress bar.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTextLayout>
#include <algorithm>
#include <string>

#include "dlg_main/countdown_display.h"
#include "dlg_main/dlg_main.h"

namespace {

constexpr int LabelLines = 2;
// The gap between the button and the window's sides it may grow into.
constexpr int ButtonMargin = 8;

// The text in lines of at most `width` pixels, broken between words where
// it can and anywhere where it must (a path, a long word).
QStringList WrapText(const QString& text, const QFont& font, int width) {
    QString flat = text;
    flat.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(flat, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << flat.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    for (QString& line : lines) {
        line.remove(QChar::LineSeparator);
        // The blank a line was broken at is not drawn.
        while (!line.isEmpty() && line.back().isSpace()) line.chop(1);
    }
    return lines;
}

// The text without its mnemonic markers ("&Abort" reads "Abort").
QString WithoutMnemonic(QString text) {
    for (int i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('&')) text.remove(i, 1);  // "&&" keeps one '&'
    return text;
}

}  // namespace

void TDlgMain::SetTimeLeftText(const QString& text) {
    FTimeLeftText = text;
    LayoutTimeLeft();
}

void TDlgMain::SetAbortText(const QString& text) {
    FAbortText = text;
    LayoutAbort();
}

void TDlgMain::LayoutTimeLeft() {
    QLabel* label = LBL_TimeLeft;
    label->ensurePolished();
    // The room beside the logo, up to the right edge of the bar.
    const int room = PB_Progress->x() + PB_Progress->width() - label->x();
    const QFontMetrics metrics(label->font());
    QStringList lines = WrapText(FTimeLeftText, label->font(), room);
    const bool elided = lines.size() > LabelLines;
    if (elided) {
        // The second line takes the rest of the text, ending in an ellipsis.
        QString rest = FTimeLeftText;
        rest.replace(QLatin1Char('\n'), QLatin1Char(' '));
        const int start = static_cast<int>(lines[0].size());
        lines = QStringList{lines[0], metrics.elidedText(rest.mid(start).trimmed(), Qt::ElideRight, room)};
    }
    label->setText(lines.join(QLatin1Char('\n')));
    label->setToolTip(elided ? FTimeLeftText : QString());
    label->setAccessibleName(FTimeLeftText);
    const QSize hint = label->sizeHint();
    label->resize(std::min(hint.width(), room), std::max(hint.height(), FormLabelHeight));
    // A second line reaches into the top of the number labels, which paint
    // their own background: the label is painted after them.
    label->raise();
}

void TDlgMain::LayoutAbort() {
    QPushButton* button = BT_Abort;
    button->setText(FAbortText);
    button->ensurePolished();
    const int room = width() - 2 * ButtonMargin;
    const int wanted = std::max(FormButtonWidth, button->sizeHint().width());
    const bool elided = wanted > room;
    if (elided) {
        // The frame and padding the style puts around the text stay; the
        // text itself is shortened to what is left.
        const QFontMetrics metrics(button->font());
        const int padding =
            button->sizeHint().width() - metrics.horizontalAdvance(WithoutMnemonic(FAbortText));
        button->setText(metrics.elidedText(FAbortText, Qt::ElideRight, room - padding, Qt::TextShowMnemonic));
    }
    button->setToolTip(elided ? WithoutMnemonic(FAbortText) : QString());
    button->setAccessibleName(elided ? WithoutMnemonic(FAbortText) : QString());
    const int buttonWidth = std::min(wanted, room);
    button->setGeometry((width() - buttonWidth) / 2, button->y(), buttonWidth, button->height());
}

void TDlgMain::FitToCount(int32_t seconds) {
    // The count only falls, so the group of numbers is widest at its start;
    // each digit is measured as the widest one, whatever the font.
    QLabel* numbers[] = {LBL_HrsV, LBL_MinV, LBL_SecV};
    QChar widest = QLatin1Char('0');
    int widestAdvance = 0;
    for (QLabel* label : numbers) label->ensurePolished();
    const QFontMetrics metrics(LBL_SecV->font());
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
        const int advance = metrics.horizontalAdvance(QChar(digit));
        if (advance > widestAdvance) {
            widestAdvance = advance;
            widest = QChar(digit);
        }
    }
    LBL_Sec->ensurePolished();
    const auto measure = [&](countdown::TNumber number, const std::string& text) {
        QLabel* label = numbers[static_cast<int>(number)];
        const QString saved = label->text();
        label->setText(QString(static_cast<int>(text.size()), widest));
        const int width = label->sizeHint().width();
        label->setText(saved);
        return width;
    };
    const int needed = countdown::GroupWidth(std::max(seconds, 0), LBL_Sec->sizeHint().width(), measure);
    SetExtraWidth(std::max(0, needed - FormBarWidth));
}

void TDlgMain::SetExtraWidth(int extra) {
    if (extra == ExtraWidth) return;
    const int grow = extra - ExtraWidth;
    ExtraWidth = extra;
    const QPoint at = pos();
    setFixedSize(FormWidth + extra, height());
    for (QWidget* widget : {static_cast<QWidget*>(PN_CountDown), static_cast<QWidget*>(PB_Progress),
                            static_cast<QWidget*>(LBL_Wait)})
        widget->resize(widget->width() + grow, widget->height());
    LayoutTimeLeft();
    LayoutAbort();
    // The window keeps its centre, within the screen.
    QRect moved(at.x() - grow / 2, at.y(), frameGeometry().width(), frameGeometry().height());
    if (QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        if (moved.right() > area.right()) moved.moveRight(area.right());
        if (moved.left() < area.left()) moved.moveLeft(area.left());
    }
    move(moved.topLeft());
}
