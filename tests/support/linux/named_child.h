// A sleeping child process on Linux started from path with a first
// command-line word of the test's choosing; killed and reaped when the
// object dies.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace halvane_test {

// Waits until /proc/<pid>/cmdline begins with word and its NUL. A spawned
// child's parent goes on once the old memory map is released, before the new
// program's arguments are in place, so a walk of /proc in that moment would
// find an empty command line and name the child by its short name.
inline bool WaitForCmdline(pid_t pid, const std::string& word,
                           std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const std::string wanted = word + '\0';
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
        const std::string cmdline((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (cmdline.compare(0, wanted.size(), wanted) == 0) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Waits until the kernel has given the child the short name of the program
// at path (its first 15 bytes). The exec switches the child's memory, and so
// its command line, before it sets that name: in between, /proc/<pid>/stat
// still names the parent.
inline bool WaitForShortName(pid_t pid, const std::string& path,
                             std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const std::string wanted = path.substr(path.rfind('/') + 1).substr(0, 15) + '\n';
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::ifstream file("/proc/" + std::to_string(pid) + "/comm");
        const std::string comm((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (comm == wanted) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

class NamedChild {
public:
    // Returns once the child's command line shows argv0, so that the process
    // list reads it by that name; a failure to start, or a command line that
    // does not show it within the limit, fails the test and gives Pid() 0.
    NamedChild(const std::string& path, const std::string& argv0) {
        std::string seconds = "300";
        char* argv[] = {const_cast<char*>(argv0.c_str()), seconds.data(), nullptr};
        if (posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv, environ) != 0) {
            ADD_FAILURE() << "cannot start " << path;
            pid_ = -1;
            return;
        }
        if (!WaitForCmdline(pid_, argv0) || !WaitForShortName(pid_, path)) {
            ADD_FAILURE() << "the command line of " << path << " (pid " << pid_ << ") never showed " << argv0;
            Stop();
        }
    }
    // /bin/sleep known by name, as the process list and a wait by name see it.
    explicit NamedChild(const std::string& name) : NamedChild("/bin/sleep", name) {}
    ~NamedChild() { Stop(); }
    NamedChild(const NamedChild&) = delete;
    NamedChild& operator=(const NamedChild&) = delete;
    // 0 when the child could not be started.
    uint32_t Pid() const { return pid_ > 0 ? static_cast<uint32_t>(pid_) : 0; }
    // Ends the child and returns once it is a zombie: ended, not yet reaped
    // (that waits for the object's end), and still listed in /proc.
    void EndAsZombie() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        siginfo_t info{};
        waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT);
    }

private:
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
};

}  // namespace halvane_test
