// The operating-system services Halvane needs, one declaration per service.
// Each backend (linux/, windows/) implements them with the same file names.
// No Qt and no system header here, so the header fits every backend.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// ---------------------------------------------------------------- language
// The system default language id; its low 10 bits are the primary language
// (0x10 is Italian). Linux: the first of PreferredLanguages() that Halvane
// has texts in, else English.
uint16_t GetSystemDefaultLangID();
// The languages the user reads, most wanted first, as locale names without
// encoding ("it_IT", "de"). Linux: the list in LANGUAGE, then the locale of
// messages (LC_ALL, LC_MESSAGES, LANG, the first set); C and POSIX name no
// language. Windows: the system default language.
std::vector<std::string> PreferredLanguages();

// ---------------------------------------------------------- command line
// The program's arguments as UTF-16, the program's own path first.
// Linux: argv decoded as UTF-8 whatever the locale (invalid bytes become U+FFFD).
// Windows: the process's own command line (GetCommandLineW) split by the
// system's rules (CommandLineToArgvW), in which double quotes group words;
// argc and argv only stand in when the system cannot split the line.
std::vector<std::u16string> CommandLineArguments(int argc, char** argv);
// Whether the program's standard output is a terminal (--help writes there).
bool StandardOutputIsTerminal();

// -------------------------------------------------------------- local time
// The C library's conversion of a calendar time to the local broken-down
// time, in its thread-safe form (localtime_r; localtime_s on Windows).
// False when the time cannot be converted.
bool LocalTimeOf(std::time_t t, std::tm& out);

// ------------------------------------------------------------- last error
// A per-thread last error, as the system keeps one: a code and, where the
// failing call brought its own message (a D-Bus error), that message.
struct SystemError {
    uint32_t code = 0;
    std::string text;  // UTF-8; empty: look the code up with SystemErrorText
};
void SetLastError(uint32_t code);
void SetLastError(uint32_t code, std::string text);
SystemError GetLastError();
// The system's text for a status code. Linux: the Windows status codes the
// backends return (ERROR_*) have their own texts; any other code is an errno
// value and gets strerror's text. Windows: FormatMessageW from the system, in
// the user's default language; empty when the system has no text for it.
std::string SystemErrorText(uint32_t code);
// The text to show for the thread's last error: its own message, else
// SystemErrorText of its code.
std::string LastErrorText();

// Status codes shared by the backends (Windows values).
constexpr uint32_t ErrorSuccess = 0;
constexpr uint32_t ErrorFileNotFound = 2;
constexpr uint32_t ErrorAccessDenied = 5;
constexpr uint32_t ErrorInvalidHandle = 6;
constexpr uint32_t ErrorNotEnoughMemory = 8;
constexpr uint32_t ErrorInvalidParameter = 87;
constexpr uint32_t ErrorMoreData = 234;
// The power-off was refused because a program holds a block-mode shutdown
// lock (logind's BlockedByInhibitorLock). Bit 29 marks a code an
// application defines, as Windows reserves it.
constexpr uint32_t ErrorShutdownBlocked = 0x20000001;
// Why else a power-off request failed, where the system tells these apart
// (Linux): no system message bus to reach, no login manager on it, a
// system that cannot power off at all (CanPowerOff "na"), a password that
// could not be asked for, no answer in time (the request may still be
// carried out). Refusals of the user are ErrorAccessDenied.
constexpr uint32_t ErrorNoMessageBus = 0x20000002;
constexpr uint32_t ErrorNoLoginManager = 0x20000003;
constexpr uint32_t ErrorPowerOffNotAvailable = 0x20000004;
constexpr uint32_t ErrorNeedsPassword = 0x20000005;
constexpr uint32_t ErrorPowerOffNoAnswer = 0x20000006;
// Windows' ERROR_PRIVILEGE_NOT_HELD: the user may not shut the system down.
constexpr uint32_t ErrorPrivilegeNotHeld = 1314;

// --------------------------------------------------------------- power-off
// Enables what the system needs and asks it to power the machine off with
// the given ExitWindowsEx flags (0x19). True when the request was accepted.
// False when it was refused or could not be made; the reason is the thread's
// last error. Linux: systemd-logind on the system bus through sd-bus,
// CanPowerOff, then PowerOff(interactive = true); no command is ever run.
// Windows: SeShutdownPrivilege enabled in the process token (unless the
// system has no privileges), then ExitWindowsEx(flags, 0).
// A refusal because of a block-mode shutdown lock sets ErrorShutdownBlocked,
// with the login manager's own message as the text.
bool PowerOff(uint32_t flags);
// Holds the system's idle sleep off while hold is true, for the calling
// thread (call it from one thread only, on and off). Windows:
// SetThreadExecutionState with ES_CONTINUOUS | ES_SYSTEM_REQUIRED, then
// ES_CONTINUOUS alone; the user's own sleep still works. Linux: nothing, the
// login manager's and the portal's locks do this (TakeIdleSuspendLock). True
// when the system took the request.
bool HoldOffIdleSleep(bool hold);

// -------------------------------------------- handles, events and waiting
// A system handle: a HANDLE on Windows, a file descriptor on Linux.
using Handle = intptr_t;
constexpr Handle NoHandle = -1;

// Opens a process so that its end can be waited for (SYNCHRONIZE access,
// not inherited). NoHandle on failure, with the last error set.
// Linux: pidfd_open, which sees the end of any process and never confuses a
// reused id with the process it opened.
Handle OpenProcessForWait(uint32_t pid);
// False when no process has the id any more (it has ended and been reaped).
// A process that has ended but not yet been reaped still exists.
bool ProcessExists(uint32_t pid);

// ------------------------------------------------------ process identity
// A process as a listing saw it. Its id alone may pass to a new process once
// it has ended; the id with the moment the process started names that one
// process for good. startTime is in the system's own units and is only ever
// compared for equality: Linux, clock ticks after boot (field 22 of
// /proc/<pid>/stat); Windows, the creation time of GetProcessTimes (100 ns
// units since 1601). 0 when the system will not tell it for a process that
// exists (Windows: access denied): the id alone then identifies it.
struct ProcessIdentity {
    uint32_t pid = 0;
    uint64_t startTime = 0;
    bool operator==(const ProcessIdentity&) const = default;
};
// The identity of the process that has the id now; nullopt when no process
// has it (a process that has ended but not yet been reaped still has it).
std::optional<ProcessIdentity> IdentifyProcess(uint32_t pid);
// Whether the process a listing saw is still running: the id has not been
// freed, nor passed to a process that started at another moment.
inline bool StillRunning(const ProcessIdentity& listed, const std::optional<ProcessIdentity>& now) {
    return now.has_value() && *now == listed;
}

// What the process list shows of a process on request: its whole command
// line (its words joined by blanks, at most MaximumCommandLineShown
// characters, longer ones cut with "...") and the name of the user it runs as
// (the number when the user has no name). Both are empty when the process is
// gone, or when its id now belongs to another process than identity says.
// Linux: /proc/<pid>/cmdline and the owner of /proc/<pid>, read through one
// open /proc/<pid> directory, which stays with the process it was opened for.
// Windows: the command line the process was started with (or, where it
// cannot be read, the image's full path) and the user of its token.
struct ProcessDescription {
    std::u16string commandLine;
    std::u16string owner;
};
constexpr size_t MaximumCommandLineShown = 1024;
ProcessDescription DescribeProcess(const ProcessIdentity& identity);

// An unnamed auto-reset event, not signalled. NoHandle on failure.
Handle CreateAutoResetEvent();
bool SetEvent(Handle event);
void CloseHandle(Handle handle);

constexpr uint32_t MaximumWaitObjects = 64;
// One wait covers the processes and the stop event after them.
constexpr uint32_t MaximumWaitProcesses = MaximumWaitObjects - 1;
constexpr uint32_t WaitFailed = 0xFFFFFFFF;
// Blocks until one of count handles is signalled and returns the lowest
// signalled index; consumes the signal of an auto-reset event it reports.
// WaitFailed (last error set) for a count of 0 or above MaximumWaitObjects,
// an invalid handle, or a system error. Windows: WaitForMultipleObjects,
// whose abandoned-object results (0x80 + index, for a mutex whose owner
// ended) are passed on as they are; the watcher's rules map them.
uint32_t WaitForAny(const Handle* handles, uint32_t count);
// The same wait, given up after timeoutMs milliseconds (negative: never)
// with WaitTimeout.
constexpr uint32_t WaitTimeout = 0x102;
uint32_t WaitForAnyFor(const Handle* handles, uint32_t count, int32_t timeoutMs);

uint32_t GetCurrentProcessId();

// ---------------------------------------------------------------- registry
// Just enough of the registry for the performance data of the process list.
// The names differ from the calls they stand for (RegOpenKeyExW,
// RegQueryValueExW, RegCloseKey): <windows.h> defines RegOpenKeyEx and
// RegQueryValueEx as macros, which would rename these declarations in any
// file that includes both.
using RegKey = intptr_t;
extern const RegKey HKeyLocalMachine;
extern const RegKey HKeyPerformanceData;
constexpr uint32_t KeyRead = 0x20019;
// Each returns a status code (ErrorSuccess, ErrorFileNotFound, ErrorMoreData
// ...) and does not set the last error. QueryRegistryValue with data null asks
// for the size only; otherwise *size is the buffer's size on entry and the
// returned byte count on exit.
uint32_t OpenRegistryKey(RegKey key, const std::u16string& subKey, uint32_t access, RegKey* result);
uint32_t QueryRegistryValue(RegKey key, const std::u16string& valueName, uint8_t* data, uint32_t* size);
uint32_t CloseRegistryKey(RegKey key);
// What a listed process's image name carries after its instance name
// (".exe" on Windows, nothing on Linux).
const char16_t* ImageSuffix();

// ----------------------------------------------------------- process table
// A running process and the name the process list shows for it: on Linux
// the program's name, on Windows the image name with its ".exe".
struct RunningProcess {
    uint32_t id = 0;
    std::u16string name;
};
// The running user processes (Linux: kernel threads left out); false, with
// the last error set, when the table cannot be read at all.
bool ListProcesses(std::vector<RunningProcess>& processes);
// A process table brought up to date by RefreshProcesses: entries of
// processes that have ended are dropped, new processes are read, and a
// process still running keeps its entry, so a look costs little more than
// the list of ids. Processes in id order.
struct ProcessTable {
    std::vector<RunningProcess> processes;
    std::vector<uint32_t> skipped;  // ids read before and left out (Linux: kernel threads)
    // Linux: the kernel's short name of each entry, by id. An exec changes
    // what a process is called and its short name with it: an entry is read
    // again while its short name differs, until two later looks have found
    // it the same, so that a process caught between its start and its exec
    // is known by its program afterwards. A settled entry is not read again.
    struct ShortName {
        uint32_t id;
        std::string name;  // empty: read again at the next look
        int sameLooks = 0;
    };
    std::vector<ShortName> shortNames;
    // The looks that must find a short name unchanged before its entry is
    // settled and no longer read again.
    static constexpr int SettledAfterLooks = 2;
    // No entry will be read again: until a process is created, a look finds
    // the same entries, less those of processes that ended.
    bool Settled() const {
        for (const ShortName& s : shortNames)
            if (s.name.empty() || s.sameLooks < SettledAfterLooks) return false;
        return true;
    }
};
bool RefreshProcesses(ProcessTable& table);
// The id the kernel handed out last (Linux: the last field of /proc/loadavg),
// which changes whenever a process or a thread is created; nothing where it
// cannot be told (Windows).
std::optional<uint32_t> LastCreatedProcessId();
// Whether process names differ by letter case alone (Linux) or not (Windows).
bool ProcessNamesIgnoreCase();

// ------------------------------------------------------------------ sound
// Plays a WAV image synchronously: returns when it has played, or at the
// latest a moment after the sound's own length when the server is slower
// (the rest plays on). With no sound server it returns at once, silently.
// The result is not reported. Linux: the sound server's simple client, whose
// library is loaded by the first call; without it, as without a server.
void PlayWaveSync(const uint8_t* wav, size_t size);
// The desktop's "information" sound, asynchronously: PlaySoundA of the system
// asterisk's alias id (0x2A53) with SND_ALIAS_ID | SND_ASYNC | SND_NOWAIT on
// Windows; the sound theme's "dialog-information" event through libcanberra,
// loaded by the first call, on Linux. Nothing is heard without them.
void PlaySystemAsterisk();

// Starts playing a WAV image and returns at once; the sound plays on by
// itself. With no sound server nothing is heard. Safe from any thread.
// Windows plays from the image itself: it must stay valid until it has
// played (Linux keeps a copy).
void PlayWaveAsync(const uint8_t* wav, size_t size);

// ------------------------------------------------------------------ clocks
// Milliseconds on the system's clocks: Awake stops while the machine sleeps
// (CLOCK_MONOTONIC), Boot runs through suspend (CLOCK_BOOTTIME), Wall is the
// calendar, milliseconds since 1970 UTC, which may be set.
enum class ClockId { Awake, Boot, Wall };
int64_t ClockNowMs(ClockId clock);

// ----------------------------------------------------------------- memory
// Gives the memory the heap holds free back to the system (Linux:
// malloc_trim; Windows: _heapmin): a start that reads fonts, images and the
// icon theme frees most of what it allocated, but the heap keeps its pages.
void ReturnFreeMemory();

// ------------------------------------------------------------------ fonts
// Starts reading the system's font configuration on a thread of its own, so
// that it goes on while the caller connects to the display (Linux:
// fontconfig's configuration files and font caches, a fifth of a window's
// start; Windows has nothing to read). WaitForFontConfiguration returns once
// it has been read, at once when nothing is being read. The first font is
// used after the wait: one used while the reading goes on reads it again.
// Both are called from one thread.
void StartReadingFontConfiguration();
void WaitForFontConfiguration();

// ---------------------------------------------------------------- display
// Whether the windowing system can be reached (the one QT_QPA_PLATFORM
// names, else X11 or a named Wayland display answers).
bool DisplayReachable();
// Whether the system draws windows itself (Windows): there is no display
// server to choose, and DisplayReachable alone tells whether a window shows.
bool NativeWindowSystem();
// Whether an X11 display (DISPLAY) answers.
bool X11DisplayReachable();
// Whether a Wayland compositor's socket (WAYLAND_DISPLAY, else wayland-0,
// under XDG_RUNTIME_DIR) takes a connection.
bool WaylandDisplayReachable();

// Whether a native event (Qt's event type name and the event itself) tells
// that the native window `window` has been destroyed, by another program
// (xdotool windowclose) or by the window system. Linux: an xcb DestroyNotify.
bool NativeWindowDestroyed(const char* eventType, const void* event, uintptr_t window);
// Whether a native event tells that the machine has woken from a suspend.
// Windows: WM_POWERBROADCAST with PBT_APMRESUMEAUTOMATIC, which every
// top-level window gets on each wake. Linux: never; the login manager's
// PrepareForSleep tells it (WatchShutdownAndSleep).
bool NativeResumeEvent(const char* eventType, const void* event);

// ----------------------------------------------------------- ending signals
// Catches the signals that ask the program to end (Linux: SIGTERM, SIGINT,
// SIGHUP; Windows: the console's Ctrl+C, Ctrl+Break and close events, an
// event handle) instead of letting them end it at once, and returns a handle that
// becomes readable when one has arrived (the same handle on every call).
// NoHandle, with the last error set, when it cannot; the signals then keep
// their default action.
Handle CatchTerminationSignals();
// Consumes what the handle holds; true when a signal had arrived.
bool TakeTerminationSignals(Handle handle);
// Gives the signals their default action back and drops any signal not yet
// taken. The handle stays open for the next catch.
void ReleaseTerminationSignals();

// ---------------------------------------------------------- window alpha
// Applies an alpha value (0 transparent, 255 opaque) to a native top-level
// window. Safe to call from any thread: the fade worker calls it while the
// user-interface thread may be blocked waiting for the fade. Windows:
// SetLayeredWindowAttributes; the layered style it needs is added only on
// the window's own thread (a style change waits for that thread), so the
// first value below 255 is set there, and until then other threads' values
// are not applied.
void SetWindowAlpha(uintptr_t nativeWindow, uint8_t alpha);
// Gives a native top-level window the composited extended style, which
// paints its children bottom to top into one buffer (WS_EX_COMPOSITED).
// Linux: nothing to do; X11 and Wayland have no such style, and Qt's
// backing store already paints every window off-screen.
void SetWindowComposited(uintptr_t nativeWindow);
// Whether the running Windows is at least major.minor (the major and minor
// numbers of GetVersionExA). Linux: false, no Windows version runs.
bool CheckWin32Version(uint32_t major, uint32_t minor);

// ------------------------------------------ window frames and work areas
// The Windows backend's answers for the snapping and placement of the form
// framework. On Linux the windows take the same answers from Qt (frame
// geometry, the screens' available geometry), so the Linux backend has
// none of these. Rectangles are in screen pixels, right and bottom one past
// the last pixel. Every cache below is filled on first use and kept for the
// life of the process.
using WindowHandle = uintptr_t;  // an HWND; 0 for none
struct ScreenRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// The visible frame: DwmGetWindowAttribute with DWMWA_EXTENDED_FRAME_BOUNDS
// (9, 16 bytes) when IsCompositionEnabled(), "dwmapi.dll" loads
// (LoadLibraryA once; a failure is retried on the next call) and
// "DwmGetWindowAttribute" resolves (looked up once); otherwise
// GetWindowRect. The result of either call is not examined: always true.
bool GetFrameBounds(WindowHandle window, ScreenRect* rect);
// The first call caches off, then, when WindowsVersionCode() is at least
// FirstCompositorVersion (windows_version.h) and "DwmIsCompositionEnabled"
// resolves in "dwmapi.dll", caches its answer. Later calls return the cached
// state: a change of the desktop setting while the program runs is not seen.
bool IsCompositionEnabled();
// The cached code once computed. Otherwise GetVersionExA with the 148-byte
// record (and again with the 156-byte extended record for NT major 5 and
// later, for the suite mask and product type; SM_SERVERR2 for 5.2),
// classified by WindowsVersionCode(const OsVersionInfo&) and cached. A
// failed query gives 0 and is not cached.
int32_t WindowsVersionCode();
// The work area (rcWork) of the monitor nearest to the window
// (MonitorFromWindow with MONITOR_DEFAULTTONEAREST, GetMonitorInfoA with the
// 40-byte record) when the version query succeeds, the platform is the NT
// family, GetSystemMetrics(SM_CMONITORS) is above 1 and the monitor
// functions resolve ("MonitorFromWindow" and "GetMonitorInfoA" from
// "user32.dll", resolved once: once MonitorFromWindow is known nothing more
// is done). Otherwise (0, 0, SM_CXSCREEN, SM_CYSCREEN): with one monitor the
// snap area is the whole screen, taskbar included. window may be 0.
void GetWorkArea(WindowHandle window, ScreenRect* rect);
// The same decision: (rcWork.right, rcWork.bottom) of the nearest monitor,
// else (SM_CXSCREEN, SM_CYSCREEN).
void GetWorkAreaLimits(WindowHandle window, int32_t* right, int32_t* bottom);
// GetWindowRect: the outer window, the form's Left, Top, Width and Height.
bool GetWindowRect(WindowHandle window, ScreenRect* rect);
// The show state of GetWindowPlacement (structure length 44).
constexpr uint32_t SwShowMinimized = 2;
constexpr uint32_t SwShowMaximized = 3;
uint32_t GetWindowShowState(WindowHandle window);
// SetWindowPos with no insert-after window. The window's procedure gets its
// WM_WINDOWPOSCHANGING synchronously, inside this call.
bool SetWindowPos(WindowHandle window, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t flags);
bool MoveWindow(WindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint);
// Stores the rectangle and the window's procedure and replaces it with
// ShowAtStoredRectProc (SetWindowLongPtr, GWL_WNDPROC). On WM_SHOWWINDOW
// (0x18) that procedure moves the window to the stored rectangle
// (MoveWindow, repaint) and puts the stored procedure back; every message,
// that one included, goes on to the stored procedure (CallWindowProc). One
// stored rectangle: for one window at a time.
void ShowAtStoredRect(WindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height);

// ------------------------------------------------------ machine activity
// A cumulative count of bytes one device (a network interface, a disk) has
// moved since it appeared.
struct DeviceBytes {
    std::string name;  // the system's name for the device
    uint64_t bytes = 0;
    bool operator==(const DeviceBytes&) const = default;
};
// The machine's activity counters at one moment, all cumulative: the CPU
// times of all CPUs together in the system's own units (only their ratio
// counts), the bytes each network interface has received and sent (the
// loopback left out) and the bytes each whole disk has read and written.
struct ActivityCounters {
    uint64_t cpuBusy = 0;
    uint64_t cpuTotal = 0;
    std::vector<DeviceBytes> network;
    std::vector<DeviceBytes> disks;
};
// Each reads one of the three, false with the last error set when it cannot.
// Linux: /proc/stat; /proc/net/dev; /proc/diskstats, keeping the disks that
// /sys/block lists with a device of their own (no partitions, no loop,
// device-mapper or RAID devices, which would count the same bytes twice).
// Windows: GetSystemTimes; the interface table (GetIfTable2, loopback and
// filter interfaces left out); each physical drive's IOCTL_DISK_PERFORMANCE
// counters (Wine has none of these: ERROR_NOT_SUPPORTED).
bool ReadCpuTimes(uint64_t& busy, uint64_t& total);
bool ReadNetworkBytes(std::vector<DeviceBytes>& interfaces);
bool ReadDiskBytes(std::vector<DeviceBytes>& disks);
// All three at once: false when any cannot be read.
inline bool ReadActivityCounters(ActivityCounters& counters) {
    return ReadCpuTimes(counters.cpuBusy, counters.cpuTotal) && ReadNetworkBytes(counters.network) &&
           ReadDiskBytes(counters.disks);
}

// ------------------------------------------------------------- idle time
// How long nobody has used the keyboard or the mouse, as the desktop tells it.
class IdleSource {
public:
    virtual ~IdleSource() = default;
    // Milliseconds since the last input; nullopt when the desktop could not
    // be asked this time.
    virtual std::optional<int64_t> IdleMs() = 0;
};
// The desktop's idle time, or null (last error set) when it tells none.
// Linux on X11: the screen-saver extension's idle time (a Wayland desktop's
// XWayland sees only the input of X programs, so there it is not used);
// on Wayland, the compositor's idle notification (ext-idle-notify-v1) where
// it offers one (its idle time counts from the source's opening at the
// earliest), else the session's IdleHint and IdleSinceHint from logind, which
// also take over once the compositor's connection is lost.
// Windows: GetLastInputInfo.
std::unique_ptr<IdleSource> OpenIdleSource();

// ------------------------------------------------- message bus (D-Bus)
// One connection to a message bus (Linux only: on Windows Open gives null),
// driven by the caller's event loop: watch
// Fd() for reading, and for writing while WantsWrite(); call Dispatch() when
// it is ready, when TimeoutMs() has passed, and soon after every call made on
// the link. Every callback runs inside Dispatch(), on the caller's thread;
// nothing here ever blocks on the other side.
class BusLink {
public:
    enum class Bus { System, Session };
    // Null when the bus cannot be reached (no address, nobody listening):
    // the caller carries on without it.
    static std::unique_ptr<BusLink> Open(Bus bus);
    ~BusLink();
    BusLink(const BusLink&) = delete;
    BusLink& operator=(const BusLink&) = delete;

    int Fd() const;
    bool WantsWrite() const;
    int64_t TimeoutMs() const;  // -1: none
    // Handles what has arrived. False once the connection is lost.
    bool Dispatch();
    // Writes out what is queued, waiting for it (a local socket: briefly).
    void Flush();

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    explicit BusLink(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// A call on its way or a subscription: destroying it cancels the call (its
// callback never runs) or ends the subscription. Keep it no longer than its
// link.
class BusSlot {
public:
    virtual ~BusSlot() = default;
};
using BusSlotPtr = std::unique_ptr<BusSlot>;

// -------------------------------------- login manager (system bus, logind)
// An entry of ListInhibitors.
struct LoginInhibitor {
    std::string what, who, why, mode;  // UTF-8, as the holders gave them
    uint32_t uid = 0, pid = 0;
};

// CanPowerOff's answer ("yes", "challenge", "no", "na", "inhibited" ...);
// empty when it could not be asked.
BusSlotPtr QueryCanPowerOff(BusLink& system, std::function<void(std::string answer)> done);
// The inhibitor locks held now; ok false when they could not be listed.
BusSlotPtr QueryInhibitors(BusLink& system,
                           std::function<void(bool ok, std::vector<LoginInhibitor> locks)> done);
// The BlockInhibited property (what block-mode locks hold off, colon
// separated), now and each time it changes; known is false when it could not
// be read.
BusSlotPtr WatchBlockInhibited(BusLink& system, std::function<void(bool known, std::string what)> changed);
// The login manager's PrepareForShutdown and PrepareForSleep signals (true
// when it starts, false when it is over), from the login manager only.
BusSlotPtr WatchShutdownAndSleep(BusLink& system, std::function<void(bool starting)> shutdown,
                                 std::function<void(bool starting)> sleep);
// Holds off the machine's automatic suspend while held, without keeping the
// user from suspending it: "sleep:idle" in "block-weak" mode where the login
// manager knows that mode, else "idle" in "block" mode (systemd before 257
// knows only "block" and "delay", and a "sleep" block would make the user's
// own suspend ask for a password). The lock's descriptor comes to taken, or
// NoHandle when none could be had; closing it releases the lock.
BusSlotPtr TakeIdleSuspendLock(BusLink& system, const std::string& who, const std::string& why,
                               std::function<void(Handle lock)> taken);

// ------------------------------------------ the mark of a running countdown
// A per-user mark that a Halvane holds while it counts or waits, gone with
// its process: on Linux the name org.halvane.Countdown on the session bus
// (session may then not be null), on Windows the named mutex
// "Local\Halvane.Countdown", with a message-only window of the serving
// thread to answer through (session is null there). Another Halvane asks
// its holder who it is and may ask it to give way.
struct CountdownHolder {
    uint32_t pid = 0;         // 0: not known
    std::string description;  // UTF-8, in the holder's language; empty: not known
    ScreenRect frame;         // its countdown window's frame; empty: none shown
    ScreenRect client;        // that window's client area; empty: not known (Linux does not tell it)
};
// True when this process holds the mark now. Otherwise another does; with
// queue this process takes it over when that one ends.
bool ClaimCountdownMark(BusLink* session, bool queue);
// The holder's answer, asked with a bound; nullopt when nobody holds the mark.
std::optional<CountdownHolder> AskCountdownHolder(BusLink* session);
// Asks the holder (the one AskCountdownHolder described) to give way and
// waits (bounded) until this process holds the mark, having queued for it;
// false when it did not happen in time or the holder could not be asked.
bool TakeOverCountdownMark(BusLink* session);
// Answers the questions of other Halvanes while this process holds the mark;
// giveWay runs inside Dispatch (on Windows inside the calling thread's
// message loop) when one asks this one to end.
BusSlotPtr ServeCountdownMark(BusLink* session, std::function<CountdownHolder()> describe,
                              std::function<void()> giveWay);

// ----------------------------------------- desktop (session bus: portal, notifications)
// xdg-desktop-portal's Inhibit with the suspend flag, where a portal runs
// (it is never started for this). The request's object path comes to taken,
// empty when there is no portal or it refused.
BusSlotPtr TakePortalSuspendLock(BusLink& session, const std::string& why,
                                 std::function<void(std::string request)> taken);
// Ends a portal lock (Request.Close); the call needs no answer.
void ReleasePortalLock(BusLink& session, const std::string& request);

struct Notification {
    std::string appName, summary;                              // UTF-8, plain text
    std::vector<std::pair<std::string, std::string>> actions;  // key, label
    uint32_t replacesId = 0;
    uint8_t urgency = 1;    // 0 low, 1 normal, 2 critical
    int32_t expireMs = -1;  // -1: the server's default
};
// org.freedesktop.Notifications' Notify; the id comes to shown, 0 when no
// server answered.
BusSlotPtr Notify(BusLink& session, const Notification& notification, std::function<void(uint32_t id)> shown);
void CloseNotification(BusLink& session, uint32_t id);
// ActionInvoked and NotificationClosed, from the notification server only.
BusSlotPtr WatchNotifications(BusLink& session, std::function<void(uint32_t id, std::string action)> invoked,
                              std::function<void(uint32_t id)> closed);

}  // namespace platform
