#include "platform/linux/calc/office.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <rtl/bootstrap.hxx>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/proc_files.h"

namespace uno = com::sun::star::uno;
namespace bridge = com::sun::star::bridge;
namespace connection = com::sun::star::connection;
namespace frame = com::sun::star::frame;
using platform::automation::CoEServerExecFailure;
using platform::automation::EOleException;
using rtl::OUString;

namespace platform::calc {

namespace {

// A first start with a new profile takes 10 s and more on a loaded machine.
constexpr int ConnectTimeoutSeconds = 120;
constexpr int RetryMilliseconds = 100;
// How long a quitting office may take before it is ended.
constexpr int QuitMilliseconds = 30000;
constexpr int TermMilliseconds = 5000;

// The profile starts with the settings an office driven by a program needs:
// no tip-of-the-day box when its window is shown.
const char* const ProfileSettings =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
    "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Misc\"><prop oor:name=\"ShowTipOfTheDay\" "
    "oor:op=\"fuse\"><value>false</value></prop></item>\n"
    "</oor:items>\n";

OUString FromUtf8(const std::string& text) {
    return OUString(text.data(), static_cast<sal_Int32>(text.size()), RTL_TEXTENCODING_UTF8);
}

[[noreturn]] void Fail(const std::string& text) {
    throw EOleException(CoEServerExecFailure, ServerName, text);
}

std::string FileUrl(const std::string& path) {
    static const char* const hex = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url.push_back(c);
        } else {
            url.push_back('%');
            url.push_back(hex[byte >> 4]);
            url.push_back(hex[byte & 0xF]);
        }
    }
    return url;
}

std::string RandomName() {
    unsigned char bytes[8] = {};
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
        Fail("LibreOffice Calc cannot be started: no random name for its pipe");
    char name[64];
    std::snprintf(name, sizeof name, "halvane-calc-%d-", static_cast<int>(getpid()));
    std::string out = name;
    for (const unsigned char b : bytes) {
        std::snprintf(name, sizeof name, "%02x", b);
        out += name;
    }
    return out;
}

// "pid starttime" of a process, as a folder's owner and office files keep
// them, so that a later id of another process is never taken for it.
std::string ProcessStamp(pid_t pid) {
    const auto stat = ReadProcFile("/proc/" + std::to_string(pid) + "/stat");
    const auto start = stat ? StatStartTime(*stat) : std::nullopt;
    return start ? std::to_string(pid) + " " + std::to_string(*start) : std::string();
}

// The process a stamp file names, while that very process still runs.
std::optional<pid_t> LiveProcessOf(const std::string& file) {
    std::ifstream in(file);
    long long pid = 0;
    std::string start;
    if (!(in >> pid >> start) || pid <= 0) return std::nullopt;
    const std::string stamp = ProcessStamp(static_cast<pid_t>(pid));
    if (stamp.empty() || stamp != std::to_string(pid) + " " + start) return std::nullopt;
    return static_cast<pid_t>(pid);
}

// The folders of earlier offices whose owner has gone without a watchdog to
// clean up after it (both killed at once): their office is ended and the
// folder removed. Only this user's folders, and never one whose owner runs.
void RemoveLeftovers(const std::string& tmp) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(tmp, error)) {
        const std::string name = entry.path().filename().string();
        struct stat info {};
        if (name.rfind("halvane-calc-", 0) != 0 || lstat(entry.path().c_str(), &info) != 0 ||
            !S_ISDIR(info.st_mode) || info.st_uid != getuid())
            continue;
        const std::string folder = entry.path().string();
        // A folder without its owner's stamp is one being made right now.
        if (!std::filesystem::exists(folder + "/owner") || LiveProcessOf(folder + "/owner")) continue;
        if (const auto office = LiveProcessOf(folder + "/office")) kill(-*office, SIGKILL);
        std::filesystem::remove_all(folder, error);
    }
}

// The component context of this process, made once from the office's own
// bootstrap file: it brings the pipe connector and the remote bridge.
uno::Reference<uno::XComponentContext> LocalContext(const std::string& programDir) {
    static std::mutex mutex;
    static uno::Reference<uno::XComponentContext> context;
    const std::lock_guard<std::mutex> lock(mutex);
    if (!context.is()) {
        try {
            rtl::Bootstrap::set("URE_BOOTSTRAP",
                                FromUtf8("vnd.sun.star.pathname:" + programDir + "/fundamentalrc"));
            context = cppu::defaultBootstrap_InitialComponentContext();
        } catch (const cppu::BootstrapException& e) {
            Fail("LibreOffice Calc cannot be reached: " + Utf8(e.getMessage()));
        } catch (const uno::Exception& e) {
            Fail("LibreOffice Calc cannot be reached: " + Utf8(e.Message));
        }
    }
    return context;
}

}  // namespace

std::string Utf8(const OUString& text) {
    const rtl::OString bytes = rtl::OUStringToOString(text, RTL_TEXTENCODING_UTF8);
    return std::string(bytes.getStr(), static_cast<size_t>(bytes.getLength()));
}

std::shared_ptr<Office> Office::Start(const StartOptions& options) {
    std::shared_ptr<Office> office(new Office);
    const char* tmp = std::getenv("TMPDIR");
    const std::string tmpDir = tmp != nullptr && *tmp == '/' ? tmp : "/tmp";
    RemoveLeftovers(tmpDir);
    std::string folder = tmpDir + "/halvane-calc-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr)
        Fail("LibreOffice Calc cannot be started: no temporary folder for its profile in " + folder);
    office->folder_ = folder;
    std::ofstream(folder + "/owner") << ProcessStamp(getpid()) << "\n";
    office->headless_ = options.headless;
    try {
        std::filesystem::create_directories(folder + "/profile/user");
        std::filesystem::create_directories(folder + "/tmp");
        std::ofstream(folder + "/profile/user/registrymodifications.xcu") << ProfileSettings;
        office->pipe_ = RandomName();
        const uno::Reference<uno::XComponentContext> local = LocalContext(options.programDir);
        office->Launch(options);
        office->Connect(local);
    } catch (...) {
        office->EndProcesses();
        office->StopWatchdog();
        std::error_code ignored;
        std::filesystem::remove_all(office->folder_, ignored);
        office->quit_ = true;
        throw;
    }
    return office;
}

Office::~Office() {
    if (pidfd_ >= 0) close(pidfd_);
    // guard_ stays open: an office not told to quit runs on while this
    // process does, and its watchdog ends it when the process has gone.
}

void Office::Launch(const StartOptions& options) {
    const std::vector<std::string> args = {options.soffice,
                                           options.headless ? "--headless" : "--invisible",
                                           "--nologo",
                                           "--norestore",
                                           "--nodefault",
                                           "--nolockcheck",
                                           "-env:UserInstallation=" + FileUrl(folder_ + "/profile"),
                                           "--accept=pipe,name=" + pipe_ + ";urp;"};
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // The office's own temporary files go into its folder too, so that
    // removing the folder removes all it left.
    const std::string tmp = "TMPDIR=" + folder_ + "/tmp";
    std::vector<char*> envp;
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (std::strncmp(*variable, "TMPDIR=", 7) != 0) envp.push_back(*variable);
    envp.push_back(const_cast<char*>(tmp.c_str()));
    envp.push_back(nullptr);

    const int log = open((folder_ + "/soffice.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (log < 0 || input < 0) {
        if (log >= 0) close(log);
        if (input >= 0) close(input);
        Fail("LibreOffice Calc cannot be started: its log cannot be opened in " + folder_);
    }
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec. The office gets
        // a process group of its own (so that all of it can be ended), a mask
        // that keeps its pipe to ourselves, and a clean signal state.
        setpgid(0, 0);
        umask(077);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGPIPE, SIG_DFL);
        dup2(input, 0);
        dup2(log, 1);
        dup2(log, 2);
        syscall(SYS_close_range, 3u, ~0u, 0u);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(log);
    close(input);
    if (pid < 0) Fail("LibreOffice Calc cannot be started: no process for it");
    setpgid(pid, pid);  // also here, so the group exists whichever runs first
    pid_ = pid;
    pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid, 0u));
    if (pidfd_ < 0) {
        kill(-pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        exited_ = true;
        Fail("LibreOffice Calc cannot be started: its process cannot be watched");
    }
    std::ofstream(folder_ + "/office") << ProcessStamp(pid_) << "\n";
    StartWatchdog();
}

void Office::StartWatchdog() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    // A shell of its own session (no terminal's signal reaches it), reading
    // the pipe until this process has gone, then ending the office's group
    // gently, then for good, and removing the folder.
    const std::string group = std::to_string(pid_);
    // (dash's kill takes a negative id for a group, but no "--" before it.)
    const std::string script = "read -r _; kill -TERM -" + group +
                               " 2>/dev/null; i=0; while [ $i -lt 50 ] && kill -0 -" + group +
                               " 2>/dev/null; do sleep 0.1; i=$((i+1)); done; kill -KILL -" + group +
                               " 2>/dev/null; rm -rf -- \"$1\"";
    const char* argv[] = {"/bin/sh", "-c", script.c_str(), "halvane-calc-watchdog", folder_.c_str(), nullptr};
    const int quiet = open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t pid = quiet >= 0 ? fork() : -1;
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        setsid();
        dup2(ends[0], 0);
        dup2(quiet, 1);
        dup2(quiet, 2);
        syscall(SYS_close_range, 3u, ~0u, 0u);
        execve(argv[0], const_cast<char* const*>(argv), environ);
        _exit(127);
    }
    if (quiet >= 0) close(quiet);
    close(ends[0]);
    if (pid < 0) {
        close(ends[1]);
        return;
    }
    watchdog_ = pid;
    guard_ = ends[1];
}

// The office has been ended by this process: the watchdog is not needed.
void Office::StopWatchdog() {
    if (watchdog_ > 0) {
        kill(watchdog_, SIGKILL);
        waitpid(watchdog_, nullptr, 0);
        watchdog_ = -1;
    }
    if (guard_ >= 0) close(guard_);
    guard_ = -1;
}

void Office::Connect(const uno::Reference<uno::XComponentContext>& local) {
    const OUString url = FromUtf8("uno:pipe,name=" + pipe_ + ";urp;StarOffice.ComponentContext");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(ConnectTimeoutSeconds);
    try {
        const uno::Reference<bridge::XUnoUrlResolver> resolver = bridge::UnoUrlResolver::create(local);
        for (;;) {
            try {
                context_.set(resolver->resolve(url), uno::UNO_QUERY_THROW);
                break;
            } catch (const connection::NoConnectException&) {
                // not listening yet
            }
            // Waiting on the process between attempts: an office that ends
            // is reported at once.
            if (WaitForExit(RetryMilliseconds)) {
                int status = 0;
                waitpid(pid_, &status, 0);
                exited_ = true;
                const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                const std::string tail = LogTail();
                Fail((code == 127 ? std::string("LibreOffice Calc could not be started")
                                  : "LibreOffice Calc ended before it could be reached (exit status " +
                                        std::to_string(code) + ")") +
                     (tail.empty() ? "" : ": " + tail));
            }
            if (std::chrono::steady_clock::now() > deadline)
                Fail("LibreOffice Calc did not answer within " + std::to_string(ConnectTimeoutSeconds) +
                     " seconds");
        }
        desktop_ = frame::Desktop::create(context_);
    } catch (const uno::Exception& e) {
        Fail("LibreOffice Calc cannot be reached: " + Utf8(e.Message));
    }
}

bool Office::WaitForExit(int milliseconds) {
    if (exited_) return true;
    pollfd entry{pidfd_, POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const int ready = poll(&entry, 1, static_cast<int>(std::max<long long>(0, left.count())));
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return false;
    }
}

void Office::EndProcesses() {
    if (pid_ < 0 || exited_) return;
    if (!WaitForExit(0)) {
        kill(-pid_, SIGTERM);
        if (!WaitForExit(TermMilliseconds)) kill(-pid_, SIGKILL);
    }
    // The leader is not reaped yet, so its group id is still ours: end
    // whatever is left of the group (normally nothing) before reaping it.
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    exited_ = true;
}

void Office::Quit() {
    if (quit_) return;
    quit_ = true;
    // terminate() waits for the office; the answer may never come when the
    // office ends first or hangs. So it is asked on a thread of its own,
    // which the end of the process (and with it the pipe) always releases.
    std::thread ask([desktop = desktop_]() {
        try {
            if (desktop.is()) desktop->terminate();
        } catch (const uno::Exception&) {
            // the connection ended with the office
        }
    });
    const bool ended = WaitForExit(QuitMilliseconds);
    if (!ended) EndProcesses();
    ask.join();
    desktop_.clear();
    context_.clear();
    EndProcesses();
    StopWatchdog();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string Office::LogTail() const {
    std::ifstream log(folder_ + "/soffice.log");
    std::string line, last;
    while (std::getline(log, line))
        if (!line.empty() && line.find("javaldx") == std::string::npos) last = line;
    return last.size() > 300 ? last.substr(last.size() - 300) : last;
}

}  // namespace platform::calc
