// Process handles, auto-reset events and waiting on several of them.
// A process handle is a pidfd: it refers to the process itself, so it sees
// the end of any process (not only of our children) and a reused id can
// never be mistaken for it. An event is an eventfd whose counter a reported
// wait reads back to 0, which makes it auto-reset.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/linux/errno_error.h"
#include "platform/linux/proc_files.h"
#include "platform/platform.h"
#include "platform/process_names.h"
#include "platform/utf8.h"

// glibc 2.36 has the call but its <sys/pidfd.h> lacks C linkage for C++.
extern "C" int pidfd_open(pid_t pid, unsigned int flags) noexcept;

namespace platform {

namespace {

timespec Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

int64_t ElapsedMs(const timespec& start) {
    const timespec now = Now();
    return (int64_t{now.tv_sec} - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
}

bool ValidDescriptor(Handle handle) {
    return handle >= 0 && handle <= INT_MAX;
}

// Result of trying to take the signal of a ready handle.
enum class Take { Reported, NotSignalled, Failed };

// A ready eventfd is consumed by reading its counter (back to 0); a pidfd
// cannot be read (EINVAL) and stays signalled for good once its process has
// ended. EAGAIN: another waiter took the event between poll and read.
Take TakeSignal(Handle handle) {
    uint64_t counter = 0;
    for (;;) {
        const ssize_t n = read(static_cast<int>(handle), &counter, sizeof counter);
        if (n == sizeof counter) return Take::Reported;
        if (n >= 0) {
            // Neither an event nor a process: some other kind of descriptor.
            SetLastError(ErrorInvalidHandle);
            return Take::Failed;
        }
        if (errno == EINTR) continue;
        if (errno == EINVAL) return Take::Reported;
        if (errno == EAGAIN) return Take::NotSignalled;
        SetErrnoLastError(errno);
        return Take::Failed;
    }
}

}  // namespace

Handle OpenProcessForWait(uint32_t pid) {
    // Ids above INT_MAX would turn into negative pid_t values, which name
    // process groups elsewhere; no process has such an id.
    if (pid == 0 || pid > INT_MAX) {
        SetLastError(ErrorInvalidParameter);
        return NoHandle;
    }
    const int fd = pidfd_open(static_cast<pid_t>(pid), 0);  // always close-on-exec
    if (fd < 0) {
        SetErrnoLastError(errno);
        return NoHandle;
    }
    return fd;
}

bool ProcessExists(uint32_t pid) {
    if (pid == 0 || pid > INT_MAX) return false;
    // Signal 0 only checks: EPERM means it exists but belongs to another user.
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

namespace {

std::optional<ProcessIdentity> IdentityFromStat(uint32_t pid, const std::optional<std::string>& stat) {
    if (!stat) return std::nullopt;
    const auto start = StatStartTime(*stat);
    if (!start) return std::nullopt;
    return ProcessIdentity{pid, *start};
}

std::u16string UserName(uid_t uid) {
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    while (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < 1 << 20)
        buffer.resize(buffer.size() * 2);
    if (found != nullptr && found->pw_name != nullptr && found->pw_name[0] != '\0')
        return DecodeUtf8(found->pw_name);
    const std::string number = std::to_string(uid);
    return std::u16string(number.begin(), number.end());
}

}  // namespace

std::optional<ProcessIdentity> IdentifyProcess(uint32_t pid) {
    if (pid == 0 || pid > INT_MAX) return std::nullopt;
    return IdentityFromStat(pid, ReadProcFile("/proc/" + std::to_string(pid) + "/stat"));
}

ProcessDescription DescribeProcess(const ProcessIdentity& identity) {
    if (identity.pid == 0 || identity.pid > INT_MAX) return {};
    // Files read through this descriptor belong to the process it was opened
    // for, even once its id has passed to another: they fail when it is gone.
    const int dir =
        open(("/proc/" + std::to_string(identity.pid)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return {};
    ProcessDescription description;
    struct stat owner {};
    if (IdentityFromStat(identity.pid, ReadProcFile(dir, "stat")) == identity && fstat(dir, &owner) == 0) {
        // Up to four bytes a character, and one more than is shown, so that a
        // longer command line is seen to be longer.
        if (const auto cmdline = ReadProcFile(dir, "cmdline", 4 * (MaximumCommandLineShown + 1))) {
            description.commandLine = CommandLineShown(*cmdline, MaximumCommandLineShown);
            description.owner = UserName(owner.st_uid);
        }
    }
    close(dir);
    return description;
}

Handle CreateAutoResetEvent() {
    const int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd < 0) {
        SetErrnoLastError(errno);
        return NoHandle;
    }
    return fd;
}

bool SetEvent(Handle event) {
    if (!ValidDescriptor(event)) {
        SetLastError(ErrorInvalidHandle);
        return false;
    }
    const uint64_t one = 1;
    for (;;) {
        if (write(static_cast<int>(event), &one, sizeof one) == sizeof one) return true;
        if (errno == EINTR) continue;
        // EAGAIN: the counter is at its maximum, so the event is signalled.
        if (errno == EAGAIN) return true;
        SetErrnoLastError(errno);
        return false;
    }
}

void CloseHandle(Handle handle) {
    if (ValidDescriptor(handle)) close(static_cast<int>(handle));
}

uint32_t WaitForAny(const Handle* handles, uint32_t count) {
    return WaitForAnyFor(handles, count, -1);
}

uint32_t WaitForAnyFor(const Handle* handles, uint32_t count, int32_t timeoutMs) {
    if (handles == nullptr || count == 0 || count > MaximumWaitObjects) {
        SetLastError(ErrorInvalidParameter);
        return WaitFailed;
    }
    pollfd fds[MaximumWaitObjects];
    for (uint32_t i = 0; i < count; ++i) {
        if (!ValidDescriptor(handles[i])) {
            SetLastError(ErrorInvalidHandle);
            return WaitFailed;
        }
        fds[i] = pollfd{static_cast<int>(handles[i]), POLLIN, 0};
    }
    // A timeout counts from the call: a wait interrupted by a signal or by a
    // handle that turned out not to be signalled goes on with what is left.
    const timespec start = Now();
    for (;;) {
        int remaining = -1;
        if (timeoutMs >= 0) {
            const int64_t elapsed = ElapsedMs(start);
            if (elapsed >= timeoutMs) return WaitTimeout;
            remaining = static_cast<int>(timeoutMs - elapsed);
        }
        const int ready = poll(fds, count, remaining);
        if (ready < 0) {
            if (errno == EINTR) continue;
            SetErrnoLastError(errno);
            return WaitFailed;
        }
        if (ready == 0) return WaitTimeout;
        for (uint32_t i = 0; i < count; ++i) {
            if (fds[i].revents & POLLNVAL) {
                SetLastError(ErrorInvalidHandle);
                return WaitFailed;
            }
        }
        // The lowest ready index wins, so ended processes come before the
        // stop event that follows them.
        for (uint32_t i = 0; i < count; ++i) {
            if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
            switch (TakeSignal(handles[i])) {
                case Take::Reported:
                    return i;
                case Take::Failed:
                    return WaitFailed;
                case Take::NotSignalled:
                    break;
            }
        }
    }
}

uint32_t GetCurrentProcessId() {
    return static_cast<uint32_t>(getpid());
}

}  // namespace platform
