// The mark of a running countdown on Windows, between real processes: the
// helper child holds and serves it (platform_child.cpp, mark-*), this test
// program asks as a second Halvane would, and a second child replaces the
// first. Requests that do not come from a window of a process of the same
// user and session, or lack the holder's key, are refused.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/windows/countdown_mark.h"
#include "support/windows/child_process.h"
#include "support/windows/mark_child.h"

using halvane_test::ChildProcess;
using halvane_test::MarkClient;
using halvane_test::MarkDescription;
using halvane_test::MarkFrame;

namespace {

// Tests the countdown mark from both ends: children claim and serve it while this process asks for
// it, then sends raw WM_COPYDATA requests, and at last plays the holder itself. The lines read
// from a child set the order of steps: "first" or "second" tells how its claim went, and "serving"
// that its window can answer, so asking before that would be a race. The tests share one mark, so
// each relies on its children ending when their ChildProcess objects go out of scope.
void ExpectFrame(const platform::ScreenRect& frame, const platform::ScreenRect& expected) {
    EXPECT_EQ(frame.left, expected.left);
    EXPECT_EQ(frame.top, expected.top);
    EXPECT_EQ(frame.right, expected.right);
    EXPECT_EQ(frame.bottom, expected.bottom);
}

// The child puts 0 as the pid in the record it serves, so the pid expected here has to come from
// somewhere other than that record.
TEST(CountdownMark, ASecondLearnsWhoHoldsItWhatItWaitsForAndWhereItsWindowIs) {
    ChildProcess holder(L"mark-hold Backup");
    ASSERT_TRUE(holder.Started());
    EXPECT_EQ(holder.ReadLine(), "first");
    ASSERT_EQ(holder.ReadLine(), "serving");

    // The second argument is what mark-beside sets to true to keep the mark after the first
    // holder. With false this process should keep nothing, or TheMarkEndsWithItsHolder would find
    // the mark still held when run in the same process.
    EXPECT_FALSE(platform::ClaimCountdownMark(nullptr, false)) << "the child holds it";
    // Asked twice, as each exchange has a window of its own.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const std::optional<platform::CountdownHolder> asked = platform::AskCountdownHolder(nullptr);
        ASSERT_TRUE(asked.has_value());
        EXPECT_EQ(asked->pid, holder.Pid());
        EXPECT_EQ(asked->description, MarkDescription("Backup"));
        ExpectFrame(asked->frame, MarkFrame);
        ExpectFrame(asked->client, MarkClient);
    }
}

TEST(CountdownMark, ALongDescriptionIsCutAtTheStartOfACharacter) {
    // The closing quote (three bytes) straddles the longest length passed on.
    const std::string title(platform::mark::DescriptionMax - 4, 'x');
    // The title is all ASCII and has no blanks, so it can be widened unit by unit and reaches the
    // child as one argument without quotes.
    ChildProcess holder(L"mark-hold " + std::wstring(title.begin(), title.end()));
    ASSERT_TRUE(holder.Started());
    EXPECT_EQ(holder.ReadLine(), "first");
    ASSERT_EQ(holder.ReadLine(), "serving");
    const std::optional<platform::CountdownHolder> asked = platform::AskCountdownHolder(nullptr);
    ASSERT_TRUE(asked.has_value());
    // The closing quote starts at byte DescriptionMax - 1: three bytes stand before the title's
    // DescriptionMax - 4. A cut at DescriptionMax would keep one byte of the quote and leave
    // broken UTF-8, so the whole character goes.
    EXPECT_EQ(asked->description, MarkDescription(title).substr(0, platform::mark::DescriptionMax - 1));
}

TEST(CountdownMark, ReplaceHasTheHolderGiveWayAndTheMarkPassesToTheReplacer) {
    ChildProcess first(L"mark-hold First");
    ASSERT_TRUE(first.Started());
    EXPECT_EQ(first.ReadLine(), "first");
    ASSERT_EQ(first.ReadLine(), "serving");

    ChildProcess replacer(L"mark-replace Replacer");
    ASSERT_TRUE(replacer.Started());
    EXPECT_EQ(replacer.ReadLine(), "second");
    // Replaced once the holder has ended, a second after it gave way.
    ASSERT_EQ(replacer.ReadLine(), "replaced");
    // The first child sleeps a second after it leaves its message loop, so a replacer that went on
    // at "giving way" would be caught here. The limit of 0 matters: a longer wait would hide that.
    EXPECT_TRUE(first.WaitForEnd(0)) << "the replacer went on before the holder ended";
    // Written before the child ended, but still in the pipe to be read now.
    EXPECT_EQ(first.ReadLine(), "giving way");
    ASSERT_EQ(replacer.ReadLine(), "serving");

    // The replacer holds the mark now and answers for it.
    const std::optional<platform::CountdownHolder> asked = platform::AskCountdownHolder(nullptr);
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(asked->pid, replacer.Pid());
    EXPECT_EQ(asked->description, MarkDescription("Replacer"));
}

TEST(CountdownMark, OfTwoHoldersTheFirstAnswersAndTheOtherOnceItHasEnded) {
    // Held by pointer so that the test can end this child midway, while the other one goes on.
    auto first = std::make_unique<ChildProcess>(L"mark-hold First");
    ASSERT_TRUE(first->Started());
    EXPECT_EQ(first->ReadLine(), "first");
    ASSERT_EQ(first->ReadLine(), "serving");
    ChildProcess beside(L"mark-beside Beside");
    ASSERT_TRUE(beside.Started());
    EXPECT_EQ(beside.ReadLine(), "second");
    ASSERT_EQ(beside.ReadLine(), "serving");

    // Two windows serve the mark at this point, and the answer has to come from the one whose
    // process claimed it first.
    std::optional<platform::CountdownHolder> asked = platform::AskCountdownHolder(nullptr);
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(asked->pid, first->Pid());
    EXPECT_EQ(asked->description, MarkDescription("First"));
    first.reset();
    asked = platform::AskCountdownHolder(nullptr);
    ASSERT_TRUE(asked.has_value()) << "the one beside keeps the mark";
    EXPECT_EQ(asked->pid, beside.Pid());
    EXPECT_EQ(asked->description, MarkDescription("Beside"));
}

TEST(CountdownMark, AHolderThatDoesNotAnswerIsKnownOnlyToRun) {
    ChildProcess holder(L"mark-claim");
    ASSERT_TRUE(holder.Started());
    ASSERT_EQ(holder.ReadLine(), "first");
    const std::optional<platform::CountdownHolder> asked = platform::AskCountdownHolder(nullptr);
    // An empty optional means that nobody holds the mark. A holder that runs but has no serving
    // window gives a value with pid 0, an empty description and empty rectangles.
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(asked->pid, 0u);
    EXPECT_EQ(asked->description, "");
    ExpectFrame(asked->frame, {});
    EXPECT_FALSE(platform::TakeOverCountdownMark(nullptr)) << "one that never answered cannot be asked to go";
}

TEST(CountdownMark, TheMarkEndsWithItsHolder) {
    {
        ChildProcess holder(L"mark-claim");
        ASSERT_TRUE(holder.Started());
        ASSERT_EQ(holder.ReadLine(), "first");
        // Shows that the mark was there before the input is closed, so that its absence afterwards
        // means something.
        ASSERT_TRUE(platform::AskCountdownHolder(nullptr).has_value());
        // Ends the child's blocking read, so it returns from main by itself. The second child
        // below is still in its message loop when its scope closes.
        holder.CloseInput();
        ASSERT_TRUE(holder.WaitForEnd());
    }
    EXPECT_FALSE(platform::AskCountdownHolder(nullptr).has_value());
    // A holder ended by force leaves no mark either.
    {
        ChildProcess holder(L"mark-hold Killed");
        ASSERT_TRUE(holder.Started());
        ASSERT_EQ(holder.ReadLine(), "first");
        ASSERT_EQ(holder.ReadLine(), "serving");
    }
    EXPECT_FALSE(platform::AskCountdownHolder(nullptr).has_value());
}

// A message-only window of this process, which requests name as theirs.
class OwnWindow {
public:
    // STATIC is a class the system registers, so no window class is needed here. Its procedure
    // does not take WM_COPYDATA, which the case of a window that takes no answer relies on.
    OwnWindow()
        : window_(::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr)) {}
    ~OwnWindow() {
        if (window_ != nullptr) ::DestroyWindow(window_);
    }
    // A copy would destroy the same window twice.
    OwnWindow(const OwnWindow&) = delete;
    OwnWindow& operator=(const OwnWindow&) = delete;
    HWND Get() const { return window_; }

private:
    HWND window_;
};

// The holder's answer to one request: TRUE when it took it.
LRESULT Request(HWND holder, HWND from, uintptr_t kind, const void* data, DWORD size) {
    COPYDATASTRUCT request{kind, size, const_cast<void*>(data)};
    DWORD_PTR taken = FALSE;
    // Without SMTO_BLOCK this thread can still handle messages sent to its windows while it waits,
    // which it must, since a holder sends its answer to the asking window before it returns. A
    // timeout or a failed send gives -1, not FALSE, so a holder that hangs cannot pass for one
    // that refuses.
    if (::SendMessageTimeoutW(holder, WM_COPYDATA, reinterpret_cast<WPARAM>(from),
                              reinterpret_cast<LPARAM>(&request), SMTO_ABORTIFHUNG, 3000, &taken) == 0)
        return -1;
    return static_cast<LRESULT>(taken);
}

TEST(CountdownMark, RequestsFromNoPeerOrWithoutTheKeyAreRefused) {
    ChildProcess holder(L"mark-hold Backup");
    ASSERT_TRUE(holder.Started());
    EXPECT_EQ(holder.ReadLine(), "first");
    ASSERT_EQ(holder.ReadLine(), "serving");
    // Message-only windows are found only by searching under HWND_MESSAGE.
    const HWND served = ::FindWindowExW(HWND_MESSAGE, nullptr, platform::mark::HolderClass, nullptr);
    ASSERT_NE(served, nullptr);
    const OwnWindow own;
    ASSERT_NE(own.Get(), nullptr);
    HWND gone = nullptr;
    {
        const OwnWindow destroyed;
        // Keeps the handle's value past the window's end, for a request that names a window no
        // longer there.
        gone = destroyed.Get();
    }

    const platform::mark::TGiveWayRequest guessed{0x0123456789abcdefull}, zero{0};
    // Four bytes, fewer than the 64-bit key of a whole request takes up.
    const uint32_t shortKey = 0;
    const struct {
        const char* name;
        HWND from;
        uintptr_t kind;
        const void* data;
        DWORD size;
    } cases[] = {
        {"GiveWayWithAGuessedKey", own.Get(), platform::mark::GiveWayRequest, &guessed, sizeof guessed},
        {"GiveWayWithKeyZero", own.Get(), platform::mark::GiveWayRequest, &zero, sizeof zero},
        {"GiveWayCut", own.Get(), platform::mark::GiveWayRequest, &shortKey, sizeof shortKey},
        {"GiveWayWithoutData", own.Get(), platform::mark::GiveWayRequest, nullptr, 0},
        {"DescribeNamingNoWindow", nullptr, platform::mark::DescribeRequest, nullptr, 0},
        {"DescribeNamingAWindowGone", gone, platform::mark::DescribeRequest, nullptr, 0},
        // A window that takes no answer gets none.
        {"DescribeToAWindowThatTakesNoAnswer", own.Get(), platform::mark::DescribeRequest, nullptr, 0},
        {"AnAnswerSentToTheHolder", own.Get(), platform::mark::DescribeAnswer, &guessed, sizeof guessed},
        {"AnUnknownKind", own.Get(), 0x1234, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // FALSE is the holder's own reply; -1 from Request would fail here.
        EXPECT_EQ(Request(served, c.from, c.kind, c.data, c.size), FALSE);
    }
    // The holder still serves, and a second that asks is answered.
    const std::optional<platform::CountdownHolder> asked = platform::AskCountdownHolder(nullptr);
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(asked->pid, holder.Pid());
    // A refusal in the reply is not enough: the child would also end if a request had made it give
    // way, so it must still be running.
    EXPECT_FALSE(holder.WaitForEnd(0)) << "the holder gave way to a refused request";
}

// A holder of this test's own, which answers from the window AnswerFrom
// with the first AnswerSize bytes of its answer.
HWND AnswerFrom = nullptr;
// The window procedure has a fixed signature, so these two reach it as globals. They are read when
// the request arrives, and must be set before AskCountdownHolder is called.
DWORD AnswerSize = 0;
LRESULT CALLBACK AnsweringHolder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Creation messages come through here too; answering WM_NCCREATE with FALSE would make
    // CreateWindowExW fail.
    if (message != WM_COPYDATA) return ::DefWindowProcW(window, message, wParam, lParam);
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (data->dwData != platform::mark::DescribeRequest) return FALSE;
    // Eight different numbers, so that a swapped edge or rectangle shows: 1 to 4 come back as the
    // frame and 5 to 8 as the client area.
    const platform::mark::TAnswerHead head{1, 2, 3, 4, 5, 6, 7, 8, 42};
    // The asker's window arrives in wParam. The answer goes to it as a message of its own, sent
    // before this one returns, and its result is passed back as the reply.
    return Request(reinterpret_cast<HWND>(wParam), AnswerFrom, platform::mark::DescribeAnswer, &head,
                   AnswerSize);
}

TEST(CountdownMark, AnAnswerFromAnotherWindowThanTheOneAskedOrCutIsNotTaken) {
    // The mark is held; the only window that serves it is this test's.
    ChildProcess marker(L"mark-claim");
    // Without this child nobody would hold the mark and asking would give an empty optional. It
    // opens no window, so the search for a holder finds the one made below.
    ASSERT_TRUE(marker.Started());
    ASSERT_EQ(marker.ReadLine(), "first");
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = AnsweringHolder;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = platform::mark::HolderClass;
    ASSERT_NE(::RegisterClassExW(&windowClass), 0);
    const HWND holder = ::CreateWindowExW(0, platform::mark::HolderClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                          nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(holder, nullptr);
    const OwnWindow other;

    // Each case changes one thing. The other window belongs to this same process, so only the
    // window itself can give it away, and the cut answer comes from the right window but is one
    // byte short.
    const struct {
        const char* name;
        HWND from;
        DWORD size;
    } refused[] = {
        {"FromAnotherWindow", other.Get(), sizeof(platform::mark::TAnswerHead)},
        {"Cut", holder, sizeof(platform::mark::TAnswerHead) - 1},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        AnswerFrom = c.from;
        AnswerSize = c.size;
        const std::optional<platform::CountdownHolder> asked = platform::AskCountdownHolder(nullptr);
        ASSERT_TRUE(asked.has_value());
        EXPECT_EQ(asked->pid, 0u) << "the answer was taken";
        ExpectFrame(asked->frame, {});
    }

    // The same head from the right window and in full is taken, which shows that the sender and
    // the size alone caused the refusals above.
    AnswerFrom = holder;
    AnswerSize = sizeof(platform::mark::TAnswerHead);
    const std::optional<platform::CountdownHolder> asked = platform::AskCountdownHolder(nullptr);
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(asked->pid, ::GetCurrentProcessId());
    ExpectFrame(asked->frame, {1, 2, 3, 4});
    ExpectFrame(asked->client, {5, 6, 7, 8});
    ::DestroyWindow(holder);
    ::UnregisterClassW(platform::mark::HolderClass, ::GetModuleHandleW(nullptr));
}

}  // namespace
