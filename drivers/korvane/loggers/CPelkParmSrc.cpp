// The Pelk logger's parameter source: construction, its record, the
// channel hop by hop, the paths and record layout of an upload, and the
// host side of the derived parameters.

#include "drivers/korvane/loggers/CPelkParmSrc.h"

#include "drivers/korvane/derived/DerivedMailSender.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CPelkUploadState.h"
#include "drivers/korvane/loggers/PelkValueCodes.h"
#include "drivers/base/sampledb/CParmData.h"

#include "comm/CCommOrra.h"
#include "comm/CLoggerLogLayout.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "model/CKVParm.h"

IMPLEMENT_SERIAL(CPelkParmSrc, CKorvaneParmSrc, 1)

CPelkParmSrc::CPelkParmSrc()
{
    m_pDevConfig = new CKorvaneConfig;
}

CPelkParmSrc::~CPelkParmSrc()
{
    delete m_pDevConfig;
    m_pDevConfig = nullptr;
}

void CPelkParmSrc::Serialize(CArchive& ar)
{
    CKorvaneParmSrc::Serialize(ar);
    CKorvaneConfig* pConfig = GetKorvaneConfig();
    if (ar.IsStoring()) {
        ar << static_cast<int>(kRecordVersion);
        pConfig->Serialize(ar);
        return;
    }
    // Every version so far has the same layout.
    int nVersion = 0;
    ar >> nVersion;
    pConfig->Serialize(ar);
    createLogQueues(GetParmDataCount(), kLogQueueCapacity);
}

BOOL CPelkParmSrc::openCommChannelTo(int nHop)
{
    return m_pComm ? doOpenCommChannelTo(m_pComm.get(), nHop) : FALSE;
}

BOOL CPelkParmSrc::closeCommChannelTo(int nHop)
{
    return m_pComm ? doCloseCommChannelTo(m_pComm.get(), nHop) : FALSE;
}

BOOL CPelkParmSrc::buildDeviceParmList(const CDWordArray& nids, int nRingCapacity)
{
    return CKorvaneParmSrc::buildDeviceParmList(nids, nRingCapacity);
}

BOOL CPelkParmSrc::CheckParmLists(LPCTSTR operation) const
{
    if (m_DevNIDs.GetSize() == m_ParmRefs.GetSize())
        return TRUE;
    CString line;
    line.Format("CPelkParmSrc::%s() - Parm list not initialized.", operation);
    GetDebugObj().DiagLine(line);
    GetLogFile().Log(line);
    return FALSE;
}

// ---- Paths and record layout

CString CPelkParmSrc::GetRawFilePath() const
{
    CString name;
    name.Format("~Pelk%d.raw", static_cast<int>(GetDeviceID()));
    return MakeTempFilePath(name);
}

CString CPelkParmSrc::GetWaveBasePath() const
{
    CString name;
    name.Format("~Pelk%d_wave", static_cast<int>(GetDeviceID()));
    return MakeTempFilePath(name);
}

void CPelkParmSrc::BuildLogLayout(CLoggerLogLayout& layout) const
{
    const CKorvaneConfig* pConfig = GetKorvaneConfig();
    layout = CLoggerLogLayout();
    if (pConfig == nullptr)
        return;
    layout.nFirmware = pConfig->m_wFirmware;
    layout.nLogIntervalSec = static_cast<int>(pConfig->m_dwLogInterval);
    layout.strProjectName = pConfig->m_strSpare;
    const C420maConfigPtrArray& channels = pConfig->Get420maConfigs();
    for (int i = 0; i < channels.GetSize(); ++i) {
        const C420maConfig* pChannel = channels.GetAt(i);
        CLoggerChannelLayout channel;
        channel.nAdType = pChannel->m_nType;
        channel.nSubType = static_cast<int>(pChannel->m_dwSDI12Kind);
        const CDWordArray& nids = pChannel->GetParmIDs();
        channel.parmNIDs.assign(nids.GetData(), nids.GetData() + nids.GetSize());
        // The first two reals of the channel's program record: the
        // resolution (the working value: a packed node string's group
        // count) and the first constant (a current profiler's cell count).
        channel.fFirstSetting = pChannel->m_Scaling.dWorking;
        channel.fSecondSetting = pChannel->m_Scaling.dOutLow;
        layout.channels.push_back(std::move(channel));
    }
}

// ---- CDerivedParmHost

CParmData* CPelkParmSrc::GetDerivedInput(int i)
{
    return GetParmData(i);
}

BOOL CPelkParmSrc::IsParmInUse(int i)
{
    if (i < 0 || i >= m_ParmRefs.GetSize())
        return FALSE;
    return m_ParmRefs.GetAt(i)->GetUnitID() != 0 ? TRUE : FALSE;
}

CTime CPelkParmSrc::GetLastStoredTime(int i)
{
    if (m_pUpload == nullptr || i < 0 || i >= static_cast<int>(m_pUpload->lastStored.size()))
        return CTime(0);
    return CTime(static_cast<__time64_t>(m_pUpload->lastStored[static_cast<std::size_t>(i)]));
}

BOOL CPelkParmSrc::StoreDerivedSample(int i, CTimeStampData& sample, CTime recordTime)
{
    if (m_pUpload == nullptr)
        return FALSE;
    CPelkUploadState& state = *m_pUpload;
    state.nParmIndex = i;
    state.sample = sample;
    state.sample.SetTime(recordTime);
    // A program that computes the logger's error value passes it on as no
    // data, as a measured channel does.
    if (IsLoggerErrorValue(state.sample.GetValue()))
        state.sample.SetNoData();
    ApplyLoggingWindow(state);
    if ((state.sample.GetStatus() & ~CTimeStampData::kNew) == 0) {
        const double dValue = ConvertUnit(i, state.sample.GetValue());
        state.sample.SetValue(TranslateValue(state, i, dValue));
    }
    ApplyDisabledFlag(state);
    FinishSample(state);
    const BOOL bStored = StoreSample(state);
    sample = state.sample;
    return bStored;
}

BOOL CPelkParmSrc::SendEmail(LPCTSTR address, LPCTSTR subject, LPCTSTR body)
{
    const DerivedMailSender& sender = GetDerivedMailSender();
    if (!sender) {
        GetDebugObj().DiagLine("CPelkParmSrc::SendEmail() - No mail service.");
        return FALSE;
    }
    return sender(address, subject, body);
}
