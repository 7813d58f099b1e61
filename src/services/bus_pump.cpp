/*
 * Runs a bus link from Qt's event loop. Readiness of its descriptor, its timeout and explicit
 * kicks all lead to Pump, which dispatches and then sets the write notifier and the timer from
 * what the link now reports.
 */
#include "services/bus_pump.h"

#include <QMetaObject>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>

TBusPump::TBusPump(std::unique_ptr<platform::BusLink> link) : link_(std::move(link)) {
    read_ = new QSocketNotifier(link_->Fd(), QSocketNotifier::Read, this);
    write_ = new QSocketNotifier(link_->Fd(), QSocketNotifier::Write, this);
    timeout_ = new QTimer(this);
    timeout_->setSingleShot(true);
    connect(read_, &QSocketNotifier::activated, this, &TBusPump::Pump);
    connect(write_, &QSocketNotifier::activated, this, &TBusPump::Pump);
    connect(timeout_, &QTimer::timeout, this, &TBusPump::Pump);
    Kick();
}

void TBusPump::Kick() {
    if (kicked_ || !alive_) return;
    kicked_ = true;
    // Queued, so Dispatch does not run inside the caller; several kicks before the next Pump make
    // one call.
    QMetaObject::invokeMethod(this, &TBusPump::Pump, Qt::QueuedConnection);
}

void TBusPump::Flush() {
    if (!alive_) return;
    link_->Flush();
    Kick();  // what the flush may have read waits in the link
}

void TBusPump::Pump() {
    // Cleared before Dispatch, so that a callback that kicks gets another pass.
    kicked_ = false;
    if (!alive_) return;
    if (!link_->Dispatch()) {
        // The bus has gone: stop watching it; calls on it fail quietly.
        alive_ = false;
        read_->setEnabled(false);
        write_->setEnabled(false);
        timeout_->stop();
        return;
    }
    // A descriptor is writable nearly all the time: watching it with nothing to write would spin
    // the event loop.
    write_->setEnabled(link_->WantsWrite());
    const int64_t timeout = link_->TimeoutMs();
    // Negative means no deadline. The cap of one day, 86400000 ms, fits the timer's int; waking
    // early just pumps again.
    if (timeout < 0)
        timeout_->stop();
    else
        timeout_->start(static_cast<int>(std::min<int64_t>(timeout, 24 * 3600 * 1000)));
}
