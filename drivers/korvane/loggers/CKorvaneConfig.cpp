#include "drivers/korvane/loggers/CKorvaneConfig.h"

#include "comm/CCommKorvane.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <memory>

IMPLEMENT_SERIAL(CKorvaneConfig, CBaseDevConfig, 1)

namespace {
// The version before the sensor list had a record of its own: one channel.
constexpr int kSingleChannelVersion = 6;
} // namespace

CKorvaneConfig::CKorvaneConfig() : m_dwKS230Port(static_cast<DWORD>(GetAppProfile().m_nKS230Port)) {}

CKorvaneConfig::~CKorvaneConfig() = default;

void CKorvaneConfig::CopyFrom(const CKorvaneConfig& other)
{
    if (&other == this)
        return;
    m_dwFlags = other.m_dwFlags;
    m_wModel = other.m_wModel;
    m_wFirmware = other.m_wFirmware;
    m_wBuild = other.m_wBuild;
    m_wHardwareRev = other.m_wHardwareRev;
    m_dwLogInterval = other.m_dwLogInterval;
    m_dwSampleInterval = other.m_dwSampleInterval;
    m_dwLoggerAttached = other.m_dwLoggerAttached;
    m_nElevation = other.m_nElevation;
    m_fElevation = other.m_fElevation;
    m_AlertLogic.CopyFrom(other.m_AlertLogic);
    m_dwLogMemoryMode = other.m_dwLogMemoryMode;
    m_dwLogMode = other.m_dwLogMode;
    m_strLogModeText = other.m_strLogModeText;
    m_Alarms1.CopyFrom(other.m_Alarms1);
    m_Alarms2.CopyFrom(other.m_Alarms2);
    m_Alarms3.CopyFrom(other.m_Alarms3);
    m_dwKS230TableWritten = other.m_dwKS230TableWritten;
    m_DeviceTime = other.m_DeviceTime;
    m_dLastReading = other.m_dLastReading;
    m_dRainPerTip = other.m_dRainPerTip;
    m_nRainUnit = other.m_nRainUnit;
    m_KS230Sensors.Copy(other.m_KS230Sensors);
    m_dwKS230Port = other.m_dwKS230Port;
    m_DWordList.Copy(other.m_DWordList);
    m_dwSonarAttached = other.m_dwSonarAttached;
    m_dwSonarCutOff = other.m_dwSonarCutOff;
    m_dwSonarPort = other.m_dwSonarPort;
    m_dMountingDepth = other.m_dMountingDepth;
}

// ---------------------------------------------------------------- record

void CKorvaneConfig::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        WriteRecord(ar);
        return;
    }
    // Read aside, so that a refused record leaves this configuration as it
    // was; the fields that are not saved keep their values.
    auto read = std::make_unique<CKorvaneConfig>();
    read->m_dwKS230Port = m_dwKS230Port;
    read->ReadRecord(ar);
    CopyFrom(*read);
    m_bLoggerAttached = read->m_bLoggerAttached;
    m_dwProbeCount = read->m_dwProbeCount;
    // The channels just read are nobody else's: taken, not copied (a
    // project of thousands of loggers loads tens of thousands).
    m_Channels.TakeFrom(read->m_Channels);
}

void CKorvaneConfig::WriteRecord(CArchive& ar)
{
    ar << RecordVersion << m_wModel << m_wFirmware << m_wHardwareRev;
    ar << m_dwLogInterval << m_dwFlags;
    ar << m_DeviceTime << m_dLastReading;
    ar << m_dRainPerTip << m_nRainUnit;
    ar << static_cast<DWORD>(m_bLoggerAttached);
    ar << m_dwSampleInterval;
    m_Channels.Serialize(ar);
    ar << m_dwLoggerAttached;
    m_KS230Sensors.Serialize(ar);
    ar << m_dwProbeCount;
    ar << m_dwSonarAttached << m_dwSonarCutOff << m_dwSonarPort << m_dMountingDepth;
    ar << m_fElevation << m_nElevation;
    m_AlertLogic.Serialize(ar);
    ar << m_dwLogMemoryMode;
    ar << m_wBuild;
    m_Alarms1.Serialize(ar);
    m_Alarms2.Serialize(ar);
    m_Alarms3.Serialize(ar);
    ar << m_dwKS230TableWritten;
    ar << m_dwLogMode;
    ar << m_strLogModeText;
    m_DWordList.Serialize(ar);
}

void CKorvaneConfig::ReadRecord(CArchive& ar)
{
    int nVersion = 0;
    ar >> nVersion;
    if (nVersion < 1 || nVersion > RecordVersion)
        AfxThrowArchiveException(CArchiveException::badSchema, "CKorvaneConfig: unknown version of a logger configuration");
    ar >> m_wModel >> m_wFirmware >> m_wHardwareRev;
    ar >> m_dwLogInterval >> m_dwFlags;
    if (nVersion >= 2)
        ar >> m_DeviceTime >> m_dLastReading;
    if (nVersion >= 3)
        ar >> m_dRainPerTip >> m_nRainUnit;
    if (nVersion >= 4) {
        DWORD dwAttached = 0;
        ar >> dwAttached;
        m_bLoggerAttached = static_cast<int>(dwAttached);
    }
    if (nVersion >= 5)
        ar >> m_dwSampleInterval;
    if (nVersion == kSingleChannelVersion) {
        auto pEntry = std::make_unique<C420maConfig>();
        pEntry->Serialize(ar);
        m_Channels.Add(pEntry.release());
    } else if (nVersion > kSingleChannelVersion) {
        m_Channels.Serialize(ar);
    }
    if (nVersion >= 8)
        ar >> m_dwLoggerAttached;
    if (nVersion >= 9)
        m_KS230Sensors.Serialize(ar);
    if (nVersion >= 10)
        ar >> m_dwProbeCount;
    if (nVersion >= 11)
        ar >> m_dwSonarAttached >> m_dwSonarCutOff >> m_dwSonarPort >> m_dMountingDepth;
    if (nVersion >= 12)
        ar >> m_fElevation >> m_nElevation;
    if (nVersion >= 13)
        m_AlertLogic.Serialize(ar);
    if (nVersion >= 14)
        ar >> m_dwLogMemoryMode;
    if (nVersion >= 15)
        ar >> m_wBuild;
    if (nVersion >= 16)
        m_Alarms1.Serialize(ar);
    if (nVersion >= 17) {
        m_Alarms2.Serialize(ar);
        m_Alarms3.Serialize(ar);
    }
    if (nVersion >= 18)
        ar >> m_dwKS230TableWritten;
    if (nVersion >= 19)
        ar >> m_dwLogMode;
    if (nVersion >= 20)
        ar >> m_strLogModeText;
    if (nVersion >= 21)
        m_DWordList.Serialize(ar);
}

// ---------------------------------------------------------------- flags and identity

void CKorvaneConfig::SetFlag(DWORD dwMask, BOOL bOn)
{
    if (bOn)
        m_dwFlags |= dwMask;
    else
        m_dwFlags &= ~dwMask;
}

CString CKorvaneConfig::GetModelText() const
{
    CString text;
    text.Format("%u", static_cast<unsigned>(m_wModel));
    return text;
}

CString CKorvaneConfig::GetFirmwareText() const
{
    CString text;
    text.Format("V%d.%02d.%02d", m_wFirmware / 100, m_wFirmware % 100, static_cast<int>(m_wBuild));
    return text;
}

void CKorvaneConfig::TakeLoggerIdentity(WORD wModel, WORD wBuild, WORD wHardware)
{
    m_wModel = wModel;
    m_wFirmware = wModel;
    m_wBuild = wBuild;
    // The identification the setup sheet's refresh asks for hands a logger
    // from 8.00 on its revision byte, which the interrogation's read
    // replaces by a fixed revision. Keeping that one on both roads keeps a
    // refreshed logger from looking like one that cannot log (and being
    // refused every interrogation until it is programmed again).
    m_wHardwareRev = wModel >= CCommKorvane::kFirstFixedRevisionModel ? CCommKorvane::kFixedHardwareRev : wHardware;
}

CString CKorvaneConfig::GetHardwareRevText() const
{
    CString text;
    text.Format("Rev%d", static_cast<int>(m_wHardwareRev));
    return text;
}

BOOL CKorvaneConfig::IsFirmwareLaterThan(int nMajor, int nMinor, int nBuild) const
{
    const WORD wOther = static_cast<WORD>(nMajor * 100 + nMinor);
    if (m_wFirmware != wOther)
        return m_wFirmware > wOther;
    return m_wBuild > static_cast<WORD>(nBuild);
}

// ---------------------------------------------------------------- channels

BOOL CKorvaneConfig::HasChannelType23Or24() const
{
    for (int i = 0; i < m_Channels.GetSize(); ++i) {
        const C420maConfig* pEntry = m_Channels.GetAt(i);
        if (pEntry != nullptr &&
            (pEntry->m_nType == C420maConfig::TypeWaveGauge || pEntry->m_nType == C420maConfig::TypeWaveGauge2))
            return TRUE;
    }
    return FALSE;
}

BOOL CKorvaneConfig::HasParmNID43F0000() const
{
    constexpr DWORD kNID = 0x43F0000;
    for (int i = 0; i < m_Channels.GetSize(); ++i) {
        const C420maConfig* pEntry = m_Channels.GetAt(i);
        if (pEntry == nullptr || pEntry->m_nType != C420maConfig::TypeSerialSensor)
            continue;
        for (int j = 0; j < pEntry->GetNumParm(); ++j) {
            if (pEntry->GetParmNIDAt(j) == kNID)
                return TRUE;
        }
    }
    return FALSE;
}
