// TDlgConfig: the configuration dialog shown with /CONFIG in place of the
// countdown window. The user picks a countdown, a date and time, or running
// processes to wait for; Apply hands the result to the countdown window and
// shows it, or powers off at once when there is nothing to wait for. Any
// other closing ends the program.
#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

#include "alphaform/alphaform.h"
#include "dlg_config/config_rules.h"
#include "dlg_config/up_down.h"

namespace Ui {
class TDlgConfig;
}
class QAction;
class QButtonGroup;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimeEdit;
class QToolButton;
class TCheckListBox;

class TDlgConfig : public TAlphaForm {
    Q_OBJECT
public:
    explicit TDlgConfig(QWidget* owner = nullptr);
    ~TDlgConfig() override;

    // Controls, named as in the form layout.
    QFrame* PN_Main = nullptr;
    QPushButton* BT_Apply = nullptr;
    // Beside a disabled Apply: why it is disabled.
    QLabel* LBL_ApplyReason = nullptr;
    QGroupBox* RG_Mode = nullptr;
    QGroupBox* GRP_Options = nullptr;
    QLabel* LBL_Delay = nullptr;
    QLineEdit* STR_DelayH = nullptr;
    TUpDown* UD_DelayH = nullptr;
    QLabel* LBL_DelayH = nullptr;
    QLineEdit* STR_DelayM = nullptr;
    TUpDown* UD_DelayM = nullptr;
    QLabel* LBL_DelayM = nullptr;
    QLineEdit* STR_DelayS = nullptr;
    TUpDown* UD_DelayS = nullptr;
    QLabel* LBL_DelayS = nullptr;
    QLabel* LBL_Time = nullptr;
    QTimeEdit* DTP_Time = nullptr;
    QDateEdit* DTP_Date = nullptr;
    TCheckListBox* CLB_Process = nullptr;
    QMenu* PM_Process = nullptr;
    QAction* PM_Refresh = nullptr;
    QAction* PM_Sep_1 = nullptr;
    QAction* PM_UnselectAll = nullptr;
    // Set by BT_Apply just before the dialog closes; never reset.
    bool Applied = false;

    // The items of RG_Mode, in mode order, and the mode index.
    QButtonGroup* RG_ModeItems = nullptr;
    int ItemIndex() const;
    void SetItemIndex(int index);

    // The full date-time values the pickers hold.
    TDateTime DateValue() const;
    TDateTime TimeValue() const;
    void SetDateValue(TDateTime value);
    void SetTimeValue(TDateTime value);

    // What the rules read from the controls, with the given Now.
    TConfigInput Input(TDateTime now) const;

    // The current local date and time to the millisecond. Tests put a fixed
    // clock in its place; returns the previous one.
    using NowSource = TDateTime (*)();
    static NowSource SetNowSource(NowSource source);
    static TDateTime Now();

    // The processes the command line named (/PID): the dialog turns to Wait
    // for process with the listed ones among them checked, the first one
    // current and in view.
    void CheckProcesses(const std::vector<uint32_t>& pids);

    QAccessible::Role AccessibleRole() const override { return QAccessible::Dialog; }

protected:
    // Escape closes the dialog as its close box does.
    void keyPressEvent(QKeyEvent* event) override;
    void DoClose(bool& accept) override;
    void FormShow() override;
    void FormClose() override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void BT_ApplyClick();
    void Change();
    void RG_ModeClick();
    void PM_RefreshClick();
    void PM_UnselectAllClick();
    void CLB_ProcessDblClick(int row, bool onCheckBox);
    void FormResize();
    void FillProcessList();

    void SetUpDelayFields();
    void SetUpProcessMenu();
    void SetAccessibleNames();
    void SetUpPickers(TDateTime now);
    void AddModeItems();
    void LayOutAnchors();
    void KeepMinimumOuterSize();
    void ShowConfigError(const TConfigError& error);
    void SetUpApplyReason();

    // Holds the Apply rule back while one action changes several controls;
    // it runs once when the outermost hold ends, so that one action shows at
    // most one box.
    class HeldChange;
    int ChangeHolds = 0;
    bool ChangePending = false;
    bool ChangeBoxOpen = false;

    Ui::TDlgConfig* ui = nullptr;
    bool CloseAbandoned = false;
    // How much wider than the design the mode items need the dialog, in a
    // longer translation or a larger font; the dialog opens and stays at
    // least that much wider.
    int ModeItemsLack = 0;
    bool Centred = false;
};

extern TDlgConfig* DlgConfig;

// The message of an error box for the error.
QString ConfigErrorMessage(const TConfigError& error);
