// The signals that ask the program to end (SIGTERM, SIGINT, SIGHUP) are
// turned into a readable pipe, so that the window can end the run as its
// Abort button does, on its own thread, instead of the process dying with
// a countdown it can no longer take back.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"

namespace platform {
namespace {

constexpr int TerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's two ends; -1 until the first catch.
int ReadEnd = -1;
volatile sig_atomic_t WriteEnd = -1;

extern "C" void OnTerminationSignal(int) {
    // Only async-signal-safe calls here; errno belongs to the interrupted code.
    const int saved = errno;
    const int fd = WriteEnd;
    if (fd >= 0) {
        const char byte = 1;
        // A full pipe already says that a signal is pending.
        [[maybe_unused]] const ssize_t n = write(fd, &byte, 1);
    }
    errno = saved;
}

}  // namespace

Handle CatchTerminationSignals() {
    // The pipe is made once and kept for the life of the process, so that
    // catching and releasing again leaves no descriptor behind.
    if (ReadEnd < 0) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
            SetLastError(static_cast<uint32_t>(errno));
            return NoHandle;
        }
        ReadEnd = ends[0];
        WriteEnd = ends[1];
    }
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : TerminationSignals) sigaction(signal, &action, nullptr);
    return ReadEnd;
}

bool TakeTerminationSignals(Handle handle) {
    bool any = false;
    char buffer[64];
    for (;;) {
        const ssize_t n = read(static_cast<int>(handle), buffer, sizeof buffer);
        if (n > 0) {
            any = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return any;
    }
}

void ReleaseTerminationSignals() {
    if (ReadEnd < 0) return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : TerminationSignals) sigaction(signal, &action, nullptr);
    // A signal caught before is not carried over to the next catch.
    TakeTerminationSignals(ReadEnd);
}

}  // namespace platform
