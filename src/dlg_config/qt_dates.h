// The dialog's date-time values as Qt's, and back.
#pragma once

#include <QDateTime>

#include "dlg_config/config_rules.h"

TDateTime FromQDateTime(const QDateTime& value);
QDateTime ToQDateTime(TDateTime value);
// The local wall-clock value as a universal one: the same scale of days,
// counted from the epoch in UTC. A local time that does not exist (in the
// hour skipped when clocks go forward) is taken as Qt moves it.
TDateTime LocalToUniversal(TDateTime value);
TDateTime LocalNow();
