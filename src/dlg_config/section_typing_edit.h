// Typing into a date or time picker section by section (section_typing.h):
// the picker's own typing moves on by itself when a section is full and
// again at the separator typed after it, which put "23:30:00" into the wrong
// sections. Arrows, the wheel and the other keys stay the picker's own.
#pragma once

class QDateTimeEdit;

// The picker's numeric sections take the typed keys; a picker with a text
// section (a month name, AM/PM) keeps its own typing.
void AttachSectionTyping(QDateTimeEdit* edit);
