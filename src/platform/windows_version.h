// The classification of the running Windows version, from the fields of the
// system's version records. Pure: the Windows backend queries the records
// and caches the code; the tests run it anywhere.
#pragma once

#include <cstdint>

// The fields of OSVERSIONINFOEXA (and one system metric) the table reads.
struct OsVersionInfo {
    uint32_t platformId = 0;  // 1: the Windows 9x family, 2: the NT family
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t build = 0;       // the 9x family keeps the version in its high 16 bits
    bool serverR2 = false;    // GetSystemMetrics(SM_SERVERR2) != 0
    uint16_t suiteMask = 0;   // from the extended record, asked for NT 5 and later only
    uint8_t productType = 0;  // from the extended record; 1 is a workstation
};

constexpr int32_t VersionUnclassified = 0;
// From this code on (Vista and its servers, Windows 7 and its servers) the
// desktop compositor is asked whether composition is on. Every later Windows
// falls into 0x201 (NT, unclassified).
constexpr int32_t FirstCompositorVersion = 0x210;

// 0x101 Windows 95 ... 0x222 Server 2008 R2; 0 for what the table does not
// know.
int32_t WindowsVersionCode(const OsVersionInfo& version);
