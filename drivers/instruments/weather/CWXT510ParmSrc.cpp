#include "drivers/instruments/weather/CWXT510ParmSrc.h"
#include "drivers/instruments/weather/WXT510Settings.h"

#include "drivers/base/ParmSrcRecord.h"
#include "drivers/base/sampledb/CParmData.h"

#include "core/CDebugObj.h"
#include "core/CWaitCursor.h"
#include "core/ShellServices.h"
#include "model/CCreateDevContext.h"
#include "model/CParmNID.h"
#include "platform/afx/CArchive.h"
#include "platform/win/WinUser.h"

#include <string>

IMPLEMENT_SERIAL(CWXT510ParmSrc, CBaseParmSrc, 1)

namespace {

// Where a field's NID and unit letter come from: the unit system picks the
// Imperial or the SI unit and letter. The rain amount and the hail values
// depend on two further settings, resolved in WXTFieldOf.
struct WXTField {
    const char* name;
    int CWXT510Config::* selected;
    int nGroup;
    int nUnitImperial;
    int nUnitSI;
    const char* letterImperial;
    const char* letterSI;
};

// The composite message's fields in the order the transmitter sends them.
constexpr WXTField kWXTFields[] = {
    {"Dn", &CWXT510Config::m_bDirMin, 52, 0, 0, "D", "D"},
    {"Dm", &CWXT510Config::m_bDirAvg, 48, 0, 0, "D", "D"},
    {"Dx", &CWXT510Config::m_bDirMax, 54, 0, 0, "D", "D"},
    {"Sn", &CWXT510Config::m_bSpeedMin, 51, 2, 1, "S", "K"},
    {"Sm", &CWXT510Config::m_bSpeedAvg, 47, 2, 1, "S", "K"},
    {"Sx", &CWXT510Config::m_bSpeedMax, 53, 2, 1, "S", "K"},
    {"Pa", &CWXT510Config::m_bPressure, 41, 2, 3, "I", "M"},
    {"Ta", &CWXT510Config::m_bAirTemp, 38, 1, 0, "F", "C"},
    {"Tp", &CWXT510Config::m_bIntTemp, 98, 1, 0, "F", "C"},
    {"Ua", &CWXT510Config::m_bHumidity, 40, 0, 0, "P", "P"},
    {"Rc", &CWXT510Config::m_bRainAmount, 45, 2, 0, "I", "M"},
    {"Rd", &CWXT510Config::m_bRainDuration, 199, 0, 0, "S", "S"},
    {"Ri", &CWXT510Config::m_bRainIntensity, 97, 2, 0, "I", "M"},
    {"Hc", &CWXT510Config::m_bHailAmount, 416, 1, 0, "I", "M"},
    {"Hd", &CWXT510Config::m_bHailDuration, 418, 0, 0, "S", "S"},
    {"Hi", &CWXT510Config::m_bHailIntensity, 417, 1, 0, "I", "M"},
    {"Th", &CWXT510Config::m_bHeatingTemp, 421, 1, 0, "F", "C"},
    {"Vh", &CWXT510Config::m_bHeatingVoltage, 422, 0, 0, "?", "?"},
    {"Vs", &CWXT510Config::m_bSupplyVoltage, 112, 0, 0, "V", "V"},
    {"Vr", &CWXT510Config::m_bRefVoltage, 423, 0, 0, "V", "V"},
};

// Logged as total rain, the counter is reset by the program; counted in
// hits, hail has a group of its own.
constexpr int kWXTRainTotalGroup = 46;
constexpr int kWXTHailHitsAmountGroup = 419;
constexpr int kWXTHailHitsIntensityGroup = 420;

struct WXTResolved {
    DWORD dwNID;
    const char* letter;
};

WXTResolved WXTFieldOf(const WXTField& field, const CWXT510Config& config)
{
    const bool bSI = config.m_nUnitSystem != 0;
    int nGroup = field.nGroup;
    int nUnit = bSI ? field.nUnitSI : field.nUnitImperial;
    const char* letter = bSI ? field.letterSI : field.letterImperial;
    const std::string name = field.name;
    if (name == "Rc" && config.m_bLogTotalRain)
        nGroup = kWXTRainTotalGroup;
    if ((name == "Hc" || name == "Hi") && config.m_bLogHailHits) {
        nGroup = name == "Hc" ? kWXTHailHitsAmountGroup : kWXTHailHitsIntensityGroup;
        nUnit = 0;
        letter = "H";
    }
    return {static_cast<DWORD>(nGroup) << 16 | static_cast<DWORD>(nUnit), letter};
}

} // namespace

void CWXT510ParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion); // one layout so far
    GetConfig().Serialize(ar);
    m_Map.Serialize(ar);
    m_FieldNames.Serialize(ar);
    m_UnitLetters.Serialize(ar);
}

BOOL CWXT510ParmSrc::initializeIODevice()
{
    return InitializeLink("initializeIODevice() - NULL PORT.");
}

BOOL CWXT510ParmSrc::wrDeviceParmList()
{
    CDWordArray nids;
    for (int i = 0; i < GetParmDataCount(); ++i)
        nids.Add(GetParmData(i)->GetNID());
    return SetDeviceParmList(nids);
}

BOOL CWXT510ParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    CWaitCursor wait;
    auto* pProposed = pContext != nullptr ? dynamic_cast<CWXT510Config*>(pContext->m_pDevConfig) : nullptr;
    if (pProposed == nullptr) {
        GetShellServices().MessageBox("CWXT510ParmSrc::detectDeviceParmList(): NULL argument 'CCreateDevContext'.",
                                      MB_OK);
        return FALSE;
    }
    pContext->m_ParmProps.RemoveAll();
    if (GetLink() == nullptr) {
        GetShellServices().MessageBox("CWXT510ParmSrc::detectDeviceParmList() - NULL PORT.", MB_OK);
        return FALSE;
    }
    if (!openCommChannel() && !openCommChannel())
        return FALSE;
    CMyStringArray names;
    CMyStringArray letters;
    const BOOL bResult = rdDevParmList(nids, names, letters, *pProposed);
    CDWordArray devNIDs;
    if (bResult && nids.GetSize() == 0) {
        GetShellServices().MessageBox("No parameter selected.", MB_OK);
    } else if (bResult) {
        GetConfig().Copy(*pProposed);
        buildParmPropList(pContext->m_ParmProps, nids);
        devNIDs.Copy(nids);
    }
    // A new device list: the pairings of the old one go with it.
    m_Map.SetDeviceNIDs(devNIDs);
    closeCommChannel();
    return bResult;
}

BOOL CWXT510ParmSrc::rdDevParmList(CDWordArray& nids, CMyStringArray& /*names*/, CMyStringArray& /*letters*/,
                                   CWXT510Config& config)
{
    nids.RemoveAll();
    m_FieldNames.RemoveAllStrings();
    m_UnitLetters.RemoveAllStrings();
    CCommWXT510* pLink = GetLink();
    char cAddress = '0';
    if (!pLink->QueryAddress(cAddress, FALSE) && !pLink->QueryAddress(cAddress, FALSE)) {
        GetShellServices().MessageBox("Fail obtaining the WXT510 address.", MB_OK);
        return FALSE;
    }
    config.m_cAddress = cAddress;
    if (!SendSettings(config))
        return FALSE;
    for (const WXTField& field : kWXTFields) {
        if (!(config.*field.selected))
            continue;
        const WXTResolved resolved = WXTFieldOf(field, config);
        nids.Add(resolved.dwNID);
        m_FieldNames.Add(field.name);
        m_UnitLetters.Add(resolved.letter);
    }
    return TRUE;
}

int CWXT510ParmSrc::WindUpdateInterval(int& nAvgTime)
{
    return wxt510::WindUpdateInterval(nAvgTime);
}

BOOL CWXT510ParmSrc::SendSettings(CWXT510Config& config)
{
    for (const CString& command : wxt510::SettingsCommands(config)) {
        if (!SendAcknowledged(command, config.m_cAddress))
            return FALSE;
    }
    return TRUE;
}

BOOL CWXT510ParmSrc::SendAcknowledged(const CString& command, char cAddress)
{
    return GetLink()->SendCommand(command, cAddress, nullptr) ? TRUE : FALSE;
}
