#include "dlg_main/number_label.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace {

bool AllDigits(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Whether every pair of digits sits unkerned, a whole advance apart: one
// line of all the numbers from 00 to 99 (every pair is one of them) is laid
// out once, and each digit must start where the advances before it end.
bool NoDigitPairKerned(const QFont& font, double advance) {
    QString all;
    for (char16_t tens = u'0'; tens <= u'9'; ++tens)
        for (char16_t units = u'0'; units <= u'9'; ++units) all += QString(QChar(tens)) + QChar(units);
    QTextLayout layout(all, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    const bool laidOut = line.isValid();
    if (laidOut) line.setNumColumns(static_cast<int>(all.size()));
    layout.endLayout();
    if (!laidOut || line.textLength() != all.size()) return false;
    for (int i = 1; i <= all.size(); ++i)
        if (line.cursorToX(i) != i * advance) return false;
    return true;
}

// Whether every digit has the same width in whole pixels (tabular figures,
// as Tahoma's and DejaVu Sans's): a number's width then depends on its
// number of digits alone.
bool EvenWidths(const QFontMetrics& metrics) {
    const int width = metrics.horizontalAdvance(QLatin1Char('0'));
    for (char digit = '1'; digit <= '9'; ++digit)
        if (metrics.horizontalAdvance(QLatin1Char(digit)) != width) return false;
    return true;
}

}  // namespace

int TNumberLabel::SetNumber(const QString& text) {
    const QString old = this->text();
    if (text == old) return width();
    setText(text);
    if (Widths == TWidths::Unknown) Widths = EvenWidths(fontMetrics()) ? TWidths::Even : TWidths::Uneven;
    if (text.size() != old.size() || Widths == TWidths::Uneven) FitToText();
    // The first display paints as any label does: nothing is kept before
    // the window has been drawn, so the start pays nothing for it.
    if (KeepsDigits && Painted && isVisible() && !CellsCover(text)) KeepDigits();
    return width();
}

void TNumberLabel::SetKeepsDigits(bool keeps) {
    KeepsDigits = keeps;
    if (!keeps) ForgetDigits();
}

void TNumberLabel::FitToText() {
    ensurePolished();
    resize(sizeHint().width(), height());
}

int TNumberLabel::RightEdge() const {
    const QRect contents = contentsRect();
    return contents.x() + contents.width();
}

double TNumberLabel::DigitLeft(int place) const {
    return RightEdge() - place * Advance;
}

bool TNumberLabel::DigitsSeparate() {
    if (Digits == TDigits::Unknown) {
        const QFontMetricsF metrics(font());
        Advance = metrics.horizontalAdvance(QLatin1Char('0'));
        bool separate = Advance >= 4;
        // A pixel to spare on each side: antialiasing reaches the pixel
        // beside the ink, and the borders between digits are rounded.
        for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
            const QRectF ink = metrics.boundingRect(QChar(digit));
            if (metrics.horizontalAdvance(QChar(digit)) != Advance || ink.left() < 1 ||
                ink.right() > Advance - 1)
                separate = false;
        }
        // Kerning between two digits would move them from their places.
        separate = separate && NoDigitPairKerned(font(), Advance);
        Digits = separate ? TDigits::Separate : TDigits::Joined;
    }
    const QBrush background = palette().brush(backgroundRole());
    return Digits == TDigits::Separate && autoFillBackground() && background.style() == Qt::SolidPattern &&
           background.color().alpha() == 255 && frameWidth() == 0 && margin() == 0 && indent() <= 0 &&
           (alignment() & Qt::AlignRight) && !wordWrap() && layoutDirection() == Qt::LeftToRight &&
           devicePixelRatioF() == 1.0;
}

bool TNumberLabel::CellsCover(const QString& text) const {
    if (Digits != TDigits::Separate || !AllDigits(text) || CellColor != palette().color(foregroundRole()))
        return false;
    const int count = static_cast<int>(text.size());
    for (int i = 0; i < count; ++i)
        if (Cells.count({count - 1 - i, text[i].unicode()}) == 0) return false;
    return true;
}

void TNumberLabel::KeepDigits() {
    const QString shown = text();
    if (!AllDigits(shown) || !DigitsSeparate()) return;
    const int count = static_cast<int>(shown.size());
    bool missing = false;
    for (int place = 0; place < count; ++place)
        missing |= Cells.count({place, shown[count - 1 - place].unicode()}) == 0;
    if (!missing) return;
    if (CellColor != palette().color(foregroundRole())) ForgetDigits();
    CellColor = palette().color(foregroundRole());

    // Every digit at every place of a number this long, in one picture: a
    // band for each digit, drawn as the label draws its text.
    const QRgb background = palette().color(backgroundRole()).rgb();
    const int bandHeight = height();
    QImage drawn(width(), 10 * bandHeight, QImage::Format_RGB32);
    drawn.fill(background);
    {
        QPainter painter(&drawn);
        painter.setFont(font());
        const int flags = static_cast<int>(alignment()) | Qt::TextForceLeftToRight;
        for (int digit = 0; digit < 10; ++digit)
            style()->drawItemText(&painter, contentsRect().translated(0, digit * bandHeight), flags,
                                  palette(), isEnabled(), QString(count, QChar(u'0' + digit)),
                                  foregroundRole());
    }
    const int right = RightEdge();
    for (int place = 0; place < count; ++place) {
        const int left = std::max(0, static_cast<int>(std::floor(DigitLeft(place + 1) + 0.5)));
        const int end = std::min(width(), static_cast<int>(std::floor(DigitLeft(place) + 0.5)));
        for (int digit = 0; digit < 10; ++digit) {
            const TCellKey key{place, static_cast<char16_t>(u'0' + digit)};
            if (Cells.count(key) != 0) continue;
            // Only the rows the ink touches; the label's own background
            // fill gives the rest.
            int top = bandHeight, bottom = -1;
            for (int y = 0; y < bandHeight; ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(drawn.constScanLine(digit * bandHeight + y));
                for (int x = left; x < end; ++x)
                    if (row[x] != background) {
                        top = std::min(top, y);
                        bottom = y;
                        break;
                    }
            }
            TCell cell;
            cell.X = left - right;
            cell.Y = top;
            if (bottom >= top && end > left)
                cell.Image = drawn.copy(left, digit * bandHeight + top, end - left, bottom - top + 1);
            Cells.emplace(key, std::move(cell));
        }
    }
}

void TNumberLabel::ForgetDigits() {
    Cells.clear();
}

void TNumberLabel::paintEvent(QPaintEvent* event) {
    const QString shown = text();
    if (!CellsCover(shown) || !DigitsSeparate()) {
        QLabel::paintEvent(event);
        Painted = true;
        return;
    }
    // The background is filled already; the digits go over it.
    QPainter painter(this);
    const int count = static_cast<int>(shown.size());
    const int right = RightEdge();
    for (int place = 0; place < count; ++place) {
        const TCell& cell = Cells.at({place, shown[count - 1 - place].unicode()});
        if (!cell.Image.isNull()) painter.drawImage(right + cell.X, cell.Y, cell.Image);
    }
}

void TNumberLabel::changeEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::FontChange:
            Digits = TDigits::Unknown;
            Widths = TWidths::Unknown;
            ForgetDigits();
            break;
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
        case QEvent::EnabledChange:
        case QEvent::LayoutDirectionChange:
            ForgetDigits();
            break;
        default:
            break;
    }
    QLabel::changeEvent(event);
}

void TNumberLabel::resizeEvent(QResizeEvent* event) {
    // The digits' rows depend on the height; their columns follow the right edge.
    if (event->size().height() != event->oldSize().height()) ForgetDigits();
    QLabel::resizeEvent(event);
}
