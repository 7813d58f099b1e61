// An office process of our own: LibreOffice started with a private profile
// in a temporary folder, listening on a private pipe, and the UNO
// connection to it.
#pragma once

#include <sys/types.h>

#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <memory>
#include <string>

#include "platform/linux/calc/calc_module.h"

namespace platform::calc {

// The source named in the errors of the office.
constexpr const char* ServerName = "LibreOffice Calc";

class Office {
public:
    // Starts the office and connects to it. Throws EOleException; a failed
    // start leaves no process and no folder behind.
    static std::shared_ptr<Office> Start(const StartOptions& options);
    // Releases the connection. An office that was not told to quit keeps
    // running, as an automation server does when its client lets go.
    ~Office();
    Office(const Office&) = delete;
    Office& operator=(const Office&) = delete;

    const com::sun::star::uno::Reference<com::sun::star::uno::XComponentContext>& Context() const {
        return context_;
    }
    const com::sun::star::uno::Reference<com::sun::star::frame::XDesktop2>& Desktop() const {
        return desktop_;
    }

    // Asks the office to end, and ends it if it does not within a few
    // seconds; then removes its profile. Returns when no process of it is left.
    void Quit();
    bool HasQuit() const { return quit_; }
    // Started without a display (or without any windowing plugin): it has no
    // window that could be shown.
    bool Headless() const { return headless_; }

private:
    Office() = default;
    void Launch(const StartOptions& options);
    void Connect(const com::sun::star::uno::Reference<com::sun::star::uno::XComponentContext>& local);
    bool WaitForExit(int milliseconds);
    void EndProcesses();
    void StartWatchdog();
    void StopWatchdog();
    std::string LogTail() const;

    std::string folder_;  // the temporary folder: profile and log
    std::string pipe_;
    pid_t pid_ = -1;  // the soffice we started, leader of its own process group
    int pidfd_ = -1;
    // The watchdog that ends the office's process group and removes the
    // folder once this process is gone, and the write end of its pipe, which
    // only this process holds: the pipe reads as ended when the process is.
    pid_t watchdog_ = -1;
    int guard_ = -1;
    bool exited_ = false;  // reaped
    bool quit_ = false;
    bool headless_ = true;
    com::sun::star::uno::Reference<com::sun::star::uno::XComponentContext> context_;
    com::sun::star::uno::Reference<com::sun::star::frame::XDesktop2> desktop_;
};

// The UTF-8 text of a UNO message.
std::string Utf8(const rtl::OUString& text);

}  // namespace platform::calc
