// Settings a test changes for its own duration and puts back when the scope
// ends: an environment variable, the time zone.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace halvane_test {

// The C library's own calls for the two, on Linux and on Windows.
#ifdef _WIN32
inline void SetVariable(const char* name, const char* value) {
    _putenv_s(name, value != nullptr ? value : "");  // an empty value removes it
}
inline void ReadTimeZone() {
    _tzset();
}
#else
inline void SetVariable(const char* name, const char* value) {
    if (value != nullptr)
        setenv(name, value, 1);
    else
        unsetenv(name);
}
inline void ReadTimeZone() {
    tzset();
}
#endif

// Sets an environment variable (or removes it, for a null value) and puts
// the old value back.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        SetVariable(name_, value);
    }
    ~EnvScope() { SetVariable(name_, old_ ? old_->c_str() : nullptr); }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Central European Time as Rome keeps it, written as a TZ rule rather than a
// name of the time-zone database, so that no tzdata is needed and the Windows
// C runtime reads it too.
#ifdef _WIN32
// That runtime reads the names and the offset only and keeps its own summer
// time (second Sunday of March to first Sunday of November): a test in this
// zone picks moments on the same side of both rules.
inline constexpr const char* CentralEuropeanTime = "CET-1CEST";
// The day of March 2026 on which its clocks go forward at 2:00.
inline constexpr int CentralEuropeanSummerDay2026 = 8;
#else
// UTC+1; summer time from the last Sunday of March, 2:00, to the last Sunday
// of October, 3:00.
inline constexpr const char* CentralEuropeanTime = "CET-1CEST,M3.5.0,M10.5.0/3";
inline constexpr int CentralEuropeanSummerDay2026 = 29;
#endif

// The local time zone of the C library, by its TZ value.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone) : tz_("TZ", zone) { ReadTimeZone(); }

private:
    // Members end in reverse order: TZ is put back first, then read again.
    struct Reread {
        ~Reread() { ReadTimeZone(); }
    } reread_;
    EnvScope tz_;
};

}  // namespace halvane_test
