#include "dlg_main/countdown_speech.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QStringList>

#include "dlg_main/countdown_display.h"

namespace {

// Properties that give a widget the accessible form the countdown needs.
constexpr char NotificationRole[] = "halvaneNotification";  // a label spoken as it comes on screen
constexpr char SpokenBy[] = "halvaneSpokenBy";              // the speech that names it, when asked
constexpr char LeftOut[] = "halvaneLeftOut";                // not in the accessible tree

QString NameOf(const QWidget* widget) {
    const QVariant speech = widget->property(SpokenBy);
    if (speech.isValid()) {
        const auto* spoken = qobject_cast<const TCountdownSpeech*>(speech.value<QObject*>());
        return spoken != nullptr ? spoken->Words() : QString();
    }
    if (!widget->accessibleName().isEmpty()) return widget->accessibleName();
    if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    return {};
}

// A label as a screen reader should see it: its role, and its name.
class TSpokenLabel : public QAccessibleWidget {
public:
    TSpokenLabel(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return NameOf(widget());
        return QAccessibleWidget::text(t);
    }
};

// A panel whose children marked LeftOut are not in the accessible tree.
class TPanel : public QAccessibleWidget {
public:
    explicit TPanel(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Pane) {}
    int childCount() const override { return static_cast<int>(Children().size()); }
    QAccessibleInterface* child(int index) const override {
        const auto children = Children();
        if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
        return QAccessible::queryAccessibleInterface(children[static_cast<size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto children = Children();
        for (size_t i = 0; i < children.size(); ++i)
            if (child != nullptr && child->object() == children[i]) return static_cast<int>(i);
        return -1;
    }

private:
    std::vector<QWidget*> Children() const {
        std::vector<QWidget*> children;
        for (QObject* object : widget()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (child != nullptr && !child->isWindow() && !child->property(LeftOut).toBool())
                children.push_back(child);
        }
        return children;
    }
};

bool HasLeftOutChild(const QWidget* widget) {
    for (QObject* object : widget->children())
        if (object->property(LeftOut).toBool()) return true;
    return false;
}

QAccessibleInterface* CountdownFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) return nullptr;
    if (widget->property(NotificationRole).toBool())
        return new TSpokenLabel(widget, QAccessible::Notification);
    if (widget->property(SpokenBy).isValid()) return new TSpokenLabel(widget, QAccessible::StaticText);
    if (HasLeftOutChild(widget)) return new TPanel(widget);
    return nullptr;
}

// A widget's accessible form is made when it is first asked for, and kept:
// one asked for before its properties were set is made anew.
void Renew(QWidget* widget) {
    if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
}

}  // namespace

QString TimeLeftWords(int32_t seconds) {
    const countdown::THms hms = countdown::SplitSeconds(seconds);
    QStringList parts;
    if (hms.Hours != 0) parts << TCountdownSpeech::tr("%n hour(s)", nullptr, hms.Hours);
    if (hms.Minutes != 0) parts << TCountdownSpeech::tr("%n minute(s)", nullptr, hms.Minutes);
    if (hms.Seconds != 0 || parts.isEmpty())
        parts << TCountdownSpeech::tr("%n second(s)", nullptr, hms.Seconds);
    //: %1: the hours, minutes and seconds left, as "1 hour 9 minutes 26 seconds"
    return TCountdownSpeech::tr("%1 left").arg(parts.join(u' '));
}

TCountdownSpeech::TCountdownSpeech(QWidget* window, QLabel* timeLeft, const std::vector<QWidget*>& hidden,
                                   QLabel* warning)
    : Window(window), TimeLeft(timeLeft), Warning(warning) {
    static const bool installed = [] {
        QAccessible::installFactory(CountdownFactory);
        return true;
    }();
    (void)installed;
    Announcement = new QLabel(window);
    Announcement->setObjectName(QStringLiteral("LBL_Announcement"));
    // Out of sight: a pixel in the corner, its text transparent (a label
    // paints no background of its own).
    Announcement->setGeometry(0, 0, 1, 1);
    QPalette palette = Announcement->palette();
    palette.setColor(QPalette::WindowText, Qt::transparent);
    Announcement->setPalette(palette);
    Announcement->setProperty(NotificationRole, true);
    Announcement->hide();
    Warning->setProperty(NotificationRole, true);
    TimeLeft->setProperty(SpokenBy, QVariant::fromValue(static_cast<QObject*>(this)));
    for (QWidget* widget : hidden) widget->setProperty(LeftOut, true);
    window->installEventFilter(this);
    for (QWidget* widget : {static_cast<QWidget*>(Announcement), static_cast<QWidget*>(Warning),
                            static_cast<QWidget*>(TimeLeft), TimeLeft->parentWidget()})
        Renew(widget);
}

TCountdownSpeech::~TCountdownSpeech() {
    // The label may still be asked for its name while the window goes.
    TimeLeft->setProperty(SpokenBy, QVariant());
}

QString TCountdownSpeech::Words() const {
    return Shown >= 0 ? TimeLeftWords(Shown) : QString();
}

void TCountdownSpeech::Show(int32_t seconds) {
    // Read at any moment (put in words only when a screen reader asks),
    // told without being asked only now and then.
    const bool announce = AnnounceNext || (seconds != Shown && countdown::IsAnnounced(seconds));
    Shown = seconds;
    // The first count waits for the window's activation, when a screen
    // reader turns to it.
    if (!Activated && !Window->isActiveWindow()) return;
    Activated = true;
    AnnounceNext = false;
    if (announce) Announce(TimeLeftWords(seconds));
}

void TCountdownSpeech::ShowWarning(const QString& text) {
    const bool again = Warning->isVisibleTo(Window) && Warning->accessibleName() != text;
    Warning->setAccessibleName(text);
    if (again && Window->isVisible()) {
        Warning->hide();
        Warning->show();
    }
}

bool TCountdownSpeech::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Window && event->type() == QEvent::WindowActivate && !Activated) {
        Activated = true;
        if (Shown >= 0 && TimeLeft->isVisibleTo(Window)) {
            AnnounceNext = false;
            Announce(TimeLeftWords(Shown));
        }
    }
    return QObject::eventFilter(watched, event);
}

void TCountdownSpeech::Announce(const QString& text) {
    Announcement->setText(text);
    // Coming on screen is what is spoken.
    Announcement->hide();
    Announcement->show();
}
