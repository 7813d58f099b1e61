// The child process of the platform contract's tests on Windows: the test
// programs' helper (platform_child.exe) holding until its input ends, with
// words of the test's choosing on its command line. End closes its input
// and waits for it; Release closes the helper's own handle, after which the
// system forgets the process once no handle holds it (Wine a moment later,
// and nothing signals it: GoneWithin asks again).
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "support/gone_within.h"
#include "support/windows/child_process.h"

namespace halvane_test {

class TestChild {
public:
    explicit TestChild(const std::string& word = "halvane-test-child")
        : word_(word),
          child_(std::make_unique<ChildProcess>(L"hold " + std::wstring(word.begin(), word.end()))) {
        pid_ = child_->Pid();
        // Described before it runs, its command line could not be read yet.
        started_ = child_->Started() && child_->ReadLine() == "holding";
    }
    TestChild(const TestChild&) = delete;
    TestChild& operator=(const TestChild&) = delete;

    bool Started() const { return started_; }
    uint32_t Pid() const { return pid_; }
    // Ends the child: a wait on it returns from now on.
    void End() {
        if (child_ == nullptr) return;
        child_->CloseInput();
        child_->WaitForEnd();
    }
    // Lets the ended child go: the helper's own handle is closed, and the
    // system forgets the process once no other handle holds it.
    void Release() { child_.reset(); }
    // Its command line as DescribeProcess gives it.
    std::u16string CommandLine() const {
        const std::wstring line =
            L"\"" + ChildProgram() + L"\" hold " + std::wstring(word_.begin(), word_.end());
        return std::u16string(line.begin(), line.end());
    }

private:
    std::string word_;
    std::unique_ptr<ChildProcess> child_;
    uint32_t pid_ = 0;
    bool started_ = false;
};

// An id that names no process: a child that has ended and whose last handle
// is closed. 0 when there is none.
inline uint32_t EndedProcessId() {
    TestChild child;
    if (!child.Started()) return 0;
    child.End();
    child.Release();
    return GoneWithin(child.Pid()) ? child.Pid() : 0;
}

// Whether a child process would inherit the handle; nullopt for no handle.
inline std::optional<bool> Inheritable(platform::Handle h) {
    DWORD flags = 0;
    if (!::GetHandleInformation(reinterpret_cast<HANDLE>(h), &flags)) return std::nullopt;
    return (flags & HANDLE_FLAG_INHERIT) != 0;
}

inline uint32_t SystemProcessId() {
    return ::GetCurrentProcessId();
}

inline std::u16string UserName() {
    wchar_t name[256];
    DWORD length = 256;
    if (!::GetUserNameW(name, &length)) return u"";
    return std::u16string(name, name + length - 1);  // the count includes the NUL
}

}  // namespace halvane_test
