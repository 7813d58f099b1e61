#include "window_utils/key_filter_edit.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include "window_utils/key_filters.h"
#include "window_utils/reject_sound.h"

namespace {

keyfilter::TEditState EditState(const QLineEdit* edit, const QString& text) {
    keyfilter::TEditState state;
    state.Text = std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
    const bool selected = edit->hasSelectedText();
    state.SelStart = static_cast<size_t>(selected ? edit->selectionStart() : edit->cursorPosition());
    state.SelLength = selected ? static_cast<size_t>(edit->selectedText().size()) : 0;
    const QString separator = edit->locale().decimalPoint();
    state.DecimalSeparator = separator.isEmpty() ? u'.' : separator.at(0).unicode();
    return state;
}

void Apply(QLineEdit* edit, char16_t& key, bool flag,
           keyfilter::TFilterResult (*rule)(const keyfilter::TEditState&, char16_t, bool)) {
    const QString text = edit->text();  // kept alive for the state's view
    const keyfilter::TFilterResult result = rule(EditState(edit, text), key, flag);
    key = result.Key;
    if (result.Sound) PlayRejectSound();
}

// The character a key press types, as the filters know it; 0 for a key the
// filters leave to the box.
char16_t TypedCharacter(const QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) return keyfilter::KeyCopy;
    if (event->matches(QKeySequence::Paste)) return keyfilter::KeyPaste;
    if (event->matches(QKeySequence::Cut)) return keyfilter::KeyCut;
    if (event->key() == Qt::Key_Backspace) return keyfilter::KeyBackspace;
    // Ctrl+Alt is AltGr on Windows, which types characters.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if ((modifiers & (Qt::ControlModifier | Qt::MetaModifier)) && !(modifiers & Qt::AltModifier)) return 0;
    const QString text = event->text();
    if (text.isEmpty()) return 0;
    if (text.size() > 1) return u'\uFFFD';  // a surrogate pair: a character no filter passes
    return text.at(0).isPrint() ? text.at(0).unicode() : 0;
}

// The Qt key code of a character, where Qt has one (printable ASCII).
Qt::Key KeyCode(char16_t c) {
    if (c >= u' ' && c <= u'~') return static_cast<Qt::Key>(QChar(c).toUpper().unicode());
    return Qt::Key_unknown;
}

class TKeyFilterObject : public QObject {
public:
    TKeyFilterObject(QLineEdit* edit, TKeyPressHandler handler, bool flag)
        : QObject(edit), Edit(edit), Handler(handler), Flag(flag) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != Edit || event->type() != QEvent::KeyPress || Replacing) return false;
        const auto* press = static_cast<const QKeyEvent*>(event);
        const char16_t typed = TypedCharacter(press);
        if (typed == 0) return false;
        char16_t key = typed;
        Handler(Edit, key, Flag);
        if (key == typed) return false;
        if (key != 0) {
            // A changed key reaches the box as a key press of the new
            // character, so the box inserts it as it inserts any typing.
            QKeyEvent replacement(QEvent::KeyPress, KeyCode(key), press->modifiers(), QString(QChar(key)),
                                  press->isAutoRepeat());
            Replacing = true;
            QCoreApplication::sendEvent(Edit, &replacement);
            Replacing = false;
        }
        return true;
    }

private:
    QLineEdit* Edit;
    TKeyPressHandler Handler;
    bool Flag;
    bool Replacing = false;
};

}  // namespace

void FilterFloatKey(QLineEdit* edit, char16_t& key, bool nonNegative) {
    Apply(edit, key, nonNegative, keyfilter::FilterFloatKey);
}

void FilterDecimalKey(QLineEdit* edit, char16_t& key, bool unsignedOnly) {
    Apply(edit, key, unsignedOnly, keyfilter::FilterDecimalKey);
}

void FilterIntegerKey(QLineEdit* edit, char16_t& key, bool unsignedOnly) {
    Apply(edit, key, unsignedOnly, keyfilter::FilterIntegerKey);
}

QObject* AttachKeyFilter(QLineEdit* edit, TKeyPressHandler handler, bool flag) {
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    auto* filter = new TKeyFilterObject(edit, handler, flag);
    edit->installEventFilter(filter);
    return filter;
}
