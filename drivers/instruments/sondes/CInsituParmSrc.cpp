#include "drivers/instruments/sondes/CInsituParmSrc.h"

#include "drivers/instruments/base/MappedPoll.h"
#include "drivers/base/ParmSrcRecord.h"
#include "drivers/base/sampledb/CParmData.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "platform/win/WinUser.h"
#include "model/CCreateDevContext.h"

#include <algorithm>
#include <bit>

IMPLEMENT_SERIAL(CInsituConfig, CBaseDevConfig, 1)
IMPLEMENT_SERIAL(CInsituParmSrc, CBaseParmSrc, 1)
IMPLEMENT_SERIAL(CTroll9000ParmSrc, CInsituParmSrc, 1)

namespace {

// A NID of (group, unit), usable in the constant tables below.
constexpr DWORD InsituNID(int nGroup, int nUnit)
{
    return (static_cast<DWORD>(nGroup) << 16) | static_cast<DWORD>(nUnit);
}

constexpr DWORD kInsituTemperature = InsituNID(3, 0);
constexpr DWORD kInsituPressure = InsituNID(104, 0);
constexpr DWORD kInsituBarometer = InsituNID(41, 4);
constexpr DWORD kInsituTurbidity = InsituNID(28, 0);
constexpr DWORD kInsituConductivity = InsituNID(4, 1);
constexpr DWORD kInsituDO = InsituNID(10, 0);
constexpr DWORD kInsituPH = InsituNID(18, 0);
constexpr DWORD kInsituORP = InsituNID(20, 0);
// Port selections 1 to 5: pH, ORP, NH4+, NO3-, chloride.
constexpr std::array<DWORD, 5> kInsituPortSensors{kInsituPH, kInsituORP, InsituNID(21, 0), InsituNID(24, 0),
                                                  InsituNID(26, 0)};
// Selection 6: pH and ORP on ports 1 and 4, DO on port 2; selection 7 on
// port 4: conductivity.
constexpr int kInsituPairSelection = 6;
constexpr int kInsituConductivitySelection = 7;
constexpr float kInsituNoReading = -9999999.0F;

void InsituAddPortSensors(CDWordArray& nids, int nPort, int nSelection)
{
    if (nSelection >= 1 && nSelection <= static_cast<int>(kInsituPortSensors.size())) {
        nids.Add(kInsituPortSensors[static_cast<size_t>(nSelection - 1)]);
        return;
    }
    if (nSelection == kInsituPairSelection && (nPort == 0 || nPort == 3)) {
        nids.Add(kInsituPH);
        nids.Add(kInsituORP);
    } else if (nSelection == kInsituPairSelection && nPort == 1) {
        nids.Add(kInsituDO);
    } else if (nSelection == kInsituConductivitySelection && nPort == 3) {
        nids.Add(kInsituConductivity);
    }
}

} // namespace

const std::array<DWORD, CInsituParmSrc::kReplyValueCount> CInsituParmSrc::kReplyOrder{
    kInsituTemperature, kInsituPressure, kInsituBarometer,     kInsituTurbidity,     kInsituConductivity, kInsituDO,
    kInsituPH,          kInsituORP,      kInsituPortSensors[2], kInsituPortSensors[3], kInsituPortSensors[4]};

void CInsituConfig::Serialize(CArchive& ar)
{
    SerializeRecordVersion(ar, kRecordVersion); // one layout so far
    int* const fields[] = {&m_nSetting, &m_nLogInterval, &m_bLoggerAttached, &m_Ports[0],  &m_Ports[1],  &m_Ports[2],
                           &m_Ports[3], &m_bTemperature, &m_bPressure,       &m_bBarometer, &m_bTurbidity};
    for (int* pField : fields) {
        if (ar.IsStoring())
            ar << *pField;
        else
            ar >> *pField;
    }
}

void CInsituConfig::CopyFrom(const CInsituConfig& other)
{
    m_nSetting = other.m_nSetting;
    m_nLogInterval = other.m_nLogInterval;
    m_bLoggerAttached = other.m_bLoggerAttached;
    m_Ports = other.m_Ports;
    m_bTemperature = other.m_bTemperature;
    m_bPressure = other.m_bPressure;
    m_bBarometer = other.m_bBarometer;
    m_bTurbidity = other.m_bTurbidity;
}

InsituSensorOptions CInsituConfig::GetSensorOptions() const
{
    return {m_Ports[0], m_Ports[1], m_Ports[2], m_Ports[3], m_bTemperature, m_bPressure, m_bBarometer, m_bTurbidity};
}

void CInsituConfig::GetDeviceNIDs(CDWordArray& nids) const
{
    nids.RemoveAll();
    const std::pair<int, DWORD> fixed[] = {{m_bTemperature, kInsituTemperature},
                                           {m_bPressure, kInsituPressure},
                                           {m_bBarometer, kInsituBarometer},
                                           {m_bTurbidity, kInsituTurbidity}};
    for (const auto& [bPresent, dwNID] : fixed) {
        if (bPresent != 0)
            nids.Add(dwNID);
    }
    for (int nPort = 0; nPort < static_cast<int>(m_Ports.size()); ++nPort)
        InsituAddPortSensors(nids, nPort, m_Ports[static_cast<size_t>(nPort)]);
}

void CInsituParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion); // one layout so far
    GetConfig().Serialize(ar);
    m_Map.Serialize(ar);
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}

BOOL CInsituParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    const auto* pChosen = pContext != nullptr ? dynamic_cast<const CInsituConfig*>(pContext->m_pDevConfig) : nullptr;
    if (pChosen == nullptr) {
        GetShellServices().MessageBox("CInsituParmSrc::detectDeviceParmList(): NULL argument.", MB_OK);
        return FALSE;
    }
    if (GetLink() == nullptr) {
        GetDebugObj().DebugMsgBox("CSondeParmSrc::detectDeviceParmList() - NULL PORT.");
        return FALSE;
    }
    GetConfig().CopyFrom(*pChosen);
    GetConfig().GetDeviceNIDs(nids);
    buildParmPropList(pContext->m_ParmProps, nids);
    m_Map.m_DevNIDs.CDWordArray::Copy(nids);
    m_Map.m_ParmRefs.DeleteAll();
    createLogQueues(nids.GetSize(), kParmLogQueueCapacity);
    return TRUE;
}

BOOL CInsituParmSrc::wrDeviceParmList()
{
    CDWordArray nids;
    for (int i = 0; i < GetParmDataCount(); ++i)
        nids.Add(GetParmData(i)->GetNID());
    return SetDeviceParmList(nids);
}

BOOL CInsituParmSrc::PollNLogDevData(CInterogateDevContext* pContext)
{
    static constexpr CMappedPollTexts kTexts{
        "CInsituParmSrc::PollNLogDevData() - numparm=0",
        "CInsituParmSrc::PollNLogDevData() - Parm list not initialized.",
        "CInsituParmSrc::PollNLogDevData() - Fail to open communication channel.",
        "CInsituParmSrc::PollNLogDevData() -  Error parsing data.",
    };
    CCommInsitu& link = *GetLink();
    const InsituSensorOptions options = GetConfig().GetSensorOptions();
    const CMyDWordArray& devNIDs = m_Map.m_DevNIDs;
    return PollNLogMapped(*this, m_Map, pContext, kTexts, [&](CMappedReading& reading) {
        CDWordArray values;
        if (!link.RdInsituData(values, options))
            return FALSE;
        if (values.GetSize() != kReplyValueCount) {
            GetDebugObj().DebugMsgBox("Total number of parsed parm is NOT 11");
            return FALSE;
        }
        for (int i = 0; i < devNIDs.GetSize(); ++i) {
            const auto* pAt = std::find(kReplyOrder.begin(), kReplyOrder.end(), devNIDs[i]);
            const float fValue = pAt != kReplyOrder.end()
                                     ? std::bit_cast<float>(values[static_cast<int>(pAt - kReplyOrder.begin())])
                                     : kInsituNoReading;
            reading.values.push_back(fValue);
            reading.noData.push_back(fValue == kInsituNoReading);
        }
        return TRUE;
    });
}

void CTroll9000ParmSrc::Serialize(CArchive& ar)
{
    CInsituParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion);
}
