// The communication timing table: 17 device sections of 42 connection-type
// keys in timing.ini, each up to eight numbers, completed from the built-in
// records wherever the file gives no value.

#include "core/CParser.h"
#include "core/ProgramPaths.h"
#include "core/settings/CAppProfile.h"
#include "core/settings/CommTimingDefaults.h"

#include <cstdlib>

namespace {

constexpr const char* kTimingSections[CAppProfile::NumTimingDevices] = {
    "DevDefault", "DevOrra",       "DevSonde",      "DevOTT",      "DevHandar",    "DevSonTek",
    "DevHydrolab", "DevMAWS",      "DevOrphimedes", "DevThalimedes", "DevISCO",    "DevRaymarine",
    "DevPanaDF868", "In-Situ",     "DevZAPS",       "DevSentex",   "DevWXT510",
};

constexpr const char* kTimingKeys[NumConnTypes] = {
    "Direct",
    "SSRadio",
    "PhoneModem",
    "CellModem",
    "AConverter",
    "Spanlet",
    "Twinport",
    "Orra7310A",
    "Radio7340",
    "DirectPelk",
    "M7310Conv",
    "M7310PelkConv",
    "M7320PhoneModem",
    "M7320PelkPhoneModem",
    "M7330CellModem",
    "M7330PelkCellModem",
    "M7340SSRadio",
    "M7340PelkSSRadio",
    "M7341SSRadio",
    "M7341PelkSSRadio",
    "M7330CDPDModem",
    "M7330PelkCDPDModem",
    "M7330CSDModem",
    "M7330PelkCSDModem",
    "M7345RadioModem",
    "M7345PelkRadioModem",
    "M7335RadioPSDModem",
    "M7335PelkRadioPSDModem",
    "M7350EthernetAdapter",
    "M7350PelkEthernetAdapter",
    "M7355WiFiAdapter",
    "M7355PelkWiFiAdapter",
    "M7360Iridium",
    "M7360PelkIridium",
    "Kesta80Direct",
    "Kesta80PelkDirect",
    "Kesta80CCellular",
    "Kesta80CPelkCellular",
    "Kesta80RRadio",
    "Kesta80RPelkRadio",
    "Kesta80IIridium",
    "Kesta80IPelkIridium",
};

// A value the file does not give.
constexpr int kUnset = -1;

// Up to eight values from a key's text: a number token gives the number
// at its start, any other token gives kUnset, as do missing values.
void ParseTimingValues(const CString& text, CCommTiming& timing)
{
    for (int i = 0; i < CCommTiming::NumValues; ++i)
        timing.SetValue(i, kUnset);
    if (text.IsEmpty())
        return;
    CParser parser(1024, ' ');
    if (!parser.SetString(text))
        return;
    for (int i = 0; i < CCommTiming::NumValues; ++i) {
        const CParseToken* token = parser.GetNextToken();
        if (token == nullptr)
            return;
        if (IsNumericToken(token))
            timing.SetValue(i, static_cast<int>(std::strtol(token->m_szText, nullptr, 10)));
    }
}

CString FormatTimingValues(const CCommTiming& timing)
{
    CString text;
    for (int i = 0; i < CCommTiming::NumValues; ++i)
        text.AppendFormat("%ld ", static_cast<long>(timing.GetValue(i)));
    return text;
}

} // namespace

LPCTSTR CAppProfile::GetTimingSectionName(int nDevice)
{
    return nDevice >= 0 && nDevice < NumTimingDevices ? kTimingSections[nDevice] : nullptr;
}

LPCTSTR CAppProfile::GetTimingKeyName(int nConnType)
{
    return nConnType >= 0 && nConnType < NumConnTypes ? kTimingKeys[nConnType] : nullptr;
}

// Without timing.ini the table comes from the settings file, where older
// installations kept it.
void CAppProfile::LoadCommTiming()
{
    BuildPaths();
    CString source = FileExists(m_strTimingPath) ? m_strTimingPath : m_strProfilePath;
    for (int i = 0; i < NumTimingDevices; ++i) {
        for (int j = 0; j < NumConnTypes; ++j)
            ParseTimingValues(GetString(source, kTimingSections[i], kTimingKeys[j], ""), m_CommTiming[i][j]);
    }
    ApplyTimingDefaults();
}

void CAppProfile::ApplyTimingDefaults()
{
    for (int i = 0; i < NumTimingDevices; ++i) {
        for (int j = 0; j < NumConnTypes; ++j) {
            CCommTiming defaults = GetDefaultCommTiming(i, j);
            CCommTiming& timing = m_CommTiming[i][j];
            for (int k = 0; k < CCommTiming::NumValues; ++k) {
                if (timing.GetValue(k) < 0)
                    timing.SetValue(k, defaults.GetValue(k));
            }
        }
    }
}

BOOL CAppProfile::SaveCommTiming(CSaveProgress* pProgress)
{
    m_strLastSaveError.Empty();
    return SaveTimingTable(pProgress);
}

BOOL CAppProfile::SaveTimingTable(CSaveProgress* pProgress)
{
    BuildPaths();
    BOOL bAll = TRUE;
    for (int i = 0; i < NumTimingDevices; ++i) {
        for (int j = 0; j < NumConnTypes; ++j) {
            CString values = FormatTimingValues(m_CommTiming[i][j]);
            if (!Note(WriteValue(m_strTimingPath, kTimingSections[i], kTimingKeys[j], values, true)))
                bAll = FALSE;
        }
        if (pProgress != nullptr)
            pProgress->SetPos((i + 1) * 100 / NumTimingDevices);
    }
    return bAll;
}
