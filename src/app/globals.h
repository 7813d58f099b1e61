// The program's two windows, empty until the window start-up creates them.
#pragma once

class QWidget;
class TDlgMain;
class TDlgConfig;

extern TDlgMain* DlgMain;
extern TDlgConfig* DlgConfig;

// The owner of error boxes: the countdown window when it exists, else none.
QWidget* ErrorBoxOwner();
