// A child process for the Windows backend's tests: the test programs' helper
// (platform_child.exe, beside the test program) started with a command line
// of the test's choosing. Its standard input and output are pipes; closing
// the input ends a "hold" child, the output is read to its end.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace halvane_test {

// The directory of the running test program, with its trailing backslash.
inline std::wstring ProgramDirectory() {
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring directory(path, length);
    return directory.substr(0, directory.find_last_of(L"\\/") + 1);
}

inline std::wstring ChildProgram() {
    return ProgramDirectory() + L"platform_child.exe";
}

class ChildProcess {
public:
    // arguments: the rest of the command line after the quoted program path,
    // exactly as the child will receive it. program: the helper, or a copy
    // of it under another name.
    explicit ChildProcess(const std::wstring& arguments, const std::wstring& program = ChildProgram()) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE childInput = nullptr, childOutput = nullptr;
        if (!::CreatePipe(&childInput, &input_, &inherit, 0) ||
            !::CreatePipe(&output_, &childOutput, &inherit, 0))
            return;
        // Only the child's ends are inherited.
        ::SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
        ::SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = childInput;
        startup.hStdOutput = childOutput;
        startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
        std::wstring line = L"\"" + program + L"\" " + arguments;
        PROCESS_INFORMATION info{};
        const BOOL started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                              nullptr, &startup, &info);
        ::CloseHandle(childInput);
        ::CloseHandle(childOutput);
        if (!started) return;
        ::CloseHandle(info.hThread);
        process_ = info.hProcess;
        pid_ = info.dwProcessId;
    }
    ~ChildProcess() {
        if (process_ != nullptr) {
            ::TerminateProcess(process_, 1);
            ::WaitForSingleObject(process_, INFINITE);
            ::CloseHandle(process_);
        }
        CloseInput();
        if (output_ != nullptr) ::CloseHandle(output_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return process_ != nullptr; }
    uint32_t Pid() const { return pid_; }
    // Ends a "hold" child: its standard input ends.
    void CloseInput() {
        if (input_ != nullptr) ::CloseHandle(input_);
        input_ = nullptr;
    }
    // Waits (bounded) for the child to end; false when it did not.
    bool WaitForEnd(DWORD milliseconds = 30000) {
        return process_ != nullptr && ::WaitForSingleObject(process_, milliseconds) == WAIT_OBJECT_0;
    }
    // Ends the child at once and waits for its end; no handle is opened or
    // closed.
    bool Terminate() {
        if (process_ == nullptr) return false;
        ::TerminateProcess(process_, 1);
        return WaitForEnd();
    }
    // Ends the child and closes the handle that holds the process object,
    // so that the system may forget it.
    void ReleaseProcess() {
        if (process_ == nullptr) return;
        Terminate();
        ::CloseHandle(process_);
        process_ = nullptr;
    }
    // The next line the child writes, without its end; empty once the output
    // has ended.
    std::string ReadLine() {
        std::string line;
        char c = 0;
        DWORD read = 0;
        while (output_ != nullptr && ::ReadFile(output_, &c, 1, &read, nullptr) && read == 1 && c != '\n')
            line.push_back(c);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    }
    // The lines the child writes, once it has closed its output.
    std::vector<std::string> ReadLines() {
        const std::string text = ReadOutput();
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    // Everything the child writes, once it has closed its output.
    std::string ReadOutput() {
        std::string text;
        char buffer[512];
        DWORD read = 0;
        while (output_ != nullptr && ::ReadFile(output_, buffer, sizeof buffer, &read, nullptr) && read > 0)
            text.append(buffer, read);
        return text;
    }

private:
    HANDLE process_ = nullptr;
    HANDLE input_ = nullptr;
    HANDLE output_ = nullptr;
    uint32_t pid_ = 0;
};

}  // namespace halvane_test
