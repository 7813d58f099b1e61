// The key filters attached to a real QLineEdit: typing goes through them,
// the clipboard keys and Qt's editing commands keep working, and the reject
// sound reaches the output exactly when a filter asks for it, never when
// muted.
#include "window_utils/key_filter_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <ostream>

#include "window_utils/reject_sound.h"

// Failures show the box's text as text.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The sound output and MuteRejectSound are global, so they outlive a test. The fixture swaps in an
// output that only counts, and puts both back afterwards.
class KeyFilterEdit : public ::testing::Test {
protected:
    void SetUp() override {
        // The call hands back the former output. The lambda captures this fixture, so it must be
        // replaced before the fixture goes away.
        previous = SetRejectSoundOutput([this] { ++sounds; });
        edit.show();
    }
    void TearDown() override {
        SetRejectSoundOutput(previous);
        // Reset here as well, so that a test which leaves early while muted cannot silence the
        // ones after it.
        MuteRejectSound = false;
    }

    QLineEdit edit;
    int sounds = 0;
    TRejectSoundOutput previous;
};

// The leading - passes because the caret is at 0. The later - comes with the caret behind "-12",
// where no sign may stand.
TEST_F(KeyFilterEdit, IntegerBoxTakesOnlyTheKeysItsRulePasses) {
    AttachKeyFilter(&edit, FilterIntegerKey, false);
    QTest::keyClicks(&edit, "-1a2-.3");
    EXPECT_EQ(edit.text(), QStringLiteral("-123"));
    EXPECT_EQ(sounds, 3) << "a, the second - and . each sound once";
}

TEST_F(KeyFilterEdit, FloatBoxReplacesSmallEAndRefusesANegativeSilently) {
    AttachKeyFilter(&edit, FilterFloatKey, true);
    QTest::keyClicks(&edit, "15");
    // The caret has to stand between 1 and 5: there the e gives "1E5", while at the end it would
    // give "15E", which does not parse.
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClicks(&edit, "e");
    EXPECT_EQ(edit.text(), QStringLiteral("1E5"));
    EXPECT_EQ(sounds, 0);

    QTest::keyClick(&edit, Qt::Key_Home);
    // "-1E5" does parse, as -100000, so it is refused for its value and not for its form.
    QTest::keyClicks(&edit, "-");
    EXPECT_EQ(edit.text(), QStringLiteral("1E5")) << "below zero in a non-negative box";
    EXPECT_EQ(sounds, 0) << "only a parse failure sounds";
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClicks(&edit, "x");
    EXPECT_EQ(edit.text(), QStringLiteral("1E5"));
    EXPECT_EQ(sounds, 1);
}

TEST_F(KeyFilterEdit, DecimalBoxWritesThePointAsTheLocalesSeparator) {
    // Set explicitly, so that the expected comma does not depend on the locale of the machine
    // running the test.
    edit.setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    AttachKeyFilter(&edit, FilterDecimalKey, true);
    QTest::keyClicks(&edit, "3.14.-");
    EXPECT_EQ(edit.text(), QStringLiteral("3,14"));
    EXPECT_EQ(sounds, 2) << "the second separator and the - of an unsigned box";
}

TEST_F(KeyFilterEdit, ClipboardKeysWorkInAFilteredBox) {
    AttachKeyFilter(&edit, FilterIntegerKey, true);
    QTest::keyClicks(&edit, "42");
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);  // select all: a command, unfiltered
    QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("42"));
    // End drops the selection. With "42" still selected, the paste would replace it and the text
    // would stay "42".
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("4242"));
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QString());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("4242"));
    // Pasted text is not filtered, only typed keys are.
    QApplication::clipboard()->setText(QStringLiteral("-7"));
    // A typed - would be refused here, as the box was attached with the flag set.
    QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);  // Qt's other paste key
    EXPECT_EQ(edit.text(), QStringLiteral("-7"));
    EXPECT_EQ(sounds, 0);
}

TEST_F(KeyFilterEdit, BackspaceAndTheCaretKeysPass) {
    AttachKeyFilter(&edit, FilterDecimalKey, false);
    QTest::keyClicks(&edit, "123");
    QTest::keyClick(&edit, Qt::Key_Left);
    // The caret stands between 2 and 3, so the 2 goes. Delete after Home then takes the 1.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("13"));
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), QStringLiteral("3"));
    EXPECT_EQ(sounds, 0);
}

// The character takes two UTF-16 units, while a rule judges one unit at a time. It must be refused
// as a whole, with one sound and no half of it left in the box.
TEST_F(KeyFilterEdit, ACharacterBeyondSixteenBitsIsRejectedWhole) {
    AttachKeyFilter(&edit, FilterFloatKey, false);
    const QString digitOne = QString::fromUcs4(U"\U0001D7CF");  // MATHEMATICAL BOLD DIGIT ONE
    // Built by hand so that both units arrive in the text of a single key press.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, digitOne);
    QApplication::sendEvent(&edit, &press);
    EXPECT_EQ(edit.text(), QString());
    EXPECT_EQ(sounds, 1);
}

TEST_F(KeyFilterEdit, MutedRejectionsMakeNoSound) {
    AttachKeyFilter(&edit, FilterIntegerKey, false);
    MuteRejectSound = true;
    // Muting changes only the sound: the x is still refused.
    QTest::keyClicks(&edit, "1x2");
    EXPECT_EQ(edit.text(), QStringLiteral("12"));
    EXPECT_EQ(sounds, 0);
    // Called directly, without a filter, to show that PlayRejectSound itself honours the mute.
    PlayRejectSound();
    EXPECT_EQ(sounds, 0);
    MuteRejectSound = false;
    PlayRejectSound();
    EXPECT_EQ(sounds, 1);
}

TEST_F(KeyFilterEdit, DeletingTheFilterObjectDetachesIt) {
    QObject* filter = AttachKeyFilter(&edit, FilterIntegerKey, false);
    // Qt stops calling an event filter once its object is destroyed, so the box takes letters
    // again while it lives on.
    delete filter;
    QTest::keyClicks(&edit, "a1");
    EXPECT_EQ(edit.text(), QStringLiteral("a1"));
    EXPECT_EQ(sounds, 0);
}

}  // namespace
