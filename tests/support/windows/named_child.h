// A child process on Windows known by a name of the test's choosing: a copy
// of the test programs' helper (platform_child.exe) under that name in a
// folder of its own, holding until the object dies. Its image name, the name
// the process list and a wait by name go by, is the name with ".exe".
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "support/gone_within.h"
#include "support/windows/child_process.h"

namespace halvane_test {

class NamedChild {
public:
    // Returns once the child runs; a failure to start fails the test and
    // gives Pid() 0.
    explicit NamedChild(const std::string& name) {
        wchar_t temp[MAX_PATH];
        const DWORD length = ::GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp, length) + L"halvane-named-" + std::to_wstring(::GetCurrentProcessId()) +
                  L"-" + std::to_wstring(++Made());
        program_ = folder_ + L"\\" + std::wstring(name.begin(), name.end()) + L".exe";
        if (!::CreateDirectoryW(folder_.c_str(), nullptr) ||
            !::CopyFileW(ChildProgram().c_str(), program_.c_str(), TRUE)) {
            ADD_FAILURE() << "cannot copy the helper as " << name << ".exe: error " << ::GetLastError();
            return;
        }
        child_ = std::make_unique<ChildProcess>(L"hold", program_);
        if (!child_->Started() || child_->ReadLine() != "holding") {
            ADD_FAILURE() << "cannot start " << name << ".exe";
            child_.reset();
        }
    }
    ~NamedChild() {
        if (child_ != nullptr) {
            const uint32_t pid = child_->Pid();
            child_.reset();
            // Its image can go once the system has let the process go.
            GoneWithin(pid);
        }
        ::DeleteFileW(program_.c_str());
        ::RemoveDirectoryW(folder_.c_str());
    }
    NamedChild(const NamedChild&) = delete;
    NamedChild& operator=(const NamedChild&) = delete;
    // 0 when the child could not be started.
    uint32_t Pid() const { return child_ != nullptr ? child_->Pid() : 0; }

private:
    static int& Made() {
        static int made = 0;
        return made;
    }
    std::wstring folder_, program_;
    std::unique_ptr<ChildProcess> child_;
};

}  // namespace halvane_test
