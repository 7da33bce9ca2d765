#include "drivers/korvane/smartsensors/CQualSenseParmSrc.h"

#include "drivers/base/CCalDevContext.h"
#include "drivers/base/CStatusWndScope.h"
#include "drivers/base/ParmSrcRecord.h"
#include "drivers/base/sampledb/CParmData.h"
#include "drivers/korvane/smartsensors/StandaloneChannels.h"
#include "drivers/korvane/smartsensors/StandaloneLinks.h"

#include "comm/CCommConnection.h"
#include "comm/CProgressDisplay.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CWaitCursor.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "model/CCreateDevContext.h"
#include "model/CKVParm.h"
#include "platform/afx/CArchive.h"
#include "platform/win/WinUser.h"

#include <array>
#include <functional>

IMPLEMENT_SERIAL(CQualSenseParmSrc, CBaseParmSrc, 1)

namespace {

// The ADC channels of a reading: the thermistor and the electrode pair.
const std::vector<int> kReadingChannels{0, 4, 8};
constexpr double kElectrodeCountsPerUnit = 1000.0;
// A poll whose channel would not open tries once more after this pause;
// a calibration after the longer one.
constexpr DWORD kQualSenseParmSrcPollRetryOpenMs = 590;
constexpr DWORD kCalRetryOpenMs = 1500;

// EE memory map, 4-byte pages.
constexpr int kSalinityPage = 16;
constexpr int kFactoryCalPage = 30;
constexpr int kCurrentCalPage = 43;
constexpr int kFirstGLPPage = 514; // entry 0 (record kind 2) lies after the header
constexpr int kGLPHeadPage = 512;
constexpr int kCalRecordPages = CQualSenseConfig::kCalRecordSize / CQualSenseLink::kEEPageSize;
constexpr int kGLPHeadPages = CQualSenseConfig::kGLPHeadSize / CQualSenseLink::kEEPageSize;

void QualSenseParmSrcDiagAndLog(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
    GetLogFile().Log(text);
}

int CalRecordPage(int nKind)
{
    if (nKind == CQualSenseParmSrc::kFactoryCalRecord)
        return kFactoryCalPage;
    if (nKind == CQualSenseParmSrc::kCurrentCalRecord)
        return kCurrentCalPage;
    return kFirstGLPPage + kCalRecordPages * (nKind - CQualSenseParmSrc::kFirstGLPRecord);
}

BOOL Twice(const std::function<BOOL()>& step)
{
    return step() || step();
}

// Keeps the source's status window aside while the context's shows; the
// context's window is hidden again afterwards when it was hidden before.
class CCalibrationWindow {
public:
    CCalibrationWindow(CBaseParmSrc& source, CProgressDisplay* pWnd) : m_scope(source, pWnd), m_pWnd(pWnd)
    {
        m_scope.ShowWindow();
    }
    CCalibrationWindow(const CCalibrationWindow&) = delete;
    CCalibrationWindow& operator=(const CCalibrationWindow&) = delete;

    void SetMsg(int nLine, LPCTSTR text)
    {
        if (m_pWnd != nullptr)
            m_pWnd->SetMsg(nLine, text);
    }
    BOOL Cancelled() { return m_pWnd != nullptr && m_pWnd->CheckCancel(); }

private:
    CStatusWndScope m_scope;
    CProgressDisplay* m_pWnd;
};

} // namespace

CQualSenseParmSrc::CQualSenseParmSrc() : m_pComm(MakeQualSenseLink())
{
    m_bCanDetect = 1;
    m_pDevConfig = new CQualSenseConfig;
}

CQualSenseParmSrc::~CQualSenseParmSrc()
{
    if (m_pComm && m_pComm->IsOpen())
        m_pComm->Close();
    delete m_pDevConfig;
    m_pDevConfig = nullptr;
}

CQualSenseConfig& CQualSenseParmSrc::GetQualSenseConfig() const
{
    return *static_cast<CQualSenseConfig*>(m_pDevConfig);
}

void CQualSenseParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion); // every version has the same layout
    GetQualSenseConfig().Serialize(ar);
    if (!ar.IsStoring()) {
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
        RestoreParmRefs();
    }
}

void CQualSenseParmSrc::RestoreParmRefs()
{
    // The record keeps neither list; without them a loaded source could
    // never poll. Both follow from the sensor type and the parameters.
    m_NIDs.RemoveAll();
    m_ParmRefs.DeleteAll();
    const CQualSenseType* pType = FindQualSenseType(GetQualSenseConfig().GetSensorType());
    if (pType == nullptr || GetParmDataCount() == 0)
        return;
    for (int i = 0; i < pType->nParmCount; ++i)
        m_NIDs.Add(pType->nids[i]);
    CDWordArray parmNIDs;
    CBaseParmSrc::getParmNIDList(parmNIDs);
    if (MatchChannels(m_NIDs, parmNIDs, m_ParmRefs) != EChannelMatch::Matched)
        m_ParmRefs.DeleteAll();
}

// ---- The connection

BOOL CQualSenseParmSrc::OpenQualSenseConnection()
{
    if (!m_pComm)
        return FALSE;
    const CCommConnection* pFirst = m_CommOption.GetConnection(0);
    if (pFirst != nullptr && pFirst->GetType() != CONN_DIRECT) {
        GetDebugObj().DiagLine("CQualSenseParmSrc::OpenQualSenseConnection() - conn != direct");
        return FALSE;
    }
    if (RefuseLocalPort())
        return FALSE;
    copyPortInfoToComm(m_pComm.get());
    m_pComm->SetSensorAddr(GetQualSenseConfig().m_dwDevAddr);
    return m_pComm->Open() ? TRUE : FALSE;
}

BOOL CQualSenseParmSrc::closeCommChannel()
{
    if (m_pComm)
        m_pComm->Close();
    return TRUE;
}

BOOL CQualSenseParmSrc::isCommChannelOpen()
{
    return isCommOpen(m_pComm.get());
}

CCommBase* CQualSenseParmSrc::getComm()
{
    return m_pComm.get();
}

BOOL CQualSenseParmSrc::initializeIODevice()
{
    if (!m_pComm) {
        GetDebugObj().DebugMsgBox("CQualSenseParmSrc::initializeIODevice() - NULL PORT.");
        return FALSE;
    }
    m_pComm->CopyPortInfo(m_PortInfo);
    return TRUE;
}

BOOL CQualSenseParmSrc::ListAttachedSensors(CStringArray& serials)
{
    serials.RemoveAll();
    if (!OpenQualSenseConnection())
        return FALSE;
    QualSenseIdentity record{};
    const BOOL bRead = Twice([&] {
        return m_pComm->ReadSensorRecord(CQualSenseLink::kReadIDRecord, 0, record.data(),
                                         static_cast<int>(record.size()));
    });
    closeCommChannel();
    if (!bRead)
        return FALSE;
    CQualSenseConfig answered;
    answered.m_IDRecord = record;
    const int nPort = m_PortInfo.GetPortIndex();
    if (nPort < 0)
        return FALSE;
    serials.SetSize(nPort + 1);
    serials[nPort] = answered.GetSerialNumber();
    return TRUE;
}

BOOL CQualSenseParmSrc::findAttachedSensor()
{
    CStringArray serials;
    if (!ListAttachedSensors(serials))
        return FALSE;
    const CString serial = GetQualSenseConfig().GetSerialNumber();
    for (int i = 0; i < serials.GetSize(); ++i) {
        if (!serials[i].IsEmpty() && serials[i].CompareNoCase(serial) == 0) {
            m_PortInfo.SetPortIndex(i);
            return TRUE;
        }
    }
    return FALSE;
}

// ---- Detection and the parameter list

BOOL CQualSenseParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    if (pContext == nullptr) {
        GetShellServices().MessageBox("CQualSenseParmSrc::detectDeviceParmList(): NULL argument.", MB_OK);
        return FALSE;
    }
    if (!m_pComm) {
        GetDebugObj().DebugMsgBox("CQualSenseParmSrc::detectDeviceParmList() - NULL PORT.");
        return FALSE;
    }
    CWaitCursor wait;
    BOOL bResult = TRUE;
    const CQualSenseType* pType = nullptr;
    if (!pContext->m_bCtxParmList) {
        if (!openCommChannel())
            return FALSE;
        CQualSenseConfig scratch;
        bResult = ReadDeviceInto(scratch);
        if (bResult) {
            pType = FindQualSenseType(scratch.GetSensorType());
            if (pType == nullptr) {
                GetDebugObj().DiagLine("detectDeviceParmList() Unrecognize QualSense type.");
                bResult = FALSE;
            }
        }
        if (bResult) {
            // A failed detection leaves the configuration as it was.
            GetQualSenseConfig().CopyFrom(scratch);
            nids.RemoveAll();
            for (int i = 0; i < pType->nParmCount; ++i)
                nids.Add(pType->nids[i]);
        }
        closeCommChannel();
    }
    if (bResult) {
        m_NIDs.CDWordArray::Copy(nids);
        pContext->m_ParmProps.RemoveAll();
        for (int i = 0; i < nids.GetSize(); ++i) {
            auto* pProp = new CParmProp;
            pProp->m_dwNID = nids.GetAt(i);
            pProp->m_nFlag = pType != nullptr && i == pType->nMainParm ? 2 : 1;
            pContext->m_ParmProps.Add(pProp);
        }
    } else {
        m_NIDs.RemoveAll();
    }
    m_ParmRefs.DeleteAll();
    if (bResult)
        createLogQueues(m_NIDs.GetSize(), kParmLogQueueCapacity);
    return bResult;
}

BOOL CQualSenseParmSrc::ReadDeviceInto(CQualSenseConfig& scratch)
{
    CQualSenseDeviceID id;
    scratch.m_dwDevAddr = 0; // take the address the sensor answers from
    if (Twice([&] { return m_pComm->RdDeviceID(scratch.m_dwDevAddr, id); })) {
        scratch.m_wModel = id.wModel;
        scratch.m_wFirmware = id.wFirmware;
        scratch.m_wDeviceID = id.wDeviceID;
        scratch.m_wHardwareRev = id.wHardwareRev;
        scratch.m_dwDevAddr = id.dwDevAddr;
    } else {
        GetDebugObj().DiagLine("detectDeviceParmList() PollDevID Failed!");
    }
    // The records come from the sensor that answered.
    m_pComm->SetSensorAddr(scratch.m_dwDevAddr);
    struct RecordRead {
        int nSubCommand;
        int nRecord;
        BYTE* pRecord;
        int nLength;
        LPCTSTR failText;
    };
    const RecordRead reads[] = {
        {CQualSenseLink::kReadIDRecord, 0, scratch.m_IDRecord.data(), CQualSenseConfig::kIDRecordSize,
         "detectDeviceParmList() PollSenID Failed!"},
        {CQualSenseLink::kReadConfigRecord, 0, scratch.m_ConfigRecord.data(), CQualSenseConfig::kConfigRecordSize,
         "detectDeviceParmList() PollSenCFG Failed!"},
        {CQualSenseLink::kReadCalRecord, kFactoryCalRecord, scratch.m_FactoryCal.data(),
         CQualSenseConfig::kCalRecordSize, "detectDeviceParmList() PollCalRec MFG Failed!"},
        {CQualSenseLink::kReadCalRecord, kCurrentCalRecord, scratch.m_CurrentCal.data(),
         CQualSenseConfig::kCalRecordSize, "detectDeviceParmList() PollCalRec CUR Failed!"},
    };
    for (const RecordRead& read : reads) {
        const auto readRecord = [&] {
            return m_pComm->ReadSensorRecord(read.nSubCommand, read.nRecord, read.pRecord, read.nLength);
        };
        if (!Twice(readRecord)) {
            GetDebugObj().DiagLine(read.failText);
            return FALSE;
        }
    }
    // The calibration history is not needed to read the sensor: a GLP file
    // that cannot be read is offered for re-initialisation later.
    if (!Twice([&] { return ReadGLPFile(scratch); })) {
        GetDebugObj().DiagLine("detectDeviceParmList() PollGLP Failed!");
        scratch.m_GLPHead[0] = 0;
    } else if (!scratch.IsGLPHeadValid()) {
        GetDebugObj().DiagLine("detectDeviceParmList() invlid GLP file!");
    }
    return TRUE;
}

BOOL CQualSenseParmSrc::buildDeviceParmList(const CDWordArray& nids, int nRingCapacity)
{
    m_ParmData.DeleteAll();
    switch (MatchChannels(m_NIDs, nids, m_ParmRefs)) {
    case EChannelMatch::Empty:
        return TRUE;
    case EChannelMatch::Failed:
        return FALSE;
    case EChannelMatch::Matched:
        break;
    }
    return BuildChannelCaches(m_ParmRefs, nids, nRingCapacity, m_ParmData);
}

// ---- Reading

BOOL CQualSenseParmSrc::ReadADC(std::vector<DWORD>& counts)
{
    counts.clear();
    return m_pComm->ReadMultiADCChanel(kReadingChannels, counts) && counts.size() == kReadingChannels.size();
}

BOOL CQualSenseParmSrc::rdSensorValues(std::vector<float>& values)
{
    values.clear();
    std::vector<DWORD> counts;
    if (!m_pComm || !ReadADC(counts))
        return FALSE;
    CQualSenseConfig& config = GetQualSenseConfig();
    const float t = QualSenseCountToTemp(static_cast<long>(counts[0]));
    const int32_t nD = static_cast<int32_t>(counts[1]) - static_cast<int32_t>(counts[2]);
    const float e = static_cast<float>(nD / kElectrodeCountsPerUnit);
    const int nType = config.GetSensorType();
    switch (nType) {
    case CQualSenseConfig::TypeTemperature:
        values = {t};
        return TRUE;
    case CQualSenseConfig::TypePH:
        values = {t, config.calcPH(nD), e};
        return TRUE;
    case CQualSenseConfig::TypeORP:
        values = {t, config.calcORP(nD)};
        return TRUE;
    case CQualSenseConfig::TypeDO: {
        float saturation = 0.0f;
        float mgL = 0.0f;
        config.calcDO(counts[0], counts[1], saturation, mgL);
        values = {t, saturation, mgL};
        return TRUE;
    }
    default:
        break;
    }
    if (nType >= CQualSenseConfig::TypeFirstISE && nType <= CQualSenseConfig::TypeLastISE) {
        values = {config.calcISE(nD), e};
        return TRUE;
    }
    GetDebugObj().DiagLine("rdSensorValues() Unrecognize QualSense type.");
    return FALSE;
}

BOOL CQualSenseParmSrc::PollNLogDevData(CInterogateDevContext* pContext)
{
    if (GetParmDataCount() == 0) {
        GetDebugObj().DiagLine("::pollNLogDevData() - numparm=0");
        return TRUE;
    }
    if (m_NIDs.GetSize() != m_ParmRefs.GetSize()) {
        QualSenseParmSrcDiagAndLog("::pollNLogDevData() - Parm list not initialized.");
        return FALSE;
    }
    if (pContext == nullptr) {
        GetDebugObj().DiagLine("::pollNLogDevData() - NULL interogate context.");
        return FALSE;
    }
    if (!findAttachedSensor())
        return FALSE;
    BOOL bOpen = openCommChannel();
    if (!bOpen && SleepWithMessages(kQualSenseParmSrcPollRetryOpenMs))
        bOpen = openCommChannel();
    if (!bOpen) {
        QualSenseParmSrcDiagAndLog("::pollNLogDevData() - Fail to open communication channel.");
        return FALSE;
    }
    std::vector<float> values;
    BOOL bResult = rdSensorValues(values) && static_cast<int>(values.size()) == m_NIDs.GetSize();
    if (!bResult) {
        GetDebugObj().DebugMsgBox("::pollNLogDevData() -  Error parsing data.");
        GetDebugObj().DiagLine("::pollNLogDevData() -  Error parsing data.");
    } else {
        CTimeStampDataArray samples;
        samples.Allocate(GetParmDataCount());
        for (int i = 0; i < m_ParmRefs.GetSize(); ++i) {
            const int nParm = ParmIndexOfChannel(m_ParmRefs, i);
            if (nParm < 0 || nParm >= samples.GetSize())
                continue; // a value of a parameter not in use
            const float fValue = values[static_cast<size_t>(i)];
            CTimeStampData& sample = *samples.GetAt(nParm);
            sample.SetStatus(0);
            if (fValue == CQualSenseConfig::kNoData) {
                sample.Set(pContext->m_SampleTime, fValue);
                sample.SetNoData();
            } else {
                sample.Set(pContext->m_SampleTime, m_ParmRefs.GetAt(i)->ConvertValue(fValue));
            }
            if (CParmData* pData = GetParmData(nParm))
                pData->AddSample(sample);
        }
        if (pContext->IsPollNLog()) {
            // A set that cannot be stored fails the poll: the last error
            // says why.
            bResult = logSampleSet(pContext, samples);
            logAlertSet(pContext->m_pszProject, samples, pContext->m_pDataSrc);
        }
    }
    closeCommChannel();
    return bResult;
}

// ---- The EE memory

BOOL CQualSenseParmSrc::WriteCalRecord(const CQualSenseConfig::CalRecord& record, int nKind)
{
    return Twice([&] { return m_pComm->WriteMultiEEPage(CalRecordPage(nKind), record.data(), kCalRecordPages); });
}

BOOL CQualSenseParmSrc::WriteSalinity(const CQualSenseConfig& config)
{
    const BYTE* pSalinity = config.m_ConfigRecord.data() + CQualSenseConfig::kSalinityOffset;
    return Twice([&] { return m_pComm->WriteMultiEEPage(kSalinityPage, pSalinity, 1); });
}

BOOL CQualSenseParmSrc::WriteGLPHead(const CQualSenseConfig::GLPHead& head)
{
    return m_pComm->WriteMultiEEPage(kGLPHeadPage, head.data(), kGLPHeadPages);
}

BOOL CQualSenseParmSrc::ReadGLPFile(CQualSenseConfig& config)
{
    CQualSenseConfig::GLPHead head{};
    if (!Twice([&] { return m_pComm->ReadMultiEEPage(kGLPHeadPage, head.data(), kGLPHeadPages); })) {
        GetDebugObj().DiagLine("PollGLP header Failed!");
        return FALSE;
    }
    config.m_GLPHead = head;
    if (!CQualSenseConfig::IsGLPHeadValid(head))
        return TRUE;
    const int nCapacity = head[1];
    const int nStored = head[2];
    const int nNext = head[3];
    for (int k = 0; k < nStored; ++k) {
        const int nEntry = (nNext - nStored + k + nCapacity) % nCapacity;
        CQualSenseConfig::CalRecord& entry = config.m_GLPEntries[static_cast<size_t>(nEntry)];
        const int nPage = CalRecordPage(kFirstGLPRecord + nEntry);
        if (!Twice([&] { return m_pComm->ReadMultiEEPage(nPage, entry.data(), kCalRecordPages); }))
            return FALSE;
    }
    return TRUE;
}

BOOL CQualSenseParmSrc::AppendGLP(CQualSenseConfig& config, const CQualSenseConfig::CalRecord& record)
{
    CQualSenseConfig::GLPHead& head = config.m_GLPHead;
    if (!CQualSenseConfig::IsGLPHeadValid(head))
        return FALSE;
    const BYTE byStored = head[2];
    const BYTE byNext = head[3];
    config.m_GLPEntries[byNext] = record;
    if (!WriteCalRecord(record, kFirstGLPRecord + byNext))
        return FALSE;
    head[3] = static_cast<BYTE>((byNext + 1) % CQualSenseConfig::kGLPEntries);
    if (head[2] < head[1])
        ++head[2];
    if (Twice([&] { return WriteGLPHead(head); }))
        return TRUE;
    head[2] = byStored;
    head[3] = byNext;
    return FALSE;
}

// ---- Calibration

BOOL CQualSenseParmSrc::Calibrate(CCalDevContext* pContext)
{
    if (pContext == nullptr || !m_pComm || !findAttachedSensor())
        return FALSE;
    const BOOL bSalinity =
        pContext->m_nPointIndex == 2 && GetQualSenseConfig().GetSensorType() == CQualSenseConfig::TypeDO;
    return RunCalibration(*pContext, bSalinity);
}

BOOL CQualSenseParmSrc::RunCalibration(CCalDevContext& context, BOOL bSalinity)
{
    CCalibrationWindow window(*this, context.m_pStatusWnd);
    window.SetMsg(0, bSalinity ? "Set salinity" : "Calibrate");
    window.SetMsg(2, bSalinity ? "Setting salinity please wait." : "Calibrating please wait.");
    window.SetMsg(1, "Connecting...");

    BOOL bOpen = openCommChannel();
    if (!bOpen && !window.Cancelled() && SleepWithMessages(kCalRetryOpenMs))
        bOpen = openCommChannel();
    if (!bOpen) {
        GetLogFile().Log("CQualSenseParmSrc::Calibrate() - Fail to open communication channel.");
        GetShellServices().MessageBox("Unable to open connection to sonde.", MB_OK);
        return FALSE;
    }
    BOOL bResult = FALSE;
    if (!window.Cancelled()) {
        CQualSenseConfig& config = GetQualSenseConfig();
        if (bSalinity) {
            bResult = config.setCalPoint(2, 0, 0, 0, static_cast<float>(context.m_dValue), context.m_dSalinity) &&
                      WriteSalinity(config);
            if (!bResult)
                GetShellServices().MessageBox("Fail updating QualSense salinity.", MB_OK);
        } else {
            bResult = WriteCalibration(context);
        }
    }
    window.SetMsg(1, "Disconnecting...");
    closeCommChannel();
    return bResult;
}

BOOL CQualSenseParmSrc::WriteCalibration(CCalDevContext& context)
{
    CQualSenseConfig& config = GetQualSenseConfig();
    std::vector<DWORD> counts;
    if (!ReadADC(counts))
        return FALSE;
    if (!config.setCalPoint(context.m_nPointIndex, counts[0], counts[1], counts[2],
                            static_cast<float>(context.m_dValue), context.m_dSalinity))
        return FALSE;
    config.m_CurrentCal[0] = CQualSenseConfig::kValidMarker;
    if (!WriteCalRecord(config.m_CurrentCal, kCurrentCalRecord))
        return FALSE;
    // The history is kept as well as it can be; its outcome does not
    // change the calibration's.
    UpdateGLP();
    return TRUE;
}

void CQualSenseParmSrc::UpdateGLP()
{
    CQualSenseConfig& config = GetQualSenseConfig();
    if (config.IsGLPHeadValid()) {
        if (!AppendGLP(config, config.m_CurrentCal))
            GetShellServices().MessageBox("Fail updating GLP file.", MB_OK);
        return;
    }
    if (GetShellServices().MessageBox("Warning: GLP file is invalid.  Reinitialize GLP file?", MB_YESNO) != IDYES)
        return;
    const CQualSenseConfig::GLPHead fresh = CQualSenseConfig::MakeFreshGLPHead();
    if (!Twice([&] { return WriteGLPHead(fresh); })) {
        GetShellServices().MessageBox("Fail to reinitialize GLP file.", MB_OK);
        return;
    }
    config.m_GLPHead = fresh;
    GetShellServices().MessageBox("Successfully reinitialized GLP file.", MB_OK);
    if (!AppendGLP(config, config.m_CurrentCal))
        GetShellServices().MessageBox("Fail updating GLP file with current calibration.", MB_OK);
}
