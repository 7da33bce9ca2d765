#include "drivers/instruments/flow/CPanaDF868ParmSrc.h"

#include "drivers/instruments/base/MappedPoll.h"
#include "drivers/base/ParmSrcRecord.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "model/CCreateDevContext.h"
#include "model/CPCLogSetting.h"
#include "platform/win/WinUser.h"

#include <cstring>

IMPLEMENT_SERIAL(CPanaDF868ParmSrc, CBaseParmSrc, 1)

namespace {

constexpr DWORD PanaNID(int nGroup, int nUnit)
{
    return (static_cast<DWORD>(nGroup) << 16) | static_cast<DWORD>(nUnit);
}

struct PanaCodeNIDs {
    LPCTSTR shortName;
    DWORD first;
    // Taken when the first is already in the list: the second flow
    // channel's reading of the same quantity.
    DWORD second;
};

constexpr PanaCodeNIDs kPanaCodeNIDs[] = {
    {"VEL", PanaNID(62, 3), PanaNID(158, 3)},
    {"VOLUM", PanaNID(16, 5), PanaNID(155, 5)},
    {"+TOTL", PanaNID(65, 1), PanaNID(156, 1)},
};

} // namespace

void CPanaDF868ParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion); // one layout so far
    m_Map.Serialize(ar);
    GetConfig().Serialize(ar);
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}

DWORD CPanaDF868ParmSrc::CodeNID(const CString& shortName, const CDWordArray& listed)
{
    CString name = shortName;
    name.MakeUpper();
    name.Trim();
    for (const PanaCodeNIDs& code : kPanaCodeNIDs) {
        if (name != code.shortName)
            continue;
        for (int i = 0; i < listed.GetSize(); ++i) {
            if (listed[i] == code.first)
                return code.second;
        }
        return code.first;
    }
    return 0;
}

BOOL CPanaDF868ParmSrc::BuildDeviceNIDs(const CPanaConfig& config, CDWordArray& nids)
{
    nids.RemoveAll();
    for (int c = 0; c < CCommPanaDF868::UsedFlowChannels(config); ++c) {
        const CPanaRealTimeCodeArray& codes = config.m_CodeLists[static_cast<size_t>(c)];
        for (int i = 0; i < codes.GetSize(); ++i) {
            const DWORD dwNID = CodeNID(codes.GetAt(i)->m_strShortName, nids);
            if (dwNID == 0) {
                CString text;
                text.Format("Unknown parameter description '%s'", codes.GetAt(i)->m_strShortName.GetString());
                GetShellServices().MessageBox(text, MB_OK);
                return FALSE;
            }
            nids.Add(dwNID);
        }
    }
    return TRUE;
}

BOOL CPanaDF868ParmSrc::OpenTwice()
{
    return openCommChannel() || openCommChannel();
}

BOOL CPanaDF868ParmSrc::ReadConfiguration()
{
    CCommPanaDF868& link = *GetLink();
    CPanaConfig& config = GetConfig();
    BOOL bRead = link.RdDevID(config);
    if (!bRead && !link.IsUserCancelled())
        bRead = link.RdDevID(config);
    config.SetConfigValid(bRead);
    if (!bRead || link.IsUserCancelled())
        return bRead;
    if (!link.RdFlowChannelCodeList(config))
        return FALSE;
    if (link.IsUserCancelled())
        return TRUE;
    return link.PollRealTimeCodeList(config);
}

BOOL CPanaDF868ParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    if (pContext != nullptr)
        pContext->m_ParmProps.RemoveAll();
    if (GetLink() == nullptr) {
        GetDebugObj().DebugMsgBox("CPanaDF868ParmSrc::detectDeviceParmList() - NULL PORT.");
        return FALSE;
    }
    // The log interval is the one chosen on the new device's PC log page.
    if (pContext != nullptr && pContext->m_pDevConfig != nullptr &&
        pContext->m_pDevConfig->IsKindOf(RUNTIME_CLASS(CPCLogSetting))) {
        const int nChosen = static_cast<const CPCLogSetting*>(pContext->m_pDevConfig)->m_nLogInterval;
        if (nChosen > 0)
            GetConfig().m_nLogInterval = nChosen;
    }
    if (!OpenTwice())
        return FALSE;
    const BOOL bRead = ReadConfiguration();
    closeCommChannel();
    if (!bRead) {
        GetShellServices().MessageBox("FAIL reading device configuration.", MB_OK);
        m_Map.m_DevNIDs.RemoveAll();
        m_Map.m_ParmRefs.DeleteAll();
        return FALSE;
    }
    const BOOL bBuilt = BuildDeviceNIDs(GetConfig(), nids);
    if (bBuilt && pContext != nullptr)
        buildParmPropList(pContext->m_ParmProps, nids);
    m_Map.m_DevNIDs.CDWordArray::Copy(nids);
    if (bBuilt) {
        GetConfig().SetLoggerAttached(TRUE);
        createLogQueues(nids.GetSize(), kParmLogQueueCapacity);
    } else {
        m_Map.m_DevNIDs.RemoveAll();
    }
    m_Map.m_ParmRefs.DeleteAll();
    return bBuilt;
}

BOOL CPanaDF868ParmSrc::detectDevicePresent()
{
    if (GetLink() == nullptr) {
        GetDebugObj().DebugMsgBox("CPanaDF868ParmSrc::detectDevicePresent() - NULL PORT.");
        return FALSE;
    }
    if (!OpenTwice())
        return FALSE;
    const BOOL bRead = GetLink()->RdDevID(GetConfig());
    closeCommChannel();
    return bRead;
}

BOOL CPanaDF868ParmSrc::PollNLogDevData(CInterogateDevContext* pContext)
{
    CCommPanaDF868& link = *GetLink();
    CPanaConfig& config = GetConfig();
    return PollNLogMapped(*this, m_Map, pContext, kUnnamedPollTexts, [&link, &config](CMappedReading& reading) {
        CDWordArray values;
        if (!link.RdMeasurementData(values, config))
            return FALSE;
        for (int i = 0; i < values.GetSize(); ++i) {
            float fValue = 0.0F;
            const DWORD bits = values[i];
            std::memcpy(&fValue, &bits, sizeof(fValue));
            reading.values.push_back(fValue);
            reading.noData.push_back(fValue == CCommPanaDF868::NoDataValue);
        }
        return TRUE;
    });
}
