// Process handles, auto-reset events and the wait for any of them: the
// system's own objects. A process handle keeps the process object, and with
// it the id, from being reused until it is closed.
#include <windows.h>
// After <windows.h>, whose types they use.
#include <sddl.h>
#include <winternl.h>

#include <initializer_list>
#include <vector>

#include "platform/platform.h"
#include "platform/process_names.h"
#include "platform/utf8.h"
#include "platform/windows/wide_text.h"

namespace platform {

namespace {

// NoHandle (-1) is also the pseudo-handle of the current process, which a
// wait would take for a process that never ends: it is refused before any
// call, as is the null handle that failed calls answer.
bool Usable(Handle handle) {
    return handle != NoHandle && handle != 0;
}

HANDLE Native(Handle handle) {
    return reinterpret_cast<HANDLE>(handle);
}

Handle FromNative(HANDLE handle) {
    return handle != nullptr ? reinterpret_cast<Handle>(handle) : NoHandle;
}

}  // namespace

Handle OpenProcessForWait(uint32_t pid) {
    // SYNCHRONIZE (0x100000) only, not inherited. The system refuses id 0
    // (the idle process) with ERROR_INVALID_PARAMETER.
    return FromNative(::OpenProcess(SYNCHRONIZE, FALSE, pid));
}

bool ProcessExists(uint32_t pid) {
    if (pid == 0) return false;
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process != nullptr) {
        ::CloseHandle(process);
        return true;
    }
    // A process of another user, or a protected one, exists all the same.
    return ::GetLastError() == ERROR_ACCESS_DENIED;
}

namespace {

// A handle for reading what the system tells of a process, closed with it:
// with the first of the access rights that is granted.
class ProcessQuery {
public:
    explicit ProcessQuery(uint32_t pid,
                          std::initializer_list<DWORD> accesses = {PROCESS_QUERY_LIMITED_INFORMATION}) {
        for (DWORD access : accesses) {
            handle_ = ::OpenProcess(access, FALSE, pid);
            if (handle_ != nullptr || ::GetLastError() != ERROR_ACCESS_DENIED) break;
        }
    }
    ~ProcessQuery() {
        if (handle_ != nullptr) ::CloseHandle(handle_);
    }
    ProcessQuery(const ProcessQuery&) = delete;
    ProcessQuery& operator=(const ProcessQuery&) = delete;
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
};

// The creation time of GetProcessTimes: 100 ns units since 1601.
uint64_t StartTime(HANDLE process) {
    FILETIME creation{}, exit{}, kernel{}, user{};
    if (!::GetProcessTimes(process, &creation, &exit, &kernel, &user)) return 0;
    return uint64_t{creation.dwHighDateTime} << 32 | creation.dwLowDateTime;
}

using QueryInformationCall = LONG(WINAPI*)(HANDLE process, PROCESSINFOCLASS kind, void* data, ULONG size,
                                           ULONG* returned);

QueryInformationCall QueryInformation() {
    static const auto call = reinterpret_cast<QueryInformationCall>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    return call;
}

// Through the query Windows 8.1 added for it (ProcessCommandLineInformation).
bool CommandLineByQuery(HANDLE process, std::wstring& line) {
    constexpr auto ProcessCommandLineInformation = static_cast<PROCESSINFOCLASS>(60);
    const QueryInformationCall query = QueryInformation();
    if (query == nullptr) return false;
    ULONG size = 0;
    query(process, ProcessCommandLineInformation, nullptr, 0, &size);
    if (size < sizeof(UNICODE_STRING)) return false;
    std::vector<unsigned char> buffer(size);
    if (query(process, ProcessCommandLineInformation, buffer.data(), size, &size) < 0) return false;
    const auto* text = reinterpret_cast<const UNICODE_STRING*>(buffer.data());
    if (text->Buffer == nullptr) return false;
    line.assign(text->Buffer, text->Length / sizeof(wchar_t));
    return true;
}

template <typename T>
bool ReadFrom(HANDLE process, const void* address, T& value) {
    SIZE_T read = 0;
    return ::ReadProcessMemory(process, address, &value, sizeof value, &read) && read == sizeof value;
}

// From the process's own parameters, where its start-up put the line: the
// way before Windows 8.1, and Wine's (it lacks the query). Needs the right to
// read the process's memory.
bool CommandLineFromParameters(HANDLE process, std::wstring& line) {
    const QueryInformationCall query = QueryInformation();
    PROCESS_BASIC_INFORMATION basic{};
    ULONG size = 0;
    if (query == nullptr || query(process, ProcessBasicInformation, &basic, sizeof basic, &size) < 0 ||
        basic.PebBaseAddress == nullptr)
        return false;
    PEB peb{};
    RTL_USER_PROCESS_PARAMETERS parameters{};
    if (!ReadFrom(process, basic.PebBaseAddress, peb) || peb.ProcessParameters == nullptr ||
        !ReadFrom(process, peb.ProcessParameters, parameters))
        return false;
    const UNICODE_STRING& text = parameters.CommandLine;
    if (text.Buffer == nullptr || text.Length == 0) return false;
    std::wstring read(text.Length / sizeof(wchar_t), L'\0');
    SIZE_T got = 0;
    if (!::ReadProcessMemory(process, text.Buffer, read.data(), read.size() * sizeof(wchar_t), &got))
        return false;
    read.resize(got / sizeof(wchar_t));
    line = std::move(read);
    return true;
}

// The command line the process was started with; where neither way may read
// it, the full path of its image.
std::wstring CommandLineOf(HANDLE process) {
    std::wstring line;
    if (CommandLineByQuery(process, line) || CommandLineFromParameters(process, line)) return line;
    wchar_t path[MAX_PATH];
    DWORD length = MAX_PATH;
    if (::QueryFullProcessImageNameW(process, 0, path, &length)) return std::wstring(path, length);
    return {};
}

// The account name of the process's user, else its SID as text.
std::u16string OwnerOf(HANDLE process) {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(process, TOKEN_QUERY, &token)) return {};
    std::u16string owner;
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    if (size > 0 && ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        PSID sid = reinterpret_cast<const TOKEN_USER*>(buffer.data())->User.Sid;
        wchar_t name[256], domain[256];
        DWORD nameLength = 256, domainLength = 256;
        SID_NAME_USE use{};
        wchar_t* text = nullptr;
        if (::LookupAccountSidW(nullptr, sid, name, &nameLength, domain, &domainLength, &use)) {
            owner = Utf16Text(name);
        } else if (::ConvertSidToStringSidW(sid, &text)) {
            owner = Utf16Text(text);
            ::LocalFree(text);
        }
    }
    ::CloseHandle(token);
    return owner;
}

}  // namespace

std::optional<ProcessIdentity> IdentifyProcess(uint32_t pid) {
    if (pid == 0) return std::nullopt;
    const ProcessQuery process(pid);
    if (process.Get() == nullptr) {
        // A process of another user, or a protected one: it exists, unnamed in time.
        if (::GetLastError() == ERROR_ACCESS_DENIED) return ProcessIdentity{pid, 0};
        return std::nullopt;
    }
    return ProcessIdentity{pid, StartTime(process.Get())};
}

// The handle holds the process it was opened for, so once its start time
// matches, everything read through it is that process's.
ProcessDescription DescribeProcess(const ProcessIdentity& identity) {
    if (identity.pid == 0) return {};
    // With the right to read its memory where it is granted, for the command line.
    const ProcessQuery process(identity.pid, {PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_VM_READ,
                                              PROCESS_QUERY_LIMITED_INFORMATION});
    const HANDLE handle = process.Get();
    if (handle == nullptr || StartTime(handle) != identity.startTime) return {};
    DWORD exitCode = 0;
    if (!::GetExitCodeProcess(handle, &exitCode) || exitCode != STILL_ACTIVE) return {};
    ProcessDescription description;
    const std::wstring line = CommandLineOf(handle);
    description.commandLine =
        CommandLineShown(EncodeUtf8(std::u16string(line.begin(), line.end())), MaximumCommandLineShown);
    description.owner = OwnerOf(handle);
    return description;
}

Handle CreateAutoResetEvent() {
    return FromNative(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
}

bool SetEvent(Handle event) {
    if (!Usable(event)) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    return ::SetEvent(Native(event)) != 0;
}

void CloseHandle(Handle handle) {
    if (Usable(handle)) ::CloseHandle(Native(handle));
}

uint32_t WaitForAny(const Handle* handles, uint32_t count) {
    return WaitForAnyFor(handles, count, -1);
}

uint32_t WaitForAnyFor(const Handle* handles, uint32_t count, int32_t timeoutMs) {
    if (handles == nullptr || count == 0 || count > MaximumWaitObjects) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return WaitFailed;
    }
    HANDLE natives[MaximumWaitObjects];
    for (uint32_t i = 0; i < count; ++i) {
        if (!Usable(handles[i])) {
            ::SetLastError(ERROR_INVALID_HANDLE);
            return WaitFailed;
        }
        natives[i] = Native(handles[i]);
    }
    // Any one handle: the lowest signalled index is reported. WAIT_OBJECT_0
    // is 0, so a signalled handle's result is its index; WAIT_TIMEOUT is
    // WaitTimeout.
    const DWORD timeout = timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs);
    return ::WaitForMultipleObjects(count, natives, FALSE, timeout);
}

uint32_t GetCurrentProcessId() {
    return ::GetCurrentProcessId();
}

}  // namespace platform
