#include "comm/KorvaneSettings.h"

#include "comm/CCommTimingTable.h"
#include "comm/TimeZoneOffset.h"

namespace {

// Tries of a logger transaction when "NumPelkRetry" holds no count of its own.
constexpr int kReducedTries = 2;
constexpr int kFullTries = 5;

CKorvaneSettings* g_registered = nullptr;

CKorvaneSettings& DefaultSettings()
{
    static CKorvaneSettings settings;
    return settings;
}

} // namespace

CKorvaneSettings::CKorvaneSettings() = default;

CKorvaneSettings::~CKorvaneSettings() = default;

int CKorvaneSettings::GetNumPelkTries()
{
    int nTries = GetNumPelkRetry();
    if (nTries >= 1)
        return nTries;
    return IsReducePelkRetry() ? kReducedTries : kFullTries;
}

int CKorvaneSettings::GetTZOffsetSec()
{
    return static_cast<int>(StandardTimeOffsetSec());
}

CCommTiming CKorvaneSettings::GetTimingRecord(int nDevice, int nConnType)
{
    return CCommTimingTable::GetBuiltInRecord(nDevice, nConnType);
}

CKorvaneSettings& GetKorvaneSettings()
{
    return g_registered != nullptr ? *g_registered : DefaultSettings();
}

void SetKorvaneSettings(CKorvaneSettings* settings)
{
    g_registered = settings;
}
