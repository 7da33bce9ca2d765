#include "drivers/instruments/isco/CISCO6700ParmSrc.h"

#include "drivers/base/CAcqStatusServices.h"
#include "drivers/base/sampledb/CParmData.h"

#include "comm/CProgressDisplay.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CMyArrays.h"
#include "core/CTimeStampData.h"
#include "core/RecordSerialize.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "model/CCreateDevContext.h"
#include "model/CKVParm.h"
#include "model/CPCLogSetting.h"
#include "platform/win/WinUser.h"

IMPLEMENT_SERIAL(CISCO6700ParmSrc, CBaseParmSrc, 1)

namespace {

constexpr int kFirstWithBottle = 2;
constexpr int kISCO6700FirstWithConfig = 3;
constexpr int kFirstWithSpareDouble = 4;
constexpr int kFirstWithLastValid = 5;

constexpr double kISCONoReading = -9999999.0;
constexpr DWORD kISCOBottleNID = 0x00470000;
// A poll whose channel would not open tries again after this pause.
constexpr DWORD kISCOPollReopenMs = 590;

void ISCODiagAndLog(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
    GetLogFile().Log(text);
}

} // namespace

CISCO6700ParmSrc::CISCO6700ParmSrc()
{
    m_FlowIndexes.fill(-1);
}

CISCO6700ParmSrc::~CISCO6700ParmSrc()
{
    CloseFlowFiles();
    if (GetLink() != nullptr && GetLink()->IsOpen())
        closeCommChannel();
}

void CISCO6700ParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    const int nVersion = SerializeRecordVersion(ar, kRecordVersion);
    m_Map.Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_dLastBottle;
        GetConfig().Serialize(ar);
        for (int nIndex : m_FlowIndexes)
            ar << nIndex;
        ar << 0.0;
        for (double dValue : m_LastValidValues)
            ar << dValue;
        return;
    }
    if (nVersion >= kFirstWithBottle)
        ar >> m_dLastBottle;
    if (nVersion >= kISCO6700FirstWithConfig) {
        GetConfig().Serialize(ar);
        for (int& nIndex : m_FlowIndexes)
            ar >> nIndex;
    }
    if (nVersion >= kFirstWithSpareDouble) {
        double dSpare = 0.0;
        ar >> dSpare;
    }
    if (nVersion >= kFirstWithLastValid) {
        for (double& dValue : m_LastValidValues)
            ar >> dValue;
    }
    createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}

// ---- channel

// The binary dialogue needs the instrument awake and in conversation; a
// first attempt that fails is tried once more unless the user gave up.
BOOL CISCO6700ParmSrc::openCommChannel()
{
    CCommISCO6700* pLink = GetLink();
    pLink->ResetProgressCancel();
    if (!doOpenCommChannel(pLink))
        return FALSE;
    if (pLink->IsUserCancelled()) {
        pLink->ResetProgressCancel();
        doCloseCommChannel(pLink);
        return FALSE;
    }
    BOOL bAwake = pLink->Connect();
    if (!bAwake && !pLink->IsUserCancelled())
        bAwake = pLink->Connect();
    if (bAwake)
        return TRUE;
    closeCommChannel();
    GetDebugObj().DiagLine("Unable to wake the 67xx/42xx.");
    return FALSE;
}

BOOL CISCO6700ParmSrc::closeCommChannel()
{
    GetLink()->EndConversation();
    return doCloseCommChannel(GetLink());
}

BOOL CISCO6700ParmSrc::initializeIODevice()
{
    return InitializeLink("CISCO6700ParmSrc::initializeIODevice() - NULL PORT.");
}

BOOL CISCO6700ParmSrc::OpenChannelTwice()
{
    return doOpenCommChannel(GetLink()) || doOpenCommChannel(GetLink());
}

// ---- parameters and detection

BOOL CISCO6700ParmSrc::buildDeviceParmList(const CDWordArray& nids, int nRingCapacity)
{
    return m_Map.buildDeviceParmList(nids, nRingCapacity, m_ParmData);
}

BOOL CISCO6700ParmSrc::detectDevicePresent()
{
    if (GetLink() == nullptr) {
        GetDebugObj().DebugMsgBox("CISCO6700ParmSrc::detectDevicePresent() - NULL PORT.");
        return FALSE;
    }
    if (!OpenChannelTwice())
        return FALSE;
    CString model, hardware, software, id;
    const BOOL bResult = GetLink()->GetIdentity(model, hardware, software, id);
    closeCommChannel();
    return bResult;
}

BOOL CISCO6700ParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    if (GetLink() == nullptr) {
        GetDebugObj().DiagLine("CISCO6700ParmSrc::detectDeviceParmList() - NULL PORT.");
        return FALSE;
    }
    if (pContext == nullptr) {
        GetDebugObj().DiagLine("CISCO6700ParmSrc::detectDeviceParmList() - NULL CreateDevContext arg.");
        return FALSE;
    }
    const auto* pOptions = dynamic_cast<const CPCLogSetting*>(pContext->m_pDevConfig);
    CISCOConfig& config = GetConfig();
    if (pOptions != nullptr && pOptions->m_bLogToPC) {
        config.SetLoggerAttached(TRUE);
        config.SetLogToPCInterval(pOptions->m_nLogInterval);
        return detectFieldParmList(nids, pContext);
    }
    config.SetLoggerAttached(FALSE);
    config.m_dLevelOffset = pOptions != nullptr ? pOptions->m_dLevelOffset : 0.0;
    return detectMemoryParmList(nids, pContext);
}

void CISCO6700ParmSrc::AddDetectedNIDs(const CDWordArray& nids, CCreateDevContext* pContext)
{
    for (int i = 0; i < nids.GetSize(); ++i) {
        auto* pProp = new CParmProp;
        pProp->m_dwNID = nids.GetAt(i);
        pProp->m_bSelected = 1;
        pContext->m_ParmProps.Add(pProp);
    }
}

BOOL CISCO6700ParmSrc::detectMemoryParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    DeleteFlowFiles();
    CCommISCO6700* pLink = GetLink();
    pLink->ResetProgressCancel();
    if (!openCommChannel() && !openCommChannel()) {
        GetDebugObj().DiagLine("CISCO6700ParmSrc::detectDeviceParmList() - Fail opening connection.");
        return FALSE;
    }
    BOOL bResult = pLink->RdDeviceStatus(GetConfig());
    closeCommChannel();
    if (!bResult)
        GetShellServices().MessageBox("FAIL reading device configuration.", MB_OK);
    else
        bResult = BuildPartitionNIDList(nids, GetConfig());
    CDWordArray empty;
    if (bResult) {
        AddDetectedNIDs(nids, pContext);
        m_Map.SetDeviceNIDs(nids);
    } else {
        m_Map.SetDeviceNIDs(empty);
    }
    m_Map.m_ParmRefs.DeleteAll();
    return bResult;
}

BOOL CISCO6700ParmSrc::detectFieldParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    if (!OpenChannelTwice()) {
        GetDebugObj().DiagLine("CISCO6700ParmSrc::detectDeviceParmList() - Fail opening connection.");
        return FALSE;
    }
    nids.RemoveAll();
    const BOOL bResult = GetLink()->RdParmIDs(nids) && nids.GetSize() <= kMaxCurrentValues;
    if (bResult) {
        AddDetectedNIDs(nids, pContext);
        m_Map.SetDeviceNIDs(nids);
    } else {
        GetShellServices().MessageBox("FAIL detecting device parameters.", MB_OK);
        CDWordArray empty;
        m_Map.SetDeviceNIDs(empty);
    }
    m_Map.m_ParmRefs.DeleteAll();
    doCloseCommChannel(GetLink());
    return bResult;
}

BOOL CISCO6700ParmSrc::BuildPartitionNIDList(CDWordArray& nids, CISCOConfig& config)
{
    nids.RemoveAll();
    const int nCount = config.GetPartitionCount();
    GetDebugObj().DiagPrintf("Num partition=%d.  Parsing partition...\r\n", nCount);
    // The retry flags and the parameter list hold one entry per partition;
    // a count past them is not an instrument this source can keep.
    if (nCount > kMaxPartitions) {
        CString text;
        text.Format("Too many memory partitions: %d (at most %d).", nCount, kMaxPartitions);
        GetShellServices().MessageBox(text, MB_OK);
        return FALSE;
    }
    BOOL bLevelSeen = FALSE;
    for (int i = 0; i < nCount; ++i) {
        const CISCOPartition& partition = *config.GetPartition(i);
        const CString description = partition.GetDescription();
        GetDebugObj().DiagPrintf(
            "Parition no%d: Name:'%s';LogType:%d; MemSize:%d; DataWidth:%d; LogIntvSec:%d\r\n", i,
            description.GetString(), partition.GetLogType(), partition.GetMemorySize(), partition.GetDataWidth(),
            partition.GetLogIntervalSec());
        DWORD dwNID = config.NIDFromDescription(description);
        // Every generic NID is refused: the run's counter would otherwise
        // let an unknown partition through whenever another came first.
        if ((dwNID & 0xFFFF0000) == CISCOConfig::kGenericNID) {
            CString text;
            text.Format("Unrecognized memory partition description: '%s'.", description.GetString());
            GetShellServices().MessageBox(text, MB_OK);
            return FALSE;
        }
        if (dwNID == CISCOConfig::kLevelNID) {
            if (bLevelSeen)
                dwNID = CISCOConfig::kLevel2NID;
            bLevelSeen = TRUE;
        }
        nids.Add(dwNID);
    }
    if (nids.GetSize() == 1 && nids.GetAt(0) == CISCOConfig::kSampleEventNID)
        GetDebugObj().DebugMsgBox("CISCO6700ParmSrc::logged event only.\r\n");
    SetupFlowParms(nids);
    return TRUE;
}

// ---- current values

BOOL CISCO6700ParmSrc::ReadCurrentValues(LPCTSTR parseErrorText)
{
    const int nCount = GetLink()->RdParmValues(m_CurrentValues.data(), kMaxCurrentValues);
    if (nCount == m_Map.m_DevNIDs.GetSize() && nCount >= 0)
        return TRUE;
    GetDebugObj().DebugMsgBox(parseErrorText);
    GetDebugObj().DiagLine(parseErrorText);
    return FALSE;
}

// A bottle field logs whether the sampler filled a bottle since the last
// reading, not the bottle number itself.
void CISCO6700ParmSrc::MakeCurrentSample(int nField, CTime time, CTimeStampData& sample)
{
    const double dReading = m_CurrentValues[static_cast<size_t>(nField)];
    double dValue = 0.0;
    if (m_Map.m_DevNIDs.GetAt(nField) == kISCOBottleNID) {
        dValue = dReading != m_dLastBottle ? 1.0 : 0.0;
        m_dLastBottle = dReading;
    } else {
        dValue = dReading == kISCONoReading ? kISCONoReading : m_Map.m_ParmRefs.GetAt(nField)->ConvertValue(dReading);
    }
    sample.SetStatus(0);
    sample.Set(time, dValue);
    if (dValue == kISCONoReading)
        sample.SetNoData();
}

BOOL CISCO6700ParmSrc::PollNLogDevData(CInterogateDevContext* pContext)
{
    if (GetParmDataCount() == 0) {
        GetDebugObj().DiagLine("CISCO6700ParmSrc::pollNLogDevData() - numparm=0");
        return TRUE;
    }
    if (!m_Map.IsPairingComplete()) {
        ISCODiagAndLog("CISCO6700ParmSrc::pollNLogDevData() - Parm list not initialized.");
        return FALSE;
    }
    if (pContext == nullptr)
        return FALSE;
    CCommISCO6700* pLink = GetLink();
    BOOL bOpen = doOpenCommChannel(pLink);
    if (!bOpen && !pLink->IsUserCancelled() && SleepWithMessages(kISCOPollReopenMs))
        bOpen = doOpenCommChannel(pLink);
    if (!bOpen) {
        GetLogFile().Log("CISCO6700ParmSrc::pollNLogDevData() - Fail to open communication channel.");
        GetDebugObj().DiagLine("CISCO6700ParmSrc::pollNLogDevData() - Fail to open communication channel.");
        return FALSE;
    }
    if (pLink->IsUserCancelled()) {
        closeCommChannel();
        return FALSE;
    }
    if (!ReadCurrentValues("CISCO6700ParmSrc::RdDeviceParmData() -  Error parsing data.")) {
        closeCommChannel();
        return FALSE;
    }
    CTimeStampDataArray samples;
    samples.Allocate(std::min(GetParmDataCount(), kMaxPolledParms));
    int nUsed = 0;
    for (int j = 0; j < m_Map.m_DevNIDs.GetSize() && nUsed < samples.GetSize(); ++j) {
        if (!m_Map.IsEntryInUse(j))
            continue;
        CTimeStampData& sample = *samples.GetAt(nUsed);
        MakeCurrentSample(j, pContext->m_SampleTime, sample);
        if (CParmData* pData = GetParmData(nUsed))
            pData->AddSample(sample);
        ++nUsed;
    }
    BOOL bResult = TRUE;
    if (pContext->IsPollNLog())
        bResult = logSampleSet(pContext, samples);
    doCloseCommChannel(pLink);
    return bResult;
}

BOOL CISCO6700ParmSrc::RdDeviceParmData(CTime* pFrom)
{
    if (GetParmDataCount() == 0)
        return TRUE;
    if (!m_Map.IsPairingComplete()) {
        GetDebugObj().DebugMsgBox("CISCO6700ParmSrc::RdDeviceParmData() -  Parm list not initialized.");
        return FALSE;
    }
    if (!OpenChannelTwice())
        return FALSE;
    if (!ReadCurrentValues("CISCO6700ParmSrc::RdDeviceParmData() -  Error parsing data.")) {
        closeCommChannel();
        return FALSE;
    }
    const CTime time = pFrom != nullptr ? pFrom[0] : CTime::GetCurrentTime();
    int nUsed = 0;
    for (int j = 0; j < m_Map.m_DevNIDs.GetSize(); ++j) {
        if (!m_Map.IsEntryInUse(j))
            continue;
        CTimeStampData sample;
        MakeCurrentSample(j, time, sample);
        if (CParmData* pData = GetParmData(nUsed))
            pData->AppendSample(sample, TRUE);
        ++nUsed;
    }
    closeCommChannel();
    return TRUE;
}

BOOL CISCO6700ParmSrc::rdDeviceParmLogData(CTime* pFrom, int /*nLogInterval*/, int nArg3,
                                           const ScheduledReadArg* /*pArg*/)
{
    if (!GetConfig().IsNotLoggerAttached())
        return RdDeviceParmData(pFrom);
    return rdMemoryLogData(pFrom, nArg3);
}

BOOL CISCO6700ParmSrc::grabSample(int nBottle, int nVolume, CCommISCO6700* pLink)
{
    if (GetLink() == nullptr) {
        GetDebugObj().DebugMsgBox("CISCO6700ParmSrc::grabSample() - NULL PORT.");
        return FALSE;
    }
    const BOOL bOwnChannel = pLink == nullptr;
    if (bOwnChannel) {
        pLink = GetLink();
        if (!OpenChannelTwice())
            return FALSE;
    }
    CString reply;
    const BOOL bResult = pLink->GrabSample(reply, nBottle, nVolume);
    if (bOwnChannel)
        doCloseCommChannel(pLink);
    return bResult;
}
