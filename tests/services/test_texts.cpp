// The box of a failed power-off: first that the computer was not switched
// off, then why in plain words, then the system's own text.
#include "services/texts.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"

namespace {

struct FailureCase {
    const char* name;
    uint16_t language;
    uint32_t code;
    std::u16string expected;
};
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class PowerOffFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PowerOffFailure, SaysItWasNotSwitchedOffThenWhyThenTheSystemsText) {
    const FailureCase& c = GetParam();
    const uint16_t saved = LanguageId;
    LanguageId = c.language;
    EXPECT_EQ(PowerOffFailureText(c.code, u"SYSTEM TEXT"), c.expected);
    LanguageId = saved;
}

const std::u16string NotOff = u"The computer was not switched off.\n\n";
const std::u16string NonSpento = u"Il computer non \u00e8 stato spento.\n\n";

INSTANTIATE_TEST_SUITE_P(
    Codes, PowerOffFailure,
    ::testing::Values(
        FailureCase{"NoLoginManager", 0x09, platform::ErrorNoLoginManager,
                    NotOff + u"The login manager (systemd-logind) is not running.\n\nSYSTEM TEXT"},
        FailureCase{"NoMessageBus", 0x09, platform::ErrorNoMessageBus,
                    NotOff + u"The system's message bus (D-Bus) cannot be reached.\n\nSYSTEM TEXT"},
        FailureCase{"NotAllowed", 0x09, platform::ErrorAccessDenied,
                    NotOff + u"This user is not allowed to switch the computer off.\n\nSYSTEM TEXT"},
        FailureCase{"PrivilegeNotHeld", 0x09, platform::ErrorPrivilegeNotHeld,
                    NotOff + u"This user is not allowed to switch the computer off.\n\nSYSTEM TEXT"},
        // CanPowerOff "na": the machine cannot, which is not the user's refusal.
        FailureCase{"NotAvailable", 0x09, platform::ErrorPowerOffNotAvailable,
                    NotOff +
                        u"This computer cannot be switched off from here: the system does not offer it.\n\n"
                        u"SYSTEM TEXT"},
        FailureCase{"NeedsPassword", 0x09, platform::ErrorNeedsPassword,
                    NotOff + u"Switching off needs a password, and none could be asked for.\n\nSYSTEM TEXT"},
        FailureCase{"AnyOther", 0x09, 5000,
                    NotOff + u"The system did not carry out the request.\n\nSYSTEM TEXT"},
        // No answer yet is no refusal: it may still happen.
        FailureCase{"NoAnswerYet", 0x09, platform::ErrorPowerOffNoAnswer,
                    u"The computer has not been switched off yet.\n\nSYSTEM TEXT"},
        FailureCase{"ItalianNotAllowed", 0x10, platform::ErrorAccessDenied,
                    NonSpento + u"Questo utente non ha il permesso di spegnere il computer.\n\nSYSTEM TEXT"},
        FailureCase{"ItalianNotAvailable", 0x10, platform::ErrorPowerOffNotAvailable,
                    NonSpento +
                        u"Questo computer non pu\u00f2 essere spento da qui: il sistema non lo consente.\n\n"
                        u"SYSTEM TEXT"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
