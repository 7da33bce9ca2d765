// The Orra smart-sensor sources: the profiles of the three sensor kinds,
// construction, the project record, the parameter lists and the shared
// helpers of their operations.

#include "drivers/korvane/smartsensors/COrraParmSrc.h"

#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/LoggerSensorRecord.h"

#include "comm/CCommOrra.h"
#include "comm/LoggedValueScaling.h"
#include "core/ByteOrder.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "model/CCreateDevContext.h"
#include "model/CKVParm.h"
#include "platform/afx/CArchive.h"


IMPLEMENT_SERIAL(COrra230ParmSrc, CKorvaneParmSrc, 1)
IMPLEMENT_SERIAL(COrra630ParmSrc, CKorvaneParmSrc, 1)
IMPLEMENT_SERIAL(COrra830ParmSrc, CKorvaneParmSrc, 1)

namespace {

// The Orra830's first record version that holds its configuration.
constexpr int kOrra830FirstVersionWithConfig = 2;

// Record kinds of the log upload.
constexpr int kKindFromNIDList = 0;
constexpr int kKindCount16 = 3;
constexpr int kKindNIDSized = 4;

constexpr DWORD kTemperatureNID = 0x30000;
constexpr DWORD kRainNID = 0x2E0002;
constexpr DWORD kBatteryNID = 0x230000;

// The NIDs of the Orra630's probes: temperature, % saturation, mg/L.
constexpr DWORD kProbeNIDs[COrra630ParmSrc::kMaxProbes][3] = {
    {0x30000, 0x90000, 0xA0000},
    {0x970000, 0xB70000, 0xBA0000},
    {0x980000, 0xB80000, 0xBB0000},
    {0x990000, 0xB90000, 0xBC0000},
};

// The models each source accepts.
constexpr int kOrra230Models[] = {230, 7311, 7400};
constexpr int kOrra630Models[] = {630, 7315, 7400};
constexpr int kOrra830Models[] = {830, 7310, 7311, 7313, 7317, 7400};

template <std::size_t N>
bool IsModelOf(const int (&models)[N], int nModel)
{
    for (int nKnown : models) {
        if (nKnown == nModel)
            return true;
    }
    return false;
}

} // namespace

const COrraSensorProfile COrra230ParmSrc::kProfile = {
    .className = "COrra230ParmSrc",
    .openFailName = "COrra230armSrc",
    .noPortText = "COrra230ParmSrc::WrDevConfig() - NULL PORT.",
    .interrogationOpenFailText = "COrra230ParmSrc::interrogateDevData() - Fail to open communication channel.",
    .rawFileFormat = "~Orra230%d.raw",
    .nScheduledKind = kKindCount16,
    .nInterrogationKind = kKindFromNIDList,
    .nScheduledStartSec = 1,
    .bFreshRawFileForScheduled = false,
    .bReadsLogStream = true,
    .bFirstParmQueueParse = true,
    .nDuplicateReportEvery = 1,
    .bReportNoNewDataAfterInterrogation = false,
    .bOpenRetryHonoursCancel = false,
    .bStatusWindowAfterOpen = true,
};

const COrraSensorProfile COrra630ParmSrc::kProfile = {
    .className = "COrra630ParmSrc",
    .openFailName = "COrra630armSrc",
    .noPortText = "COrra630ParmSrc::WrDevConfig() - NULL PORT.",
    .interrogationOpenFailText = "COrra630armSrc::interrogateDevData() - Fail to open communication channel.",
    .rawFileFormat = "~Orra630%d.raw",
    .nScheduledKind = kKindNIDSized,
    .nInterrogationKind = kKindNIDSized,
    .nScheduledStartSec = 1,
    .bFreshRawFileForScheduled = true,
    .bReadsLogStream = false,
    .bFirstParmQueueParse = false,
    .nDuplicateReportEvery = 100,
    .bReportNoNewDataAfterInterrogation = false,
    .bOpenRetryHonoursCancel = true,
    .bStatusWindowAfterOpen = false,
};

const COrraSensorProfile COrra830ParmSrc::kProfile = {
    .className = "COrra830ParmSrc",
    .openFailName = "COrra830armSrc",
    .noPortText = "COrra830ParmSrc::WrDevConfig() - NULL PORT.",
    .interrogationOpenFailText = "COrra830ParmSrc::InterrogateDevData() - Fail to open communication channel.",
    .rawFileFormat = "~Orra830%d.raw",
    .nScheduledKind = kKindCount16,
    .nInterrogationKind = kKindCount16,
    .nScheduledStartSec = 60,
    .bFreshRawFileForScheduled = true,
    .bReadsLogStream = true,
    .bFirstParmQueueParse = false,
    .nDuplicateReportEvery = 1,
    .bReportNoNewDataAfterInterrogation = true,
    .bOpenRetryHonoursCancel = true,
    .bStatusWindowAfterOpen = false,
};

// ---------------------------------------------------------------- shared part

COrraParmSrc::COrraParmSrc(const COrraSensorProfile& profile) : m_profile(profile)
{
    m_pDevConfig = new CKorvaneConfig;
}

COrraParmSrc::~COrraParmSrc()
{
    delete m_pDevConfig;
    m_pDevConfig = nullptr;
}

void COrraParmSrc::Report(LPCTSTR operation, LPCTSTR text) const
{
    CString line;
    line.Format("%s::%s() - %s", m_profile.className, operation, text);
    GetDebugObj().DiagLine(line);
    GetLogFile().Log(line);
}

CString COrraParmSrc::GetRawFilePath() const
{
    CString name;
    name.Format(m_profile.rawFileFormat, static_cast<int>(GetDeviceID()));
    return MakeTempFilePath(name);
}

int COrraParmSrc::RecordSizeOfKind(int nKind) const
{
    constexpr int kTimeSize = 4;
    switch (nKind) {
    case kKindFromNIDList: {
        std::vector<DWORD> nids(m_DevNIDs.GetData(), m_DevNIDs.GetData() + m_DevNIDs.GetSize());
        return kTimeSize + ValueSizesOfList(nids);
    }
    case kKindNIDSized:
        return 2 * m_DevNIDs.GetSize() + 3;
    default:
        return kTimeSize + 2;
    }
}

CTime COrraParmSrc::FloorHeldTime(CTime time)
{
    if (time.GetTime() < kEarliestHeldTime)
        return CTime(2000, 1, 1, 0, 0, 0, -1);
    return time;
}

BOOL COrraParmSrc::OpenChannelWithRetry(DWORD dwPauseMs, BOOL bHonourCancel)
{
    if (openCommChannel())
        return TRUE;
    if (bHonourCancel && m_pComm && m_pComm->IsUserCancelled())
        return FALSE;
    if (!SleepWithMessages(dwPauseMs))
        return FALSE; // the program is closing
    return openCommChannel();
}

BOOL COrraParmSrc::ParmListsDiffer() const
{
    return m_DevNIDs.GetSize() != m_ParmRefs.GetSize() ? TRUE : FALSE;
}

BOOL COrraParmSrc::HasUnitID(int nParm) const
{
    return nParm >= 0 && nParm < m_ParmRefs.GetSize() && m_ParmRefs.GetAt(nParm)->GetUnitID() != 0 ? TRUE : FALSE;
}

double COrraParmSrc::ConvertUnit(int nParm, double dValue) const
{
    if (nParm < 0 || nParm >= m_ParmRefs.GetSize())
        return dValue;
    return m_ParmRefs.GetAt(nParm)->ConvertValue(dValue);
}

BOOL COrraParmSrc::UsesRawFile() const
{
    const CKorvaneConfig* pConfig = GetKorvaneConfig();
    return pConfig != nullptr && pConfig->m_wHardwareRev >= kFirstRawFileRevision ? TRUE : FALSE;
}

double COrraParmSrc::StreamCountValue(long nCount) const
{
    return static_cast<double>(nCount);
}

void COrraParmSrc::FinishRecordSample(int /*nParm*/, const BYTE* /*pRecord*/, CTimeStampData& /*sample*/) const {}

// ---------------------------------------------------------------- parameter list

BOOL COrraParmSrc::buildDeviceParmList(const CDWordArray& nids, int nRingCapacity)
{
    return CKorvaneParmSrc::buildDeviceParmList(nids, nRingCapacity);
}

BOOL COrraParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    if (!CKorvaneParmSrc::detectDeviceParmList(nids, pContext))
        return FALSE;
    createLogQueues(nids.GetSize(), kLogQueueCapacity);
    return TRUE;
}

BOOL COrra230ParmSrc::listDeviceParms(CDWordArray& nids, CCreateDevContext* /*pContext*/)
{
    if (!IsModelOf(kOrra230Models, GetKorvaneConfig()->m_wModel)) {
        GetDebugObj().DebugMsgBox("Unrecognized model number.");
        return FALSE;
    }
    nids.RemoveAll();
    nids.Add(kTemperatureNID);
    return TRUE;
}

BOOL COrra830ParmSrc::listDeviceParms(CDWordArray& nids, CCreateDevContext* /*pContext*/)
{
    if (!IsModelOf(kOrra830Models, GetKorvaneConfig()->m_wModel)) {
        GetDebugObj().DebugMsgBox("Unrecognized model number.");
        return FALSE;
    }
    nids.RemoveAll();
    nids.Add(kRainNID);
    return TRUE;
}

BOOL COrra630ParmSrc::listDeviceParms(CDWordArray& nids, CCreateDevContext* pContext)
{
    const CKorvaneConfig& own = *GetKorvaneConfig();
    if (!IsModelOf(kOrra630Models, own.m_wModel))
        return FALSE;
    const CKorvaneConfig* pGiven =
        pContext != nullptr ? DYNAMIC_DOWNCAST(CKorvaneConfig, pContext->m_pDevConfig) : nullptr;
    const int nProbes = static_cast<int>((pGiven != nullptr ? pGiven : &own)->m_dwProbeCount);
    if (nProbes <= 0)
        return FALSE;
    nids.RemoveAll();
    for (int nProbe = 0; nProbe < nProbes && nProbe < kMaxProbes; ++nProbe) {
        CString line;
        line.Format("DOCh%d...", nProbe);
        GetDebugObj().DiagLine(line);
        for (DWORD dwNID : kProbeNIDs[nProbe])
            nids.Add(dwNID);
    }
    nids.Add(kBatteryNID);
    return TRUE;
}

// ---------------------------------------------------------------- Orra230

COrra230ParmSrc::COrra230ParmSrc() : COrraParmSrc(kProfile)
{
    // A new Orra230 reads its own log.
    GetKorvaneConfig()->SetLoggerAttached(FALSE);
    TakePITimeFormatOnce();
}

COrra230ParmSrc::~COrra230ParmSrc() = default;

void COrra230ParmSrc::Serialize(CArchive& ar)
{
    SerializeLoggerSensorRecord(*this, ar, kRecordVersion);
}

double COrra230ParmSrc::DecodeRecordValue(int nParm, const BYTE* pRecord, int nRecordSize) const
{
    // Other parameters of a temperature sensor have no logged value.
    constexpr double kNoTemperatureValue = -9999.99;
    if (nParm != 0 || nRecordSize < 6)
        return kNoTemperatureValue;
    const auto count = GetSignedLE16(pRecord + 4);
    return ScaleWord(kTemperatureNID, count, -1);
}

double COrra230ParmSrc::StreamCountValue(long nCount) const
{
    // The stream keeps a 16-bit thermistor count.
    return ThermistorCountsToC(static_cast<int>(nCount & 0xFFFF));
}

// ---------------------------------------------------------------- Orra630

COrra630ParmSrc::COrra630ParmSrc() : COrraParmSrc(kProfile) {}

COrra630ParmSrc::~COrra630ParmSrc() = default;

void COrra630ParmSrc::Serialize(CArchive& ar)
{
    SerializeLoggerSensorRecord(*this, ar, kRecordVersion);
    // A dissolved-oxygen sensor has at least one probe.
    CKorvaneConfig* pConfig = GetKorvaneConfig();
    if (!ar.IsStoring() && pConfig->m_dwProbeCount == 0)
        pConfig->m_dwProbeCount = 1;
}

double COrra630ParmSrc::DecodeRecordValue(int nParm, const BYTE* pRecord, int nRecordSize) const
{
    return decodeDORecordValue(nParm, m_ParmRefs.GetSize(), pRecord, nRecordSize);
}

double COrra630ParmSrc::decodeDORecordValue(int nParm, int nParmCount, const BYTE* pRecord, int nRecordSize)
{
    struct Field {
        int nOffset;
        DWORD dwUnitCode;
    };
    if (nParm < 0 || nParm >= nParmCount)
        return kNoData;
    if (nParm == nParmCount - 1) {
        const int nOffset = 2 * nParm + 4;
        if (nOffset >= nRecordSize)
            return kNoData;
        return ScaleWord(kBatteryNID, static_cast<short>(pRecord[nOffset]), -1);
    }
    // A probe's record holds the temperature, the mg/L and the % saturation,
    // while its parameters are the temperature, % saturation and mg/L.
    const Field fields[3] = {{2 * nParm + 4, 0x30000}, {2 * nParm + 6, 0x90000}, {2 * nParm + 2, 0xA0000}};
    const Field& field = fields[nParm % 3];
    if (field.nOffset + 2 > nRecordSize)
        return kNoData;
    const auto count = static_cast<short>(pRecord[field.nOffset] | (pRecord[field.nOffset + 1] << 8));
    return ScaleWord(field.dwUnitCode, count, -1);
}

// ---------------------------------------------------------------- Orra830

COrra830ParmSrc::COrra830ParmSrc() : COrraParmSrc(kProfile) {}

COrra830ParmSrc::~COrra830ParmSrc() = default;

void COrra830ParmSrc::Serialize(CArchive& ar)
{
    SerializeLoggerSensorRecord(*this, ar, kRecordVersion, kOrra830FirstVersionWithConfig);
    if (!ar.IsStoring())
        updateRainParmUnit();
}

double COrra830ParmSrc::DecodeRecordValue(int nParm, const BYTE* pRecord, int nRecordSize) const
{
    if (nParm != 0 || nRecordSize < 6)
        return kNoData;
    // The tip count is unsigned; the gauge logs thousandths.
    const unsigned count = unsigned{GetLE16(pRecord + 4)};
    return static_cast<double>(count) / 1000.0;
}

double COrra830ParmSrc::TipVolumeInches() const
{
    constexpr double kMmPerInch = 25.4;
    const CKorvaneConfig& config = *GetKorvaneConfig();
    if (config.m_nRainUnit == CKorvaneConfig::RainUnitMillimetre)
        return config.m_dRainPerTip / kMmPerInch;
    if (config.m_nRainUnit == CKorvaneConfig::RainUnitInch)
        return config.m_dRainPerTip;
    return 1.0;
}

double COrra830ParmSrc::StreamCountValue(long nCount) const
{
    // The total in inches, handed on in millimetres.
    constexpr double kMmPerInch = 25.4;
    return static_cast<double>(nCount) * TipVolumeInches() * kMmPerInch;
}

void COrra830ParmSrc::updateRainParmUnit()
{
    constexpr int kOldRainID = 0x2E0000;
    const CKorvaneConfig* pConfig = GetKorvaneConfig();
    if (pConfig == nullptr || !pConfig->IsConfigValid() || pConfig->m_wHardwareRev < kFirstRawFileRevision)
        return;
    for (int i = 0; i < m_ParmRefs.GetSize(); ++i) {
        const CKVParm* pRef = m_ParmRefs.GetAt(i);
        if (pRef->GetID() != kOldRainID)
            continue;
        // The stored unit (the NID) stays; values now convert from item 2.
        auto* pMoved = new CKVParm(static_cast<int>(kRainNID), pRef->GetNID(), pRef->GetUnitID());
        delete pRef;
        m_ParmRefs.SetAt(i, pMoved);
    }
}
