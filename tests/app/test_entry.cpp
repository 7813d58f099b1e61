// The entry point wired to the boxes and the power-off service: exactly one
// of help box, error box, immediate power-off request.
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

// The arguments as the platform would split them from the command line.
int RunHalvane(const std::vector<std::string>& args) {
    std::vector<std::u16string> arguments{u"/usr/bin/halvane"};
    for (const std::string& arg : args) arguments.push_back(QString::fromStdString(arg).toStdU16String());
    return HalvaneRun(arguments);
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
    int exitCode = 0;
};
void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.name;
}

class EntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryTest, DoesExactlyWhatTheCommandLineAsks) {
    const EntryCase& c = GetParam();
#ifdef _WIN32
    // Windows takes the language from the system, which no variable of the
    // process changes: a case runs where the system's language is its own
    // (tests/app/CMakeLists.txt runs the test again under an Italian one).
    const bool italianCase = std::string(c.lang).rfind("it", 0) == 0;
    const bool italianSystem = (platform::GetSystemDefaultLangID() & 0x3FF) == 0x10;
    if (italianCase != italianSystem) GTEST_SKIP() << "a case for the run in the other language";
#endif
    EnvScope lang("LANG", c.lang);
    FakePowerOff power;
    if (c.powerOffError != nullptr) power.FailWith(c.powerOffError);
    BoxAnswerer answerer(3);  // an unexpected box is answered too, and counted

    EXPECT_EQ(RunHalvane(c.args), c.exitCode);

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
     "The computer was not switched off.\n\nThis user is not allowed to switch the computer off.\n\n"
     "Interactive authentication required.",
     1},
    {"RefusedPowerOffItalianCaption",
     {"/DELAYS", "0"},
     "it_IT.UTF-8",
     "Accesso negato.",
     1,
     Error,
     "Errore di Halvane",
     "Il computer non \u00e8 stato spento.\n\nQuesto utente non ha il permesso di spegnere il computer.\n\n"
     "Accesso negato.",
     1},
    {"Help", {"/HELP"}, "C.UTF-8", nullptr, 0, Info, "Halvane help", {}},
    {"HelpItalian", {"/?"}, "it_IT.UTF-8", nullptr, 0, Info, "Aiuto di Halvane", {}},
    // Not at a terminal (the test's output is a pipe or a file), --help
    // shows the box as /HELP does.
    {"LongHelpAwayFromATerminal", {"--help"}, "C.UTF-8", nullptr, 0, Info, "Halvane help", {}},
    {"UnknownArgument", {"/X"}, "C.UTF-8", nullptr, 0, Error, "Halvane error", "Unknown argument.\n/X", 2},
    {"UnknownArgumentItalian",
     {"/X"},
     "it_IT.UTF-8",
     nullptr,
     0,
     Error,
     "Errore di Halvane",
     "Argomento sconosciuto.\n/X",
     2},
    {"ErrorAfterZeroWaitRequestsNothing",
     {"/DELAYS", "0", "/DELAYS", "0"},
     "C.UTF-8",
     nullptr,
     0,
     Error,
     "Halvane error",
     "Conflicting arguments.\n/DELAYS",
     2},
};

INSTANTIATE_TEST_SUITE_P(Runs, EntryTest, ::testing::ValuesIn(EntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The version is what was asked for: on standard output, nothing on
// standard error, exit code 0, whatever else the command line says.
TEST(Entry, WritesTheVersionToStandardOutput) {
    FakePowerOff power;
    BoxAnswerer answerer(3);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--version"}, std::vector<std::string>{"--version", "/DELAYS", "0"}}) {
        SCOPED_TRACE(args.size());
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(RunHalvane(args), 0);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "halvane 1.0.0\n");
    }
    EXPECT_EQ(power.calls(), 0);
    EXPECT_TRUE(answerer.boxes().empty());
}

#ifndef _WIN32
// A Windows program shows its boxes on the desktop of its window station;
// one with no visible desktop (a service) cannot be had in a test.

// With no display the box goes to standard error and the run goes on.
TEST(EntryWithoutDisplay, WritesTheBoxToStandardError) {
    EnvScope platform("QT_QPA_PLATFORM", nullptr), display("DISPLAY", nullptr),
        wayland("WAYLAND_DISPLAY", nullptr);
    FakePowerOff power;
    power.FailWith("No logind here.");
    BoxAnswerer answerer(3);

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunHalvane({"/DELAYS", "0"}), 1);
    EXPECT_EQ(RunHalvane({"/PID", "abc"}), 2);
    EXPECT_EQ(RunHalvane({"/DELAYS", "5"}), 1);  // a countdown needs its window
    const std::string written = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(written,
              "Halvane error\nThe computer was not switched off.\n\nThis user is not allowed to switch the "
              "computer off.\n\nNo logind here.\nHalvane error\nInvalid process ID.\n/PID abc\n"
              "Halvane error\nCannot open the countdown window: no display.\n");
    EXPECT_EQ(power.calls(), 1);
    EXPECT_TRUE(answerer.boxes().empty());
}

// Help is what was asked for: on standard output, nothing on standard
// error, exit code 0. With no display every form of help is written, as no
// box could be seen.
TEST(EntryWithoutDisplay, WritesHelpToStandardOutput) {
    EnvScope platform("QT_QPA_PLATFORM", nullptr), display("DISPLAY", nullptr),
        wayland("WAYLAND_DISPLAY", nullptr);
    FakePowerOff power;
    const std::string help = HelpText().toStdString() + "\n";
    const struct {
        std::vector<std::string> args;
        std::string written;
    } cases[] = {
        {{"/HELP"}, help},
        {{"--help"}, help},
        {{"/DELAYS", "0", "--help"}, help},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(RunHalvane(c.args), 0);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.written);
    }
    EXPECT_EQ(power.calls(), 0);
}
#endif

}  // namespace
