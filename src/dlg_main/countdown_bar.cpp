/*
 * Gives the percentage text only while it is shown, otherwise an empty string.
 */
#include "dlg_main/countdown_bar.h"

QString TCountdownBar::text() const {
    return isTextVisible() ? QProgressBar::text() : QString();
}
