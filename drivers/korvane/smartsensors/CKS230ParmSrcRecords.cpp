// Reading a KS230 string's log: the upload of the logger's string records
// into a raw file, and the records into samples of the string's sensors
// (in position order), the sonar depth and the battery: stored by the
// interrogation, queued by the scheduled read.

#include "drivers/korvane/smartsensors/CKS230ParmSrc.h"

#include "drivers/base/CStatusWndScope.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/base/sampledb/CDataSrcLogView.h"
#include "drivers/base/sampledb/CParmData.h"
#include "drivers/base/sampledb/CSampleLogStorage.h"
#include "drivers/base/sampledb/CSampleSetOutputs.h"

#include "comm/CCommOrra.h"
#include "comm/CProgressDisplay.h"
#include "comm/LoggedValueScaling.h"
#include "comm/LoggerWallClock.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/SleepWithMessages.h"
#include "model/CCreateDevContext.h"
#include "model/CKS230Profile.h"
#include "model/CKVParm.h"
#include "platform/win/WinFiles.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kRecordTimeSize = 4;
// A logger that had nothing is asked once more after up to 15 waits.
constexpr int kEmptyUploadWaits = 15;
constexpr DWORD kEmptyUploadWaitMs = 1000;
// A sensor lies about 3 ft apart from the next: position j is j x 3 deep.
constexpr double kSensorSpacing = 3.0;
// The sonar value when the record carries none: below every sensor.
constexpr float kNoSonarDepth = 1000000.0f;
// Skipped values are reported at the first and every hundredth after.
constexpr long kSkipReportEvery = 100;

struct KS230ParmSrcRecordsFileCloser {
    void operator()(std::FILE* pFile) const { std::fclose(pFile); }
};
using KS230ParmSrcRecordsFilePtr = std::unique_ptr<std::FILE, KS230ParmSrcRecordsFileCloser>;

void KS230ParmSrcRecordsDiag(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
}

void KS230ParmSrcRecordsDiagAndLog(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
    GetLogFile().Log(text);
}

DWORD LittleEndian(const BYTE* p, int nBytes)
{
    DWORD value = 0;
    for (int i = nBytes - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

} // namespace

// Where each value of a record lies: one field per device NID, in device
// list order, each as wide as the logger logs that NID.
struct CKS230ParmSrc::CRecordLayout {
    std::vector<int> offsets;
    std::vector<int> widths;
    int nSize = kRecordTimeSize;

    explicit CRecordLayout(const CDWordArray& nids)
    {
        for (int i = 0; i < nids.GetSize(); ++i) {
            const int nWidth = ValueSizeOfNID(nids.GetAt(i), -1);
            offsets.push_back(nSize);
            widths.push_back(nWidth);
            nSize += nWidth;
        }
    }

    // The field's raw value; a field wider than 32 bits gives its low bits.
    DWORD Field(const BYTE* pRecord, int k) const
    {
        const int nWidth = widths[static_cast<size_t>(k)];
        return LittleEndian(pRecord + offsets[static_cast<size_t>(k)], nWidth < 4 ? nWidth : 4);
    }
};

namespace {

// The sonar depth a record carries: the field's bytes over the first bytes
// of a float that holds "no depth".
float SonarDepth(const BYTE* pRecord, int nOffset, int nWidth)
{
    float fDepth = kNoSonarDepth;
    if (nOffset >= 0)
        std::memcpy(&fDepth, pRecord + nOffset, static_cast<size_t>(nWidth < 4 ? nWidth : 4));
    return fDepth;
}

} // namespace

// ---------------------------------------------------------------- interrogation

BOOL CKS230ParmSrc::interrogateDevData(CInterogateDevContext* pContext)
{
    if (GetParmDataCount() == 0) {
        KS230ParmSrcRecordsDiag("::interrogateDevData() - numparm=0");
        return TRUE;
    }
    if (m_DevNIDs.GetSize() != m_ParmRefs.GetSize()) {
        KS230ParmSrcRecordsDiagAndLog("::interrogateDevData() - Parm list not initialized.");
        return FALSE;
    }
    if (pContext == nullptr || !m_pComm)
        return FALSE;

    const CTime startTime = resumeTime(pContext->m_pDataStorage) + CTimeSpan(kInterrogationStartSec);
    const CString rawPath = GetRawFilePath();
    if (FileExists(rawPath) && !DeleteFile(rawPath))
        GetDebugObj().DiagPrintf("Fail removing temp data file: %s\r\n", static_cast<LPCTSTR>(rawPath));

    CStatusWndScope statusScope(*this, pContext->m_pStatusWnd);
    copyPortInfoToComm(m_pComm.get());
    if (!OpenChannelWithRetry(kUploadOpenRetryMs, TRUE)) {
        GetLogFile().Log(kProfile.interrogationOpenFailText);
        return FALSE;
    }
    const int nUploaded = uploadLog(rawPath, startTime);
    closeCommChannel();
    if (!FileExists(rawPath) || nUploaded < 1 || m_pComm->IsUserCancelled())
        return FALSE;
    if (!parseStringRecords(*pContext, rawPath))
        return m_nLastError == PARMSRC_OK ? TRUE : FALSE;
    return TRUE;
}

CTime CKS230ParmSrc::resumeTime(const CSampleLogStorage* pStorage) const
{
    // The oldest of the newest stored times of the parameters in use: a
    // record stored in part is read again for the values it missed.
    LONG nResume = 0;
    for (int i = 0; pStorage != nullptr && i < m_ParmRefs.GetSize(); ++i) {
        const LONG nLast = pStorage->GetLastTime(i);
        if (!HasUnitID(i) || nLast < kEarliestHeldTime)
            continue;
        if (nResume == 0 || nLast < nResume)
            nResume = nLast;
    }
    return FloorHeldTime(CTime(static_cast<__time64_t>(nResume)));
}

int CKS230ParmSrc::uploadLog(const CString& rawPath, CTime startTime)
{
    std::vector<DWORD> nids;
    for (int i = 0; i < m_DevNIDs.GetSize(); ++i)
        nids.push_back(m_DevNIDs.GetAt(i));
    const int nSkipSec = static_cast<int>(GetKorvaneConfig()->m_dwLogInterval);
    const int nAddress = DeviceAddress();
    const int nKind = kProfile.nInterrogationKind;
    int nUploaded = m_pComm->PollOrraLogData(rawPath, nAddress, startTime, nKind, nSkipSec, &nids);
    if (nUploaded >= 1)
        return nUploaded;
    for (int i = 0; i < kEmptyUploadWaits && !m_pComm->IsUserCancelled(); ++i) {
        if (!SleepWithMessages(kEmptyUploadWaitMs))
            return nUploaded;
    }
    if (m_pComm->IsUserCancelled())
        return nUploaded;
    return m_pComm->PollOrraLogData(rawPath, nAddress, startTime, nKind, nSkipSec, &nids);
}

// ---------------------------------------------------------------- scheduled read

BOOL CKS230ParmSrc::rdDeviceParmLogData(CTime* pTimes, int nSpare, int nContinueOnly, const ScheduledReadArg* pArg)
{
    if (!GetKorvaneConfig()->IsNotLoggerAttached())
        return rdDeviceParmRTData(pTimes);
    return uploadStandaloneLog(pTimes, nSpare, nContinueOnly, pArg);
}

BOOL CKS230ParmSrc::uploadStandaloneLog(CTime* pTimes, int nSpare, int nContinueOnly, const ScheduledReadArg* pArg)
{
    // Positions that do not make the string would queue two sensors into
    // one parameter: nothing is read, and the records stay on the logger.
    std::vector<int> parmOf;
    if (GetParmDataCount() > 0 && !ParmListsDiffer() && !buildParmOrder(parmOf, "rdDeviceParmLogData")) {
        m_nLastError = PARMSRC_BAD_STRING_LAYOUT;
        return FALSE;
    }
    return COrraParmSrc::rdDeviceParmLogData(pTimes, nSpare, nContinueOnly, pArg);
}

BOOL CKS230ParmSrc::UsesRawFile() const
{
    return TRUE;
}

int CKS230ParmSrc::fieldOfParm(int j) const
{
    const CKS230SensorCfgArray& sensors = GetKorvaneConfig()->m_KS230Sensors;
    for (int k = 0; k < sensors.GetSize() && j < sensors.GetSize(); ++k) {
        if (sensors.GetAt(k)->m_nPosition == j)
            return k;
    }
    return j;
}

double CKS230ParmSrc::DecodeRecordValue(int nParm, const BYTE* pRecord, int nRecordSize) const
{
    const CRecordLayout layout(m_DevNIDs);
    const int k = fieldOfParm(nParm);
    if (k < 0 || k >= static_cast<int>(layout.offsets.size()) || layout.nSize > nRecordSize)
        return kNoData;
    return fieldValue(k, nParm, layout.Field(pRecord, k));
}

void CKS230ParmSrc::locateSonarField(int& nOffset, int& nWidth) const
{
    nOffset = -1;
    nWidth = 0;
    const CKorvaneConfig& config = *GetKorvaneConfig();
    if (config.m_dwSonarAttached == 0 || config.m_dwSonarCutOff == 0)
        return;
    const CRecordLayout layout(m_DevNIDs);
    for (int k = 0; k < m_DevNIDs.GetSize(); ++k) {
        if (m_DevNIDs.GetAt(k) == kSonarDepthNID) {
            nOffset = layout.offsets[static_cast<size_t>(k)];
            nWidth = layout.widths[static_cast<size_t>(k)];
            return;
        }
    }
}

void CKS230ParmSrc::FinishRecordSample(int nParm, const BYTE* pRecord, CTimeStampData& sample) const
{
    if (nParm >= GetKorvaneConfig()->m_KS230Sensors.GetSize())
        return;
    int nOffset = -1;
    int nWidth = 0;
    locateSonarField(nOffset, nWidth);
    if (kSensorSpacing * nParm > SonarDepth(pRecord, nOffset, nWidth))
        sample.SetDeleted();
}

// ---------------------------------------------------------------- the records

BOOL CKS230ParmSrc::buildParmOrder(std::vector<int>& parmOf, LPCTSTR operation) const
{
    const CKS230SensorCfgArray& sensors = GetKorvaneConfig()->m_KS230Sensors;
    const int nParms = m_DevNIDs.GetSize();
    const int nSensors = sensors.GetSize();
    // More sensors than parameters would place a sensor past the list.
    CString problem = "Bad sensor position.";
    if (nSensors > nParms || !checkPositions(sensors, problem)) {
        CString line;
        line.Format("CKS230ParmSrc::%s() - %s", operation, static_cast<LPCTSTR>(problem));
        KS230ParmSrcRecordsDiagAndLog(line);
        return FALSE;
    }
    parmOf.clear();
    for (int k = 0; k < nParms; ++k)
        parmOf.push_back(k < nSensors ? sensors.GetAt(k)->m_nPosition : k);
    return TRUE;
}

struct CKS230ParmSrc::CStringParse {
    explicit CStringParse(CInterogateDevContext& ctx) : context(ctx) {}

    CInterogateDevContext& context;
    std::vector<int> parmOf;
    std::vector<LONG> lastStored;
    CTime recordTime;
    float fSonarDepth = kNoSonarDepth;
    BOOL bStorageOpen = FALSE;
    long nRecord = 0;
    long nSkipped = 0;
    long nStored = 0;
    BOOL bLastAppend = TRUE;
};

BOOL CKS230ParmSrc::parseStringRecords(CInterogateDevContext& context, LPCTSTR rawPath)
{
    m_nLastError = PARMSRC_OK;
    if (m_DevNIDs.GetSize() != m_ParmRefs.GetSize()) {
        KS230ParmSrcRecordsDiagAndLog("CKS230ParmSrc::parseStringRecords() - Parm list not initialized.");
        return FALSE;
    }
    KS230ParmSrcRecordsFilePtr file(std::fopen(rawPath, "rb"));
    if (!file)
        return FALSE;
    CStringParse parse(context);
    if (!buildParmOrder(parse.parmOf, "parseStringRecords")) {
        // Nothing is stored: the records stay on the logger for a read with
        // a mended profile.
        m_nLastError = PARMSRC_BAD_STRING_LAYOUT;
        return FALSE;
    }
    parse.lastStored.assign(parse.parmOf.size(), 0);
    const CRecordLayout layout(m_DevNIDs);
    int nSonarOffset = -1;
    int nSonarWidth = 0;
    locateSonarField(nSonarOffset, nSonarWidth);

    std::vector<BYTE> record(static_cast<size_t>(layout.nSize));
    size_t nRead = 0;
    auto readRecord = [&] { return (nRead = std::fread(record.data(), 1, record.size(), file.get())) == record.size(); };
    while (m_nLastError == PARMSRC_OK && readRecord()) {
        const long nStamp = static_cast<int32_t>(LittleEndian(record.data(), kRecordTimeSize));
        if (nStamp <= 0 || !LoggerStampToLocalTime(nStamp, parse.recordTime)) {
            ++parse.nRecord;
            continue;
        }
        if (!parse.bStorageOpen && !openStorageFor(parse))
            break;
        parse.fSonarDepth = SonarDepth(record.data(), nSonarOffset, nSonarWidth);
        storeRecord(parse, layout, record.data());
        ++parse.nRecord;
    }
    if (nRead > 0 && nRead < record.size() && m_nLastError == PARMSRC_OK)
        GetDebugObj().DiagPrintf("Incomplete record of %d bytes at the end of the upload ignored.\r\n",
                                 static_cast<int>(nRead));
    file.reset();
    if (parse.bStorageOpen && context.m_pDataStorage != nullptr)
        context.m_pDataStorage->CloseAll();
    if (m_nLastError == PARMSRC_STORAGE_OPEN || m_nLastError == PARMSRC_STORAGE_APPEND)
        return FALSE;
    if (parse.nStored == 0)
        m_nLastError = PARMSRC_NO_NEW_DATA;
    return parse.bLastAppend;
}

BOOL CKS230ParmSrc::openStorageFor(CStringParse& parse)
{
    CInterogateDevContext& context = parse.context;
    if (!openStorage(context.m_pDataStorage, context.m_pszProject, context.m_pDataSrc, parse.recordTime))
        return FALSE;
    parse.bStorageOpen = TRUE;
    for (size_t j = 0; j < parse.lastStored.size(); ++j)
        parse.lastStored[j] = context.m_pDataStorage->GetLastTime(static_cast<int>(j));
    return TRUE;
}

void CKS230ParmSrc::storeRecord(CStringParse& parse, const CRecordLayout& layout, const BYTE* pRecord)
{
    const int nSensors = GetKorvaneConfig()->m_KS230Sensors.GetSize();
    const long nTime = static_cast<long>(parse.recordTime.GetTime());
    // The record holds the sensors in logger order; the outputs take the
    // samples in parameter order, the order of their columns.
    std::vector<std::optional<CTimeStampData>> stored(parse.parmOf.size());
    for (size_t k = 0; k < parse.parmOf.size(); ++k) {
        const int j = parse.parmOf[k];
        if (parse.lastStored[static_cast<size_t>(j)] >= nTime) {
            reportSkipped(parse);
            continue;
        }
        // A parameter that is not stored still has its field in the
        // record: the next value is read at its own offset.
        if (!HasUnitID(j))
            continue;
        const int nField = static_cast<int>(k);
        const double dValue = fieldValue(nField, j, layout.Field(pRecord, nField));
        CTimeStampData sample(0, parse.recordTime, ConvertUnit(j, dValue));
        sample.SetNew();
        if (nField < nSensors && kSensorSpacing * j > parse.fSonarDepth)
            sample.SetDeleted();
        if (!storeSample(parse, sample, j))
            break;
        stored[static_cast<size_t>(j)] = sample;
    }
    writeOutputs(parse, stored);
}

void CKS230ParmSrc::writeOutputs(CStringParse& parse, const std::vector<std::optional<CTimeStampData>>& samples)
{
    const CDataSrcLogView* pView = GetDataSrcLogView();
    if (pView == nullptr)
        return;
    CSampleSetOutputs outputs(*this, parse.context, *pView, parse.recordTime, static_cast<int>(samples.size()));
    for (size_t j = 0; j < samples.size(); ++j) {
        if (samples[j])
            outputs.Add(static_cast<int>(j), *samples[j]);
    }
    outputs.Finish();
}

double CKS230ParmSrc::fieldValue(int k, int j, DWORD dwRaw) const
{
    CKorvaneConfig& config = *GetKorvaneConfig();
    double dValue = ScaleLoggedValue(m_DevNIDs.GetAt(j), dwRaw, config.m_wFirmware, -1);
    if (k < config.m_KS230Sensors.GetSize()) {
        const CKS230SensorCfg& sensor = *config.m_KS230Sensors.GetAt(k);
        dValue -= sensor.m_fCoefA * dValue * dValue + sensor.m_fCoefB * dValue + sensor.m_fCoefC;
    }
    return dValue;
}

BOOL CKS230ParmSrc::storeSample(CStringParse& parse, CTimeStampData& sample, int j)
{
    CInterogateDevContext& context = parse.context;
    parse.bLastAppend = appendSample(context.m_pDataStorage, context.m_pszProject, context.m_pDataSrc, sample, j);
    logAlert(context.m_pszProject, sample, j, context.m_pDataSrc);
    if (!parse.bLastAppend)
        return FALSE;
    ++parse.nStored;
    parse.lastStored[static_cast<size_t>(j)] = static_cast<LONG>(parse.recordTime.GetTime());
    if (CParmData* pData = GetParmData(j))
        pData->AddSample(sample);
    return TRUE;
}

void CKS230ParmSrc::reportSkipped(CStringParse& parse) const
{
    ++parse.nSkipped;
    if ((parse.nSkipped - 1) % kSkipReportEvery != 0)
        return;
    const CString when = parse.recordTime.Format(GetAppProfile().m_strDateTimeFmtLong);
    GetDebugObj().DiagPrintf("Skip duplicate rec %ld at %s [%ld]\r\n", parse.nRecord, static_cast<LPCTSTR>(when),
                             parse.nSkipped);
}
