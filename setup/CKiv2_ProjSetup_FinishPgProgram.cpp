// Program Pelk of the Finish page: the logger's sensors onto its channels,
// then the settings of the Output and Log pages written to the logger
// through its parameter source, with a progress box the user can cancel.

#include "core/CDebugObj.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CKorvaneParmSrc.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CWrDevConfigContext.h"
#include "platform/ui/AfxMessageBox.h"
#include "project/CQuorixDoc.h"
#include "setup/CKiv2_ProjSetup_FinishPg.h"
#include "widgets/CMsgDlg.h"
#include "widgets/CMsgDlgProgressBox.h"

#include <memory>
#include <vector>

namespace {

// The SDI-12 sub-kinds of the weather sensors the logger sets up itself.
struct WeatherKind {
    DWORD dwKind;
    const char* name;
};

constexpr WeatherKind kWeatherKinds[] = {{9, "WXT510/WXT520"}, {10, "WXT510/WXT520"}, {12, "WMT50"}};

const char* WeatherSensorName(const C420maConfig& channel)
{
    if (channel.m_nType != C420maConfig::TypeSDI12)
        return nullptr;
    for (const WeatherKind& kind : kWeatherKinds)
        if (kind.dwKind == channel.m_dwSDI12Kind)
            return kind.name;
    return nullptr;
}

CKorvaneConfig* LoggerConfig(CBaseDataSrc& dataSrc)
{
    auto* pParmSrc = dynamic_cast<CKorvaneParmSrc*>(dataSrc.GetParmSrc());
    return pParmSrc != nullptr ? pParmSrc->GetKorvaneConfig() : nullptr;
}

// The new configuration the writer sends: the current one with the
// settings of the logger's library entry and the requests to write them.
void ApplyEntrySettings(CKorvaneConfig& config, const CKiv_DevLibNode& entry)
{
    config.SetLogInterval(static_cast<DWORD>(entry.m_nLogIntv));
    config.SetSampleInterval(static_cast<DWORD>(entry.m_nSampleIntv));
    config.m_dwLogMode = static_cast<DWORD>(entry.m_nLogMode);
    config.m_dwLogMemoryMode = static_cast<DWORD>(entry.m_nLogMemMode);
    config.m_strLogModeText = entry.m_strTrigger;
    config.m_dwFlags |= CKorvaneConfig::FlagWriteIntervals | CKorvaneConfig::FlagWriteLogMemoryMode |
                        CKorvaneConfig::FlagWriteLogMode | CKorvaneConfig::FlagWriteGOES;
    C420maConfigPtrArray& channels = config.Get420maConfigs();
    channels.m_dwMaintSwitch = entry.m_bMaintSwitch ? 1 : 0;
    channels.m_dwMaintSwitchInput = static_cast<DWORD>(entry.m_nMaintSwitchDIO);
    channels.m_dwGOESEnable = entry.m_bGOESOutput ? 1 : 0;
    channels.m_dwGOESOmitFormatID = entry.m_bGOESNoFormatID ? 1 : 0;
    channels.m_dwGOESPort = static_cast<DWORD>(entry.m_nGOESPort);
    channels.m_dwGOESFormat = static_cast<DWORD>(entry.m_nGOESFormat);
    // The decimal places chosen on the Output page go out with the other
    // GOES settings; a copy of the logger's old value would drop them.
    channels.m_dwGOESDecimals = static_cast<DWORD>(entry.m_nGOESDecimals);
    channels.m_dwGOESInterval = static_cast<DWORD>(entry.m_nGOESIntv);
    channels.m_dwGOESOffset = static_cast<DWORD>(entry.m_nGOESOffs);
    config.m_dwAlarmUpdatePending = 1;
}

// The modeless box of the programming; null when its window cannot be
// made (the programming goes on without it).
std::unique_ptr<CProgressDisplay> OpenReprogramBox()
{
    auto* pBox = new CMsgDlg();
    if (!pBox->CreateDlg()) {
        delete pBox;
        return nullptr;
    }
    pBox->SetWindowText("Reprogram Pelk");
    pBox->ShowWindow(SW_SHOW);
    auto pDisplay = std::make_unique<CMsgDlgProgressBox>(pBox);
    pDisplay->SetMsg(0, "Reprogramming the Pelk...");
    pDisplay->SetMsg(1, "Please wait.");
    return pDisplay;
}

} // namespace

BOOL CKiv2_ProjSetup_FinishPg::BindSensorsToChannels(const CKiv_DevNode& logger, CKorvaneConfig& config)
{
    CQuorixDoc& doc = *GetDocument();
    C420maConfigPtrArray& channels = config.Get420maConfigs();
    CString text;
    if (logger.GetChildCount() != channels.GetSize()) {
        text.Format("Num sec node (%d) != size of config array (%d).", logger.GetChildCount(), channels.GetSize());
        ReportInconsistency(text, __FILE__, __LINE__);
        return FALSE;
    }
    // Every channel's numbers are found before any channel changes.
    std::vector<CWordArray> numbers(static_cast<size_t>(channels.GetSize()));
    for (int i = 0; i < logger.GetChildCount(); ++i) {
        const CKiv_DevNode* pSensor = logger.GetChild(i);
        if (pSensor == nullptr) {
            text.Format("NULL sensor node at index '%d'", i);
            ReportInconsistency(text, __FILE__, __LINE__);
            return FALSE;
        }
        const C420maConfig* pChannel = channels.GetAt(i);
        if (pChannel == nullptr) {
            ReportInconsistency("NULL 420 config object", __FILE__, __LINE__);
            return FALSE;
        }
        if (pSensor->GetParmAddrCount() != pChannel->GetNumParm()) {
            text.Format("Num sec node parm (%d) != Num config obj parm (%d).", pSensor->GetParmAddrCount(),
                        pChannel->GetNumParm());
            ReportInconsistency(text, __FILE__, __LINE__);
            return FALSE;
        }
        for (int j = 0; j < pSensor->GetParmAddrCount(); ++j) {
            const CKiv_ParmAddr* pAddr = pSensor->GetParmAddr(j);
            if (pAddr == nullptr) {
                text.Format("Null parmaddr obj at sensidx %d; parmaddridx %d", i, j);
                GetDebugObj().DiagSourceMsg(text, __FILE__, __LINE__);
                return FALSE;
            }
            const CBaseDataSrc* pSource = doc.GetDataSrc(pAddr->m_nDataSrcIdx);
            const CParmObj* pParm = pSource != nullptr && pAddr->m_nParmIdx >= 0 &&
                                            pAddr->m_nParmIdx < pSource->GetParmObjCount()
                                        ? pSource->GetParmObj(pAddr->m_nParmIdx)
                                        : nullptr;
            if (pParm == nullptr) {
                text.Format("Null parm obj at sensidx %d; parmaddridx %d; datasrcidx %d; parmidx %d", i, j,
                            pAddr->m_nDataSrcIdx, pAddr->m_nParmIdx);
                ReportInconsistency(text, __FILE__, __LINE__);
                return FALSE;
            }
            // The parameter number is the parameter's unique id.
            numbers[static_cast<size_t>(i)].Add(static_cast<WORD>(pParm->GetUniqueID()));
        }
    }
    for (int i = 0; i < channels.GetSize(); ++i) {
        channels.GetAt(i)->SetSensorNode(logger.GetChild(i));
        channels.GetAt(i)->SetParmNumbers(numbers[static_cast<size_t>(i)]);
    }
    return TRUE;
}

BOOL CKiv2_ProjSetup_FinishPg::ProgramLogger(const CKiv_DevNode& logger, CBaseDataSrc* pDataSrc)
{
    CQuorixDoc& doc = *GetDocument();
    CString text;
    CKorvaneConfig* pCurrent = pDataSrc != nullptr ? LoggerConfig(*pDataSrc) : nullptr;
    if (pCurrent == nullptr) {
        text.Format("Null data src obj '%s'", NodeNameWithID(doc, logger).GetString());
        ReportInconsistency(text, __FILE__, __LINE__);
        return FALSE;
    }
    const CKiv_DevLibNode& entry = logger.GetLibNode();
    const char* weather = nullptr;
    C420maConfigPtrArray& channels = pCurrent->Get420maConfigs();
    for (int i = 0; i < channels.GetSize(); ++i) {
        C420maConfig* pChannel = channels.GetAt(i);
        if (pChannel == nullptr)
            continue;
        pChannel->SetLogValueType(static_cast<DWORD>(entry.m_nLogValueType));
        if (const char* name = WeatherSensorName(*pChannel))
            weather = name;
        if (pChannel->m_nType == C420maConfig::TypeSonar)
            pCurrent->SetSonarEnabled(TRUE);
    }
    pCurrent->SetLoggerAttached(entry.m_nLogTo == 2);
    if (weather != nullptr) {
        text.Format("Do you also want to reprogram the %s sensor?", weather);
        if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES)
            weather = nullptr;
    }

    CKorvaneConfig newConfig;
    newConfig.CopyFrom(*pCurrent);
    newConfig.Get420maConfigs().CopyFrom(pCurrent->Get420maConfigs());
    ApplyEntrySettings(newConfig, entry);

    std::unique_ptr<CProgressDisplay> pBox = OpenReprogramBox();
    CWrDevConfigContext context;
    context.m_pDevConfig = &newConfig;
    context.m_pMsgDlg = pBox.get();
    context.m_bProgramSDI12 = weather != nullptr ? 1 : 0;
    const BOOL bResult = pDataSrc->ProgramAttachedSensors(&context);
    pBox.reset();

    if (bResult)
        text.Format("Successfully programmed '%s'.", NodeNameWithID(doc, logger).GetString());
    else
        text.Format("Failed to program '%s'.", NodeNameWithID(doc, logger).GetString());
    AfxMessageBox(text, bResult ? MB_OK | MB_ICONINFORMATION : MB_OK);
    return bResult;
}

int CKiv2_ProjSetup_FinishPg::ProgramSelectedLogger()
{
    CQuorixDoc* pDoc = GetDocument();
    if (pDoc == nullptr)
        return 0;
    const CKiv2_SiteTreeAddr* pAddr = m_siteTree.GetSelItemAddr();
    if (pAddr == nullptr || !pAddr->IsDeviceItemAddr()) {
        AfxMessageBox("Please select an Pelk data logger to program.", MB_OK);
        return 0;
    }
    const CKiv2_SiteObj* pSite = pDoc->m_SiteArray.GetSiteAt(pAddr->m_nSiteIdx);
    if (pSite == nullptr) {
        AfxMessageBox("Bad site index.", MB_OK);
        return 0;
    }
    const CKiv_DevNode* pNode = pSite->GetDev(pAddr->m_nDevIdx);
    if (pNode == nullptr) {
        AfxMessageBox("Bad primary device index.", MB_OK);
        return 0;
    }
    if (!IsLoggerNID(pNode->GetLibNode().GetDevNID())) {
        AfxMessageBox("The select device is not an Pelk data logger.  Only Pelk data logger can be programmed.",
                      MB_OK);
        return 0;
    }
    CString text;
    CBaseDataSrc* pDataSrc = pDoc->GetDataSrc(pNode->GetDataSrcIdx());
    CKorvaneConfig* pConfig = pDataSrc != nullptr ? LoggerConfig(*pDataSrc) : nullptr;
    if (pConfig == nullptr) {
        text.Format("Null data src obj at index '%d', site '%s'", pNode->GetDataSrcIdx(), pSite->GetName().GetString());
        ReportInconsistency(text, __FILE__, __LINE__);
        return 0;
    }
    const CString name = NodeNameWithID(*pDoc, *pNode);
    if (pDataSrc->IsReprogramRequired())
        text.Format("Device '%s' has not been programmed.  Would you like to program it?", name.GetString());
    else
        text.Format("Device '%s' has already been programmed.  Are you sure you want to reprogram and loose all "
                    "data it currently stored?",
                    name.GetString());
    if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    pDataSrc->GetParmSrc()->buildDerivedParm();
    // Channels that name the wrong sensors must not reach the logger.
    if (!BindSensorsToChannels(*pNode, *pConfig)) {
        text.Format("Failed to program '%s'.", name.GetString());
        AfxMessageBox(text, MB_OK);
        return 0;
    }
    if (!ProgramLogger(*pNode, pDataSrc))
        return 0;
    pDataSrc->SetReprogramRequired(FALSE);
    pDataSrc->RestartSchedule();
    return 1;
}
