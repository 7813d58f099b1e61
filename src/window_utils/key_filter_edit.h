// The key filters as key-press handlers of an edit box, and the one way to
// attach one to a QLineEdit: an event filter that hands it every typed
// character before the box sees it.
#pragma once

class QLineEdit;
class QObject;

// Key-press handlers: each reads the box's text, caret, selection and the
// decimal separator of the box's locale, applies its rule (key_filters.h),
// sets key to the character to insert (0 rejects it) and plays the reject
// sound where the rule says.
void FilterFloatKey(QLineEdit* edit, char16_t& key, bool nonNegative);
void FilterDecimalKey(QLineEdit* edit, char16_t& key, bool unsignedOnly);
void FilterIntegerKey(QLineEdit* edit, char16_t& key, bool unsignedOnly);

using TKeyPressHandler = void (*)(QLineEdit* edit, char16_t& key, bool flag);

// Attaches a handler to the box, with its flag. Every key press that types a
// character goes through it first; a rejected key never reaches the box and
// a changed one reaches it as the new character. How key presses map:
// - Copy, Paste and Cut (Ctrl+C, Ctrl+V, Ctrl+X and Qt's other keys for
//   them) are shortcuts in Qt, not characters; they are handed over as the
//   characters 3, 22 and 24, which every filter passes, so they always work.
// - Backspace is the character 8, whatever text the key event carries.
// - Keys that type no character (arrows, Delete, Home), Return, Tab,
//   Escape and other keys with Ctrl held (select all, undo) are Qt's
//   commands and go to the box unfiltered.
// - A key that types a character outside the 16-bit range is rejected as a
//   whole (it is no part of a number).
// Input methods are switched off for the box, so that every character comes
// as a key press. Returns the filter object, a child of the box; deleting it
// detaches the handler.
QObject* AttachKeyFilter(QLineEdit* edit, TKeyPressHandler handler, bool flag);
