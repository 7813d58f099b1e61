// One message-bus connection of the platform driven by Qt's event loop,
// with socket notifiers and a timer. Dispatch runs the platform's callbacks.
#pragma once

#include <QObject>
#include <memory>

#include "platform/platform.h"

class QSocketNotifier;
class QTimer;

class TBusPump : public QObject {
public:
    explicit TBusPump(std::unique_ptr<platform::BusLink> link);

    platform::BusLink& Link() { return *link_; }
    bool Alive() const { return alive_; }

    // After a call on the link: dispatch soon, so it is written out and the
    // notifiers follow what the link waits for.
    void Kick();
    void Flush();

private:
    void Pump();

    std::unique_ptr<platform::BusLink> link_;
    QSocketNotifier* read_ = nullptr;
    QSocketNotifier* write_ = nullptr;
    QTimer* timeout_ = nullptr;
    bool kicked_ = false;
    bool alive_ = true;
};
