/*
 * Converts between Qt's date-time values and the dialog's through their calendar and clock fields,
 * down to the millisecond and in local time.
 */
#include "dlg_config/qt_dates.h"

#include <QDate>
#include <QTime>

TDateTime FromQDateTime(const QDateTime& value) {
    const QDate d = value.date();
    // Fields that EncodeDateTime gives no value for end up as 0.
    const QTime t = value.time();
    return EncodeDateTime({d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()})
        .value_or(0);
}

QDateTime ToQDateTime(TDateTime value) {
    const TDateTimeParts p = DecodeDateTime(value);
    return QDateTime(QDate(p.Year, p.Month, p.Day), QTime(p.Hour, p.Minute, p.Second, p.Millisecond),
                     Qt::LocalTime);
}

TDateTime LocalToUniversal(TDateTime value) {
    return UniversalFromEpochMs(ToQDateTime(value).toMSecsSinceEpoch());
}

TDateTime LocalNow() {
    return FromQDateTime(QDateTime::currentDateTime());
}
