// What this process has mapped, from /proc/self/maps: for the tests that
// check a library or plug-in is loaded only when it is needed.
#pragma once

#include <fstream>
#include <string>

namespace halvane_test {

// True when a mapped file's name starts with prefix ("libpulse-simple.so").
inline bool LibraryMapped(const std::string& prefix) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const size_t slash = line.rfind('/');
        if (slash != std::string::npos && line.compare(slash + 1, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

// True when the path of a mapped file holds part ("/imageformats/").
inline bool PathMapped(const std::string& part) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace halvane_test
