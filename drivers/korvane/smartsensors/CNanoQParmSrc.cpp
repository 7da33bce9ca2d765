#include "drivers/korvane/smartsensors/CNanoQParmSrc.h"

#include "drivers/base/CAcqStatusServices.h"
#include "drivers/base/CStatusWndScope.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/ParmSrcRecord.h"
#include "drivers/base/sampledb/CParmData.h"
#include "drivers/base/sampledb/CSampleLogStorage.h"
#include "drivers/korvane/smartsensors/CNanoQConfig.h"
#include "drivers/korvane/smartsensors/StandaloneChannels.h"
#include "drivers/korvane/smartsensors/StandaloneLinks.h"

#include "comm/CProgressDisplay.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CWaitCursor.h"
#include "core/ShellServices.h"
#include "model/CCreateDevContext.h"
#include "model/CKVParm.h"
#include "model/CParmDB.h"
#include "model/CParmNID.h"
#include "model/ParmLibServices.h"
#include "platform/afx/CArchive.h"
#include "platform/win/WinUser.h"

#include <vector>

IMPLEMENT_SERIAL(CNanoQParmSrc, CBaseParmSrc, 1)

namespace {

void NanoQParmSrcDiagAndLog(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
    GetLogFile().Log(text);
}

int FindGroup(const CDWordArray& nids, int nGroup)
{
    for (int i = 0; i < nids.GetSize(); ++i) {
        if (GetNIDGroupIndex(nids.GetAt(i)) == nGroup)
            return i;
    }
    return -1;
}

} // namespace

CNanoQParmSrc::CNanoQParmSrc() : m_pComm(MakeNanoQLink())
{
    m_bCanDetect = 1;
    m_pDevConfig = new CNanoQConfig;
}

CNanoQParmSrc::~CNanoQParmSrc()
{
    if (m_pComm && m_pComm->IsOpen())
        m_pComm->Close();
    delete m_pDevConfig;
    m_pDevConfig = nullptr;
}

CNanoQConfig& CNanoQParmSrc::GetNanoQConfig() const
{
    return *static_cast<CNanoQConfig*>(m_pDevConfig);
}

void CNanoQParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion); // every version has the same layout
    m_DevNIDs.Serialize(ar);
    m_Channels.Serialize(ar);
    GetNanoQConfig().Serialize(ar);
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}

// ---- The channel: the link alone, no connection chain

BOOL CNanoQParmSrc::openCommChannel()
{
    if (!m_pComm)
        return FALSE;
    if (RefuseLocalPort())
        return FALSE;
    copyPortInfoToComm(m_pComm.get());
    return m_pComm->Open() ? TRUE : FALSE;
}

BOOL CNanoQParmSrc::closeCommChannel()
{
    if (m_pComm)
        m_pComm->Close();
    return TRUE;
}

BOOL CNanoQParmSrc::isCommChannelOpen()
{
    return isCommOpen(m_pComm.get());
}

CCommBase* CNanoQParmSrc::getComm()
{
    return m_pComm.get();
}

BOOL CNanoQParmSrc::initializeIODevice()
{
    if (!m_pComm) {
        GetDebugObj().DebugMsgBox("CNanoQParmSrc::initializeIODevice() - NULL PORT.");
        return FALSE;
    }
    m_pComm->CopyPortInfo(m_PortInfo);
    return TRUE;
}

// ---- Detection and the parameter list

BOOL CNanoQParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    auto* pWorking = pContext != nullptr ? dynamic_cast<CNanoQConfig*>(pContext->m_pDevConfig) : nullptr;
    if (pWorking == nullptr) {
        GetShellServices().MessageBox("CNanoQParmSrc::detectDeviceParmList(): NULL argument.", MB_OK);
        return FALSE;
    }
    if (!m_pComm) {
        GetDebugObj().DebugMsgBox("CNanoQParmSrc::detectDeviceParmList() - NULL PORT.");
        return FALSE;
    }
    CWaitCursor wait;
    BOOL bResult = TRUE;
    if (pContext->m_bCtxParmList) {
        nids.RemoveAll();
        nids.Add(MakeParmNID(kTempGroup, 0));
    } else {
        bResult = DetectOnLogger(*pWorking, nids);
    }
    if (bResult) {
        m_DevNIDs.CDWordArray::Copy(nids);
        pContext->m_ParmProps.RemoveAll();
        for (int i = 0; i < nids.GetSize(); ++i) {
            auto* pProp = new CParmProp;
            pProp->m_dwNID = nids.GetAt(i);
            pProp->m_nFlag = 1;
            pContext->m_ParmProps.Add(pProp);
        }
    } else {
        m_DevNIDs.RemoveAll();
    }
    m_Channels.DeleteAll();
    if (bResult)
        createLogQueues(m_DevNIDs.GetSize(), kParmLogQueueCapacity);
    return bResult;
}

BOOL CNanoQParmSrc::DetectOnLogger(CNanoQConfig& working, CDWordArray& nids)
{
    if (!openCommChannel())
        return FALSE;
    BOOL bResult = FALSE;
    if (working.m_bDeployOnDetect) {
        const int nAnswer = GetShellServices().MessageBox(
            "Warning: this procedure will erase all existing log data from the nano-Q device.  Do you want to "
            "continue?",
            MB_YESNO);
        if (nAnswer == IDYES) {
            CNanoQLink::RomID romID{};
            bResult = m_pComm->RdDeviceID(romID);
            if (bResult)
                working.m_RomID = romID;
            else
                GetDebugObj().DiagLine("\nFailed Reading Device ID\n");
        }
    } else {
        bResult = ReadStatusInto(working);
    }
    if (bResult) {
        CNanoQConfig& config = GetNanoQConfig();
        config.CopyFrom(working);
        nids.RemoveAll();
        nids.Add(MakeParmNID(kTempGroup, 0));
        if (config.m_nModel == CNanoQConfig::kHumidityModel)
            nids.Add(MakeParmNID(kHumidityGroup, 0));
        if (working.m_bDeployOnDetect) {
            // Detection that was to start a mission fails with it.
            bResult = deployDevice(working);
            if (bResult)
                config.CopyFrom(working);
        }
    }
    closeCommChannel();
    return bResult;
}

BOOL CNanoQParmSrc::ReadStatusInto(CNanoQConfig& working)
{
    if (m_pComm->rdStatus(working))
        return TRUE;
    GetDebugObj().DiagLine("detectDeviceParmList() Retry...");
    if (m_pComm->rdStatus(working))
        return TRUE;
    GetDebugObj().DiagLine("detectDeviceParmList() rdStatus Failed!");
    return FALSE;
}

BOOL CNanoQParmSrc::deployDevice(CNanoQConfig& config)
{
    if (!m_pComm)
        return FALSE;
    BOOL bResult = m_pComm->starttMission(config);
    if (!bResult) {
        GetDebugObj().DiagLine("deployDevice(): Retrying...");
        bResult = m_pComm->starttMission(config);
    }
    GetDebugObj().DiagLine(bResult ? "deployDevice(): OK!" : "deployDevice(): Failed!");
    return bResult;
}

BOOL CNanoQParmSrc::buildDeviceParmList(const CDWordArray& nids, int nRingCapacity)
{
    return BuildChannelParmList(m_DevNIDs, nids, nRingCapacity, m_Channels, m_ParmData);
}

int CNanoQParmSrc::getParmNIDList(CDWordArray& nids)
{
    return ChannelNIDs(m_Channels, nids);
}

int CNanoQParmSrc::getParmUnitList(CWordArray& units)
{
    return ChannelUnits(m_Channels, units);
}

BOOL CNanoQParmSrc::addParmToExistingDataSrc(DWORD dwNID, int /*nPosition*/)
{
    if (!GetParmDB().IsValidNID(dwNID)) {
        GetDebugObj().DiagPrintf("addParmToExistingDataSrc() - Bad parm NID: 0x%08x.\r\n", static_cast<unsigned>(dwNID));
        return FALSE;
    }
    if (GetParmDataCount() == 0) {
        GetDebugObj().DiagLine("addParmToExistingDataSrc() - empty parm list");
        return FALSE;
    }
    const CParmData* pFirst = GetParmData(0);
    if (pFirst == nullptr) {
        GetDebugObj().DiagLine("addParmToExistingDataSrc() - first parm data obj is NULL.");
        return FALSE;
    }
    m_DevNIDs.Add(dwNID);
    createLogQueues(m_DevNIDs.GetSize(), kParmLogQueueCapacity);
    m_Channels.Add(new CKVParm(static_cast<int>(dwNID), static_cast<int>(dwNID), 1));
    auto pData = std::make_unique<CParmData>(pFirst->GetRingSize());
    pData->SetNID(dwNID);
    m_ParmData.Add(pData.release());
    return TRUE;
}

// ---- Interrogation

BOOL CNanoQParmSrc::interrogateDevData(CInterogateDevContext* pContext)
{
    if (GetParmDataCount() == 0) {
        GetDebugObj().DiagLine("CNanoQParmSrc::interrogateDevData() - numparm=0");
        return TRUE;
    }
    if (m_Channels.GetSize() != m_DevNIDs.GetSize()) {
        NanoQParmSrcDiagAndLog("CNanoQParmSrc::interrogateDevData() - Parm list not initialized.");
        return FALSE;
    }
    if (pContext == nullptr)
        return FALSE;
    if (!openCommChannel() && !openCommChannel()) {
        GetDebugObj().DiagLine("CNanoQParmSrc::InterrogateDevData() Fail to open communication channel.");
        return FALSE;
    }
    CStatusWndScope statusWnd(*this, pContext->m_pStatusWnd);
    BOOL bResult = FALSE;
    std::vector<float> buffer(CNanoQLink::kMaxMissionSamples);
    int nTemp = 0;
    int nHumidity = 0;
    if (ReadMatchingLogger() && DownloadMission(buffer, nTemp, nHumidity)) {
        if (nTemp == 0 && nHumidity == 0) {
            m_nLastError = PARMSRC_NO_NEW_DATA;
            SetAppAcqStatusCode(CAcqStatusServices::kNoMoreData);
        } else {
            const CNanoQConfig& config = GetNanoQConfig();
            long nStored = 0;
            bResult = StoreChannelSamples(*pContext, buffer.data(), nTemp, kTempGroup, "temp",
                                          config.m_FirstTempTime, nStored);
            if (bResult)
                bResult = StoreChannelSamples(*pContext, buffer.data() + nTemp, nHumidity, kHumidityGroup, "RH",
                                              config.m_FirstHumidityTime, nStored);
            // A storage failure keeps its code; otherwise the outcome is
            // whether anything new was stored.
            if (bResult)
                m_nLastError = nStored > 0 ? PARMSRC_OK : PARMSRC_NO_NEW_DATA;
        }
    }
    closeCommChannel();
    return bResult;
}

BOOL CNanoQParmSrc::ReadMatchingLogger()
{
    CNanoQLink::RomID romID{};
    if (!m_pComm->RdDeviceID(romID)) {
        GetDebugObj().DiagLine("InterrogateDevData(): RdDeviceID Failed!");
        return FALSE;
    }
    if (romID != GetNanoQConfig().m_RomID) {
        GetDebugObj().DiagLine("InterrogateDevData(): mismatched device ID.");
        return FALSE;
    }
    return TRUE;
}

BOOL CNanoQParmSrc::DownloadMission(std::vector<float>& buffer, int& nTemp, int& nHumidity)
{
    CNanoQConfig& config = GetNanoQConfig();
    auto download = [&]() -> BOOL {
        nTemp = 0;
        nHumidity = 0;
        if (!m_pComm->PollLogData(buffer.data(), nTemp, nHumidity, config))
            return FALSE;
        // Counts past the buffer would read outside it: a damaged download.
        return nTemp >= 0 && nHumidity >= 0 && nTemp + nHumidity <= static_cast<int>(buffer.size());
    };
    if (download())
        return TRUE;
    GetDebugObj().DiagLine("CNanoQParmSrc::InterrogateDevData() Retry pollLogData().");
    CProgressDisplay* pWnd = GetStatusWnd();
    if (pWnd != nullptr && pWnd->CheckCancel())
        return FALSE;
    return download();
}

BOOL CNanoQParmSrc::StoreChannelSamples(CInterogateDevContext& context, const float* pSamples, int nCount, int nGroup,
                                        LPCTSTR name, CTime first, long& nStored)
{
    if (nCount == 0)
        return TRUE;
    const int nChannel = FindGroup(m_DevNIDs, nGroup);
    CString text;
    if (nChannel < 0) {
        text.Format("***Error: can't find %s parameter.", name);
        GetDebugObj().DiagLine(text);
        return FALSE;
    }
    const int nParm = ParmIndexOfChannel(m_Channels, nChannel);
    if (nParm < 0) {
        text.Format("***Error: %s parameter disabled.", name);
        GetDebugObj().DiagLine(text);
        return TRUE;
    }
    const CNanoQConfig& config = GetNanoQConfig();
    const long nInterval = config.m_nLogInterval;
    if (nInterval <= 0 || config.m_MissionStartTime.GetTime() == 0)
        return TRUE;

    m_nLastError = PARMSRC_OK;
    CTime t = first;
    BOOL bOpened = FALSE;
    LONG nLastStored = 0;
    long nSkipped = 0;
    long nChannelStored = 0;
    for (int k = 0; k < nCount && m_nLastError == PARMSRC_OK; ++k, t = CTime(t.GetTime() + nInterval)) {
        if (config.m_DeviceClockTime < t) {
            GetDebugObj().DiagLine("***Error: sample timestamp > the device current time.");
            break;
        }
        if (!bOpened) {
            if (!openStorage(context.m_pDataStorage, context.m_pszProject, context.m_pDataSrc, t))
                break;
            bOpened = TRUE;
            nLastStored = context.m_pDataStorage->GetLastTime(nParm);
        }
        if (nLastStored >= t.GetTime()) {
            ++nSkipped;
            continue;
        }
        CTimeStampData sample(0, t, m_Channels.GetAt(nChannel)->ConvertValue(static_cast<double>(pSamples[k])));
        sample.SetNew();
        const BOOL bStored =
            appendSample(context.m_pDataStorage, context.m_pszProject, context.m_pDataSrc, sample, nParm);
        logAlert(context.m_pszProject, sample, nParm, context.m_pDataSrc);
        if (!bStored)
            break;
        ++nChannelStored;
        nLastStored = static_cast<LONG>(t.GetTime());
        if (CParmData* pData = GetParmData(nParm))
            pData->AddSample(sample);
    }
    if (bOpened)
        context.m_pDataStorage->CloseAll();
    GetDebugObj().DiagPrintf("Total rec=%d; skipped=%ld; stored=%d\r\n", nCount, nSkipped,
                             static_cast<int>(nChannelStored));
    nStored += nChannelStored;
    return m_nLastError != PARMSRC_STORAGE_OPEN && m_nLastError != PARMSRC_STORAGE_APPEND;
}
