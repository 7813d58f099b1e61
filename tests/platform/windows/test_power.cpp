// The power-off request on the system's token and privilege calls, stopped
// just before ExitWindowsEx: a recorder stands in for it for the whole test
// program, so no test can ask the system to power off.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "platform/platform.h"
#include "platform/windows/power_request.h"

namespace {

struct Request {
    uint32_t flags;
    uint32_t reason;
};
std::vector<Request> Requests;
bool Refuse = false;

int RecordExitWindows(uint32_t flags, uint32_t reason) {
    Requests.push_back({flags, reason});
    if (!Refuse) return 1;
    ::SetLastError(ERROR_PRIVILEGE_NOT_HELD);
    return 0;
}

// Installed before the first test and never taken away while tests run.
class NoPowerOff : public ::testing::Environment {
public:
    void SetUp() override { platform::SetExitWindowsCall(&RecordExitWindows); }
};
const auto* const NoPowerOffEnvironment = ::testing::AddGlobalTestEnvironment(new NoPowerOff);

// The attributes of SeShutdownPrivilege in this process's token, or -1.
long ShutdownPrivilegeAttributes() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return -1;
    LUID luid{};
    long attributes = -1;
    DWORD size = 0;
    ::GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (::LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &luid) &&
        ::GetTokenInformation(token, TokenPrivileges, buffer.data(), size, &size)) {
        const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
        for (DWORD i = 0; i < privileges->PrivilegeCount; ++i) {
            const LUID& p = privileges->Privileges[i].Luid;
            if (p.LowPart == luid.LowPart && p.HighPart == luid.HighPart)
                attributes = static_cast<long>(privileges->Privileges[i].Attributes);
        }
    }
    ::CloseHandle(token);
    return attributes;
}

// Puts the privilege back to disabled, as a process starts with it.
bool DisableShutdownPrivilege() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return false;
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = 0;
    const bool done =
        ::LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &privileges.Privileges[0].Luid) &&
        ::AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    ::CloseHandle(token);
    return done;
}

class PowerOff : public ::testing::Test {
protected:
    void SetUp() override {
        Requests.clear();
        Refuse = false;
        ASSERT_TRUE(DisableShutdownPrivilege());
        ASSERT_GE(ShutdownPrivilegeAttributes(), 0) << "the token has no shutdown privilege at all";
        ASSERT_EQ(ShutdownPrivilegeAttributes() & SE_PRIVILEGE_ENABLED, 0);
    }
};

TEST_F(PowerOff, EnablesTheShutdownPrivilegeThenAsksWithTheFlags) {
    platform::SetLastError(platform::ErrorAccessDenied);
    EXPECT_TRUE(platform::PowerOff(0x19));
    EXPECT_EQ(platform::GetLastError().code, platform::ErrorSuccess);
    EXPECT_NE(ShutdownPrivilegeAttributes() & SE_PRIVILEGE_ENABLED, 0) << "the privilege was not enabled";
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_EQ(Requests[0].flags, 0x19u);
    EXPECT_EQ(Requests[0].reason, 0u);
}

TEST_F(PowerOff, ARefusedRequestIsAFailureWithTheSystemsReason) {
    Refuse = true;
    EXPECT_FALSE(platform::PowerOff(0x19));
    EXPECT_EQ(Requests.size(), 1u);
    EXPECT_EQ(platform::GetLastError().code, static_cast<uint32_t>(ERROR_PRIVILEGE_NOT_HELD));
    EXPECT_FALSE(platform::LastErrorText().empty());
}

}  // namespace

namespace {

// The thread's execution state as the system holds it: a request with
// ES_CONTINUOUS alone answers with the state before it, so the state is put
// back right after the look.
EXECUTION_STATE ThreadExecutionState() {
    const EXECUTION_STATE state = ::SetThreadExecutionState(ES_CONTINUOUS);
    if (state & ES_CONTINUOUS) ::SetThreadExecutionState(state);
    return state;
}

TEST(IdleSleep, HeldOffWhileHeldAndLetGoAfter) {
    ASSERT_TRUE(platform::HoldOffIdleSleep(true));
    EXPECT_EQ(ThreadExecutionState(), static_cast<EXECUTION_STATE>(ES_CONTINUOUS | ES_SYSTEM_REQUIRED));
    // Holding twice is one hold; letting go once ends it.
    ASSERT_TRUE(platform::HoldOffIdleSleep(true));
    ASSERT_TRUE(platform::HoldOffIdleSleep(false));
    EXPECT_EQ(ThreadExecutionState(), static_cast<EXECUTION_STATE>(ES_CONTINUOUS));
}

}  // namespace
