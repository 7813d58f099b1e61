// A sleeping child process started from path with a first command-line word
// of the test's choosing; killed and reaped when the object dies.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace halvane_test {

class NamedChild {
public:
    NamedChild(const std::string& path, const std::string& argv0) {
        std::string seconds = "300";
        char* argv[] = {const_cast<char*>(argv0.c_str()), seconds.data(), nullptr};
        if (posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv, environ) != 0) pid_ = -1;
    }
    ~NamedChild() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    NamedChild(const NamedChild&) = delete;
    NamedChild& operator=(const NamedChild&) = delete;
    // 0 when the child could not be started.
    uint32_t Pid() const { return pid_ > 0 ? static_cast<uint32_t>(pid_) : 0; }

private:
    pid_t pid_ = -1;
};

}  // namespace halvane_test
