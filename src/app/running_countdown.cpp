#include "app/running_countdown.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QMetaObject>
#include <QScreen>
#include <QString>
#include <QStringList>

#include "dlg_config/dlg_config.h"
#include "dlg_main/countdown_display.h"
#include "dlg_main/dlg_main.h"
#include "services/bus_pump.h"
#include "services/messagebox.h"
#include "services/texts.h"
#include "window_utils/place_rules.h"

namespace {

// "1 h 05 m 30 s", as the window shows the count.
QString CountText(int32_t seconds) {
    const countdown::THms hms = countdown::SplitSeconds(std::max(seconds, 0));
    QString text;
    if (hms.Hours > 0) text += QStringLiteral("%1 h ").arg(hms.Hours);
    if (hms.Hours > 0 || hms.Minutes > 0)
        text += QStringLiteral("%1 m ").arg(hms.Minutes, 2, 10, QLatin1Char('0'));
    return text + QStringLiteral("%1 s").arg(hms.Seconds, 2, 10, QLatin1Char('0'));
}

// Opens this run's window beside the first one's, so that both are seen.
void PlaceBesideHolder(TDlgMain& window, const platform::CountdownHolder& holder) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect free = screen->availableGeometry();
    const TRect area{free.left(), free.top(), free.left() + free.width(), free.top() + free.height()};
    TRect first{holder.frame.left, holder.frame.top, holder.frame.right, holder.frame.bottom};
    if (first.Width() <= 0) {
        // Its window is not known (one that does not answer, or its dialog
        // is open): it opens centred, as this one would.
        const QPoint centre = screen->geometry().center();
        first = {centre.x() - window.width() / 2, centre.y() - window.height() / 2,
                 centre.x() + window.width() / 2, centre.y() + window.height() / 2};
    }
    // This window's title bar and borders are known only once it shows;
    // where the first tells its client area (Windows), they are the first's.
    const TRect client{holder.client.left, holder.client.top, holder.client.right, holder.client.bottom};
    const TPoint at = PlaceBesideLike(first, client, window.width(), window.height(), area);
    window.move(at.x, at.y);
}

}  // namespace

TRunningCountdown::TRunningCountdown(TDlgMain& window, std::unique_ptr<platform::BusLink> session)
    : Window(window) {
    platform::BusLink* link = session.get();
    if (session) Pump = std::make_unique<TBusPump>(std::move(session));
    TDlgMain* target = &window;
    Served = platform::ServeCountdownMark(
        link, [this] { return Describe(); },
        // Asked to give way: ended as Abort ends it, once the answer is out.
        [target] { QMetaObject::invokeMethod(target, &TDlgMain::BT_AbortClick, Qt::QueuedConnection); });
    if (Pump) Pump->Kick();
}

TRunningCountdown::~TRunningCountdown() = default;

platform::CountdownHolder TRunningCountdown::Describe() const {
    platform::CountdownHolder me;
    QString what;
    if (!Window.isVisible()) {
        what = tr("its configuration dialog is open");
    } else {
        const QRect frame = Window.frameGeometry();
        me.frame = {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
        const QRect client = Window.geometry();
        me.client = {client.left(), client.top(), client.left() + client.width(),
                     client.top() + client.height()};
        if (Window.LBL_Wait->isVisible()) {
            what = Window.LBL_Wait->text();
        } else {
            const QString at = QDateTime::currentDateTime()
                                   .addSecs(Window.SecondsLeft)
                                   .time()
                                   .toString(QStringLiteral("HH:mm:ss"));
            what = tr("power-off in %1, at %2").arg(CountText(Window.SecondsLeft), at);
        }
    }
    me.description =
        (QStringLiteral("\u201c") + Window.windowTitle() + QStringLiteral("\u201d, ") + what).toStdString();
    return me;
}

std::unique_ptr<TRunningCountdown> TRunningCountdown::Meet(TDlgMain& window) {
    std::unique_ptr<platform::BusLink> session = platform::BusLink::Open(platform::BusLink::Bus::Session);
    platform::BusLink* link = session.get();
    if (platform::ClaimCountdownMark(link, false))
        return std::unique_ptr<TRunningCountdown>(new TRunningCountdown(window, std::move(session)));
    const std::optional<platform::CountdownHolder> holder = platform::AskCountdownHolder(link);
    if (holder) {
        QString text = tr("Halvane is already counting down");
        if (holder->pid != 0) text += tr(" (process %1)").arg(holder->pid);
        if (!holder->description.empty())
            text += QStringLiteral(": ") + QString::fromStdString(holder->description);
        text += QStringLiteral(".\n\n");
        QStringList buttons;
        // Only a holder that answers can be asked to give way.
        const bool canReplace = holder->pid != 0;
        if (canReplace) {
            text += tr("Replace it with this one, or run this one beside it?");
            buttons << tr("&Replace it");
        } else {
            text += tr("Run this one beside it?");
        }
        buttons << tr("Run &beside it");
        const int choice = ShowChoiceBox(nullptr, tr("Halvane is already running"), text, buttons);
        if (choice < 0) return nullptr;
        const bool replace = canReplace && choice == 0;
        if (replace && platform::TakeOverCountdownMark(link))
            return std::unique_ptr<TRunningCountdown>(new TRunningCountdown(window, std::move(session)));
        PlaceBesideHolder(window, *holder);
    }
    // Beside it (or it ended meanwhile): this one holds the mark when it goes.
    platform::ClaimCountdownMark(link, true);
    return std::unique_ptr<TRunningCountdown>(new TRunningCountdown(window, std::move(session)));
}
