#include "platform/windows_version.h"

namespace {

constexpr int Any = -1;

enum class Test { None, BuildAtMost1000, BuildAtMost2000, ServerR2, HomeServer, Workstation };

struct VersionRow {
    int platformId;
    int major;
    int minor;
    Test test;
    int32_t code;
};

// The first row whose platform, version and further test match gives the code.
constexpr VersionRow VersionTable[] = {
    {1, 4, 0, Test::BuildAtMost1000, 0x101},   // Windows 95
    {1, 4, 0, Test::None, 0x102},              // Windows 95 OSR2
    {1, 4, 10, Test::BuildAtMost2000, 0x103},  // Windows 98
    {1, 4, 10, Test::None, 0x104},             // Windows 98 SE
    {1, 4, 90, Test::None, 0x105},             // Windows Me
    {1, Any, Any, Test::None, VersionUnclassified},
    {2, 0, Any, Test::None, VersionUnclassified},
    {2, 5, 1, Test::None, 0x203},         // Windows XP
    {2, 5, 2, Test::ServerR2, 0x205},     // Server 2003 R2
    {2, 5, 2, Test::HomeServer, 0x206},   // Home Server
    {2, 5, 2, Test::None, 0x204},         // Server 2003, XP x64
    {2, 5, Any, Test::None, 0x202},       // Windows 2000 and every other 5.x
    {2, 6, 0, Test::Workstation, 0x211},  // Vista
    {2, 6, 0, Test::None, 0x212},         // Server 2008
    {2, 6, 1, Test::Workstation, 0x221},  // Windows 7
    {2, 6, 1, Test::None, 0x222},         // Server 2008 R2
    {2, Any, Any, Test::None, 0x201},     // NT, unclassified
    {Any, Any, Any, Test::None, VersionUnclassified},
};

bool Matches(int want, uint32_t value) {
    return want == Any || static_cast<uint32_t>(want) == value;
}

bool Passes(Test test, const OsVersionInfo& v) {
    switch (test) {
        case Test::None:
            return true;
        case Test::BuildAtMost1000:
            return (v.build & 0xFFFF) <= 1000;
        case Test::BuildAtMost2000:
            return (v.build & 0xFFFF) <= 2000;
        case Test::ServerR2:
            return v.serverR2;
        case Test::HomeServer:
            return v.suiteMask == 0x8000;  // VER_SUITE_WH_SERVER alone
        case Test::Workstation:
            return v.productType == 1;
    }
    return false;
}

}  // namespace

int32_t WindowsVersionCode(const OsVersionInfo& version) {
    for (const VersionRow& row : VersionTable)
        if (Matches(row.platformId, version.platformId) && Matches(row.major, version.major) &&
            Matches(row.minor, version.minor) && Passes(row.test, version))
            return row.code;
    return VersionUnclassified;
}
