// Every row of the Windows version classification.
#include "platform/windows_version.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds hand-written version records to WindowsVersionCode and compares the code that comes back,
// one test for each row. VersionTable hands a row to Classifies, and the function at the end of
// the suite's instantiation turns the row's name into the test's, so a failure tells which system
// went wrong. Win9xBuild packs build numbers for the 9x rows. The last test stands apart from the
// table and checks where FirstCompositorVersion falls among the codes.
struct VersionRow {
    // Must be unique in the table and made of letters, digits and underscores, as GoogleTest
    // refuses other parameter names.
    const char* name;
    OsVersionInfo version;
    int32_t code;
};

class VersionTable : public ::testing::TestWithParam<VersionRow> {};

TEST_P(VersionTable, Classifies) {
    EXPECT_EQ(WindowsVersionCode(GetParam().version), GetParam().code);
}

// The 9x family keeps major and minor in the build number's high 16 bits.
constexpr uint32_t Win9xBuild(uint32_t major, uint32_t minor, uint32_t build) {
    // The minor number must stay below 256 and the build below 65536, or their bits run into the
    // field above. Win9xBuild(4, 10, 1998) gives 0x040A07CE.
    return major << 24 | minor << 16 | build;
}

// Builds 1000 and 1001 for 4.0, and 2000 and 2001 for 4.10, are the two sides of each limit. The
// packed ones pass only if the high 16 bits are left out of the comparison.
INSTANTIATE_TEST_SUITE_P(
    Rows, VersionTable,
    ::testing::Values(
        VersionRow{"Windows95", {1, 4, 0, Win9xBuild(4, 0, 950)}, 0x101},
        VersionRow{"Windows95_build_1000", {1, 4, 0, Win9xBuild(4, 0, 1000)}, 0x101},
        VersionRow{"Windows95_OSR2", {1, 4, 0, Win9xBuild(4, 0, 1111)}, 0x102},
        VersionRow{"Windows95_OSR2_build_1001", {1, 4, 0, Win9xBuild(4, 0, 1001)}, 0x102},
        VersionRow{"Windows98", {1, 4, 10, Win9xBuild(4, 10, 1998)}, 0x103},
        VersionRow{"Windows98_build_2000", {1, 4, 10, 2000}, 0x103},
        VersionRow{"Windows98_SE", {1, 4, 10, Win9xBuild(4, 10, 2222)}, 0x104},
        VersionRow{"Windows98_SE_build_2001", {1, 4, 10, Win9xBuild(4, 10, 2001)}, 0x104},
        VersionRow{"WindowsMe", {1, 4, 90, Win9xBuild(4, 90, 3000)}, 0x105},
        VersionRow{"Win9x_other", {1, 4, 20, 0}, 0}, VersionRow{"NT_major_0", {2, 0, 0, 0}, 0},
        VersionRow{"Windows2000", {2, 5, 0, 2195}, 0x202}, VersionRow{"WindowsXP", {2, 5, 1, 2600}, 0x203},
        VersionRow{"Server2003_R2", {2, 5, 2, 3790, true}, 0x205},
        VersionRow{"Home_Server", {2, 5, 2, 3790, false, 0x8000}, 0x206},
        // The suite mask must be exactly the home-server bit.
        VersionRow{"Home_Server_bit_among_others", {2, 5, 2, 3790, false, 0x8010}, 0x204},
        VersionRow{"Server2003", {2, 5, 2, 3790}, 0x204},
        VersionRow{"R2_before_Home_Server", {2, 5, 2, 3790, true, 0x8000}, 0x205},
        VersionRow{"NT_5_3", {2, 5, 3, 0}, 0x202}, VersionRow{"Vista", {2, 6, 0, 6000, false, 0, 1}, 0x211},
        VersionRow{"Server2008", {2, 6, 0, 6001, false, 0, 3}, 0x212},
        VersionRow{"Windows7", {2, 6, 1, 7601, false, 0, 1}, 0x221},
        VersionRow{"Server2008_R2", {2, 6, 1, 7601, false, 0, 2}, 0x222},
        VersionRow{"NT4", {2, 4, 0, 1381}, 0x201}, VersionRow{"NT_3_51", {2, 3, 51, 1057}, 0x201},
        VersionRow{"Windows8", {2, 6, 2, 9200, false, 0, 1}, 0x201},
        VersionRow{"Windows10", {2, 10, 0, 19045, false, 0, 1}, 0x201},
        VersionRow{"Win32s", {0, 3, 10, 0}, 0}, VersionRow{"Other_platform", {3, 6, 1, 0, false, 0, 1}, 0}),
    [](const ::testing::TestParamInfo<VersionRow>& info) { return std::string(info.param.name); });

// The codes do not rise with the system's age: 10.0 gets 0x201, below the 0x205 of Server 2003 R2.
// The threshold must therefore lie above 0x205 and no higher than Vista's 0x211.
TEST(WindowsVersionCode, TheCompositorIsAskedFromVistaOnly) {
    EXPECT_LT(WindowsVersionCode({2, 5, 2, 3790, true}), FirstCompositorVersion);
    EXPECT_GE(WindowsVersionCode({2, 6, 0, 6000, false, 0, 1}), FirstCompositorVersion);
    EXPECT_LT(WindowsVersionCode({2, 10, 0, 19045, false, 0, 1}), FirstCompositorVersion);
}

}  // namespace
