// The mark of a running countdown: a named mutex of the user's session,
// which the system closes with the last process that holds it. Beside it
// each Halvane that counts has a message-only window of a class of its own
// (countdown_mark.h), on the thread that serves it, so that its questions
// are answered from that thread's message loop. Another Halvane finds the
// window, asks it who it is and may ask it to give way. Window messages
// reach only the processes of the same desktop; each side also checks that
// the other's process is of the same user and session, and a give-way
// request must carry the key that only the answer to such an asker holds.
// Nothing is written to disk.
#include "platform/windows/countdown_mark.h"

#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "platform/platform.h"

namespace platform {
namespace {

constexpr const wchar_t* MarkName = L"Local\\Halvane.Countdown";
// A holder answers at once from its message loop; one that does not within
// this is taken as none.
constexpr UINT AskTimeoutMs = 3000;
// How long a holder may take to end once asked to give way.
constexpr DWORD GiveWayTimeMs = 10000;

// This process's handle of the mutex, kept for its whole life.
HANDLE Mark = nullptr;

// The user of a process's token, as the bytes of its SID; empty when it
// cannot be read.
std::vector<uint8_t> TokenUserSid(HANDLE process) {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(process, TOKEN_QUERY, &token)) return {};
    std::vector<uint8_t> sid;
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<uint8_t> info(size);
    if (size > 0 && ::GetTokenInformation(token, TokenUser, info.data(), size, &size)) {
        const PSID user = reinterpret_cast<const TOKEN_USER*>(info.data())->User.Sid;
        if (::IsValidSid(user)) {
            const auto* bytes = static_cast<const uint8_t*>(user);
            sid.assign(bytes, bytes + ::GetLengthSid(user));
        }
    }
    ::CloseHandle(token);
    return sid;
}

// The process of another Halvane's window, opened, when it runs for this
// process's user in this process's session; null otherwise.
HANDLE OpenPeer(HWND window, DWORD& pid) {
    pid = 0;
    if (window == nullptr || ::GetWindowThreadProcessId(window, &pid) == 0 || pid == 0) return nullptr;
    DWORD mySession = 0, theirSession = 0;
    if (!::ProcessIdToSessionId(::GetCurrentProcessId(), &mySession) ||
        !::ProcessIdToSessionId(pid, &theirSession) || mySession != theirSession)
        return nullptr;
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, pid);
    if (process == nullptr) return nullptr;
    const std::vector<uint8_t> mine = TokenUserSid(::GetCurrentProcess());
    const std::vector<uint8_t> theirs = TokenUserSid(process);
    if (mine.empty() || mine != theirs) {
        ::CloseHandle(process);
        return nullptr;
    }
    return process;
}

bool FromPeer(HWND window) {
    DWORD pid = 0;
    HANDLE process = OpenPeer(window, pid);
    if (process == nullptr) return false;
    ::CloseHandle(process);
    return true;
}

bool RegisterClassOnce(const wchar_t* name, WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = name;
    return ::RegisterClassExW(&windowClass) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CreateMessageWindow(const wchar_t* className, WNDPROC procedure, void* owner) {
    if (!RegisterClassOnce(className, procedure)) return nullptr;
    HWND window = ::CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr);
    if (window != nullptr) ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    return window;
}

const COPYDATASTRUCT* CopyData(LPARAM lParam) {
    return reinterpret_cast<const COPYDATASTRUCT*>(lParam);
}

// ------------------------------------------------------------ the holder

struct MarkServer : BusSlot {
    std::function<CountdownHolder()> describe;
    std::function<void()> giveWay;
    uint64_t key = 0;
    HWND window = nullptr;
    ~MarkServer() override {
        if (window != nullptr) ::DestroyWindow(window);
    }
};

// The description cut to the longest passed on, at the start of a character.
size_t DescriptionLength(const std::string& description) {
    size_t length = description.size();
    if (length <= mark::DescriptionMax) return length;
    length = mark::DescriptionMax;
    while (length > 0 && (static_cast<uint8_t>(description[length]) & 0xC0) == 0x80) --length;
    return length;
}

bool Answer(MarkServer& server, HWND asker) {
    const CountdownHolder me = server.describe();
    const mark::TAnswerHead head{me.frame.left,   me.frame.top,     me.frame.right,
                                 me.frame.bottom, me.client.left,   me.client.top,
                                 me.client.right, me.client.bottom, server.key};
    const size_t length = DescriptionLength(me.description);
    std::vector<uint8_t> block(sizeof head + length);
    std::memcpy(block.data(), &head, sizeof head);
    std::memcpy(block.data() + sizeof head, me.description.data(), length);
    COPYDATASTRUCT answer{mark::DescribeAnswer, static_cast<DWORD>(block.size()), block.data()};
    DWORD_PTR taken = FALSE;
    return ::SendMessageTimeoutW(asker, WM_COPYDATA, reinterpret_cast<WPARAM>(server.window),
                                 reinterpret_cast<LPARAM>(&answer), SMTO_ABORTIFHUNG, AskTimeoutMs,
                                 &taken) != 0 &&
           taken == TRUE;
}

LRESULT CALLBACK HolderProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_COPYDATA) return ::DefWindowProcW(window, message, wParam, lParam);
    auto* server = reinterpret_cast<MarkServer*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    const COPYDATASTRUCT* data = CopyData(lParam);
    const HWND asker = reinterpret_cast<HWND>(wParam);
    if (server == nullptr || data == nullptr || !FromPeer(asker)) return FALSE;
    if (data->dwData == mark::DescribeRequest) return Answer(*server, asker) ? TRUE : FALSE;
    if (data->dwData == mark::GiveWayRequest && data->cbData == sizeof(mark::TGiveWayRequest)) {
        mark::TGiveWayRequest request;
        std::memcpy(&request, data->lpData, sizeof request);
        if (request.key != server->key) return FALSE;
        server->giveWay();
        return TRUE;
    }
    return FALSE;
}

// ------------------------------------------------------------ the asker

struct TAsking {
    HWND holder = nullptr;
    bool answered = false;
    CountdownHolder answer;
    uint64_t key = 0;
};

LRESULT CALLBACK AskerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_COPYDATA) return ::DefWindowProcW(window, message, wParam, lParam);
    auto* asking = reinterpret_cast<TAsking*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    const COPYDATASTRUCT* data = CopyData(lParam);
    // Only the answer of the holder asked, while it is asked.
    if (asking == nullptr || data == nullptr || reinterpret_cast<HWND>(wParam) != asking->holder ||
        data->dwData != mark::DescribeAnswer || data->cbData < sizeof(mark::TAnswerHead))
        return FALSE;
    mark::TAnswerHead head;
    std::memcpy(&head, data->lpData, sizeof head);
    asking->answer.frame = {head.left, head.top, head.right, head.bottom};
    asking->answer.client = {head.clientLeft, head.clientTop, head.clientRight, head.clientBottom};
    const size_t length = std::min<size_t>(data->cbData - sizeof head, mark::DescriptionMax);
    asking->answer.description.assign(static_cast<const char*>(data->lpData) + sizeof head, length);
    asking->key = head.key;
    asking->answered = true;
    return TRUE;
}

// A window of the asker's own for the time of one exchange.
class AskerWindow {
public:
    explicit AskerWindow(TAsking* asking)
        : window_(CreateMessageWindow(mark::AskerClass, AskerProcedure, asking)) {}
    ~AskerWindow() {
        if (window_ != nullptr) ::DestroyWindow(window_);
    }
    AskerWindow(const AskerWindow&) = delete;
    AskerWindow& operator=(const AskerWindow&) = delete;
    HWND Get() const { return window_; }

private:
    HWND window_;
};

// Sends a request to the holder from the asker's window; true when the
// holder took it. Answers sent meanwhile reach the asker's window.
bool Send(HWND holder, HWND from, uintptr_t kind, const void* data, DWORD size) {
    COPYDATASTRUCT request{kind, size, const_cast<void*>(data)};
    DWORD_PTR taken = FALSE;
    return ::SendMessageTimeoutW(holder, WM_COPYDATA, reinterpret_cast<WPARAM>(from),
                                 reinterpret_cast<LPARAM>(&request), SMTO_ABORTIFHUNG, AskTimeoutMs,
                                 &taken) != 0 &&
           taken == TRUE;
}

// The holder last asked, which TakeOverCountdownMark asks to give way.
struct THolder {
    HWND window = nullptr;
    HANDLE process = nullptr;
    uint64_t key = 0;
    void Reset() {
        if (process != nullptr) ::CloseHandle(process);
        *this = {};
    }
};
THolder Asked;

// The holder's window: of the windows of the holder class on this desktop,
// that of the earliest started process of this user and session (the one
// that held the mark first), with the process opened.
struct TFound {
    HWND window = nullptr;
    HANDLE process = nullptr;
    DWORD pid = 0;
};
TFound FindHolder() {
    TFound found;
    FILETIME earliest{};
    for (HWND window = nullptr;
         (window = ::FindWindowExW(HWND_MESSAGE, window, mark::HolderClass, nullptr));) {
        DWORD pid = 0;
        HANDLE process = OpenPeer(window, pid);
        if (process == nullptr) continue;
        FILETIME started{}, exited, kernel, user;
        if (!::GetProcessTimes(process, &started, &exited, &kernel, &user) ||
            (found.window != nullptr && ::CompareFileTime(&started, &earliest) >= 0)) {
            ::CloseHandle(process);
            continue;
        }
        if (found.process != nullptr) ::CloseHandle(found.process);
        found = {window, process, pid};
        earliest = started;
    }
    return found;
}

}  // namespace

bool ClaimCountdownMark(BusLink* /*session*/, bool queue) {
    if (Mark != nullptr) return true;
    HANDLE mark = ::CreateMutexW(nullptr, FALSE, MarkName);
    if (mark == nullptr) return true;  // no mark can be had: nobody to meet
    const bool first = ::GetLastError() != ERROR_ALREADY_EXISTS;
    // Run beside: this process keeps the mark alive once the first has ended.
    if (first || queue)
        Mark = mark;
    else
        ::CloseHandle(mark);
    return first;
}

std::optional<CountdownHolder> AskCountdownHolder(BusLink* /*session*/) {
    Asked.Reset();
    HANDLE mark = ::OpenMutexW(SYNCHRONIZE, FALSE, MarkName);
    if (mark == nullptr) return std::nullopt;
    ::CloseHandle(mark);
    // Held: by one that answers, or by one known only to run.
    TFound found = FindHolder();
    if (found.window == nullptr) return CountdownHolder{};
    TAsking asking;
    asking.holder = found.window;
    const AskerWindow asker(&asking);
    if (asker.Get() == nullptr || !Send(found.window, asker.Get(), mark::DescribeRequest, nullptr, 0) ||
        !asking.answered) {
        ::CloseHandle(found.process);
        return CountdownHolder{};
    }
    CountdownHolder holder = asking.answer;
    holder.pid = found.pid;  // the system's word, not the answer's
    Asked = {found.window, found.process, asking.key};
    return holder;
}

bool TakeOverCountdownMark(BusLink* /*session*/) {
    if (Asked.window == nullptr) return false;
    // This process holds the mark from here on, so that it never lapses
    // between the holder's end and this one's window.
    ClaimCountdownMark(nullptr, true);
    const mark::TGiveWayRequest request{Asked.key};
    const AskerWindow asker(nullptr);
    const bool asked = asker.Get() != nullptr &&
                       Send(Asked.window, asker.Get(), mark::GiveWayRequest, &request, sizeof request);
    // One that could not be asked may have ended just now.
    const bool ended = ::WaitForSingleObject(Asked.process, asked ? GiveWayTimeMs : 0) == WAIT_OBJECT_0;
    Asked.Reset();
    return ended;
}

BusSlotPtr ServeCountdownMark(BusLink* /*session*/, std::function<CountdownHolder()> describe,
                              std::function<void()> giveWay) {
    auto server = std::make_unique<MarkServer>();
    server->describe = std::move(describe);
    server->giveWay = std::move(giveWay);
    // The key comes from the system's random numbers; without them no request is served.
    if (!BCRYPT_SUCCESS(::BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&server->key), sizeof server->key,
                                          BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        return nullptr;
    server->window = CreateMessageWindow(mark::HolderClass, HolderProcedure, server.get());
    if (server->window == nullptr) return nullptr;
    return server;
}

}  // namespace platform
