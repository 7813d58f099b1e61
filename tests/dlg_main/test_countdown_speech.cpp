// What a screen reader finds in the countdown window and what it is told
// without asking: the accessible tree, the time left in words, and the
// announcements, recorded as the accessibility events Qt sends.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "dlg_main/countdown_speech.h"
#include "dlg_main/dlg_main.h"
#include "support/countdown_window.h"
#include "support/language_scope.h"

namespace {

// The texts a label had each time it came on screen: its show event is
// what makes Qt tell the accessibility bus (object:state-changed:showing),
// which is what Orca speaks for an object of the notification role.
class ShowRecorder : public QObject {
public:
    explicit ShowRecorder(QWidget* label) { label->installEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) texts << static_cast<QLabel*>(watched)->text();
        return false;
    }
};

class CountdownSpeech : public halvane_test::CountdownWindowTest {
protected:
    void SetUp() override {
        CountdownWindowTest::SetUp();
        auto* label = window->findChild<QLabel*>(QStringLiteral("LBL_Announcement"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(label)->role(), QAccessible::Notification);
        recorder = std::make_unique<ShowRecorder>(label);
    }
    void TearDown() override {
        recorder.reset();
        CountdownWindowTest::TearDown();
    }
    std::unique_ptr<ShowRecorder> recorder;
};

TEST_F(CountdownSpeech, AnnouncesAtTheAppearanceTheLastMinutesAndTheLastSeconds) {
    Start(305);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    Tick(300);
    EXPECT_EQ(window->SecondsLeft, 5);
    EXPECT_EQ(recorder->texts,
              (QStringList{"5 minutes 5 seconds left", "5 minutes left", "4 minutes left", "3 minutes left",
                           "2 minutes left", "1 minute left", "30 seconds left", "10 seconds left"}));
}

TEST_F(CountdownSpeech, AnnouncesTheTimeAdded) {
    Start(3725);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    Tick(5);
    recorder->texts.clear();
    window->AddTime(15 * 60);
    // Said at once, and not again a second later.
    Tick();
    EXPECT_EQ(recorder->texts, QStringList{"1 hour 17 minutes left"});
}

TEST_F(CountdownSpeech, OneTextForTheTimeLeftAndNoNumbersOrUnitsApart) {
    Start(3725);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(window.get());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->role(), QAccessible::Window);  // a frame to a screen reader
    QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(window->PN_CountDown);
    ASSERT_NE(panel, nullptr);
    QStringList names;
    bool hasTimeLeft = false;
    for (int i = 0; i < panel->childCount(); ++i) {
        QAccessibleInterface* child = panel->child(i);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(panel->indexOfChild(child), i);
        names << child->object()->objectName();
        if (child->object() == window->LBL_SecV) {
            hasTimeLeft = true;
            EXPECT_EQ(child->text(QAccessible::Name), QStringLiteral("1 hour 2 minutes 5 seconds left"));
        }
    }
    EXPECT_TRUE(hasTimeLeft);
    for (const char* apart : {"LBL_HrsV", "LBL_Hrs", "LBL_MinV", "LBL_Min", "LBL_Sec"})
        EXPECT_FALSE(names.contains(QLatin1String(apart))) << apart;
    EXPECT_TRUE(names.contains(QStringLiteral("PB_Progress")));
    // Readable at any moment, a second later too.
    Tick();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window->LBL_SecV)->text(QAccessible::Name),
              QStringLiteral("1 hour 2 minutes 4 seconds left"));
}

TEST(TimeLeftWords, InEveryLanguageWithItsPlurals) {
    const struct {
        const char* language;
        int32_t seconds;
        QString words;
    } cases[] = {
        {"en", 4166, "1 hour 9 minutes 26 seconds left"},
        {"en", 3600, "1 hour left"},
        {"en", 61, "1 minute 1 second left"},
        {"en", 0, "0 seconds left"},
        {"it", 4166, "Tempo rimanente: 1 ora 9 minuti 26 secondi"},
        {"it", 7201, "Tempo rimanente: 2 ore 1 secondo"},
        {"de", 121, "Verbleibende Zeit: 2 Minuten 1 Sekunde"},
        {"fr", 3601, "Temps restant : 1 heure 1 seconde"},
        {"es", 7260, "Tiempo restante: 2 horas 1 minuto"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.seconds));
        const halvane_test::LanguageScope language(c.language);
        EXPECT_EQ(TimeLeftWords(c.seconds), c.words);
    }
}

TEST_F(CountdownSpeech, TheWarningIsNamedByItsTextAndSpokenAsItComesOnScreen) {
    Start(600);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QAccessibleInterface* warning = QAccessible::queryAccessibleInterface(window->LBL_Warning);
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->role(), QAccessible::Notification);
    desktop.events().Outlook(power_outlook::TAbility::Challenge, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->LBL_Warning->isVisible(); }, 5000));
    EXPECT_EQ(warning->text(QAccessible::Name), QStringLiteral("Powering off will ask for a password."));
    // A new text while it is on screen comes on screen again.
    ShowRecorder shows(window->LBL_Warning);
    desktop.events().Outlook(power_outlook::TAbility::No, {});
    EXPECT_EQ(warning->text(QAccessible::Name), QStringLiteral("This user may not power the computer off."));
    EXPECT_EQ(shows.texts.size(), 1);
}

}  // namespace
