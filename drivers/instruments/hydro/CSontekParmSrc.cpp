#include "drivers/instruments/hydro/CSontekParmSrc.h"

#include "drivers/instruments/hydro/SontekRecordReader.h"
#include "drivers/base/CAcqStatusServices.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/RecordSerialize.h"
#include "core/ShellServices.h"
#include "protocols/CSontekSample.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

IMPLEMENT_SERIAL(CSontekConfig, CBaseDevConfig, 1)
IMPLEMENT_SERIAL(CSontekParmSrc, CBaseParmSrc, 1)
IMPLEMENT_SERIAL(CSontekADVParmSrc, CSontekParmSrc, 1)
IMPLEMENT_SERIAL(CSontekSWParmSrc, CSontekParmSrc, 1)

namespace {

constexpr int kFirstWithOptions = 2;

} // namespace

// ---- records

void CSontekConfig::Serialize(CArchive& ar)
{
    const int nVersion = SerializeRecordVersion(ar, kRecordVersion);
    int* const intervals[] = {&m_nLogInterval, &m_nAvgInterval};
    int* const options[] = {&m_nSpare1,           &m_nSpare2, &m_bCTDInstalled,        &m_nSpare3,
                            &m_bCompassInstalled, &m_nSpare4, &m_bTempSensorInstalled, &m_bFlowEquation,
                            &m_nBeams};
    auto serialize = [&ar](int* pField) {
        if (ar.IsStoring())
            ar << *pField;
        else
            ar >> *pField;
    };
    for (int* pField : intervals)
        serialize(pField);
    if (ar.IsStoring() || nVersion >= kFirstWithOptions) {
        for (int* pField : options)
            serialize(pField);
    }
}

CSontekParmSrc::CSontekParmSrc() = default;

CSontekParmSrc::~CSontekParmSrc() = default;

void CSontekParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion); // one layout so far
    m_Map.Serialize(ar);
    GetConfig().Serialize(ar);
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kLogQueueCapacity);
}

void CSontekADVParmSrc::Serialize(CArchive& ar)
{
    CSontekParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion);
}

void CSontekSWParmSrc::Serialize(CArchive& ar)
{
    CSontekParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion);
}

// ---- the channel

BOOL CSontekParmSrc::openCommChannel()
{
    if (!CLinkedInstrumentParmSrc::openCommChannel())
        return FALSE;
    // A route through one of our loggers would close the meter's port
    // between the steps of a long download.
    GetLink()->SetPortAutoCloseTimer(kPortAutoCloseSec);
    return TRUE;
}

BOOL CSontekParmSrc::initializeIODevice()
{
    return InitializeLink("CSontekParmSrc::initializeIODevice() - NULL PORT.");
}

void CSontekParmSrc::Diag(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
}

BOOL CSontekParmSrc::OpenChannelTwice()
{
    return openCommChannel() || openCommChannel();
}

CString CSontekParmSrc::GetTempDataPath() const
{
    CString name;
    name.Format("~SontekData%d.arb", static_cast<int>(GetDeviceID() & 0xFFFF));
    return MakeTempFilePath(name);
}

BOOL CSontekParmSrc::RemoveTempFile(const CString& path) const
{
    std::error_code ec;
    std::filesystem::remove(path.GetString(), ec);
    return !std::filesystem::exists(path.GetString(), ec);
}

// ---- the deployment grid

time_t NextSontekDeploymentStart(time_t earliest, int nLogInterval)
{
    if (nLogInterval < 1)
        return earliest;
    struct tm local {};
    localtime_r(&earliest, &local);
    const time_t sinceMidnight = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    const time_t midnight = mktime(&local);
    const time_t offset = nLogInterval * (sinceMidnight / nLogInterval + 1);
    return midnight + offset;
}

// ---- the guards of the reads

BOOL CSontekParmSrc::CheckParmList(LPCTSTR notInitializedText, int nOutputs, BOOL& bResult) const
{
    bResult = TRUE;
    if (GetParmDataCount() == 0)
        return FALSE;
    if (m_Map.IsPairingComplete())
        return TRUE;
    if (nOutputs & kToDebugBox)
        GetDebugObj().DebugMsgBoxText(notInitializedText);
    if (nOutputs & kToDiag)
        GetDebugObj().DiagLine(notInitializedText);
    if (nOutputs & kToLogFile)
        GetLogFile().Log(notInitializedText);
    bResult = FALSE;
    return FALSE;
}

BOOL CSontekParmSrc::CheckReadStart(LPCTSTR operation, time_t last, int nOffset, time_t& start) const
{
    start = std::max(last, kEarliestLogTime) + nOffset;
    const time_t now = CTime::GetCurrentTime().GetTime();
    if (start <= now)
        return TRUE;
    CString text;
    text.Format("%s -  Last sample time stamp '%s' is larger than time stamp of the last data in the device logged "
                "memory '%s'.",
                operation, CTime(start).Format("%x %X").GetString(), CTime(now).Format("%x %X").GetString());
    GetDebugObj().DiagLine(text);
    GetLogFile().Log(text);
    SetAppAcqStatusCode(CAcqStatusServices::kNoMoreTimeStampData);
    return FALSE;
}

// ---- the values of a record

const CTimeStampData* CSontekParmSrc::RecordValue(CSontekSample& record, int nEntry)
{
    return record.GetValue(static_cast<UINT>(nEntry));
}

void CSontekParmSrc::MakeEntryValue(const CTimeStampData& raw, int nEntry, CTimeStampData& sample) const
{
    sample = raw;
    if (!raw.IsNoData())
        m_Map.MakeEntrySample(nEntry, raw.GetValue(), raw.GetTime(), sample);
    sample.SetNew();
}

std::unique_ptr<CSontekRecordReader> CSontekParmSrc::OpenRecordReader(const CString& path)
{
    return OpenSontekSampleFile(path, m_nModel);
}
