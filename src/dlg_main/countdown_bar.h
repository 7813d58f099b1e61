// TCountdownBar: the countdown window's progress bar. Its percentage text is
// hidden, so it is never formatted: QProgressBar asks for the text at every
// change of value, to decide whether the bar needs a repaint.
#pragma once

#include <QProgressBar>

class TCountdownBar : public QProgressBar {
    Q_OBJECT
public:
    using QProgressBar::QProgressBar;

    QString text() const override;
};
