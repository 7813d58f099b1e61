// The system default language, as the system keeps it (under Wine: from the
// Unix locale Wine starts with).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/windows/child_process.h"

using halvane_test::ChildProcess;

namespace {

// The test setup starts this program under a Unix locale, from which Wine
// takes the system's default language, and names the primary language it
// expects. On Windows the language is the system's setting. Either way a
// child process started from here reads the same.
TEST(SystemDefaultLanguage, IsTheSystemsOwn) {
    static const bool underWine =
        ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    const char* expected = std::getenv("HALVANE_TEST_PRIMARY_LANGUAGE");
    if (underWine) {
        ASSERT_NE(expected, nullptr) << "run through ctest, which names the expected language";
        EXPECT_EQ(platform::GetSystemDefaultLangID() & 0x3FF, std::stoul(expected, nullptr, 16));
        // The language the texts are chosen by is that same one.
        EXPECT_EQ(platform::PreferredLanguages(),
                  std::vector<std::string>{std::string(expected) == "10" ? "it" : "en"});
    }
    ChildProcess child(L"language");
    ASSERT_TRUE(child.Started());
    const std::vector<std::string> lines = child.ReadLines();
    ASSERT_TRUE(child.WaitForEnd());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(std::stoul(lines[0], nullptr, 16), platform::GetSystemDefaultLangID());
    EXPECT_EQ(platform::GetSystemDefaultLangID(), ::GetSystemDefaultLangID());
}

}  // namespace
