// The words of the countdown window's warning: the lines of power_outlook
// in the language of the installed translation.
#pragma once

#include <QString>
#include <vector>

#include "dlg_main/power_outlook.h"

QString WarningLineText(const power_outlook::TLine& line);
// The lines, one under the other.
QString WarningText(const std::vector<power_outlook::TLine>& lines);
