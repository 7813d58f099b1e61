// The countdown window fits what it is given, on the offscreen platform with
// the real fonts: the label wraps onto two lines and is elided beyond them,
// the button grows to its text within the window, and the window widens for
// numbers that would not fit over the bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <csignal>
#include <optional>
#include <string>

#include "dlg_main/dlg_main.h"
#include "dlg_main/dlg_main_fit.h"
#include "services/messagebox.h"
#include "services/texts.h"
#include "support/countdown_window.h"
#include "support/language_scope.h"
#include "support/termination_requests.h"

namespace {

using halvane_test::CountdownWindowTest;

const QString Ellipsis(QChar(0x2026));

struct FitCase {
    const char* name;
    int32_t seconds;
    std::optional<QString> label = {};
    std::optional<QString> button = {};
    bool wider = false;         // the window grows beyond the form's 441 pixels
    bool labelElided = false;   // more than two lines
    bool buttonElided = false;  // wider than the window
};
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

const QString Realistic =
    QStringLiteral("Backup finished: this computer switches itself off when the count is over");
const QString Long =
    QString(QStringLiteral("The nightly backup has copied every share to the spare disks. ")).repeated(4);
const QString Path =
    QStringLiteral("/srv/backup/nightly/2030-01-15/hosts/fileserver/volumes/projects/archive.tar");
const QString KeepRunning = QStringLiteral("Keep the computer running");
const QString Endless = QStringLiteral(
    "&Keep the computer running: somebody is still working on it tonight, and the backup of the "
    "projects share has not finished copying yet");

class WindowFits : public CountdownWindowTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(WindowFits, NothingOverlapsAndNothingIsCutOff) {
    const FitCase& c = GetParam();
    if (c.label) window->SetTimeLeftText(*c.label);
    if (c.button) window->SetAbortText(*c.button);
    window->SecondsLeft = c.seconds;
    window->show();
    const int width = window->width();

    // The window: fixed at its new width, its panel and bar grown with it.
    EXPECT_EQ(width > 441, c.wider) << width;
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->height(), 192);
    EXPECT_EQ(window->PN_CountDown->geometry().right(), width - 9);
    const QRect bar = window->PB_Progress->geometry();
    EXPECT_EQ(bar.right(), window->PN_CountDown->width() - 9);
    EXPECT_EQ(window->LBL_Wait->geometry().right(), bar.right());

    // The numbers: right of the logo, over the bar, each label its text's width.
    QLabel* first = window->LBL_HrsV->isVisibleTo(window.get())   ? window->LBL_HrsV
                    : window->LBL_MinV->isVisibleTo(window.get()) ? window->LBL_MinV
                                                                  : window->LBL_SecV;
    EXPECT_GE(first->x(), window->IMG_Logo->geometry().right() + 1);
    EXPECT_GE(first->x(), bar.left());
    EXPECT_LE(window->LBL_Sec->geometry().right(), bar.right());
    for (QLabel* number : {window->LBL_HrsV, window->LBL_MinV, window->LBL_SecV})
        if (number->isVisibleTo(window.get())) {
            EXPECT_EQ(number->width(), number->sizeHint().width());
        }

    // The label: one or two lines in the room beside the logo, above the
    // digits' glyphs; the whole text in its tooltip when it had to be cut.
    QLabel* label = window->LBL_TimeLeft;
    const QString full = c.label.value_or(QStringLiteral("Time left before shutdown:"));
    EXPECT_EQ(window->TimeLeftText(), full);
    EXPECT_LE(label->text().count(QLatin1Char('\n')), 1);
    EXPECT_LE(label->geometry().right(), bar.right());
    EXPECT_GE(label->height(), label->sizeHint().height());
    EXPECT_EQ(label->accessibleName(), full);
    EXPECT_EQ(label->toolTip(), c.labelElided ? full : QString());
    EXPECT_EQ(label->text().endsWith(Ellipsis), c.labelElided);
    if (!c.labelElided && !c.label.value_or(QString()).contains(QLatin1Char('/'))) {
        // Broken between words only: the lines give back the text.
        EXPECT_EQ(QString(label->text()).replace(QLatin1Char('\n'), QLatin1Char(' ')), full);
    }
    const QFontMetrics digits(window->LBL_SecV->font());
    const int glyphTop = window->LBL_SecV->y() + (window->LBL_SecV->height() - digits.height()) / 2 +
                         digits.ascent() + digits.tightBoundingRect(QStringLiteral("0")).top();
    const QFontMetrics text(label->font());
    const int lines = static_cast<int>(label->text().count(QLatin1Char('\n'))) + 1;
    EXPECT_LE(label->y() + lines * text.lineSpacing(), glyphTop);

    // The button: centred, within the window, as wide as its text needs.
    QPushButton* button = window->BT_Abort;
    EXPECT_GE(button->x(), 8);
    EXPECT_LE(button->geometry().right(), width - 9);
    EXPECT_LE(std::abs(button->x() - (width - 1 - button->geometry().right())), 1);
    EXPECT_GE(button->width(), 89);
    if (c.buttonElided) {
        EXPECT_TRUE(button->text().endsWith(Ellipsis)) << button->text().toStdString();
        EXPECT_EQ(button->toolTip(), QString(*c.button).remove(QLatin1Char('&')));
        EXPECT_EQ(button->geometry().right(), width - 9);
    } else {
        EXPECT_EQ(button->text(), c.button.value_or(QStringLiteral("&Abort")));
        EXPECT_GE(button->width(), button->sizeHint().width());
        EXPECT_TRUE(button->toolTip().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WindowFits,
    ::testing::Values(FitCase{"TheFormsOwn", 60}, FitCase{"RealisticLabelOnTwoLines", 60, Realistic},
                      FitCase{"LongLabelElided", 60, Long, {}, false, true},
                      FitCase{"PathWrapsAnywhere", 60, Path},
                      FitCase{"ButtonGrowsToItsText", 60, {}, KeepRunning},
                      FitCase{"ButtonLongerThanTheWindowElided", 60, {}, Endless, false, false, true},
                      FitCase{"NinetyNineHoursFit", 99 * 3600 + 59 * 60 + 59},
                      FitCase{"LongestDelayFormWidens", 999 * 3600 + 59 * 60 + 59, {}, {}, true},
                      FitCase{"LongestWaitWidens", 2147483647, {}, {}, true},
                      FitCase{"EverythingAtItsLongest", 2147483647, Long, Endless, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CountdownWindowTest, ShrinksBackForAShorterCountShownLater) {
    window->SecondsLeft = 2147483647;
    window->show();
    const int wide = window->width();
    window->hide();
    window->SecondsLeft = 60;
    window->show();
    EXPECT_GT(wide, 441);
    EXPECT_EQ(window->width(), 441);
    EXPECT_EQ(window->PB_Progress->width(), 283);
}

// The fitting on its own, over a window's controls: the warning under the
// button grows the window downwards, follows a wider window, and gives the
// height back when it goes, however often its text changed meanwhile.
TEST_F(CountdownWindowTest, TheWarningGrowsTheWindowAndGivesItsHeightBack) {
    window->show();
    const int formHeight = window->height();
    TCountdownFit fit({window.get(), window->PN_CountDown, window->PB_Progress, window->LBL_TimeLeft,
                       window->LBL_Wait, window->LBL_HrsV, window->LBL_MinV, window->LBL_SecV,
                       window->LBL_Sec, window->BT_Abort, window->LBL_Warning});
    fit.ShowWarning(QStringLiteral("One line"));
    const int oneLine = window->height();
    EXPECT_GT(oneLine, formHeight);
    EXPECT_GE(window->LBL_Warning->y(), window->BT_Abort->geometry().bottom());
    fit.ShowWarning(QStringLiteral("First line\nSecond line"));
    EXPECT_GT(window->height(), oneLine);
    fit.FitToCount(2147483647);
    EXPECT_GT(window->width(), 441);
    fit.RefitWarning();
    EXPECT_EQ(window->LBL_Warning->width(), window->PN_CountDown->width());
    EXPECT_EQ(window->LBL_Warning->geometry().bottom() + 1 + window->PN_CountDown->y(), window->height());
    fit.ShowWarning(QString());
    EXPECT_FALSE(window->LBL_Warning->isVisible());
    EXPECT_EQ(window->height(), formHeight);
}

// The waiting text in its large font: in every language each of its words
// stays in view, on one line or wrapped about the middle of that line, above
// the bar and below the top of the panel's texts.
TEST_F(CountdownWindowTest, TheWaitingTextKeepsEveryWordInEveryLanguage) {
    window->show();
    TCountdownFit fit({window.get(), window->PN_CountDown, window->PB_Progress, window->LBL_TimeLeft,
                       window->LBL_Wait, window->LBL_HrsV, window->LBL_MinV, window->LBL_SecV,
                       window->LBL_Sec, window->BT_Abort, window->LBL_Warning});
    QLabel* label = window->LBL_Wait;
    const QRect line = label->geometry();
    bool wrapped = false;
    for (const char* language : {"en", "it", "de", "fr", "es"}) {
        const halvane_test::LanguageScope scope(language);
        for (const char* source :
             {"Waiting for process ...", "Waiting for processes ...", "Switching off ..."}) {
            const QString text = QCoreApplication::translate("TDlgMain", source);
            SCOPED_TRACE(text.toStdString());
            fit.SetWaitLine(text);
            const QFontMetrics metrics(label->font());
            if (metrics.horizontalAdvance(text) <= line.width()) {
                EXPECT_EQ(label->text(), text);
                EXPECT_FALSE(label->wordWrap());
                EXPECT_EQ(label->geometry(), line);
                continue;
            }
            wrapped = true;
            EXPECT_TRUE(label->wordWrap());
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "every line in view";
            EXPECT_NEAR(label->geometry().center().y(), line.center().y(), 1);
            EXPECT_GE(label->y(), window->LBL_TimeLeft->y());
            EXPECT_LT(label->geometry().bottom(), window->PB_Progress->y());
            // The dots are not a line of their own.
            EXPECT_TRUE(label->text().endsWith(QChar(0x00A0) + QLatin1String("...")));
        }
    }
    EXPECT_TRUE(wrapped) << "no text is longer than the line: the wrapping is not tried";
}

#ifdef _WIN32
// While the window exists it takes the console's control events; once it is
// gone they go on to the handlers set before it. (The last handler set is
// asked first; this one takes every event, so none ends the test.)
int TakenByTest = -1;
BOOL WINAPI TakeControlEvent(DWORD type) {
    TakenByTest = static_cast<int>(type);
    return TRUE;
}

TEST(WindowSignals, CaughtOnlyWhileTheWindowExists) {
    ASSERT_TRUE(::SetConsoleCtrlHandler(&TakeControlEvent, TRUE));
    for (const auto& request : halvane_test::TerminationRequests) {
        SCOPED_TRACE(request.name);
        {
            TDlgMain window;
            TakenByTest = -1;
            ASSERT_TRUE(halvane_test::RaiseTerminationRequest(request.value));
            EXPECT_EQ(TakenByTest, -1) << "the window did not take the event";
        }
        ASSERT_TRUE(halvane_test::RaiseTerminationRequest(request.value));
        EXPECT_EQ(TakenByTest, request.value) << "the event still went to the window gone";
    }
    ::SetConsoleCtrlHandler(&TakeControlEvent, FALSE);
}
#else
// While the window exists it catches the ending signals; once it is gone
// they have their default action again.
TEST(WindowSignals, CaughtOnlyWhileTheWindowExists) {
    struct sigaction action {};
    {
        TDlgMain window;
        ASSERT_EQ(sigaction(SIGTERM, nullptr, &action), 0);
        EXPECT_NE(action.sa_handler, SIG_DFL);
    }
    for (const auto& request : halvane_test::TerminationRequests) {
        ASSERT_EQ(sigaction(request.value, nullptr, &action), 0);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << request.name;
    }
}
#endif

// A box shown while the window exists but runs no event loop of its own (a
// start-up error: "No process named ...", "Unable to attach to process.")
// ends on each request to end, as the countdown does.
class BoxOnSignal : public ::testing::TestWithParam<halvane_test::TerminationRequest> {};

TEST_P(BoxOnSignal, EndsTheBox) {
    TDlgMain window;
    SetErrorBoxOwner(&window);
    bool stuck = false;
    QTimer::singleShot(0, [&] { ASSERT_TRUE(halvane_test::RaiseTerminationRequest(GetParam().value)); });
    // Still up long after the request: the test ends it and fails.
    QTimer::singleShot(10000, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            stuck = true;
            box->reject();
        }
    });
    ShowErrorMessage(QStringLiteral("Unable to attach to process."));
    SetErrorBoxOwner(nullptr);
    EXPECT_FALSE(stuck) << "the box outlived the request";
}

INSTANTIATE_TEST_SUITE_P(Signals, BoxOnSignal, ::testing::ValuesIn(halvane_test::TerminationRequests),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
