#include "drivers/korvane/smartsensors/CKorvaneCDOMParmSrc.h"

#include "drivers/base/ParmSrcRecord.h"
#include "drivers/base/sampledb/CParmData.h"
#include "drivers/korvane/smartsensors/StandaloneChannels.h"
#include "drivers/korvane/smartsensors/StandaloneLinks.h"

#include "comm/CProgressDisplay.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CWaitCursor.h"
#include "core/SleepWithMessages.h"
#include "model/CCreateDevContext.h"
#include "model/CKVParm.h"
#include "model/CParmNID.h"
#include "platform/afx/CArchive.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

IMPLEMENT_SERIAL(CKorvaneCDOMConfig, CBaseDevConfig, 1)
IMPLEMENT_SERIAL(CKorvaneCDOMParmSrc, CBaseParmSrc, 1)

namespace {

// Channel 0 and the first of the ten consecutive groups of channels 1-10.
constexpr int kFirstChannelGroup = 500;
constexpr int kSpectralGroupBase = 1097;
// A poll whose channel would not open tries once more after this pause.
constexpr DWORD kPollRetryOpenMs = 590;
constexpr double kNoReading = -9999999.0;

void KorvaneCDOMParmSrcDiagAndLog(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
    GetLogFile().Log(text);
}

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

BOOL ParseField(const std::string& field, float& value)
{
    const std::string text = Trimmed(field);
    if (text.empty())
        return FALSE;
    errno = 0;
    char* pEnd = nullptr;
    const double dValue = std::strtod(text.c_str(), &pEnd);
    if (pEnd != text.c_str() + text.size() || !std::isfinite(dValue))
        return FALSE;
    value = static_cast<float>(dValue);
    return std::isfinite(value) ? TRUE : FALSE;
}

} // namespace

BOOL ParseCDOMValueLine(const CString& line, std::vector<float>& values)
{
    values.clear();
    std::string text(line.GetString());
    const auto end = text.find_first_of("\r\n");
    if (end == std::string::npos)
        return FALSE;
    text.erase(end);
    std::size_t start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        float value = 0.0f;
        if (!ParseField(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start), value)) {
            values.clear();
            return FALSE;
        }
        values.push_back(value);
        if (comma == std::string::npos)
            return TRUE;
        start = comma + 1;
    }
}

void CKorvaneCDOMConfig::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_bValid << m_nLogInterval;
        return;
    }
    int nVersion = 0;
    int bValid = 0;
    int nLogInterval = 0;
    ar >> nVersion >> bValid >> nLogInterval;
    m_bValid = bValid;
    m_nLogInterval = nLogInterval;
}

CKorvaneCDOMParmSrc::CKorvaneCDOMParmSrc() : m_pComm(MakeKorvaneCDOMLink())
{
    m_pDevConfig = new CKorvaneCDOMConfig;
}

CKorvaneCDOMParmSrc::~CKorvaneCDOMParmSrc()
{
    if (m_pComm && m_pComm->IsOpen())
        m_pComm->Close();
    delete m_pDevConfig;
    m_pDevConfig = nullptr;
}

CKorvaneCDOMConfig& CKorvaneCDOMParmSrc::GetCDOMConfig() const
{
    return *static_cast<CKorvaneCDOMConfig*>(m_pDevConfig);
}

void CKorvaneCDOMParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion); // every version has the same layout
    m_DevNIDs.Serialize(ar);
    m_Channels.Serialize(ar);
    GetCDOMConfig().Serialize(ar);
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}

BOOL CKorvaneCDOMParmSrc::openCommChannel()
{
    return doOpenCommChannel(m_pComm.get());
}

BOOL CKorvaneCDOMParmSrc::closeCommChannel()
{
    return doCloseCommChannel(m_pComm.get());
}

BOOL CKorvaneCDOMParmSrc::isCommChannelOpen()
{
    return isCommOpen(m_pComm.get());
}

CCommBase* CKorvaneCDOMParmSrc::getComm()
{
    return m_pComm.get();
}

BOOL CKorvaneCDOMParmSrc::initializeIODevice()
{
    if (!m_pComm) {
        GetDebugObj().DebugMsgBox("CKorvaneCDOMParmSrc::initializeIODevice() - NULL PORT.");
        return FALSE;
    }
    m_pComm->CopyPortInfo(m_PortInfo);
    return TRUE;
}

void CKorvaneCDOMParmSrc::GetChannelNIDs(CDWordArray& nids)
{
    nids.RemoveAll();
    nids.Add(MakeParmNID(kFirstChannelGroup, 0));
    for (int k = 1; k < kChannelCount; ++k)
        nids.Add(MakeParmNID(kSpectralGroupBase + k, 0));
}

BOOL CKorvaneCDOMParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    CWaitCursor wait;
    if (pContext != nullptr)
        pContext->m_ParmProps.RemoveAll();
    if (!m_pComm || m_pDevConfig == nullptr) {
        GetDebugObj().DebugMsgBox("CKorvaneCDOMParmSrc::detectDeviceParmList() - NULL PORT.");
        return FALSE;
    }
    GetChannelNIDs(nids);
    GetCDOMConfig().SetConfigValid(TRUE);
    if (pContext != nullptr)
        buildParmPropList(pContext->m_ParmProps, nids);
    m_DevNIDs.CDWordArray::Copy(nids);
    GetCDOMConfig().SetLoggerAttached(TRUE);
    createLogQueues(m_DevNIDs.GetSize(), kParmLogQueueCapacity);
    m_Channels.DeleteAll();
    return TRUE;
}

BOOL CKorvaneCDOMParmSrc::buildDeviceParmList(const CDWordArray& nids, int nRingCapacity)
{
    return BuildChannelParmList(m_DevNIDs, nids, nRingCapacity, m_Channels, m_ParmData);
}

int CKorvaneCDOMParmSrc::getParmNIDList(CDWordArray& nids)
{
    return ChannelNIDs(m_Channels, nids);
}

int CKorvaneCDOMParmSrc::getParmUnitList(CWordArray& units)
{
    return ChannelUnits(m_Channels, units);
}

BOOL CKorvaneCDOMParmSrc::PollNLogDevData(CInterogateDevContext* pContext)
{
    if (GetParmDataCount() == 0) {
        GetDebugObj().DiagLine("::pollNLogDevData() - numparm=0");
        return TRUE;
    }
    if (m_Channels.GetSize() != m_DevNIDs.GetSize()) {
        KorvaneCDOMParmSrcDiagAndLog("::pollNLogDevData() - Parm list not initialized.");
        return FALSE;
    }
    if (pContext == nullptr || !m_pComm)
        return FALSE;

    BOOL bOpen = openCommChannel();
    if (!bOpen) {
        CProgressDisplay* pWnd = GetStatusWnd();
        const BOOL bCancelled = pWnd != nullptr && pWnd->CheckCancel();
        if (!bCancelled && SleepWithMessages(kPollRetryOpenMs))
            bOpen = openCommChannel();
    }
    if (!bOpen) {
        KorvaneCDOMParmSrcDiagAndLog("::pollNLogDevData() - Fail to open communication channel.");
        return FALSE;
    }

    CString line;
    std::vector<float> values;
    BOOL bResult = m_pComm->ReadValueLine(line, GetCDOMConfig()) && ParseCDOMValueLine(line, values) &&
                   static_cast<int>(values.size()) == m_DevNIDs.GetSize();
    if (!bResult) {
        GetDebugObj().DebugMsgBox("::pollNLogDevData() -  Error parsing data.");
        GetDebugObj().DiagLine("::pollNLogDevData() -  Error parsing data.");
    } else {
        CTimeStampDataArray samples;
        MakeSamples(values, *pContext, samples);
        // A set that cannot be stored fails the poll: the last error says
        // why.
        if (pContext->IsPollNLog())
            bResult = logSampleSet(pContext, samples);
    }
    closeCommChannel();
    return bResult;
}

void CKorvaneCDOMParmSrc::MakeSamples(const std::vector<float>& values, const CInterogateDevContext& context,
                                      CTimeStampDataArray& samples)
{
    samples.Allocate(GetParmDataCount());
    for (int i = 0; i < m_Channels.GetSize(); ++i) {
        const int nParm = ParmIndexOfChannel(m_Channels, i);
        if (nParm < 0 || nParm >= samples.GetSize())
            continue;
        const double dValue = m_Channels.GetAt(i)->ConvertValue(static_cast<double>(values[static_cast<size_t>(i)]));
        CTimeStampData& sample = *samples.GetAt(nParm);
        sample.SetStatus(0);
        sample.Set(context.m_SampleTime, dValue);
        if (dValue == kNoReading)
            sample.SetNoData();
        if (CParmData* pData = GetParmData(nParm))
            pData->AddSample(sample);
    }
}
