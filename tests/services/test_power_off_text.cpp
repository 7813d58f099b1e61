// The box of a failed power-off: first that the computer was not switched
// off, then why in plain words, then the system's own text.
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "platform/platform.h"
#include "services/texts.h"
#include "support/language_scope.h"

namespace {

// Each case pairs an error code and a language with the complete text PowerOffFailureText must
// return for them. Box builds the usual expectation from the outcome, the reason and a fixed
// system text, and the test sets the language before it asks for the real one. Comparing whole
// texts also checks the order of the paragraphs and the blank lines between them.
struct FailureCase {
    const char* name;
    const char* language;
    uint32_t code;
    QString expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FailureCase; without it a failure would print the bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class PowerOffFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PowerOffFailure, SaysItWasNotSwitchedOffThenWhyThenTheSystemsText) {
    const FailureCase& c = GetParam();
    // Named so that it lives until the test ends; an unnamed temporary would be gone before the
    // text is built.
    const halvane_test::LanguageScope language(c.language);
    EXPECT_EQ(PowerOffFailureText(c.code, QStringLiteral("SYSTEM TEXT")).toStdString(),
              c.expected.toStdString());
}

// Decodes UTF-8 because the Italian texts hold accented letters.
QString Box(const char* first, const char* why) {
    return QString::fromUtf8(first) + QStringLiteral("\n\n") + QString::fromUtf8(why) +
           QStringLiteral("\n\nSYSTEM TEXT");
}
// These pointers are constant-initialized, so they are ready when the case list below calls Box
// during start-up.
const char* const NotOff = "The computer was not switched off.";
const char* const NonSpento = "Il computer non \u00e8 stato spento.";

// Two codes, access denied and privilege not held, share one reason, and 5000 stands for a code
// without a reason of its own. NoAnswerYet bypasses Box since its text has two paragraphs, not
// three.
INSTANTIATE_TEST_SUITE_P(
    Codes, PowerOffFailure,
    ::testing::Values(
        FailureCase{"NoLoginManager", "en", platform::ErrorNoLoginManager,
                    Box(NotOff, "The login manager (systemd-logind) is not running.")},
        FailureCase{"NoMessageBus", "en", platform::ErrorNoMessageBus,
                    Box(NotOff, "The system's message bus (D-Bus) cannot be reached.")},
        FailureCase{"NotAllowed", "en", platform::ErrorAccessDenied,
                    Box(NotOff, "This user is not allowed to switch the computer off.")},
        FailureCase{"PrivilegeNotHeld", "en", platform::ErrorPrivilegeNotHeld,
                    Box(NotOff, "This user is not allowed to switch the computer off.")},
        // CanPowerOff "na": the machine cannot, which is not the user's refusal.
        FailureCase{
            "NotAvailable", "en", platform::ErrorPowerOffNotAvailable,
            Box(NotOff, "This computer cannot be switched off from here: the system does not offer it.")},
        FailureCase{"NeedsPassword", "en", platform::ErrorNeedsPassword,
                    Box(NotOff, "Switching off needs a password, and none could be asked for.")},
        FailureCase{"AnyOther", "en", 5000, Box(NotOff, "The system did not carry out the request.")},
        // No answer yet is no refusal: it may still happen.
        FailureCase{"NoAnswerYet", "en", platform::ErrorPowerOffNoAnswer,
                    QStringLiteral("The computer has not been switched off yet.\n\nSYSTEM TEXT")},
        FailureCase{"ItalianNotAllowed", "it", platform::ErrorAccessDenied,
                    Box(NonSpento, "Questo utente non ha il permesso di spegnere il computer.")},
        FailureCase{"ItalianNotAvailable", "it", platform::ErrorPowerOffNotAvailable,
                    Box(NonSpento,
                        "Questo computer non pu\u00f2 essere spento da qui: il sistema non lo consente.")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
