// The language of every text for the length of a scope: the translation of
// the language is installed, and English again when the scope ends.
#pragma once

#include <string>

#include "services/translations.h"

namespace halvane_test {

class LanguageScope {
public:
    explicit LanguageScope(const std::string& language) { InstallTranslations({language}); }
    ~LanguageScope() { InstallTranslations({}); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;
};

}  // namespace halvane_test
