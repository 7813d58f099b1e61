#include "app/globals.h"

TDlgMain* DlgMain = nullptr;
TDlgConfig* DlgConfig = nullptr;

QWidget* ErrorBoxOwner() { return nullptr; }
