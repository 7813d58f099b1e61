/*
 * Turns the outlook's lines into translated text, choosing the sentence by each line's note and
 * joining the results with line breaks.
 */
#include "dlg_main/warning_text.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// The translation context of the warning's words.
class TPowerOutlook {
    // The macro gives the class a static tr() whose context is the class name, so renaming the
    // class would lose the existing translations.
    Q_DECLARE_TR_FUNCTIONS(TPowerOutlook)
};

}  // namespace

QString WarningLineText(const power_outlook::TLine& line) {
    using power_outlook::TNote;
    const QString who = QString::fromStdU16String(line.Who);
    switch (line.Note) {
        case TNote::AsksPassword:
            return TPowerOutlook::tr("Powering off will ask for a password.");
        case TNote::UserMayNot:
            return TPowerOutlook::tr("This user may not power the computer off.");
        case TNote::NotFromHere:
            return TPowerOutlook::tr("This computer cannot be powered off from here.");
        case TNote::BlockAsksPassword:
            return TPowerOutlook::tr("Powering off despite the block will ask for a password.");
        case TNote::OtherProgramBlocks:
            return TPowerOutlook::tr("Another program blocks the power-off.");
        case TNote::BlockedBy:
            if (line.Why.empty()) return TPowerOutlook::tr("Blocked by %1").arg(who);
            // Both values go in with one arg call: chained calls would also replace a "%2" that
            // happens to stand inside the first value.
            return TPowerOutlook::tr("Blocked by %1: %2").arg(who, QString::fromStdU16String(line.Why));
        case TNote::AndMore:
            // The number fills %n and also selects the plural form in the installed translation.
            return TPowerOutlook::tr("… and %n more", nullptr, static_cast<int>(line.Count));
        case TNote::WaitsForBlock:
            return TPowerOutlook::tr("The power-off waits: another program blocks it.");
        case TNote::Refusal:
            // A refusal carries its whole text in Who, so it is shown untranslated.
            return who;
        case TNote::PowersOffWhenBlockEnds:
            return TPowerOutlook::tr("The computer powers off as soon as the block ends.");
    }
    return {};
}

QString WarningText(const std::vector<power_outlook::TLine>& lines) {
    QStringList parts;
    for (const auto& line : lines) parts << WarningLineText(line);
    return parts.join(QLatin1Char('\n'));
}
