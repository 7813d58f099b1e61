/*
 * Holds both window pointers; dlg_main.h lets TDlgMain* convert to QWidget*.
 */
#include "app/globals.h"

#include "dlg_main/dlg_main.h"

TDlgMain* DlgMain = nullptr;
TDlgConfig* DlgConfig = nullptr;

QWidget* ErrorBoxOwner() { return DlgMain; }
