// The countdown window fits what it is given: the label wraps onto a second
// line and is elided beyond it, the button grows to its text, the window
// widens for a count whose numbers would not fit over the progress bar, and
// grows downwards for the warning under the button.
#pragma once

#include <QString>
#include <cstdint>

class QWidget;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

class TCountdownFit {
public:
    // The window's controls the fitting moves and sizes.
    struct TControls {
        QWidget* Window;
        QFrame* PN_CountDown;
        QProgressBar* PB_Progress;
        QLabel* LBL_TimeLeft;
        QLabel* LBL_Wait;
        QLabel* LBL_HrsV;
        QLabel* LBL_MinV;
        QLabel* LBL_SecV;
        QLabel* LBL_Sec;
        QPushButton* BT_Abort;
        QLabel* LBL_Warning;
    };
    // Takes the form's own sizes, which the fitting starts from.
    explicit TCountdownFit(const TControls& controls);

    // The caption of LBL_TimeLeft: wrapped onto a second line in the room
    // beside the logo; a longer text is elided, with the whole of it in the
    // tooltip and the accessible name.
    void SetTimeLeftText(const QString& text);
    const QString& TimeLeftText() const { return FTimeLeftText; }
    // The caption of BT_Abort: the button grows to fit it within the window,
    // centred; a text longer than the window is elided, with the whole of it
    // in the tooltip.
    void SetAbortText(const QString& text);
    const QString& AbortText() const { return FAbortText; }
    // The one line of LBL_Wait in its large font, centred; a text too wide
    // for it wraps onto more lines about the same middle.
    void SetWaitLine(const QString& text);
    // Widens the window beyond its form's width when a count of seconds
    // needs more room than the bar gives.
    void FitToCount(int32_t seconds);
    // Shows the text under the button, as wide as the panel; the window grows
    // to hold it. An empty text hides it and gives the height back.
    void ShowWarning(const QString& text);
    // Lays the warning shown out again, after the window has widened.
    void RefitWarning();

private:
    void SetExtraWidth(int extra);
    void LayoutTimeLeft();
    void LayoutAbort();

    TControls C;
    QString FTimeLeftText;
    QString FAbortText;
    QString FWarningText;
    int FormWidth;
    int FormBarWidth;
    int FormButtonWidth;
    int FormLabelHeight;
    int FormWaitTop;
    int FormWaitHeight;
    int ExtraWidth = 0;
    int BaseHeight = 0;  // the window's height without the warning
};
