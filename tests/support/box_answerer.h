// Answers the modal message boxes of a GUI test and records what they showed.
// Arm it before the code that shows the boxes: from a zero-delay timer it
// finds the active modal QMessageBox, records its caption, icon, text and
// owner, and presses OK (or the given button), then looks for the next.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace halvane_test {

struct AnsweredBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* owner = nullptr;
};

class BoxAnswerer {
public:
    // Answers up to `count` boxes with `button` while this object lives.
    explicit BoxAnswerer(int count = 1, QMessageBox::StandardButton button = QMessageBox::Ok)
        : remaining_(count), button_(button) {
        // The first look comes from a zero-delay timer; while no box is up
        // it looks again every few milliseconds rather than spinning.
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        if (remaining_ > 0) timer_.start();
    }
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    const std::vector<AnsweredBox>& boxes() const { return boxes_; }

private:
    void Poll() {
        timer_.setInterval(5);
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box == last_) return;
        last_ = box;
        boxes_.push_back({box->windowTitle(), box->text(), box->icon(), box->parentWidget()});
        if (QAbstractButton* answer = box->button(button_)) {
            answer->click();
        } else {
            box->reject();
        }
        if (--remaining_ <= 0) timer_.stop();
    }

    int remaining_;
    QMessageBox::StandardButton button_;
    QTimer timer_;
    QPointer<QMessageBox> last_;
    std::vector<AnsweredBox> boxes_;
};

}  // namespace halvane_test
