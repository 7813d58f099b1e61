/*
 * Routes the keys typed into a date or time picker through the section typing rules and puts the
 * outcome back into the picker. For a plain digit or separator the filter reads the picker's
 * sections, begins an entry if none is under way at that place, applies the key and writes all
 * sections back. Typing keeps the values as typed, which may differ from what the picker shows,
 * and Written keeps what the picker held after the last write, so that a change from elsewhere is
 * noticed.
 */
#include "dlg_config/section_typing_edit.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <algorithm>
#include <optional>

#include "dlg_config/section_typing.h"

namespace {

// One section without a spec makes Sections fail, which leaves the whole picker to its own key
// handling.
std::optional<TSectionSpec> SpecOf(QDateTimeEdit::Section section, const QString& format) {
    switch (section) {
        case QDateTimeEdit::HourSection:
            return TSectionSpec{2, 0, 23, 0};
        case QDateTimeEdit::MinuteSection:
        case QDateTimeEdit::SecondSection:
            return TSectionSpec{2, 0, 59, 0};
        case QDateTimeEdit::DaySection:
            return TSectionSpec{2, 1, 31, std::nullopt};
        case QDateTimeEdit::MonthSection:
            if (format.contains(QLatin1String("MMM"))) return std::nullopt;  // a month name
            return TSectionSpec{2, 1, 12, std::nullopt};
        case QDateTimeEdit::YearSection:
            return TSectionSpec{4, 1, 9999, std::nullopt};
        default:
            return std::nullopt;  // AM/PM, milliseconds
    }
}

int ValueOf(QDateTimeEdit::Section section, const QDateTime& value) {
    switch (section) {
        case QDateTimeEdit::HourSection:
            return value.time().hour();
        case QDateTimeEdit::MinuteSection:
            return value.time().minute();
        case QDateTimeEdit::SecondSection:
            return value.time().second();
        case QDateTimeEdit::DaySection:
            return value.date().day();
        case QDateTimeEdit::MonthSection:
            return value.date().month();
        // Only the year is left here, as SpecOf admits no other kind of section.
        default:
            return value.date().year();
    }
}

class TSectionTypingFilter final : public QObject {
public:
    explicit TSectionTypingFilter(QDateTimeEdit* edit) : QObject(edit), Edit(edit) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != Edit) return false;
        // Leaving or entering the picker ends the entry, so the next digit replaces the section's
        // value. The event itself still reaches the picker.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) Typing.reset();
        if (event->type() != QEvent::KeyPress) return false;
        return KeyPress(*static_cast<QKeyEvent*>(event));
    }

private:
    bool KeyPress(const QKeyEvent& key) {
        const QString text = key.text();
        // Keypad digits carry a modifier of their own, and some keyboard layouts need Shift for
        // digits or separators; with Ctrl or Alt the key stays a shortcut.
        const bool plain = (key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier;
        // Keys without text, such as the arrows, give a null character here, which is neither
        // digit nor separator, and so go on to the picker.
        const QChar c = text.size() == 1 ? text.front() : QChar();
        const bool digit = c >= u'0' && c <= u'9';
        const bool separator = c.isPunct() || c.isSymbol() || c == u' ';
        if (!plain || (!digit && !separator) || !Sections()) {
            Typing.reset();
            return false;
        }
        // A click on another section, the wheel or the arrows since the last
        // key begin a new entry there.
        if (!Typing || Typing->Section != Edit->currentSectionIndex() || Edit->dateTime() != Written)
            Typing = BeginTyping(Specs, CurrentValues(), Edit->currentSectionIndex());
        if (digit ? TypeDigit(*Typing, c.digitValue()) : TypeSeparator(*Typing)) Write();
        // A refused key is swallowed too; otherwise the picker would apply its own typing rules to
        // it.
        return true;
    }

    // The picker's sections and what each takes; false when one is not
    // numeric.
    bool Sections() {
        // Specs, Kinds and the values of Typing share one index, the picker's section index.
        Specs.clear();
        Kinds.clear();
        for (int i = 0; i < Edit->sectionCount(); ++i) {
            const auto spec = SpecOf(Edit->sectionAt(i), Edit->displayFormat());
            if (!spec) return false;
            Specs.push_back(*spec);
            Kinds.push_back(Edit->sectionAt(i));
        }
        return !Specs.empty();
    }

    std::vector<int> CurrentValues() const {
        std::vector<int> values;
        for (const QDateTimeEdit::Section kind : Kinds) values.push_back(ValueOf(kind, Edit->dateTime()));
        return values;
    }

    // Shows the typed values. A day the month does not have yet (31 while
    // the month typed next is still February) shows as its last day; the
    // typed value is kept for when the month comes.
    void Write() {
        // Starts from the picker's present value, so that parts without a section, such as the
        // date in a time picker or the milliseconds, are kept.
        QDateTime value = Edit->dateTime();
        int year = value.date().year(), month = value.date().month(), day = value.date().day();
        int hour = value.time().hour(), minute = value.time().minute(), second = value.time().second();
        for (size_t i = 0; i < Kinds.size(); ++i) {
            // A first 0 in a day or month is below the minimum and would make no valid date, so 1
            // is shown. Typing still holds the 0, and a 5 typed next gives 5.
            const int v = std::max(Typing->Values[i], Typing->Specs[i].Min);
            switch (Kinds[i]) {
                case QDateTimeEdit::HourSection:
                    hour = v;
                    break;
                case QDateTimeEdit::MinuteSection:
                    minute = v;
                    break;
                case QDateTimeEdit::SecondSection:
                    second = v;
                    break;
                case QDateTimeEdit::DaySection:
                    day = v;
                    break;
                case QDateTimeEdit::MonthSection:
                    month = v;
                    break;
                default:
                    year = v;
                    break;
            }
        }
        // With 31 typed and February 2023 in the picker the day shown is 28; once a 3 is typed for
        // the month, the 31 kept in Typing shows again.
        day = std::min(day, QDate(year, month, 1).daysInMonth());
        value.setDate(QDate(year, month, day));
        value.setTime(QTime(hour, minute, second, value.time().msec()));
        Edit->setDateTime(value);
        // Read back instead of copied from value, because the picker may limit it to its own
        // range. A difference would make the next key begin a new entry.
        Written = Edit->dateTime();
        // The picker has to follow a hand-over to the next section, since KeyPress compares its
        // current section with the one in Typing.
        Edit->setCurrentSectionIndex(Typing->Section);
        Edit->setSelectedSection(Edit->sectionAt(Typing->Section));
    }

    QDateTimeEdit* Edit;
    std::vector<TSectionSpec> Specs;
    std::vector<QDateTimeEdit::Section> Kinds;
    std::optional<TSectionTyping> Typing;
    QDateTime Written;
};

}  // namespace

void AttachSectionTyping(QDateTimeEdit* edit) {
    // The picker is also the filter's parent and deletes it along with itself.
    edit->installEventFilter(new TSectionTypingFilter(edit));
}
