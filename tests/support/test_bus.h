// The guards every test program and end-to-end fixture passes before it runs.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>

namespace halvane_test {

// True when DBUS_SYSTEM_BUS_ADDRESS is set, equals the private address the
// test setup exported as HALVANE_TEST_BUS, and is not the real system bus.
inline bool PrivateBusInPlace() {
    const char* bus = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    const char* mine = std::getenv("HALVANE_TEST_BUS");
    if (bus == nullptr || mine == nullptr || *bus == '\0') return false;
    if (std::strcmp(bus, mine) != 0) return false;
    const std::string address(bus);
    return address.find("/run/dbus/system_bus_socket") == std::string::npos &&
           address.find("/var/run/dbus") == std::string::npos;
}

// The same for the session bus: DBUS_SESSION_BUS_ADDRESS must equal the
// private address exported as HALVANE_TEST_SESSION_BUS, so that no test
// reaches the desktop session of whoever runs it.
inline bool PrivateSessionBusInPlace() {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* mine = std::getenv("HALVANE_TEST_SESSION_BUS");
    return bus != nullptr && mine != nullptr && *bus != '\0' && std::strcmp(bus, mine) == 0;
}

}  // namespace halvane_test
