#include "dlg_main/dlg_main.h"

#include <QAction>
#include <QDateTime>
#include <QEventLoopLocker>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMetaObject>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <climits>

#include "dlg_main/countdown_display.h"
#include "dlg_main/countdown_speech.h"
#include "dlg_main/number_label.h"
#include "dlg_main/tick_sound.h"
#include "dlg_main/warning_text.h"
#include "services/light_look.h"
#include "services/messagebox.h"
#include "services/shutdown.h"
#include "ui_dlg_main.h"
#include "window_utils/background_tile.h"
#include "window_utils/read_image.h"
#include "window_utils/resource_ids.h"

namespace {

// Tahoma where it is installed, else the nearest sans.
void SubstituteTahoma() {
    static const bool done = [] {
        QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                                   {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
        return true;
    }();
    (void)done;
}

// The sizes of the window's icon: those a title bar and a task bar show.
// Each size is decoded and sent to the X server, so they are kept to these.
constexpr int IconSizes[] = {16, 32, 48};

QIcon EmbeddedIcon() {
    QIcon icon;
    for (int size : IconSizes)
        icon.addPixmap(QPixmap::fromImage(
            ReadImage(QStringLiteral(":/resources/icons/hicolor/%1x%1/apps/halvane.png").arg(size), "png")));
    return icon;
}

// A text's colour, in every state of the window.
void SetTextColor(QWidget* widget, QColor color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// The form's fonts and colours are set on each control: a style sheet would
// cost the window's start its own style engine, which parses the sheet and
// keeps a copy of every rule for every control.
void SetFormLook(QWidget* form, Ui::TDlgMain& ui) {
    // The form and its controls (the button, the bar) in 11 px, unless set below.
    form->setFont(CountdownFont(11));
    ui.LBL_TimeLeft->setFont(CountdownFont(12));
    const struct {
        QLabel* label;
        int pixels;
    } navy[] = {{ui.LBL_HrsV, 56}, {ui.LBL_MinV, 56}, {ui.LBL_SecV, 56}, {ui.LBL_Hrs, 16},
                {ui.LBL_Min, 16},  {ui.LBL_Sec, 16},  {ui.LBL_Wait, 24}};
    for (const auto& text : navy) {
        text.label->setFont(CountdownFont(text.pixels));
        SetTextColor(text.label, QColor(NumberNavy));
    }
}

// A seconds label's red state.
void SetAlarm(QLabel* label, bool alarm) {
    SetTextColor(label, QColor(alarm ? AlarmRed : NumberNavy));
}

// The bar's error state: its chunk in red, through the palette and through a
// style sheet of the bar's own, as visual styles (Windows' own) draw the
// chunk in the theme's colour whatever the palette. The sheet comes first,
// as it sets the palette anew.
void SetProgressError(QProgressBar* bar, bool error) {
    const QString sheet =
        error ? QStringLiteral("QProgressBar::chunk { background-color: %1; }").arg(QColor(AlarmRed).name())
              : QString();
    if (bar->styleSheet() != sheet) bar->setStyleSheet(sheet);
    QPalette palette = bar->palette();
    if (error)
        palette.setColor(QPalette::Highlight, QColor(AlarmRed));
    else
        palette.setColor(QPalette::Highlight, LightPalette().color(QPalette::Highlight));
    bar->setPalette(palette);
    bar->update();
}

}  // namespace

QFont CountdownFont(int pixels) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    return font;
}

TDlgMain* DlgMain = nullptr;

TDlgMain::TDlgMain(QWidget* owner) : TAlphaForm(owner, afFade | afTiledBackground), ui(new Ui::TDlgMain) {
    SubstituteTahoma();
    // A dialog frame: always on top, system menu and close box, no
    // minimize box (waiting for processes adds one), not resizable. Set
    // before the form's controls exist: changing the flags later polishes
    // every control again.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    ui->setupUi(this);
    SetFormLook(this, *ui);
    // Error boxes are owned by the countdown window while it exists.
    SetErrorBoxOwner(this);
    PN_CountDown = ui->PN_CountDown;
    IMG_Logo = ui->IMG_Logo;
    BT_Abort = ui->BT_Abort;
    LBL_TimeLeft = ui->LBL_TimeLeft;
    LBL_HrsV = ui->LBL_HrsV;
    PB_Progress = ui->PB_Progress;
    LBL_Hrs = ui->LBL_Hrs;
    LBL_MinV = ui->LBL_MinV;
    LBL_SecV = ui->LBL_SecV;
    LBL_Min = ui->LBL_Min;
    LBL_Sec = ui->LBL_Sec;
    LBL_Wait = ui->LBL_Wait;
    LBL_Wait->hide();
    // A number label starts sized to the form's text, as every autosized label.
    for (TNumberLabel* label : {ui->LBL_HrsV, ui->LBL_MinV, ui->LBL_SecV}) label->FitToText();
    // The minutes and the hours change once a minute at most: they paint as
    // any label does, and only the seconds keep their digits' pixels (each
    // label's are about 120 KB).
    for (TNumberLabel* label : {ui->LBL_HrsV, ui->LBL_MinV}) label->SetKeepsDigits(false);
    IMG_Logo->setPixmap(QPixmap::fromImage(ReadImage(QStringLiteral(":/resources/logo.png"), "png")));

    TM_Timer = new QTimer(this);
    TM_Timer->setObjectName(QStringLiteral("TM_Timer"));
    TM_Timer->setInterval(1000);
    TM_Timer->setTimerType(Qt::PreciseTimer);
    // Each event is armed for the next whole second before the end.
    TM_Timer->setSingleShot(true);
    connect(TM_Timer, &QTimer::timeout, this, &TDlgMain::TM_TimerEvent);
    connect(BT_Abort, &QPushButton::clicked, this, &TDlgMain::BT_AbortClick);

    setFixedSize(size());
    setWindowIcon(EmbeddedIcon());

    LBL_Warning = new QLabel(this);
    LBL_Warning->setObjectName(QStringLiteral("LBL_Warning"));
    LBL_Warning->setTextFormat(Qt::PlainText);  // it names other programs' texts
    LBL_Warning->setWordWrap(true);
    LBL_Warning->setMargin(4);
    LBL_Warning->hide();
    Fit = std::make_unique<TCountdownFit>(TCountdownFit::TControls{this, PN_CountDown, PB_Progress,
                                                                   LBL_TimeLeft, LBL_Wait, LBL_HrsV, LBL_MinV,
                                                                   LBL_SecV, LBL_Sec, BT_Abort, LBL_Warning});
    Speech = std::make_unique<TCountdownSpeech>(
        this, LBL_SecV, std::vector<QWidget*>{LBL_HrsV, LBL_Hrs, LBL_MinV, LBL_Min, LBL_Sec}, LBL_Warning);

    SecondsLeft = 60;
    SetTimeLeftText(LBL_TimeLeft->text());
    SetAbortText(BT_Abort->text());
    WaitTextMany = tr("Waiting for processes ...");
    WaitTextOne = tr("Waiting for process ...");
    LoadBackgroundTile(nullptr, BackgroundTileResource);
    Ending = std::make_unique<TEndingWatch>(
        this, [this] { TerminationSignal(); }, [this] { NativeWindowDestroyed(); });
    Appointment = std::make_unique<TAppointment>(static_cast<TAppointmentWindow&>(*this));
    SetUpMoreTime();
    // More time is there for the asking.
    PN_CountDown->setToolTip(tr("More time: right-click, the + key or the Menu key"));

    // Centred on the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
    // The style's look is in place from here on, not only once the window shows.
    ensurePolished();
}

TDlgMain::~TDlgMain() {
    // A window destroyed while a wait runs (never closed) stops it first.
    NameWait.reset();
    Ending.reset();
    FormDestroy();
    delete ui;
}

void TDlgMain::SetUpMoreTime() {
    PM_MoreTime = new QMenu(this);
    PM_MoreTime->setObjectName(QStringLiteral("PM_MoreTime"));
    struct TItem {
        QAction** action;
        const char* name;
        const char* text;
        int32_t seconds;
    };
    const TItem items[] = {
        {&PM_Add5, "PM_Add5", QT_TR_NOOP("Add 5 minutes"), 5 * 60},
        {&PM_Add15, "PM_Add15", QT_TR_NOOP("Add 15 minutes"), 15 * 60},
        {&PM_Add60, "PM_Add60", QT_TR_NOOP("Add 1 hour"), 60 * 60},
    };
    for (const TItem& item : items) {
        *item.action = PM_MoreTime->addAction(tr(item.text));
        (*item.action)->setObjectName(QString::fromLatin1(item.name));
        const int32_t seconds = item.seconds;
        connect(*item.action, &QAction::triggered, this, [this, seconds] { AddTime(seconds); });
    }
    // A right-click anywhere on the window; its labels pass the click on.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (Appointment->CanAddTime()) PM_MoreTime->popup(mapToGlobal(pos));
    });
    for (const QKeySequence& key :
         {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::KeypadModifier | Qt::Key_Plus),
          QKeySequence(Qt::Key_Minus), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus),
          QKeySequence(QChar(0x2212).unicode())}) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, &TDlgMain::PM_MoreTimePopup);
    }
}

void TDlgMain::PM_MoreTimePopup() {
    if (!Appointment->CanAddTime() || PM_MoreTime->isVisible()) return;
    PM_MoreTime->popup(PB_Progress->mapToGlobal(QPoint(0, PB_Progress->height())));
    PM_MoreTime->setActiveAction(PM_Add5);
}

void TDlgMain::AddTime(int32_t seconds) {
    Appointment->AddTime(seconds);
}

void TDlgMain::ShowCountdown(bool visible) {
    for (QLabel* label : {LBL_Hrs, LBL_HrsV, LBL_Min, LBL_MinV, LBL_Sec, LBL_SecV, LBL_TimeLeft})
        label->setVisible(visible);
    LBL_Wait->setVisible(!visible);
}

void TDlgMain::SplitSeconds(int32_t seconds, int32_t& hours, int32_t& minutes, int32_t& secs) {
    const countdown::THms hms = countdown::SplitSeconds(seconds);
    hours = hms.Hours;
    minutes = hms.Minutes;
    secs = hms.Seconds;
}

void TDlgMain::Update() {
    countdown::TDisplayInput input;
    input.SecondsLeft = SecondsLeft;
    input.SecondsTotal = SecondsTotal;
    input.PreviousSeconds = PreviousShown;
    input.Red = Red;
    input.HoursShown = !LBL_HrsV->isHidden();
    input.MinutesShown = !LBL_MinV->isHidden();
    input.ProgressLeft = PB_Progress->x();
    input.ProgressWidth = PB_Progress->width();
    input.SecUnitWidth = LBL_Sec->width();

    // The layout reads each number label's width once its new text is set.
    auto measure = [this](countdown::TNumber number, const std::string& text) {
        TNumberLabel* label = number == countdown::TNumber::Hours     ? ui->LBL_HrsV
                              : number == countdown::TNumber::Minutes ? ui->LBL_MinV
                                                                      : ui->LBL_SecV;
        return label->SetNumber(QString::fromStdString(text));
    };
    const countdown::TDisplay display = countdown::ComputeDisplay(input, measure);

    PreviousShown = SecondsLeft;
    if (display.TurnRed) SetRed(true);
    if (!display.HoursShown) {
        LBL_Hrs->hide();
        LBL_HrsV->hide();
    } else {
        LBL_HrsV->move(display.HoursLeft, LBL_HrsV->y());
        LBL_Hrs->move(display.HrsUnitLeft, LBL_Hrs->y());
    }
    if (!display.MinutesShown) {
        LBL_Min->hide();
        LBL_MinV->hide();
    } else {
        LBL_MinV->move(display.MinutesLeft, LBL_MinV->y());
        LBL_Min->move(display.MinUnitLeft, LBL_Min->y());
    }
    LBL_SecV->move(display.SecondsLeft, LBL_SecV->y());
    LBL_Sec->move(display.SecUnitLeft, LBL_Sec->y());
    // Qt ignores a value beyond the range; the bar stays full then.
    PB_Progress->setValue(std::clamp(display.Progress, PB_Progress->minimum(), PB_Progress->maximum()));

    if (display.Tick) PlayTick();
}

void TDlgMain::DoShow() {
    // Shown again to wait for a block to end, the window keeps its size.
    if (!Appointment->BlockedWait()) Fit->FitToCount(SecondsLeft);
    TAlphaForm::DoShow();
}

void TDlgMain::FormShow() {
    // Shown again to wait for a block to end: the count is over already.
    if (Appointment->BlockedWait()) return;
    SecondsLeft = countdown::StartingCount(SecondsLeft);
    const bool waiting = AwaitingAny();
    if (!waiting && WallClockTarget)
        // The count as the calendar has it now, which start-up took from it.
        SecondsLeft = deadline::ShownSeconds(*WallClockTarget - TAppointment::Now().Wall);
    // A zero range would make Qt's bar run its busy animation.
    PB_Progress->setRange(0, std::max(SecondsLeft, 1));
    SetProgressError(PB_Progress, false);
    SecondsTotal = SecondsLeft;
    Appointment->StartDesktop();
    if (Conditions) Conditions->Start();
    if (waiting) {
        for (TProcessWait* wait : {ProcessWait.get(), NameWait.get()})
            if (wait != nullptr) wait->Start();
        return;
    }
    if (Conditions) Conditions->SetCounting(true);
    Appointment->StartCounting(SecondsLeft, WallClockTarget, false);
}

void TDlgMain::TM_TimerEvent() {
    Appointment->TimerEvent();
}

void TDlgMain::PowerOffAtZero() {
    // Once only, and only from a window still open: a close before zero
    // means no power-off.
    if (!isVisible() || !Appointment->BeginPowerOff()) return;
    TM_Timer->stop();
    // Closing the last window would end the event loop; it may end only
    // after the request and its error box.
    QEventLoopLocker keepLoop;
    // The request may wait long for its answer (a password prompt, a login
    // manager that hangs): the window says so meanwhile, and closes once the
    // answer is in, unless a program blocks the power-off, when it stays to wait.
    ShowPowerOffWait(true);
    const bool requested = RequestShutdown(PowerOffFlags);
    const platform::SystemError refusal = requested ? platform::SystemError{} : platform::GetLastError();
    if (!requested && refusal.code == platform::ErrorShutdownBlocked) {
        ShowPowerOffWait(false);
        Appointment->WaitForBlock(refusal);
        return;
    }
    close();
    if (!requested) ShowPowerOffError(refusal);
    Appointment->EndPowerOff();
    emit Closed();
}

void TDlgMain::ShowPowerOffWait(bool waiting) {
    ShowCountdown(!waiting);
    // A request on its way cannot be taken back.
    BT_Abort->setEnabled(!waiting);
    PB_Progress->setTextVisible(waiting);
    if (!waiting) return;
    const QString text = tr("Switching off ...");
    SetWaitLabelText(text);
    // Not the waiting text it replaces, which named what was awaited.
    LBL_Wait->setToolTip(QString());
    LBL_Wait->setAccessibleName(text);
    PB_Progress->setFormat(tr("Waiting for the system to answer"));
    // The answer is awaited on this thread: paint now, as no event is
    // handled until it comes.
    repaint();
}

void TDlgMain::ShowTarget(std::optional<int64_t> wallMs) {
    PB_Progress->setTextVisible(wallMs.has_value());
    if (!wallMs) return;
    const QDateTime target = QDateTime::fromMSecsSinceEpoch(*wallMs);
    const QString time = target.time().toString(QStringLiteral("HH:mm:ss"));
    QString text;
    if (target.date() == QDateTime::fromMSecsSinceEpoch(TAppointment::Now().Wall).date())
        text = tr("Power-off at %1").arg(time);
    else
        text = tr("Power-off on %1 at %2").arg(QLocale().toString(target.date(), QLocale::ShortFormat), time);
    // The bar's format reads "%" as the start of a placeholder.
    PB_Progress->setFormat(text.replace(QLatin1Char('%'), QLatin1String("%%")));
}

void TDlgMain::BT_AbortClick() {
    close();
}

void TDlgMain::FormClose() {
    TM_Timer->stop();
    Appointment->Stop();
    if (Conditions) Conditions->Stop();
    for (TProcessWait* wait : {ProcessWait.get(), NameWait.get()})
        if (wait != nullptr) wait->Stop();
    if (!Appointment->PoweringOff()) emit Closed();
}

void TDlgMain::FormDestroy() {
    FreeBackgroundTile();
    CloseProcessHandles();
}

bool TDlgMain::event(QEvent* event) {
    return Dispatch(event);
}

void TDlgMain::AfterFirstPaint() {
    // Reading the icon theme (its index of folders, parsed whole) costs more
    // than the rest of the start together: the window shows with the
    // embedded icon first and looks for the theme's once it has been drawn.
    UseThemeIcon();
    // The start is over: the font configuration, the icon theme's index and
    // the images were read with memory the heap now holds free.
    platform::ReturnFreeMemory();
}

void TDlgMain::UseThemeIcon() {
    const QIcon themed = QIcon::fromTheme(QStringLiteral("halvane"));
    if (themed.isNull() || themed.availableSizes().isEmpty()) return;
    // In the embedded icon's sizes: the theme has it up to 256 px and
    // scalable, and every size the icon holds would be sent to the X server.
    QIcon icon;
    for (int size : IconSizes) icon.addPixmap(themed.pixmap(size, size));
    setWindowIcon(icon);
    // The configuration dialog and the boxes show the program's icon too.
    QGuiApplication::setWindowIcon(icon);
}

bool TDlgMain::Dispatch(QEvent* message) {
    if (message->type() == WM_USER) {
        ProcessesEnded(message);
        return true;
    }
    if (message->type() == WM_NAMESENDED) {
        NamesEnded(message);
        return true;
    }
    if (message->type() == QEvent::Paint && !FirstPaintSeen) {
        FirstPaintSeen = true;
        QMetaObject::invokeMethod(this, &TDlgMain::AfterFirstPaint, Qt::QueuedConnection);
    }
    return TAlphaForm::event(message);
}

// ------------------------------------------- what the appointment asks

void TDlgMain::ShowSeconds(int32_t seconds, bool first) {
    if (first) PreviousShown = -1;
    SecondsLeft = seconds;
    Update();
    Speech->Show(seconds);
    // The first number after the window was drawn kept the seconds' digits,
    // with a picture of them all drawn once: that memory goes back too.
    if (FirstPaintSeen && !first && !DigitsMemoryReturned) {
        DigitsMemoryReturned = true;
        platform::ReturnFreeMemory();
    }
}

void TDlgMain::SetRed(bool red) {
    Red = red;
    SetAlarm(LBL_Sec, red);
    SetAlarm(LBL_SecV, red);
    SetProgressError(PB_Progress, red);
}

void TDlgMain::ArmTimer(int64_t delayMs) {
    TM_Timer->start(static_cast<int>(std::clamp<int64_t>(delayMs, 1, INT_MAX)));
}

void TDlgMain::GrowCount(int64_t seconds) {
    SecondsTotal = static_cast<int32_t>(std::clamp<int64_t>(int64_t{SecondsTotal} + seconds, 1, INT32_MAX));
    PB_Progress->setRange(0, SecondsTotal);
    // Room for the longer count (never less than the start had), and the
    // hours and minutes come back when the count has them again.
    Fit->FitToCount(SecondsTotal);
    Fit->RefitWarning();
    ShowCountdown(true);
    Speech->TimeAdded();
}

void TDlgMain::ShowWarning(const std::vector<power_outlook::TLine>& lines) {
    const QString text = WarningText(lines);
    // Its look comes with the first warning: most counts show none, and a
    // style sheet costs the start a style engine.
    if (!text.isEmpty() && LBL_Warning->styleSheet().isEmpty())
        LBL_Warning->setStyleSheet(QStringLiteral(
            "#LBL_Warning { font: 11px \"Tahoma\"; color: #5a3800; background: #fff3c4; border: "
            "1px solid #d9a400; }"));
    // Named first, so that it is spoken as it comes on screen.
    Speech->ShowWarning(text);
    Fit->ShowWarning(text);
}

void TDlgMain::BringForward() {
    raise();
    activateWindow();
}

// ------------------------------------------------------------ ending early

void TDlgMain::TerminationSignal() {
    if (!Appointment->PowerOffRequested()) {
        // A countdown, a wait, or the configuration dialog in front of the
        // hidden window: aborted as the button does.
        BT_AbortClick();
        return;
    }
    // Zero was reached: the request has been made and only its error box can
    // still be open. The program ends without waiting for an answer to it.
    QCoreApplication::quit();
}

void TDlgMain::NativeWindowDestroyed() {
    // Closed by another program: the countdown must not go on unseen.
    if (isVisible()) BT_AbortClick();
}

void TDlgMain::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        BT_Abort->click();
        event->accept();
        return;
    }
    // The keyboard's ways to a context menu open the time menu.
    if (event->key() == Qt::Key_Menu ||
        (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        PM_MoreTimePopup();
        event->accept();
        return;
    }
    TAlphaForm::keyPressEvent(event);
}
