// Typing into a field of numeric sections, as the Timer's hours, minutes and
// seconds or the date's day, month and year. A section that cannot take
// another digit hands over to the next one, and a separator typed right
// after that hand-over is the one the user meant for it, so it moves
// nothing: "23:30:00", "9:05" and "233000" all land in their sections.
#pragma once

#include <optional>
#include <vector>

struct TSectionSpec {
    int Digits = 2;  // the most digits the section holds
    int Min = 0, Max = 99;
    // The value the section takes when an entry begins in a section before
    // it (the minutes and seconds of a typed hour are 00); none: it keeps
    // its value (the month and year of a typed day).
    std::optional<int> Reset;
};

struct TSectionTyping {
    std::vector<TSectionSpec> Specs;
    std::vector<int> Values;
    int Section = 0;
    int Digits = 0;           // digits typed into the current section so far
    bool HandedOver = false;  // the current section was reached by filling the one before
};

// An entry that begins at section with the field's values.
TSectionTyping BeginTyping(std::vector<TSectionSpec> specs, std::vector<int> values, int section);
// False, with nothing changed, for a digit the section cannot take (a 5
// after a 2 in the hours, a second 0 in a month).
bool TypeDigit(TSectionTyping& typing, int digit);
// Moves on to the next section, unless the section was just reached by a
// hand-over; false when there is nothing to move (a value below the
// section's minimum, or no section after it).
bool TypeSeparator(TSectionTyping& typing);
