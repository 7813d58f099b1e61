// TNumberLabel: a label of the countdown's large numbers, sized to its text.
// Its text changes every second, and drawing it through the text engine
// blends each 56 px glyph anew every time. So each digit is drawn once by
// the label's own text drawing, at each place it takes counted from the
// right edge (the text is right-aligned), and later paints copy those
// pixels back: the same picture for a fraction of the work.
#pragma once

#include <QColor>
#include <QImage>
#include <QLabel>
#include <map>
#include <utility>

class TNumberLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // Sets the text and returns the label's width. The label is measured
    // again only when its number of digits changes (or its font's digits
    // differ in width); otherwise it keeps its width.
    int SetNumber(const QString& text);
    // Sizes the label to its text as it is: the form's text at start.
    void FitToText();
    // Whether the text shown is drawn from the kept digits.
    bool DrawsKeptDigits() const { return CellsCover(text()); }
    // Whether the label keeps its digits (the default); one that does not
    // paints as any label does, and holds no pixels for it.
    void SetKeepsDigits(bool keeps);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // One digit's pixels, the rows its ink touches; x is counted from the
    // text's right edge.
    struct TCell {
        QImage Image;
        int X = 0;
        int Y = 0;
    };
    // (place counted from the right, digit) -> its pixels.
    using TCellKey = std::pair<int, char16_t>;

    // Whether the digits' pixels can stand for the drawn text: every digit
    // has the same advance, its ink stays inside it, no pair of digits is
    // kerned, and the text lies in the label as one right-aligned line.
    bool DigitsSeparate();
    bool CellsCover(const QString& text) const;
    // Draws every digit once, at each place of a number as long as the one
    // shown, as the label draws its text, and keeps their pixels.
    void KeepDigits();
    void ForgetDigits();
    int RightEdge() const;
    double DigitLeft(int place) const;

    std::map<TCellKey, TCell> Cells;
    enum class TDigits { Unknown, Separate, Joined } Digits = TDigits::Unknown;
    double Advance = 0;
    // Whether the digits have one width in whole pixels; unknown until asked.
    enum class TWidths { Unknown, Even, Uneven } Widths = TWidths::Unknown;
    bool Painted = false;
    bool KeepsDigits = true;
    QColor CellColor;  // the colour the digits were drawn in
};
