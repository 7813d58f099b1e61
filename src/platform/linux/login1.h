// systemd-logind's names on the system bus, for the power-off request and
// for the login manager's answers, locks and signals alike.
#pragma once

namespace platform {

constexpr const char* Login1 = "org.freedesktop.login1";
constexpr const char* Login1Path = "/org/freedesktop/login1";
constexpr const char* Login1Manager = "org.freedesktop.login1.Manager";

}  // namespace platform
