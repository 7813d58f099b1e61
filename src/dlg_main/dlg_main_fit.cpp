#include "dlg_main/dlg_main_fit.h"

#include <QFontMetrics>
#include <QFrame>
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

TCountdownFit::TCountdownFit(const TControls& controls)
    : C(controls),
      FormWidth(controls.Window->width()),
      FormBarWidth(controls.PB_Progress->width()),
      FormButtonWidth(controls.BT_Abort->width()),
      FormLabelHeight(controls.LBL_TimeLeft->height()),
      FormWaitTop(controls.LBL_Wait->y()),
      FormWaitHeight(controls.LBL_Wait->height()) {}

void TCountdownFit::SetTimeLeftText(const QString& text) {
    FTimeLeftText = text;
    LayoutTimeLeft();
}

void TCountdownFit::SetAbortText(const QString& text) {
    FAbortText = text;
    LayoutAbort();
}

void TCountdownFit::LayoutTimeLeft() {
    QLabel* label = C.LBL_TimeLeft;
    label->ensurePolished();
    // The room beside the logo, up to the right edge of the bar.
    const int room = C.PB_Progress->x() + C.PB_Progress->width() - label->x();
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

void TCountdownFit::LayoutAbort() {
    QPushButton* button = C.BT_Abort;
    button->setText(FAbortText);
    button->ensurePolished();
    const int room = C.Window->width() - 2 * ButtonMargin;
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
    button->setGeometry((C.Window->width() - buttonWidth) / 2, button->y(), buttonWidth, button->height());
}

void TCountdownFit::SetWaitLine(const QString& text) {
    QLabel* label = C.LBL_Wait;
    label->ensurePolished();
    const bool fits = QFontMetrics(label->font()).horizontalAdvance(text) <= label->width();
    label->setWordWrap(!fits);
    // The dots stay on the line of the word they follow.
    label->setText(fits ? text
                        : QString(text).replace(QLatin1String(" ..."), QChar(0x00A0) + QLatin1String("...")));
    // The lines keep the middle of the one line, below the top of the panel's
    // texts: the numbers they stand in for are hidden meanwhile.
    const int height =
        fits ? FormWaitHeight : std::max(FormWaitHeight, label->heightForWidth(label->width()));
    const int top = std::max(C.LBL_TimeLeft->y(), FormWaitTop + (FormWaitHeight - height) / 2);
    label->setGeometry(label->x(), top, label->width(), height);
}

void TCountdownFit::FitToCount(int32_t seconds) {
    // The count only falls, so the group of numbers is widest at its start;
    // each digit is measured as the widest one, whatever the font.
    QLabel* numbers[] = {C.LBL_HrsV, C.LBL_MinV, C.LBL_SecV};
    QChar widest = QLatin1Char('0');
    int widestAdvance = 0;
    for (QLabel* label : numbers) label->ensurePolished();
    const QFontMetrics metrics(C.LBL_SecV->font());
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
        const int advance = metrics.horizontalAdvance(QChar(digit));
        if (advance > widestAdvance) {
            widestAdvance = advance;
            widest = QChar(digit);
        }
    }
    C.LBL_Sec->ensurePolished();
    const auto measure = [&](countdown::TNumber number, const std::string& text) {
        QLabel* label = numbers[static_cast<int>(number)];
        const QString saved = label->text();
        label->setText(QString(static_cast<int>(text.size()), widest));
        const int width = label->sizeHint().width();
        label->setText(saved);
        return width;
    };
    const int needed = countdown::GroupWidth(std::max(seconds, 0), C.LBL_Sec->sizeHint().width(), measure);
    SetExtraWidth(std::max(0, needed - FormBarWidth));
}

void TCountdownFit::SetExtraWidth(int extra) {
    if (extra == ExtraWidth) return;
    const int grow = extra - ExtraWidth;
    ExtraWidth = extra;
    const QPoint at = C.Window->pos();
    C.Window->setFixedSize(FormWidth + extra, C.Window->height());
    for (QWidget* widget : {static_cast<QWidget*>(C.PN_CountDown), static_cast<QWidget*>(C.PB_Progress),
                            static_cast<QWidget*>(C.LBL_Wait)})
        widget->resize(widget->width() + grow, widget->height());
    LayoutTimeLeft();
    LayoutAbort();
    // The window keeps its centre, within the screen.
    QRect moved(at.x() - grow / 2, at.y(), C.Window->frameGeometry().width(),
                C.Window->frameGeometry().height());
    if (QScreen* screen = C.Window->screen()) {
        const QRect area = screen->availableGeometry();
        if (moved.right() > area.right()) moved.moveRight(area.right());
        if (moved.left() < area.left()) moved.moveLeft(area.left());
    }
    C.Window->move(moved.topLeft());
}

void TCountdownFit::ShowWarning(const QString& text) {
    FWarningText = text;
    QLabel* label = C.LBL_Warning;
    QWidget* window = C.Window;
    if (!label->isVisibleTo(window)) BaseHeight = window->height();
    if (text.isEmpty()) {
        if (label->isVisibleTo(window)) window->setFixedSize(window->width(), BaseHeight);
        label->hide();
        return;
    }
    // Under the button, as wide as the panel; the countdown stays as it is.
    label->setText(text);
    const int width = C.PN_CountDown->width();
    const int top = C.BT_Abort->geometry().bottom() + 1 + C.PN_CountDown->y();
    const int textHeight = label->heightForWidth(width);
    label->setGeometry(C.PN_CountDown->x(), top, width, textHeight);
    label->show();
    window->setFixedSize(window->width(), top + textHeight + C.PN_CountDown->y());
}

void TCountdownFit::RefitWarning() {
    if (C.LBL_Warning->isVisibleTo(C.Window)) ShowWarning(FWarningText);
}
