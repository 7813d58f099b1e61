// The desktop service on the system's buses: the platform's BusLinks driven
// by Qt's event loop, with socket notifiers and a timer.
#include "dlg_main/desktop_power.h"

#include <unistd.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

#include "services/bus_pump.h"

namespace {

constexpr const char* LockWho = "Halvane";
// Given as the reason for both the system bus lock and the portal's lock.
constexpr const char* LockWhy = "Counting down to a scheduled power-off";

std::string Utf8(const std::u16string& text) {
    return QString::fromStdU16String(text).toStdString();
}

// Hears the wake from a suspend in the native events of the program's
// windows, where the system tells it there (Windows' WM_POWERBROADCAST).
class TResumeWatch final : public QAbstractNativeEventFilter {
public:
    // Needs a living application object, which is used unchecked here; Start tests for it before
    // making the watch.
    explicit TResumeWatch(std::function<void()> resumed) : Resumed(std::move(resumed)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~TResumeWatch() override {
        // The application object may be gone before this watch is, and then there is nothing to be
        // removed from.
        if (QCoreApplication::instance() != nullptr)
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    TResumeWatch(const TResumeWatch&) = delete;
    TResumeWatch& operator=(const TResumeWatch&) = delete;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override {
        if (platform::NativeResumeEvent(eventType.constData(), message)) Resumed();
        // False passes the event on to its usual handling, since this filter only listens.
        return false;
    }

private:
    std::function<void()> Resumed;
};

// Serves the window over two independent buses: suspend lock, shutdown and sleep signals and the
// power-off outlook on the system bus, notices and the portal's lock on the session bus. Requests
// are answered later through callbacks that capture this object and whose slots it owns. What the
// window is to hear goes through Queue, so its handlers run from the event loop.
class TDesktopBus : public QObject, public TDesktopPower {
public:
    TDesktopBus() {
        // A bus that cannot be opened leaves its pump null; the methods then skip that bus and
        // still use the other.
        if (auto link = platform::BusLink::Open(platform::BusLink::Bus::System))
            system_ = std::make_unique<TBusPump>(std::move(link));
        if (auto link = platform::BusLink::Open(platform::BusLink::Bus::Session))
            session_ = std::make_unique<TBusPump>(std::move(link));
    }

    ~TDesktopBus() override {
        // Slots first: they belong to the links.
        DropSlots();
        CloseLock();
        if (session_ && !portalRequest_.empty())
            platform::ReleasePortalLock(session_->Link(), portalRequest_);
    }

    void Start(TEvents events) override {
        // Stored before any watch is set up, because queued deliveries look the handlers up here.
        events_ = std::move(events);
        // Linux hears the wake from the login manager below.
        if (platform::NativeWindowSystem() && QCoreApplication::instance() != nullptr && !resumeWatch_)
            resumeWatch_ =
                std::make_unique<TResumeWatch>([this] { Queue([](TEvents& e) { Fire(e.Resumed); }); });
        if (System()) {
            shutdownWatch_ = platform::WatchShutdownAndSleep(
                system_->Link(),
                [this](bool starting) {
                    if (starting) Queue([](TEvents& e) { Fire(e.ShutdownStarting); });
                },
                [this](bool starting) {
                    // Only the end of a sleep is told, as Resumed; its start is ignored.
                    if (!starting) Queue([](TEvents& e) { Fire(e.Resumed); });
                });
            system_->Kick();
        }
        if (Session()) {
            noticeWatch_ = platform::WatchNotifications(
                session_->Link(),
                [this](uint32_t id, std::string action) {
                    // Only the current notice counts. Zero means there is none, so an id of zero
                    // must not match it.
                    if (id == 0 || id != noticeId_) return;
                    // The action is copied into the delivery, which runs after this callback has
                    // returned.
                    Queue([action](TEvents& e) {
                        if (e.NoticeAction) e.NoticeAction(action);
                    });
                },
                [this](uint32_t id) {
                    // Forgetting a closed notice makes the next Notify open a new one instead of
                    // naming this one for replacement.
                    if (id == noticeId_) noticeId_ = 0;
                });
            session_->Kick();
        }
    }

    // Takes or gives up the locks against suspend on both buses. Only a change of the wish does
    // anything, so repeated calls are harmless. The locks arrive later, in callbacks that must
    // check whether the hold still stands.
    void HoldOffSuspend(bool hold) override {
        if (hold == holding_) return;
        holding_ = hold;
        // Windows has no bus lock; this window's thread holds idle sleep off.
        platform::HoldOffIdleSleep(hold);
        if (!hold) {
            CloseLock();
            if (Session() && !portalRequest_.empty()) {
                platform::ReleasePortalLock(session_->Link(), portalRequest_);
                session_->Kick();
            }
            // Forgotten even when the session bus is gone: a later hold keeps a new request only
            // while this is empty.
            portalRequest_.clear();
            return;
        }
        // An answer that comes after the hold ended releases its lock at once.
        if (System() && !lockAsked_) {
            // One request at a time: if the hold is ended and taken again before the answer, no
            // second request goes out and the first answer serves the new hold.
            lockAsked_ = true;
            lockCall_ =
                platform::TakeIdleSuspendLock(system_->Link(), LockWho, LockWhy, [this](platform::Handle fd) {
                    lockAsked_ = false;
                    // Without a lock the hold simply goes on; it is asked for again only when a
                    // new hold starts.
                    if (fd == platform::NoHandle) return;
                    if (holding_ && lockFd_ == platform::NoHandle)
                        lockFd_ = fd;
                    else
                        ::close(static_cast<int>(fd));
                });
            // With no call under way no answer will clear the flag, and left set it would keep
            // later holds from asking.
            if (!lockCall_) lockAsked_ = false;
            system_->Kick();
        }
        if (Session() && !portalAsked_) {
            portalAsked_ = true;
            portalCall_ =
                platform::TakePortalSuspendLock(session_->Link(), LockWhy, [this](std::string request) {
                    portalAsked_ = false;
                    if (request.empty()) return;
                    // The portal's lock is known by a request name instead of a descriptor, but
                    // the rule is the same: keep it if still wanted and none is held, otherwise
                    // give it back.
                    if (holding_ && portalRequest_.empty()) {
                        portalRequest_ = std::move(request);
                    } else {
                        platform::ReleasePortalLock(session_->Link(), request);
                        session_->Kick();
                    }
                });
            if (!portalCall_) portalAsked_ = false;
            session_->Kick();
        }
    }

    void AskOutlook() override {
        if (!System()) return;
        // Both callbacks share this one record, so the answers may come in either order, and each
        // call has its own, so answers to two calls do not mix.
        auto pending = std::make_shared<TOutlookAnswers>();
        canCall_ = platform::QueryCanPowerOff(system_->Link(), [this, pending](std::string answer) {
            pending->answer = std::move(answer);
            pending->haveAnswer = true;
            DeliverOutlook(pending);
        });
        listCall_ = platform::QueryInhibitors(
            system_->Link(), [this, pending](bool, std::vector<platform::LoginInhibitor> locks) {
                pending->locks = std::move(locks);
                // Set whatever the unnamed first argument says, since DeliverOutlook sends nothing
                // until both answers are marked as in.
                pending->haveLocks = true;
                DeliverOutlook(pending);
            });
        system_->Kick();
    }

    void Notify(const TNotice& notice) override {
        if (!Session()) return;
        platform::Notification note;
        note.appName = "Halvane";
        note.summary = Utf8(notice.Summary);
        for (const auto& [key, label] : notice.Actions) note.actions.emplace_back(key, Utf8(label));
        note.urgency = notice.Urgency;
        // While an earlier notice is open the new one takes its place; with 0 a separate one is
        // opened.
        note.replacesId = noticeId_;
        notifyCall_ = platform::Notify(session_->Link(), note, [this](uint32_t id) {
            // The id comes only with the answer; from then on actions and closings are matched
            // against it.
            if (id != 0) noticeId_ = id;
        });
        session_->Kick();
    }

    void CloseNotice() override {
        notifyCall_.reset();
        if (Session() && noticeId_ != 0) {
            platform::CloseNotification(session_->Link(), noticeId_);
            session_->Kick();
        }
        // Cleared even when the session bus is gone, so that later actions on the old notice are
        // ignored.
        noticeId_ = 0;
    }

    void FollowShutdownBlock(bool follow) override {
        if (!follow) {
            blockWatch_.reset();
            return;
        }
        // A watch already running is kept. If making one failed, the pointer is still null and the
        // next call tries again.
        if (blockWatch_ || !System()) return;
        blockWatch_ = platform::WatchBlockInhibited(system_->Link(), [this](bool known, std::string what) {
            // An unknown state is not told, so the window is left with the last one it heard.
            if (!known) return;
            const bool blocked = power_outlook::ShutdownAmong(what);
            Queue([blocked](TEvents& e) {
                if (e.ShutdownBlock) e.ShutdownBlock(blocked);
            });
        });
        system_->Kick();
    }

    // Gives up the hold and the notice before flushing, so that the flushes come after the
    // messages those two calls write.
    void Release() override {
        HoldOffSuspend(false);
        CloseNotice();
        if (system_) system_->Flush();
        if (session_) session_->Flush();
    }

private:
    struct TOutlookAnswers {
        std::string answer;
        std::vector<platform::LoginInhibitor> locks;
        bool haveAnswer = false, haveLocks = false;
    };

    // Handlers may be left unset, and calling an empty std::function would throw.
    static void Fire(const std::function<void()>& handler) {
        if (handler) handler();
    }

    bool System() const { return system_ && system_->Alive(); }
    bool Session() const { return session_ && session_->Alive(); }

    // Runs an event handler from the event loop, never inside a dispatch;
    // dropped when this service is gone by then.
    void Queue(std::function<void(TEvents&)> deliver) {
        // The handlers are read when the call runs, not when it is queued. Naming this object as
        // the context is what makes Qt drop the call once the object is destroyed.
        QMetaObject::invokeMethod(
            this, [this, deliver = std::move(deliver)] { deliver(events_); }, Qt::QueuedConnection);
    }

    void DeliverOutlook(const std::shared_ptr<TOutlookAnswers>& pending) {
        // The first of the two answers stops here and the second goes on, so one question gives
        // one outlook.
        if (!pending->haveAnswer || !pending->haveLocks) return;
        const power_outlook::TAbility ability = power_outlook::AbilityOf(pending->answer);
        std::vector<platform::LoginInhibitor> locks = pending->locks;
        Queue([ability, locks](TEvents& e) {
            if (e.Outlook) e.Outlook(ability, locks);
        });
    }

    void CloseLock() {
        if (lockFd_ != platform::NoHandle) ::close(static_cast<int>(lockFd_));
        // Reset at once, so that a second call cannot close a descriptor number that has since
        // been given to something else.
        lockFd_ = platform::NoHandle;
    }

    void DropSlots() {
        shutdownWatch_.reset();
        noticeWatch_.reset();
        blockWatch_.reset();
        lockCall_.reset();
        portalCall_.reset();
        canCall_.reset();
        listCall_.reset();
        notifyCall_.reset();
    }

    // Declared before the slots, so that members are destroyed in the right order too: slots
    // first, then the links they belong to.
    std::unique_ptr<TBusPump> system_, session_;
    std::unique_ptr<TResumeWatch> resumeWatch_;
    TEvents events_;
    platform::BusSlotPtr shutdownWatch_, noticeWatch_, blockWatch_;
    platform::BusSlotPtr lockCall_, portalCall_, canCall_, listCall_, notifyCall_;
    // The hold as last asked for, and whether a lock request on each bus still awaits its answer.
    bool holding_ = false, lockAsked_ = false, portalAsked_ = false;
    platform::Handle lockFd_ = platform::NoHandle;
    // Empty while no portal lock is held.
    std::string portalRequest_;
    uint32_t noticeId_ = 0;
};

TDesktopPowerFactory& Factory() {
    // Made at first use, so it is ready even if another static object's initialiser sets a
    // factory.
    static TDesktopPowerFactory factory;
    return factory;
}

}  // namespace

// Hands back the former factory, so that a caller can restore it afterwards.
TDesktopPowerFactory SetDesktopPowerFactory(TDesktopPowerFactory factory) {
    return std::exchange(Factory(), std::move(factory));
}

std::unique_ptr<TDesktopPower> MakeDesktopPower() {
    // A factory that is set decides alone; the bus service is made only when there is none.
    if (Factory()) return Factory()();
    return std::make_unique<TDesktopBus>();
}
