// The power-off request against a fake logind on a direct, private bus
// connection (a socket pair, no bus daemon, nothing of the system's): what
// the request reports when logind answers, refuses, or does not answer.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <systemd/sd-bus.h>
#include <systemd/sd-id128.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/linux/power_bus.h"
#include "platform/platform.h"

namespace {

enum class Answer { Yes, Refuse, Blocked, Late, Never };
// How long a Late answer takes.
constexpr std::chrono::milliseconds LateAnswer{2000};

// logind's Manager on the server end of a socket pair, served on a thread.
class FakeLogind {
public:
    explicit FakeLogind(Answer answer, const char* canPowerOff = "challenge")
        : answer_(answer), canPowerOff_(canPowerOff) {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
        sd_id128_t id;
        sd_id128_randomize(&id);
        sd_bus_new(&server_);
        sd_bus_set_fd(server_, ends[0], ends[0]);
        sd_bus_set_server(server_, 1, id);
        sd_bus_add_object_vtable(server_, nullptr, "/org/freedesktop/login1",
                                 "org.freedesktop.login1.Manager", Vtable, this);
        sd_bus_new(&client_);
        sd_bus_set_fd(client_, ends[1], ends[1]);
        thread_ = std::thread([this] {
            if (sd_bus_start(server_) < 0) return;
            while (!stop_) {
                if (sd_bus_process(server_, nullptr) > 0) continue;
                if (answer_ == Answer::Late && pending_ != nullptr &&
                    std::chrono::steady_clock::now() >= lateAt_) {
                    sd_bus_reply_method_return(pending_, "");
                    pending_ = sd_bus_message_unref(pending_);
                    continue;
                }
                sd_bus_wait(server_, 50 * 1000);
            }
        });
        ready_ = sd_bus_start(client_) >= 0;
    }
    ~FakeLogind() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        sd_bus_message_unref(pending_);
        sd_bus_flush_close_unref(client_);
        sd_bus_flush_close_unref(server_);
    }
    sd_bus* client() const { return ready_ ? client_ : nullptr; }
    int powerOffCalls() const { return calls_; }

private:
    static int CanPowerOff(sd_bus_message* call, void* self, sd_bus_error*) {
        return sd_bus_reply_method_return(call, "s", static_cast<FakeLogind*>(self)->canPowerOff_);
    }
    static int PowerOff(sd_bus_message* call, void* self, sd_bus_error* error) {
        auto* logind = static_cast<FakeLogind*>(self);
        ++logind->calls_;
        switch (logind->answer_) {
            case Answer::Yes:
                return sd_bus_reply_method_return(call, "");
            case Answer::Refuse:
                return sd_bus_error_set(error, "org.freedesktop.DBus.Error.AccessDenied",
                                        "Refused by the test.");
            case Answer::Blocked:
                // As systemd 257 refuses while a block-mode shutdown lock is held.
                return sd_bus_error_set(error, "org.freedesktop.login1.BlockedByInhibitorLock",
                                        "Operation inhibited by \"Backup\" (PID 77), reason is \"Copying\".");
            case Answer::Late:
                // Answered by the serving loop once LateAnswer has passed.
                logind->lateAt_ = std::chrono::steady_clock::now() + LateAnswer;
                logind->pending_ = sd_bus_message_ref(call);
                return 1;
            case Answer::Never:
                // Kept unanswered, as a password prompt nobody answers keeps it.
                logind->pending_ = sd_bus_message_ref(call);
                return 1;
        }
        return 1;
    }
    static const sd_bus_vtable Vtable[];

    Answer answer_;
    const char* canPowerOff_;
    sd_bus* server_ = nullptr;
    sd_bus* client_ = nullptr;
    sd_bus_message* pending_ = nullptr;
    std::chrono::steady_clock::time_point lateAt_;
    bool ready_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<int> calls_{0};
    std::thread thread_;
};

const sd_bus_vtable FakeLogind::Vtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("CanPowerOff", "", "s", CanPowerOff, 0),
    SD_BUS_METHOD("PowerOff", "b", "", PowerOff, 0),
    SD_BUS_VTABLE_END,
};

constexpr uint64_t ShortTimeoutUsec = 2 * 1000 * 1000;

TEST(PowerOffOn, ReportsWhatLogindAnswered) {
    struct {
        const char* name;
        Answer answer;
        const char* canPowerOff;
        bool result;
        uint32_t code;
        std::string text;
    } cases[] = {
        {"Accepted", Answer::Yes, "challenge", true, platform::ErrorSuccess,
         "The operation completed successfully."},
        {"Refused", Answer::Refuse, "challenge", false, EACCES, "Refused by the test."},
        // A lock's answers of CanPowerOff still ask: PowerOff says whether the lock holds.
        {"InhibitedStillAsks", Answer::Yes, "inhibited", true, platform::ErrorSuccess,
         "The operation completed successfully."},
        {"Blocked", Answer::Blocked, "inhibitor-blocked", false, platform::ErrorShutdownBlocked,
         "Operation inhibited by \"Backup\" (PID 77), reason is \"Copying\"."},
        // No answer is no refusal: the box says the request is still waiting.
        {"NotAnswered", Answer::Never, "challenge", false, ETIMEDOUT,
         "The login manager has not answered the power-off request after 2 seconds (it may be waiting for "
         "a password). The request is still waiting and may still be carried out."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeLogind logind(c.answer, c.canPowerOff);
        ASSERT_NE(logind.client(), nullptr) << "the private connection did not start";
        EXPECT_EQ(platform::PowerOffOn(logind.client(), ShortTimeoutUsec), c.result);
        EXPECT_EQ(logind.powerOffCalls(), 1);
        EXPECT_EQ(platform::GetLastError().code, c.code);
        EXPECT_EQ(platform::LastErrorText(), c.text);
    }
}

// The power-off's own bound, not the shorter one of the queries, holds for
// its answer: a password typed after the query bound still powers off.
TEST(PowerOffOn, AnAnswerLaterThanTheQueriesBoundIsWaitedFor) {
    constexpr uint64_t queryUsec = 1000 * 1000, powerOffUsec = 30 * 1000 * 1000;
    static_assert(std::chrono::microseconds(queryUsec) < LateAnswer);
    FakeLogind logind(Answer::Late);
    ASSERT_NE(logind.client(), nullptr) << "the private connection did not start";
    EXPECT_TRUE(platform::PowerOffOn(logind.client(), powerOffUsec, queryUsec)) << platform::LastErrorText();
    EXPECT_EQ(logind.powerOffCalls(), 1);
}

TEST(LateAnswerText, NamesTheWaitInTheSystemsLanguage) {
    const char* saved = std::getenv("LANG");
    const std::string previous = saved != nullptr ? saved : "";
    setenv("LANG", "it_IT.UTF-8", 1);
    EXPECT_EQ(
        platform::LateAnswerText(platform::PowerOffTimeoutUsec),
        "Il gestore degli accessi non ha ancora risposto alla richiesta di spegnimento dopo 120 secondi "
        "(forse attende una password). La richiesta \u00e8 ancora in attesa e potrebbe ancora essere "
        "eseguita.");
    setenv("LANG", "C.UTF-8", 1);
    EXPECT_NE(platform::LateAnswerText(platform::PowerOffTimeoutUsec).find("after 120 seconds"),
              std::string::npos);
    if (saved != nullptr)
        setenv("LANG", previous.c_str(), 1);
    else
        unsetenv("LANG");
}

}  // namespace
