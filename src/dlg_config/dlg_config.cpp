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
#include "dlg_main/dlg_main.h"
#include "platform/platform.h"
#include "services/messagebox.h"
#include "services/shutdown.h"
#include "services/texts.h"
#include "ui_dlg_config.h"

namespace {

QString Q(const char16_t* text) {
    return QString::fromUtf16(text);
}

TDlgConfig::NowSource CurrentNowSource = &LocalNow;

// The form's design: its client size, and the frame a window of that outer
// size is given until the real frame is known.
constexpr int DesignWidth = 445;
constexpr int DesignHeight = 291;
constexpr QSize DesignFrame(TDlgConfig::MinOuterWidth - DesignWidth,
                            TDlgConfig::MinOuterHeight - DesignHeight);

}  // namespace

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

    connect(BT_Apply, &QPushButton::clicked, this, &TDlgConfig::BT_ApplyClick);
    connect(DTP_Time, &QDateTimeEdit::dateTimeChanged, this, &TDlgConfig::Change);
    // A change of the date alone moves the target too.
    connect(DTP_Date, &QDateTimeEdit::dateTimeChanged, this, &TDlgConfig::Change);
    // Selecting an item, and every change of a check mark, whoever made it.
    connect(CLB_Process, &QListWidget::currentRowChanged, this, &TDlgConfig::Change);
    connect(CLB_Process, &TCheckListBox::checkToggled, this, &TDlgConfig::Change);
    connect(CLB_Process, &QListWidget::itemDoubleClicked, this, &TDlgConfig::CLB_ProcessDblClick);

    Applied = false;

    if (Italian()) SetItalianTexts();
    AddModeItems();
    // Labels size themselves to their text, whatever font stands in for Tahoma.
    for (QLabel* label : {LBL_Delay, LBL_DelayH, LBL_DelayM, LBL_DelayS, LBL_Time}) label->adjustSize();

    SetItemIndex(cmCountdown);
    // The keyboard starts in the mode, the first control of the tab order.
    RG_ModeItems->button(cmCountdown)->setFocus();

    SetUpPickers(Now());
    FillProcessList();

    LayOutAnchors();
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

void TDlgConfig::SetUpProcessMenu() {
    // The context menu of the process list; F5 refreshes while the list has
    // the focus.
    PM_Process = new QMenu(this);
    PM_Refresh = PM_Process->addAction(QStringLiteral("Refresh"));
    PM_Refresh->setObjectName(QStringLiteral("PM_Refresh"));
    PM_Refresh->setShortcut(QKeySequence(Qt::Key_F5));
    PM_Refresh->setShortcutContext(Qt::WidgetShortcut);
    CLB_Process->addAction(PM_Refresh);
    PM_Sep_1 = PM_Process->addSeparator();
    PM_Sep_1->setObjectName(QStringLiteral("PM_Sep_1"));
    PM_UnselectAll = PM_Process->addAction(QStringLiteral("Unselect all"));
    PM_UnselectAll->setObjectName(QStringLiteral("PM_UnselectAll"));
    connect(PM_Refresh, &QAction::triggered, this, &TDlgConfig::PM_RefreshClick);
    connect(PM_UnselectAll, &QAction::triggered, this, &TDlgConfig::PM_UnselectAllClick);
    connect(CLB_Process, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PM_Process->popup(CLB_Process->viewport()->mapToGlobal(at)); });
}

void TDlgConfig::SetItalianTexts() {
    setWindowTitle(QStringLiteral("Configurazione di Halvane"));
    BT_Apply->setText(QStringLiteral("&Applica"));
    GRP_Options->setTitle(QStringLiteral("Opzioni"));
    LBL_Delay->setText(QStringLiteral("Attesa:"));
    LBL_Time->setText(QStringLiteral("Ora:"));
    PM_Refresh->setText(QStringLiteral("Aggiorna"));
    PM_UnselectAll->setText(QStringLiteral("Deseleziona tutto"));
    RG_Mode->setTitle(QStringLiteral("Modo"));
}

// Both pickers hold the moment of construction, and neither goes before its
// day.
void TDlgConfig::SetUpPickers(TDateTime now) {
    // The formats first: a date-only format drops the time of the value it
    // holds, so it must not come after the value.
    const QString dateFormat = QLocale().dateFormat(QLocale::ShortFormat);
    DTP_Date->setDisplayFormat(dateFormat.contains(QLatin1String("yyyy"))
                                   ? dateFormat
                                   : QString(dateFormat).replace(QLatin1String("yy"), QLatin1String("yyyy")));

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
    // Narrow side margins: the Italian items fill the design width.
    layout->setContentsMargins(4, 2, 0, 4);
    layout->setSpacing(0);
    const char16_t* items[][2] = {{u"Countdown", u"Conto alla rovescia"},
                                  {u"Timer", u"Timer"},
                                  {u"Wait for process", u"Attesa del processo"}};
    QWidget* previous = nullptr;
    for (int i = 0; i < 3; ++i) {
        auto* item = new QRadioButton(Q(Tr(items[i][0], items[i][1])), RG_Mode);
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
        if (CLB_Process->Checked(i)) in.CheckedItems.push_back(CLB_Process->Text(i).toStdU16String());
    return in;
}

void TDlgConfig::ShowConfigError(const TConfigError& error) {
    ShowErrorMessage(ConfigErrorMessage(error, Italian()));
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
    const TApplyVerdict verdict = ApplyRule(Input(Now()));
    if (verdict.State == TApplyState::Unchanged) {
        ShowConfigError(verdict.Error);
        return;
    }
    BT_Apply->setEnabled(verdict.State == TApplyState::Enabled);
}

void TDlgConfig::CLB_ProcessDblClick() {
    const int row = CLB_Process->ItemIndex();
    if (row < 0) return;
    CLB_Process->SetChecked(row, !CLB_Process->Checked(row));
    Change();
}

void TDlgConfig::PM_RefreshClick() {
    FillProcessList();
    // The refill drops every check mark.
    Change();
}

void TDlgConfig::PM_UnselectAllClick() {
    for (int i = 0; i < CLB_Process->Count(); ++i) CLB_Process->SetChecked(i, false);
    Change();
}

void TDlgConfig::FillProcessList() {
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
        // the next closing tries again.
        CloseAbandoned = true;
        ShowConfigError(handOver.Error);
        return;
    }
    if (DlgMain == nullptr) return;
    DlgMain->SecondsLeft = handOver.SecondsLeft;
    // A checked process that has ended since the list was read is done
    // waiting for; the others are still awaited.
    std::vector<uint32_t> running;
    std::copy_if(handOver.ProcessIds.begin(), handOver.ProcessIds.end(), std::back_inserter(running),
                 platform::ProcessExists);
    if (handOver.Watch && !DlgMain->WatchProcesses(running.data(), static_cast<int32_t>(running.size()))) {
        // A checked process could not be opened. Counting down now would
        // power off while the others still run: the dialog stays open for a
        // new choice, and closing it otherwise ends the program with no
        // power-off.
        CloseAbandoned = true;
        Applied = false;
        ShowErrorMessage(CommandErrorText(CommandError::UnableToAttach));
        return;
    }
    if (handOver.Action == THandOverAction::ShowCountdown) {
        DlgMain->ShowForm();
        return;
    }
    if (!RequestShutdown(PowerOffFlags)) ShowSystemError();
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
}

// The minimum is an outer size: take the frame off it once the frame is
// known, and the design's frame until then.
void TDlgConfig::KeepMinimumOuterSize() {
    QSize frame = DesignFrame;
    if (isVisible()) frame = frameGeometry().size() - size();
    setMinimumSize(std::max(0, MinOuterWidth - frame.width()), std::max(0, MinOuterHeight - frame.height()));
}
