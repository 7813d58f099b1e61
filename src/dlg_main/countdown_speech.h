// What a screen reader is told about the countdown window: one text for the
// time left, in words, in place of the separate number and unit labels, and
// the announcements of it. Qt 6.4 has no announcement event; Orca speaks an
// object of the notification role as it comes on screen, so the
// announcements are a notification label shown anew (hidden from sight,
// one pixel in a corner), and so is the warning under Abort.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

class QLabel;
class QWidget;

// The time left in words: "1 hour 9 minutes 26 seconds left".
QString TimeLeftWords(int32_t seconds);

class TCountdownSpeech : public QObject {
    Q_OBJECT

public:
    // window: the countdown window; timeLeft: the label that carries the
    // words (the seconds, always shown while counting); hidden: the labels
    // left out of the accessible tree; warning: the label under Abort.
    TCountdownSpeech(QWidget* window, QLabel* timeLeft, const std::vector<QWidget*>& hidden, QLabel* warning);
    ~TCountdownSpeech() override;

    // The time left in words, as the label carrying them is named; empty
    // before the first count.
    QString Words() const;

    // A new count on display; announced at the moments of
    // countdown::IsAnnounced, after time was added, and once the window is
    // first active.
    void Show(int32_t seconds);
    void TimeAdded() { AnnounceNext = true; }
    // The warning's text is the label's accessible name; a new text while
    // it is on screen is announced again.
    void ShowWarning(const QString& text);

    QLabel* AnnouncementLabel() const { return Announcement; }

protected:
    // The first announcement waits for the window's first activation: a
    // screen reader speaks the active window's objects only.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Announce(const QString& text);

    QWidget* Window;
    QLabel* TimeLeft;
    QLabel* Warning;
    QLabel* Announcement;
    int32_t Shown = -1;
    bool AnnounceNext = true;  // the first count is announced
    bool Activated = false;
};
