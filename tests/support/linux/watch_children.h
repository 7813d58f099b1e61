// The watcher's test processes on Linux: children (and a grandchild that is
// not our child) that live until the test lets them end, and the open file
// descriptors, this system's handles.
#pragma once

#include <dirent.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace halvane_test {

// A process that lives until the test ends it (End), the object dies, or
// the test process dies (it blocks reading a pipe whose write end we hold).
class HeldProcess {
public:
    // grandchild: the process is forked by a child that exits at once, so it
    // is not ours (it is re-parented), and only a pidfd can see its end.
    explicit HeldProcess(bool grandchild = false) {
        int hold[2], report[2];
        if (pipe(hold) != 0 || pipe(report) != 0) std::abort();
        const pid_t child = fork();
        if (child < 0) std::abort();
        if (child == 0) {
            // Keep only our two pipe ends: an inherited write end of another
            // held process would keep that one alive.
            for (int fd = 3; fd < 4096; ++fd)
                if (fd != hold[0] && fd != report[1]) close(fd);
            pid_t held = getpid();
            if (grandchild) {
                held = fork();
                if (held != 0) {
                    (void)!write(report[1], &held, sizeof held);
                    _exit(held < 0 ? 1 : 0);
                }
            } else {
                (void)!write(report[1], &held, sizeof held);
            }
            close(report[1]);
            char byte;
            while (read(hold[0], &byte, 1) > 0) {
            }
            _exit(0);
        }
        close(hold[0]);
        close(report[1]);
        if (read(report[0], &pid_, sizeof pid_) != sizeof pid_) std::abort();
        close(report[0]);
        holdFd_ = hold[1];
        if (grandchild) {
            waitpid(child, nullptr, 0);  // the middle process is gone; the grandchild lives on
        } else {
            child_ = child;
        }
    }
    ~HeldProcess() {
        End();
        Reap();
        close(holdFd_);
    }
    HeldProcess(const HeldProcess&) = delete;
    HeldProcess& operator=(const HeldProcess&) = delete;

    uint32_t Pid() const { return static_cast<uint32_t>(pid_); }
    // Ends the process. It opens and closes no descriptor of ours, so tests
    // can count them around it. Our own child stays a zombie until Reap,
    // which a pidfd sees as ended all the same.
    void End() {
        if (!ended_) kill(pid_, SIGKILL);
        ended_ = true;
    }
    void Reap() {
        if (child_ > 0) waitpid(child_, nullptr, 0);
        child_ = -1;
    }

private:
    pid_t pid_ = -1;
    pid_t child_ = -1;
    int holdFd_ = -1;  // closed, it ends the process too, should the test die first
    bool ended_ = false;
};

// An id that names no process: a child that has ended and been reaped.
inline uint32_t EndedProcessId() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return static_cast<uint32_t>(child);
}

// Between two looks at the descriptors.
constexpr int HandleLooksApartMs = 2;

// The open file descriptors now.
inline int OpenHandleCountNow() {
    DIR* dir = opendir("/proc/self/fd");
    if (dir == nullptr) return -1;
    int count = 0;
    while (readdir(dir) != nullptr) ++count;
    closedir(dir);
    return count;
}

}  // namespace halvane_test
