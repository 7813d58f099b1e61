// The shutdown request and the system-error box that every power-off path
// shares.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "platform/platform.h"
#include "services/shutdown.h"
#include "services/texts.h"
#include "support/box_answerer.h"
#include "support/fake_power.h"
#include "support/language_scope.h"

namespace {

using halvane_test::BoxAnswerer;
using halvane_test::FakePowerOff;

// ----------------------------------------------------- RequestShutdown

TEST(RequestShutdown, AcceptedRequestEndsTheRunningLoop) {
    FakePowerOff power;
    bool result = false;
    QTimer::singleShot(0, [&] { result = RequestShutdown(PowerOffFlags); });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(7); });  // not reached when the loop ends
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(result);
    EXPECT_EQ(power.calls(), 1);
    EXPECT_EQ(power.lastFlags(), PowerOffFlags);
}

TEST(RequestShutdown, RefusedRequestKeepsTheLoopAndTheReason) {
    FakePowerOff power;
    power.FailWith("Refused by the login manager.", 13);
    bool result = true;
    // Taken at once, as the event loop's own system calls may overwrite the
    // thread's last error on Windows.
    platform::SystemError reason;
    QTimer::singleShot(0, [&] {
        result = RequestShutdown(PowerOffFlags);
        reason = platform::GetLastError();
    });
    QTimer::singleShot(50, [] { QCoreApplication::exit(3); });
    EXPECT_EQ(QApplication::exec(), 3);
    EXPECT_FALSE(result);
    EXPECT_EQ(reason.code, 13u);
    EXPECT_EQ(reason.text, "Refused by the login manager.");
}

TEST(RequestShutdown, NoLoopRunningIsHarmless) {
    FakePowerOff power;
    EXPECT_TRUE(RequestShutdown(PowerOffFlags));
    // A loop started afterwards runs normally.
    QTimer::singleShot(0, [] { QCoreApplication::exit(5); });
    EXPECT_EQ(QApplication::exec(), 5);
}

TEST(SetPowerOffService, ReturnsThePreviousService) {
    const PowerOffService fake = [](uint32_t) { return true; };
    const PowerOffService original = SetPowerOffService(fake);
    EXPECT_EQ(SetPowerOffService(original), fake);
    EXPECT_EQ(original, &platform::PowerOff);
}

// ----------------------------------------------------- ShowSystemError

// The system's text for a code: on Linux the backend's own, worded as
// Windows words it; on Windows the system's (Wine words its texts its own way).
QString SystemText(uint32_t code, const QString& windowsWording) {
#ifdef _WIN32
    const QString text = QString::fromStdString(platform::SystemErrorText(code));
    EXPECT_FALSE(text.isEmpty()) << "no system text for " << code;
    static_cast<void>(windowsWording);
    return text;
#else
    static_cast<void>(code);
    return windowsWording;
#endif
}

TEST(ShowSystemError, ShowsTheLastErrorsTextUnowned) {
    struct {
        const char* name;
        const char* language;
        uint32_t code;
        const char* ownText;
        QString caption;
        QString text;
    } cases[] = {
        {"WindowsCode", "en", platform::ErrorAccessDenied, nullptr, "Halvane error", "Access is denied."},
        {"OwnMessage", "en", 1, "Interactive authentication required.", "Halvane error",
         "Interactive authentication required."},
        {"ItalianCaptionSystemText", "it", platform::ErrorFileNotFound, nullptr, "Errore di Halvane",
         "The system cannot find the file specified."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const halvane_test::LanguageScope language(c.language);
        // As the last error is taken as it stands, the answerer comes first.
        for (const bool takenEarlier : {false, true}) {
            SCOPED_TRACE(takenEarlier ? "taken earlier" : "the last error now");
            BoxAnswerer answerer;
            if (c.ownText != nullptr) {
                platform::SetLastError(c.code, c.ownText);
            } else {
                platform::SetLastError(c.code);
            }
            if (takenEarlier) {
                const platform::SystemError error = platform::GetLastError();
                platform::SetLastError(platform::ErrorSuccess);  // as a later system call may
                ShowSystemError(error);
            } else {
                ShowSystemError();
            }
            ASSERT_EQ(answerer.boxes().size(), 1u);
            EXPECT_EQ(answerer.boxes()[0].caption, c.caption);
            EXPECT_EQ(answerer.boxes()[0].text, c.ownText != nullptr ? c.text : SystemText(c.code, c.text));
            EXPECT_EQ(answerer.boxes()[0].icon, QMessageBox::Critical);
            EXPECT_EQ(answerer.boxes()[0].owner, nullptr);
        }
    }
}

}  // namespace
