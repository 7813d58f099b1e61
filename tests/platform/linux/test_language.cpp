// The system default language, from the locale of messages.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "support/scopes.h"

namespace {

using halvane_test::EnvScope;

TEST(GetSystemDefaultLangID, LocaleOfMessagesDecides) {
    const struct {
        const char* name;
        const char *all, *messages, *lang;
        uint16_t primary;
    } cases[] = {
        {"LangItalian", nullptr, nullptr, "it_IT.UTF-8", 0x10},
        {"LangItalianSwiss", nullptr, nullptr, "it_CH", 0x10},
        {"LangBareIt", nullptr, nullptr, "it", 0x10},
        {"LangEnglish", nullptr, nullptr, "en_US.UTF-8", 0x09},
        {"LangC", nullptr, nullptr, "C.UTF-8", 0x09},
        {"NothingSet", nullptr, nullptr, nullptr, 0x09},
        {"NotItButStartsSo", nullptr, nullptr, "itx_YY", 0x09},
        {"MessagesBeatsLang", nullptr, "it_IT.UTF-8", "en_GB.UTF-8", 0x10},
        {"AllBeatsMessages", "en_US.UTF-8", "it_IT.UTF-8", "it_IT.UTF-8", 0x09},
        {"EmptyAllIsSkipped", "", nullptr, "it_IT.UTF-8", 0x10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnvScope all("LC_ALL", c.all), messages("LC_MESSAGES", c.messages), lang("LANG", c.lang);
        EXPECT_EQ(platform::GetSystemDefaultLangID() & 0x3FF, c.primary);
    }
}

}  // namespace
