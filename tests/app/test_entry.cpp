// The entry point wired to the boxes and the power-off service: exactly one
// of help box, error box, immediate power-off request; and the shutdown
// request and system-error box that every power-off path shares.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/cmdline.h"
#include "app/entry.h"
#include "platform/platform.h"
#include "services/messagebox.h"
#include "services/shutdown.h"
#include "services/texts.h"
#include "support/box_answerer.h"
#include "support/fake_power.h"
#include "support/language_scope.h"
#include "support/scopes.h"

namespace {

using halvane_test::BoxAnswerer;
using halvane_test::FakePowerOff;

using halvane_test::EnvScope;

int RunHalvane(std::vector<std::string> args) {
    args.insert(args.begin(), "/usr/bin/halvane");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(args.size());
    return HalvaneMain(argc, argv.data());
}

struct EntryCase {
    const char* name;
    std::vector<std::string> args;
    const char* lang;           // LANG for the run
    const char* powerOffError;  // the fake refuses with this text, if set
    int powerOffCalls;
    std::optional<QMessageBox::Icon> icon;  // the one box expected, if any
    QString caption;
    QString text;  // empty: the help text of the run's language
};
void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.name;
}

class EntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryTest, DoesExactlyWhatTheCommandLineAsks) {
    const EntryCase& c = GetParam();
    EnvScope lang("LANG", c.lang);
    FakePowerOff power;
    if (c.powerOffError != nullptr) power.FailWith(c.powerOffError);
    BoxAnswerer answerer(3);  // an unexpected box is answered too, and counted

    EXPECT_EQ(RunHalvane(c.args), 0);

    EXPECT_EQ(power.calls(), c.powerOffCalls);
    if (c.powerOffCalls > 0) {
        EXPECT_EQ(power.lastFlags(), 0x19u);
    }
    if (!c.icon) {
        EXPECT_TRUE(answerer.boxes().empty());
        return;
    }
    ASSERT_EQ(answerer.boxes().size(), 1u);
    const auto& box = answerer.boxes()[0];
    EXPECT_EQ(box.icon, *c.icon);
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(box.text, c.text.isEmpty() ? HelpText() : c.text);
    EXPECT_EQ(box.owner, nullptr);
}

const QMessageBox::Icon Error = QMessageBox::Critical, Info = QMessageBox::Information;

const EntryCase EntryCases[] = {
    {"DelaysZeroPowersOff", {"/DELAYS", "0"}, "C.UTF-8", nullptr, 1, {}, {}, {}},
    {"ConfigDelaysZeroPowersOffWithoutDialog",
     {"/CONFIG", "/DELAYS", "0"},
     "C.UTF-8",
     nullptr,
     1,
     {},
     {},
     {}},
    {"TimeEqualToNowNeverNeedsWindows", {"/DELAY", "0"}, "C.UTF-8", nullptr, 1, {}, {}, {}},
    {"RefusedPowerOffShowsTheReason",
     {"/DELAYS", "0"},
     "C.UTF-8",
     "Interactive authentication required.",
     1,
     Error,
     "Halvane error",
     "Interactive authentication required."},
    {"RefusedPowerOffItalianCaption",
     {"/DELAYS", "0"},
     "it_IT.UTF-8",
     "Accesso negato.",
     1,
     Error,
     "Errore di Halvane",
     "Accesso negato."},
    {"Help", {"/HELP"}, "C.UTF-8", nullptr, 0, Info, "Halvane help", {}},
    {"HelpItalian", {"/?"}, "it_IT.UTF-8", nullptr, 0, Info, "Aiuto di Halvane", {}},
    {"UnknownArgument", {"/X"}, "C.UTF-8", nullptr, 0, Error, "Halvane error", "Unknown argument.\n/X"},
    {"UnknownArgumentItalian",
     {"/X"},
     "it_IT.UTF-8",
     nullptr,
     0,
     Error,
     "Errore di Halvane",
     "Argomento sconosciuto.\n/X"},
    {"ErrorAfterZeroWaitRequestsNothing",
     {"/DELAYS", "0", "/DELAYS", "0"},
     "C.UTF-8",
     nullptr,
     0,
     Error,
     "Halvane error",
     "Conflicting arguments.\n/DELAYS"},
};

INSTANTIATE_TEST_SUITE_P(Runs, EntryTest, ::testing::ValuesIn(EntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With no display the box goes to standard error and the run goes on.
TEST(EntryWithoutDisplay, WritesTheBoxToStandardError) {
    EnvScope platform("QT_QPA_PLATFORM", nullptr), display("DISPLAY", nullptr),
        wayland("WAYLAND_DISPLAY", nullptr);
    FakePowerOff power;
    power.FailWith("No logind here.");
    BoxAnswerer answerer(3);

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunHalvane({"/DELAYS", "0"}), 0);
    EXPECT_EQ(RunHalvane({"/PID", "abc"}), 0);
    const std::string written = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(written, "Halvane error\nNo logind here.\nHalvane error\nInvalid process ID.\n/PID abc\n");
    EXPECT_EQ(power.calls(), 1);
    EXPECT_TRUE(answerer.boxes().empty());
}

// Which Qt platform the windows open on: never one Qt would abort on.
TEST(ChooseQtPlatform, X11WheneverItAnswersWaylandOnlyWithItsPlugin) {
    struct {
        const char* name;
        TDisplays displays;
        std::string platform;
    } cases[] = {
        {"X11Alone", {"", true, false, false, false}, "xcb"},
        {"X11BesideWayland", {"", true, true, true, true}, "xcb"},
        {"WaylandWithPlugin", {"", false, true, true, true}, "wayland"},
        {"WaylandWithoutPlugin", {"", false, true, true, false}, ""},
        {"WaylandNamedButSilent", {"", false, true, false, true}, ""},
        {"WaylandNotNamed", {"", false, false, true, true}, ""},
        {"Nothing", {}, ""},
        {"RequestedX11Answers", {"xcb", true, false, false, false}, "xcb"},
        {"RequestedX11Silent", {"xcb", false, true, true, true}, ""},
        {"RequestedWaylandWithPlugin", {"wayland", true, false, true, true}, "wayland"},
        {"RequestedWaylandWithoutPlugin", {"wayland", true, true, true, false}, ""},
        {"RequestedOffscreen", {"offscreen", false, false, false, false}, "offscreen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseQtPlatform(c.displays), c.platform);
    }
}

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
    QTimer::singleShot(0, [&] { result = RequestShutdown(PowerOffFlags); });
    QTimer::singleShot(50, [] { QCoreApplication::exit(3); });
    EXPECT_EQ(QApplication::exec(), 3);
    EXPECT_FALSE(result);
    EXPECT_EQ(platform::GetLastError().code, 13u);
    EXPECT_EQ(platform::LastErrorText(), "Refused by the login manager.");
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
        if (c.ownText != nullptr) {
            platform::SetLastError(c.code, c.ownText);
        } else {
            platform::SetLastError(c.code);
        }
        BoxAnswerer answerer;
        ShowSystemError();
        ASSERT_EQ(answerer.boxes().size(), 1u);
        EXPECT_EQ(answerer.boxes()[0].caption, c.caption);
        EXPECT_EQ(answerer.boxes()[0].text, c.text);
        EXPECT_EQ(answerer.boxes()[0].icon, QMessageBox::Critical);
        EXPECT_EQ(answerer.boxes()[0].owner, nullptr);
    }
}

}  // namespace
