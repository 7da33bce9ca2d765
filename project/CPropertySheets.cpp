#include "project/CPropertySheets.h"

namespace {

CPropertySheets* g_pRegisteredSheets = nullptr;

// The maker's logger models (0x0010, 0x0001) to (0x0010, 0x000E) with their
// default connection types, in NID order.
constexpr DWORD kLoggerMaker = 0x0010;
constexpr int kLoggerDefaultConnTypes[] = {0, 10, 12, 20, 16, 24, 26, 28, 30, 32, 34, 36, 38, 40};

} // namespace

BOOL CPropertySheets::SetLoggerModelDefaults(DWORD dwDevNID)
{
    const DWORD dwModel = dwDevNID & 0xFFFF;
    constexpr DWORD dwModels = sizeof(kLoggerDefaultConnTypes) / sizeof(kLoggerDefaultConnTypes[0]);
    return (dwDevNID >> 16) == kLoggerMaker && dwModel >= 1 && dwModel <= dwModels;
}

CPropertySheets& GetPropertySheets()
{
    static CPropertySheets defaultSheets;
    return g_pRegisteredSheets != nullptr ? *g_pRegisteredSheets : defaultSheets;
}

void SetPropertySheets(CPropertySheets* pSheets)
{
    g_pRegisteredSheets = pSheets;
}
