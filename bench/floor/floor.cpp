// One window whose label counts down once a second: the least a countdown
// window can cost, measured beside Halvane and the peer.
#include <QApplication>
#include <QLabel>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int secondsLeft = 3600;
    QLabel label;
    label.setWindowTitle(QStringLiteral("floor"));
    label.setMinimumSize(240, 80);
    label.setAlignment(Qt::AlignCenter);
    auto show = [&] { label.setText(QString::number(secondsLeft) + QStringLiteral(" s")); };
    show();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (--secondsLeft <= 0) app.quit();
        show();
    });
    timer.start(1000);
    label.show();
    return app.exec();
}
