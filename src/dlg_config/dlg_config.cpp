#include "dlg_config/dlg_config.h"

#include <QAction>
#include <QButtonGroup>
#include <QDateEdit>
#include <QDateTime>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QScreen>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <utility>

#include "dlg_config/check_list_box.h"
#include "dlg_config/process_list.h"
#include "dlg_config/qt_dates.h"
#include "dlg_config/section_typing_edit.h"
#include "dlg_main/dlg_main.h"
#include "platform/platform.h"
#include "services/messagebox.h"
#include "services/shutdown.h"
#include "services/texts.h"
#include "ui_dlg_config.h"

namespace {

TDlgConfig::NowSource CurrentNowSource = &LocalNow;

// The form's design: its client size, and the frame that makes its outer
// size the minimum one, reckoned with until the real frame is known.
constexpr int DesignWidth = DesignClientSize.Width;
constexpr int DesignHeight = DesignClientSize.Height;
constexpr QSize DesignFrame(MinOuterSize.Width - DesignWidth, MinOuterSize.Height - DesignHeight);

}  // namespace

class TDlgConfig::HeldChange {
public:
    explicit HeldChange(TDlgConfig* dialog) : dialog_(dialog) { ++dialog_->ChangeHolds; }
    ~HeldChange() {
        if (--dialog_->ChangeHolds == 0 && std::exchange(dialog_->ChangePending, false)) dialog_->Change();
    }
    HeldChange(const HeldChange&) = delete;
    HeldChange& operator=(const HeldChange&) = delete;

private:
    TDlgConfig* dialog_;
};

// --------------------------------------------------------------- TDlgConfig

TDlgConfig* DlgConfig = nullptr;

TDlgConfig::NowSource TDlgConfig::SetNowSource(NowSource source) {
    return std::exchange(CurrentNowSource, source != nullptr ? source : &LocalNow);
}

TDateTime TDlgConfig::Now() {
    return CurrentNowSource();
}

TDlgConfig::TDlgConfig(QWidget* owner)
    : TAlphaForm(owner, afFade | afTiledBackground), ui(new Ui::TDlgConfig) {
    ui->setupUi(this);
    PN_Main = ui->PN_Main;
    BT_Apply = ui->BT_Apply;
    RG_Mode = ui->RG_Mode;
    GRP_Options = ui->GRP_Options;
    LBL_Delay = ui->LBL_Delay;
    STR_DelayH = ui->STR_DelayH;
    UD_DelayH = ui->UD_DelayH;
    LBL_DelayH = ui->LBL_DelayH;
    STR_DelayM = ui->STR_DelayM;
    UD_DelayM = ui->UD_DelayM;
    LBL_DelayM = ui->LBL_DelayM;
    STR_DelayS = ui->STR_DelayS;
    UD_DelayS = ui->UD_DelayS;
    LBL_DelayS = ui->LBL_DelayS;
    LBL_Time = ui->LBL_Time;
    DTP_Time = ui->DTP_Time;
    DTP_Date = ui->DTP_Date;
    CLB_Process = ui->CLB_Process;

    // A dialog frame: the system menu and the close box, no minimize or
    // maximize box, resizable.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);
    KeepMinimumOuterSize();
    SetUpDelayFields();
    SetUpProcessMenu();
    SetUpApplyReason();
    AttachSectionTyping(DTP_Time);
    AttachSectionTyping(DTP_Date);

    connect(BT_Apply, &QPushButton::clicked, this, &TDlgConfig::BT_ApplyClick);
    connect(DTP_Time, &QDateTimeEdit::dateTimeChanged, this, &TDlgConfig::Change);
    // A change of the date alone moves the target too.
    connect(DTP_Date, &QDateTimeEdit::dateTimeChanged, this, &TDlgConfig::Change);
    // Selecting an item, and every change of a check mark, whoever made it.
    connect(CLB_Process, &QListWidget::currentRowChanged, this, &TDlgConfig::Change);
    connect(CLB_Process, &TCheckListBox::checkToggled, this, &TDlgConfig::Change);
    connect(CLB_Process, &TCheckListBox::itemDoubleClickedAt, this, &TDlgConfig::CLB_ProcessDblClick);

    Applied = false;

    SetAccessibleNames();
    AddModeItems();
    // Labels size themselves to their text, whatever font stands in for Tahoma.
    for (QLabel* label : {LBL_Delay, LBL_DelayH, LBL_DelayM, LBL_DelayS, LBL_Time}) label->adjustSize();

    SetItemIndex(cmCountdown);
    // The keyboard starts in the mode, the first control of the tab order.
    RG_ModeItems->button(cmCountdown)->setFocus();

    SetUpPickers(Now());
    FillProcessList();

    LayOutAnchors();
    // The design fits the English mode items; a longer translation, or a
    // larger font, opens the dialog wider by what the items lack (the group
    // widens with the dialog), and the dialog is never made narrower.
    ModeItemsLack = std::max(0, RG_Mode->sizeHint().width() - RG_Mode->width());
    resize(width() + ModeItemsLack, height());
    KeepMinimumOuterSize();
    FormResize();
    // Centred on the screen, reckoned with the outer size of the design.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        const QSize outer = size() + DesignFrame;
        move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
    }
}

TDlgConfig::~TDlgConfig() {
    delete ui;
}

void TDlgConfig::SetUpDelayFields() {
    // Delay fields: digits only, each with its own spinner.
    const struct {
        QLineEdit* edit;
        TUpDown* spinner;
        int max;
    } delays[] = {{STR_DelayH, UD_DelayH, 1000000}, {STR_DelayM, UD_DelayM, 59}, {STR_DelayS, UD_DelayS, 59}};
    for (const auto& d : delays) {
        d.edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), d.edit));
        d.spinner->SetRange(0, d.max);
        d.spinner->SetPosition(d.edit->text().toInt());
        d.spinner->SetAssociate(d.edit);
        connect(d.edit, &QLineEdit::textChanged, this, &TDlgConfig::Change);
    }
}

void TDlgConfig::SetUpApplyReason() {
    LBL_ApplyReason = new QLabel(this);
    LBL_ApplyReason->setObjectName(QStringLiteral("LBL_ApplyReason"));
    LBL_ApplyReason->setTextFormat(Qt::PlainText);
    LBL_ApplyReason->setWordWrap(true);
    LBL_ApplyReason->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LBL_ApplyReason->hide();
}

void TDlgConfig::SetUpProcessMenu() {
    // The context menu of the process list; F5 refreshes while the list has
    // the focus.
    PM_Process = new QMenu(this);
    PM_Refresh = PM_Process->addAction(tr("Refresh"));
    PM_Refresh->setObjectName(QStringLiteral("PM_Refresh"));
    PM_Refresh->setShortcut(QKeySequence(Qt::Key_F5));
    PM_Refresh->setShortcutContext(Qt::WidgetShortcut);
    CLB_Process->addAction(PM_Refresh);
    PM_Sep_1 = PM_Process->addSeparator();
    PM_Sep_1->setObjectName(QStringLiteral("PM_Sep_1"));
    PM_UnselectAll = PM_Process->addAction(tr("Unselect all"));
    PM_UnselectAll->setObjectName(QStringLiteral("PM_UnselectAll"));
    connect(PM_Refresh, &QAction::triggered, this, &TDlgConfig::PM_RefreshClick);
    connect(PM_UnselectAll, &QAction::triggered, this, &TDlgConfig::PM_UnselectAllClick);
    connect(CLB_Process, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PM_Process->popup(CLB_Process->viewport()->mapToGlobal(at)); });
}

// The delay fields, the pickers and the list have no label of their own
// that a screen reader would take their name from.
void TDlgConfig::SetAccessibleNames() {
    const struct {
        QWidget* control;
        const char* name;
    } names[] = {
        {STR_DelayH, QT_TR_NOOP("Delay hours")},
        {STR_DelayM, QT_TR_NOOP("Delay minutes")},
        {STR_DelayS, QT_TR_NOOP("Delay seconds")},
        {DTP_Time, QT_TR_NOOP("Time of day")},
        {DTP_Date, QT_TR_NOOP("Date")},
        {CLB_Process, QT_TR_NOOP("Processes to wait for")},
    };
    for (const auto& n : names) n.control->setAccessibleName(tr(n.name));
    const struct {
        TUpDown* spinner;
        const char* up;
        const char* down;
    } spinners[] = {
        {UD_DelayH, QT_TR_NOOP("More hours"), QT_TR_NOOP("Fewer hours")},
        {UD_DelayM, QT_TR_NOOP("More minutes"), QT_TR_NOOP("Fewer minutes")},
        {UD_DelayS, QT_TR_NOOP("More seconds"), QT_TR_NOOP("Fewer seconds")},
    };
    for (const auto& s : spinners) {
        s.spinner->UpButton()->setAccessibleName(tr(s.up));
        s.spinner->DownButton()->setAccessibleName(tr(s.down));
    }
}

// Both pickers hold the moment of construction, and neither goes before its
// day.
void TDlgConfig::SetUpPickers(TDateTime now) {
    // The formats first: a date-only format drops the time of the value it
    // holds, so it must not come after the value.
    // The user's short format, typed section by section, with a four-digit
    // year. A format with a month name (the C locale's) cannot be typed in
    // numbers: the date is then written as ISO 8601 has it.
    QString dateFormat = QLocale().dateFormat(QLocale::ShortFormat);
    if (dateFormat.contains(QLatin1String("MMM"))) dateFormat = QStringLiteral("yyyy-MM-dd");
    if (!dateFormat.contains(QLatin1String("yyyy")))
        dateFormat.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    DTP_Date->setDisplayFormat(dateFormat);

    const QDate today = ToQDateTime(now).date();
    DTP_Date->setMinimumDate(today);
    SetDateValue(now);
    // A time picker holds one day only unless told otherwise; it keeps the
    // full value, whose date stays the day of construction.
    DTP_Time->setDateTimeRange(ToQDateTime(DateOf(now)),
                               QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)));
    SetTimeValue(now);
}

void TDlgConfig::AddModeItems() {
    RG_ModeItems = new QButtonGroup(this);
    auto* layout = new QVBoxLayout(RG_Mode);
    // Narrow side margins: the longer translations of the items fill the
    // design width.
    layout->setContentsMargins(4, 2, 0, 4);
    layout->setSpacing(0);
    const char* items[] = {QT_TR_NOOP("Countdown"), QT_TR_NOOP("Timer"), QT_TR_NOOP("Wait for process")};
    QWidget* previous = nullptr;
    for (int i = 0; i < 3; ++i) {
        auto* item = new QRadioButton(tr(items[i]), RG_Mode);
        layout->addWidget(item);
        RG_ModeItems->addButton(item, i);
        // The items come first in the tab order, before the delay fields.
        if (previous != nullptr) setTabOrder(previous, item);
        previous = item;
    }
    QWidget* const chain[] = {STR_DelayH, STR_DelayM, STR_DelayS, DTP_Time, DTP_Date, CLB_Process, BT_Apply};
    for (QWidget* next : chain) {
        setTabOrder(previous, next);
        previous = next;
    }
    connect(RG_ModeItems, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked) RG_ModeClick();
    });
}

int TDlgConfig::ItemIndex() const {
    return RG_ModeItems->checkedId();
}

void TDlgConfig::SetItemIndex(int index) {
    if (QAbstractButton* item = RG_ModeItems->button(index)) item->setChecked(true);
}

TDateTime TDlgConfig::DateValue() const {
    return FromQDateTime(DTP_Date->dateTime());
}
TDateTime TDlgConfig::TimeValue() const {
    return FromQDateTime(DTP_Time->dateTime());
}
void TDlgConfig::SetDateValue(TDateTime value) {
    DTP_Date->setDateTime(ToQDateTime(value));
}
void TDlgConfig::SetTimeValue(TDateTime value) {
    DTP_Time->setDateTime(ToQDateTime(value));
}

void TDlgConfig::CheckProcesses(const std::vector<uint32_t>& pids) {
    const HeldChange hold(this);
    SetItemIndex(cmWaitForProcess);
    RG_ModeItems->button(cmWaitForProcess)->setFocus();
    int first = -1;
    for (int row = 0; row < CLB_Process->Count(); ++row) {
        const auto id = ProcessIdOfItem(CLB_Process->Text(row).toStdU16String());
        if (!id || std::find(pids.begin(), pids.end(), *id) == pids.end()) continue;
        CLB_Process->SetChecked(row, true);
        if (first < 0) first = row;
    }
    if (first >= 0) {
        CLB_Process->SetItemIndex(first);
        CLB_Process->scrollToItem(CLB_Process->item(first));
    }
}

TConfigInput TDlgConfig::Input(TDateTime now) const {
    TConfigInput in;
    in.Mode = ItemIndex();
    in.Hours = STR_DelayH->text().toStdU16String();
    in.Minutes = STR_DelayM->text().toStdU16String();
    in.Seconds = STR_DelayS->text().toStdU16String();
    in.DateValue = DateValue();
    in.TimeValue = TimeValue();
    in.Now = now;
    in.ToUniversal = LocalToUniversal;
    // The real clock gives Now on the universal scale itself; a test's fixed
    // clock is converted like any other local time.
    if (CurrentNowSource == &LocalNow)
        in.UniversalNow = UniversalFromEpochMs(QDateTime::currentMSecsSinceEpoch());
    for (int i = 0; i < CLB_Process->Count(); ++i)
        if (CLB_Process->Checked(i))
            in.CheckedItems.push_back(
                {CLB_Process->Text(i).toStdU16String(), ListedIdentity(*CLB_Process, i)});
    in.Identify = platform::IdentifyProcess;
    return in;
}

QString ConfigErrorMessage(const TConfigError& error) {
    switch (error.Fault) {
        case TConfigFault::None:
            return {};
        case TConfigFault::NotAnInteger:
            return TDlgConfig::tr("'%1' is not a valid integer value")
                .arg(QString::fromStdU16String(error.Text));
        case TConfigFault::WaitTooLong:
            return TDlgConfig::tr("The wait is too long.");
        case TConfigFault::TooManyProcesses:
            return TDlgConfig::tr("Choose at most %1 processes.").arg(platform::MaximumWaitProcesses);
        case TConfigFault::TimeExceeded:
            // The command line's refusal of a time already past.
            return CommandErrorText(CommandError::TimeExceeded);
        case TConfigFault::EmptyDelayField:
            return TDlgConfig::tr("Fill in the hours, minutes and seconds.");
        case TConfigFault::MinutesTooLarge:
            return TDlgConfig::tr("The minutes must be less than 60.");
        case TConfigFault::SecondsTooLarge:
            return TDlgConfig::tr("The seconds must be less than 60.");
        case TConfigFault::NoProcessChecked:
            return TDlgConfig::tr("Check the processes to wait for.");
    }
    return {};
}

void TDlgConfig::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    TAlphaForm::keyPressEvent(event);
}

void TDlgConfig::ShowConfigError(const TConfigError& error) {
    ShowErrorMessage(ConfigErrorMessage(error));
}

// ----------------------------------------------------------------- handlers

void TDlgConfig::RG_ModeClick() {
    const int mode = ItemIndex();
    const bool delay = mode != cmTimer;
    for (QWidget* control :
         std::initializer_list<QWidget*>{LBL_Delay, LBL_DelayH, LBL_DelayM, LBL_DelayS, STR_DelayH,
                                         STR_DelayM, STR_DelayS, UD_DelayH, UD_DelayM, UD_DelayS})
        control->setEnabled(delay);
    for (QWidget* control : std::initializer_list<QWidget*>{DTP_Date, DTP_Time, LBL_Time})
        control->setEnabled(mode == cmTimer);
    CLB_Process->setEnabled(mode == cmWaitForProcess);
    Change();
}

void TDlgConfig::Change() {
    if (RG_ModeItems == nullptr) return;  // the mode items are not there yet
    if (ChangeHolds > 0) {
        ChangePending = true;
        return;
    }
    const TApplyVerdict verdict = ApplyRule(Input(Now()));
    if (verdict.State == TApplyState::Unchanged) {
        // Changes that come while its box is open add no box of their own.
        if (!ChangeBoxOpen) {
            ChangeBoxOpen = true;
            ShowConfigError(verdict.Error);
            ChangeBoxOpen = false;
        }
        return;
    }
    const bool enabled = verdict.State == TApplyState::Enabled;
    BT_Apply->setEnabled(enabled);
    // A disabled Apply says why, beside it, in its tooltip and to a screen reader.
    const QString reason = enabled ? QString() : ConfigErrorMessage(verdict.Error);
    LBL_ApplyReason->setText(reason);
    LBL_ApplyReason->setVisible(!reason.isEmpty());
    BT_Apply->setToolTip(reason);
    BT_Apply->setAccessibleDescription(reason);
}

// The item under the pointer, which need not be the current one: Qt makes
// no item current for a click on its check box.
void TDlgConfig::CLB_ProcessDblClick(int row, bool onCheckBox) {
    // On the box the first click of the pair has toggled it already, and run
    // the Apply rule: either way the double-click toggles the item once.
    if (row < 0 || onCheckBox) return;
    const HeldChange hold(this);
    CLB_Process->SetChecked(row, !CLB_Process->Checked(row));
    Change();
}

void TDlgConfig::PM_RefreshClick() {
    const HeldChange hold(this);
    FillProcessList();
    Change();
}

void TDlgConfig::PM_UnselectAllClick() {
    const HeldChange hold(this);
    for (int i = 0; i < CLB_Process->Count(); ++i) CLB_Process->SetChecked(i, false);
    Change();
}

// The processes still running keep their check marks, by their identity.
void TDlgConfig::FillProcessList() {
    const HeldChange hold(this);
    ::FillProcessList(CLB_Process);
}

void TDlgConfig::FormResize() {
    CLB_Process->SetColumns(ProcessColumns(CLB_Process->width()));
}

void TDlgConfig::BT_ApplyClick() {
    Applied = true;
    close();
}

void TDlgConfig::DoClose(bool& accept) {
    TAlphaForm::DoClose(accept);  // fires FormClose
    if (CloseAbandoned) {
        CloseAbandoned = false;
        accept = false;
    }
}

void TDlgConfig::FormShow() {
    KeepMinimumOuterSize();
}

void TDlgConfig::FormClose() {
    if (!Applied) {
        if (DlgMain != nullptr) DlgMain->close();
        return;
    }
    const THandOver handOver = HandOver(Input(Now()));
    if (handOver.Action == THandOverAction::Abandon) {
        // Nothing was written: the dialog stays open with Applied set, and
        // the next closing tries again. A target already past only gets
        // further behind: the dialog is back to before Apply, so that the
        // close box ends the program rather than refuse again.
        CloseAbandoned = true;
        if (handOver.Error.Fault == TConfigFault::TimeExceeded) Applied = false;
        ShowConfigError(handOver.Error);
        return;
    }
    if (DlgMain == nullptr) return;
    // A checked process that has ended since the list was read, or whose id
    // another process has taken, is done waiting for (HandOver leaves it
    // out); the others are still awaited.
    const std::vector<uint32_t>& running = handOver.ProcessIds;
    if (handOver.Watch && !DlgMain->WatchProcesses(running.data(), static_cast<int32_t>(running.size()))) {
        // A checked process could not be opened. Counting down now would
        // power off while the others still run: nothing is handed over, the
        // dialog stays open with the check marks as they were for a new
        // choice, and closing it otherwise ends the program with no power-off.
        CloseAbandoned = true;
        Applied = false;
        ShowErrorMessage(CommandErrorText(CommandError::UnableToAttach));
        return;
    }
    DlgMain->SecondsLeft = handOver.SecondsLeft;
    DlgMain->WallClockTarget = handOver.TargetEpochMs;
    if (handOver.Action == THandOverAction::ShowCountdown) {
        DlgMain->ShowForm();
        return;
    }
    if (!RequestShutdown(PowerOffFlags)) ShowPowerOffError();
    DlgMain->close();
}

// ------------------------------------------------------------------- layout

void TDlgConfig::resizeEvent(QResizeEvent* event) {
    LayOutAnchors();
    KeepMinimumOuterSize();
    TAlphaForm::resizeEvent(event);
    FormResize();
}

// A window manager frames the window after it is shown, and the window's
// position moves by the frame then.
void TDlgConfig::moveEvent(QMoveEvent* event) {
    TAlphaForm::moveEvent(event);
    KeepMinimumOuterSize();
}

// Keeps each control's distances to the edges its anchors name, from the
// design geometry of the form's layout.
void TDlgConfig::LayOutAnchors() {
    const int dw = width() - DesignWidth;
    const int dh = height() - DesignHeight;
    PN_Main->setGeometry(8, 8, 429 + dw, 238 + dh);         // left, top, right, bottom
    RG_Mode->setGeometry(12, 8, 129 + dw, 97);              // left, top, right
    GRP_Options->setGeometry(148 + dw, 8, 269, 97);         // top, right
    CLB_Process->setGeometry(12, 111, 405 + dw, 114 + dh);  // left, top, right, bottom
    BT_Apply->setGeometry(178 + dw / 2, 256 + dh, 89, 25);  // bottom; keeps its centre
    // From the button to the right edge, two lines high.
    LBL_ApplyReason->setGeometry(273 + dw / 2, 252 + dh, 164 + dw - dw / 2, 33);
}

// The minimum is an outer size: the frame comes off it once the window
// manager has framed the window. Until then the frame counts as none, and
// the minimum never holds the client above its design size, widened by what
// the mode items lack.
void TDlgConfig::KeepMinimumOuterSize() {
    QSize frame(0, 0);
    if (isVisible()) frame = frameGeometry().size() - size();
    const TSize minimum = MinimumClientSize({frame.width(), frame.height()});
    setMinimumSize(minimum.Width + ModeItemsLack, minimum.Height);
}
