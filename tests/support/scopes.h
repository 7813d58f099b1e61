// Settings a test changes for its own duration and puts back when the scope
// ends: an environment variable, the time zone, the language of the texts.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "services/texts.h"

namespace halvane_test {

// Sets an environment variable (or removes it, for a null value) and puts
// the old value back.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        Set(name_, value);
    }
    ~EnvScope() { Set(name_, old_ ? old_->c_str() : nullptr); }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    static void Set(const char* name, const char* value) {
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

    const char* name_;
    std::optional<std::string> old_;
};

// The local time zone of the C library, by its TZ name.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone) : tz_("TZ", zone) { tzset(); }

private:
    // Members end in reverse order: TZ is put back first, then read again.
    struct Reread {
        ~Reread() { tzset(); }
    } reread_;
    EnvScope tz_;
};

// The language of every text, by its primary language id.
class LanguageScope {
public:
    explicit LanguageScope(uint16_t id) : previous_(LanguageId) { LanguageId = id; }
    ~LanguageScope() { LanguageId = previous_; }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    uint16_t previous_;
};

}  // namespace halvane_test
