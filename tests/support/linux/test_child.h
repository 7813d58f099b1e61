// The child process of the platform contract's tests on Linux: /bin/sleep
// started under a first command-line word of the test's choosing, so its
// command line is known. End kills it; until Release reaps it, it is a
// zombie, whose id still names it; after, its id is free at once.
#pragma once

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "support/named_child.h"
#include "support/watch_children.h"

namespace halvane_test {

class TestChild {
public:
    explicit TestChild(const std::string& word = "halvane-test-child") : word_(word) {
        std::string seconds = "300";
        char* argv[] = {word_.data(), seconds.data(), nullptr};
        if (posix_spawn(&pid_, "/bin/sleep", nullptr, nullptr, argv, environ) != 0) {
            pid_ = -1;
            return;
        }
        // Described before exec has put the arguments in place, it would
        // show the test program's command line.
        if (!WaitForCmdline(pid_, word_)) {
            End();
            Release();
        }
    }
    ~TestChild() {
        End();
        Release();
    }
    TestChild(const TestChild&) = delete;
    TestChild& operator=(const TestChild&) = delete;

    bool Started() const { return pid_ > 0; }
    uint32_t Pid() const { return static_cast<uint32_t>(pid_); }
    // Ends the child: a wait on it returns from now on.
    void End() {
        if (pid_ > 0 && !ended_) kill(pid_, SIGKILL);
        ended_ = true;
    }
    // Lets the ended child go: reaped, its id is free.
    void Release() {
        if (pid_ > 0 && !released_) waitpid(pid_, nullptr, 0);
        released_ = true;
    }
    // Its command line as DescribeProcess gives it.
    std::u16string CommandLine() const {
        const std::string line = word_ + " 300";
        return std::u16string(line.begin(), line.end());
    }

private:
    std::string word_;
    pid_t pid_ = -1;
    bool ended_ = false;
    bool released_ = false;
};

// Whether a child process would inherit the handle; nullopt for no handle.
inline std::optional<bool> Inheritable(platform::Handle h) {
    const int flags = fcntl(static_cast<int>(h), F_GETFD);
    if (flags < 0) return std::nullopt;
    return (flags & FD_CLOEXEC) == 0;
}

inline uint32_t SystemProcessId() {
    return static_cast<uint32_t>(getpid());
}

inline std::u16string UserName() {
    const passwd* entry = getpwuid(geteuid());
    if (entry == nullptr) return u"";
    const std::string name = entry->pw_name;
    return std::u16string(name.begin(), name.end());
}

}  // namespace halvane_test
