#include "drivers/korvane/loggers/C420maConfig.h"

#include "drivers/korvane/loggers/LoggerChannelTable.h"

#include "model/CParmNID.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

IMPLEMENT_SERIAL(C420maConfig, CObject, 1)

namespace {

// Thermistor inputs T0-T3 are told to the logger as inputs 0-3 of the
// thermistor bank.
constexpr BYTE kFirstThermistorCode = 152;
constexpr BYTE kLastThermistorCode = 155;
constexpr BYTE kInputBits = 0x1F;
constexpr BYTE kDifferentialBit = 0x80;
constexpr BYTE kHighBankBit = 0x10;
constexpr int kFirstHighBankInput = 8;
constexpr int kLowDiffInputs = 4;
// Groups whose level parameters offer a flow conversion.
constexpr int kLevelGroups[] = {16, 155};

BYTE LoggedValueBits(DWORD dwLogged)
{
    return static_cast<BYTE>((dwLogged & 3) << 5);
}

// A DWORD list in its archive form (a count, then the values), refused when
// it is longer than nMax.
void ReadBoundedList(CArchive& ar, CDWordArray& list, DWORD nMax, LPCTSTR what)
{
    const DWORD nCount = ar.ReadCount();
    if (nCount > nMax)
        AfxThrowArchiveException(CArchiveException::badIndex, what);
    list.RemoveAll();
    for (DWORD i = 0; i < nCount; ++i) {
        DWORD dwValue = 0;
        ar >> dwValue;
        list.Add(dwValue);
    }
}

void WriteScaling(CArchive& ar, const C420maScaling& s)
{
    ar << s.dWorking << s.dOutLow << s.dOutHigh << s.dInLow << s.dInHigh;
}

void ReadScaling(CArchive& ar, C420maScaling& s)
{
    ar >> s.dWorking >> s.dOutLow >> s.dOutHigh >> s.dInLow >> s.dInHigh;
}

} // namespace

void C420maScaling::GetSlopeOffset(double& slope, double& offset) const
{
    if (dInHigh == dInLow) {
        slope = 1.0;
        offset = 0.0;
        return;
    }
    slope = (dOutHigh - dOutLow) / (dInHigh - dInLow);
    offset = dOutLow - dInLow * slope;
}

C420maConfig::C420maConfig()
    : m_ValueA(CTimeStampData::kNoData, CTime(0), 0.0), m_ValueB(CTimeStampData::kNoData, CTime(0), 0.0)
{
    m_ParmNIDs.Add(DefaultParmNID);
}

C420maConfig::~C420maConfig() = default;

void C420maConfig::CopyFrom(const C420maConfig& other)
{
    if (&other == this)
        return;
    CopySavedFrom(other);
    m_dwSpare = other.m_dwSpare;
    m_Words.Copy(other.m_Words);
    m_pSensorNode = other.m_pSensorNode;
}

void C420maConfig::CopySavedFrom(const C420maConfig& other)
{
    m_nChannel = other.m_nChannel;
    m_ParmNIDs.Copy(other.m_ParmNIDs);
    m_StoredScaling = other.m_StoredScaling;
    m_StringSetup.Copy(other.m_StringSetup);
    m_NodeList.Copy(other.m_NodeList);
    m_LookupTable.CopyFrom(other.m_LookupTable);
    m_Scaling = other.m_Scaling;
    m_Level2Flow.CopyFrom(other.m_Level2Flow);
    m_nType = other.m_nType;
    m_dwLoggedValue = other.m_dwLoggedValue;
    m_dwSDI12Kind = other.m_dwSDI12Kind;
    m_dwOutputSelector = other.m_dwOutputSelector;
    m_dwOutputTime = other.m_dwOutputTime;
    m_dExtraValue = other.m_dExtraValue;
    m_ValueA = other.m_ValueA;
    m_ValueB = other.m_ValueB;
    m_nExtraInt = other.m_nExtraInt;
    m_dwSecondChannel = other.m_dwSecondChannel;
    m_Scaling2 = other.m_Scaling2;
}

// ---------------------------------------------------------------- record

void C420maConfig::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        WriteRecord(ar);
        return;
    }
    // Read aside: a refused or short record leaves this channel as it was,
    // and the fields the record does not hold (the transient marks, the
    // spare values) keep theirs.
    C420maConfig read;
    read.ReadRecord(ar);
    read.CheckChannelIndexes();
    CopySavedFrom(read);
}

void C420maConfig::ReadNewChannel(CArchive& ar)
{
    ReadRecord(ar);
    CheckChannelIndexes();
}

void C420maConfig::WriteRecord(CArchive& ar)
{
    ar << RecordVersion << static_cast<DWORD>(m_nChannel) << static_cast<DWORD>(0);
    ar << m_Scaling.dOutLow << m_Scaling.dOutHigh << m_Scaling.dWorking;
    ar << m_Scaling.dInLow << m_Scaling.dInHigh << m_nType;
    WriteScaling(ar, m_StoredScaling);
    m_Level2Flow.Serialize(ar);
    ar << m_dwLoggedValue;
    m_ParmNIDs.Serialize(ar);
    ar << m_dwSDI12Kind << m_dwOutputSelector << m_dwOutputTime;
    ar << m_dExtraValue;
    m_ValueB.Serialize(ar);
    m_ValueA.Serialize(ar);
    m_StringSetup.Serialize(ar);
    ar << m_nExtraInt;
    m_LookupTable.Serialize(ar);
    m_NodeList.Serialize(ar);
    ar << m_dwSecondChannel;
    WriteScaling(ar, m_Scaling2);
}

void C420maConfig::ReadRecord(CArchive& ar)
{
    int nVersion = 0;
    ar >> nVersion;
    if (nVersion < 1 || nVersion > RecordVersion)
        AfxThrowArchiveException(CArchiveException::badSchema, "C420maConfig: unknown version of a channel record");
    if (nVersion == 1) {
        BYTE byChannel = 0;
        ar >> byChannel;
        m_nChannel = byChannel;
    } else {
        ar >> m_nChannel;
    }
    DWORD dwSingleNID = 0;
    ar >> dwSingleNID;
    if (nVersion < 7) {
        m_ParmNIDs.RemoveAll();
        m_ParmNIDs.Add(dwSingleNID);
    }
    ar >> m_Scaling.dOutLow >> m_Scaling.dOutHigh >> m_Scaling.dWorking;
    if (nVersion == 1) {
        DWORD dwDiscarded = 0;
        ar >> dwDiscarded;
    }
    if (nVersion >= 4)
        ar >> m_Scaling.dInLow >> m_Scaling.dInHigh >> m_nType;
    if (nVersion >= 5)
        ReadScaling(ar, m_StoredScaling);
    if (nVersion >= 3)
        m_Level2Flow.Serialize(ar);
    if (nVersion >= 6)
        ar >> m_dwLoggedValue;
    if (nVersion >= 7)
        ReadBoundedList(ar, m_ParmNIDs, MaxParmCount, "C420maConfig: more parameters than a channel holds");
    if (nVersion >= 8)
        ar >> m_dwSDI12Kind >> m_dwOutputSelector >> m_dwOutputTime;
    if (nVersion >= 9)
        ar >> m_dExtraValue;
    if (nVersion >= 10) {
        m_ValueB.Serialize(ar);
        m_ValueA.Serialize(ar);
    }
    if (nVersion >= 11)
        m_StringSetup.Serialize(ar);
    if (nVersion >= 12)
        ar >> m_nExtraInt;
    if (nVersion >= 13)
        m_LookupTable.Serialize(ar);
    if (nVersion >= 14)
        ReadBoundedList(ar, m_NodeList, MaxNodeCount, "C420maConfig: more nodes than a string holds");
    if (nVersion >= 15) {
        ar >> m_dwSecondChannel;
        ReadScaling(ar, m_Scaling2);
    }
}

void C420maConfig::CheckChannelIndexes() const
{
    const bool bAnalog = m_nType == Type420ma || m_nType == TypeMillivolt;
    if (bAnalog && !IsLoggerChannelIndex(m_nChannel))
        AfxThrowArchiveException(CArchiveException::badIndex, "C420maConfig: analog input outside the channel table");
    const bool bTwoInputs = m_nType == TypeTwoInput || m_nType == TypeTwoInputScaled;
    if (bTwoInputs && !IsLoggerChannelIndex(static_cast<int>(m_dwSecondChannel)))
        AfxThrowArchiveException(CArchiveException::badIndex, "C420maConfig: second input outside the channel table");
}

// ---------------------------------------------------------------- parameters

void C420maConfig::SetParmNID(DWORD dwNID)
{
    if (m_ParmNIDs.GetSize() == 0)
        m_ParmNIDs.Add(dwNID);
    else
        m_ParmNIDs[0] = dwNID;
}

DWORD C420maConfig::GetParmNIDAt(int i) const
{
    if (i < 0 || i >= m_ParmNIDs.GetSize())
        return 0;
    return m_ParmNIDs[i];
}

double C420maConfig::ClampToRange(double dValue) const
{
    if (m_nType != Type420ma)
        return dValue;
    const CAppProfile& profile = GetAppProfile();
    if (dValue < m_Scaling.dOutLow && profile.m_bClipLo420maReading)
        return m_Scaling.dOutLow;
    if (dValue > m_Scaling.dOutHigh && profile.m_bClipHi420maReading)
        return m_Scaling.dOutHigh;
    return dValue;
}

double C420maConfig::ApplyLevelToFlow(double dValue) const
{
    const int nGroup = GetNIDGroupIndex(GetParmNID());
    for (int nLevelGroup : kLevelGroups) {
        if (nGroup == nLevelGroup)
            return m_Level2Flow.ComputeFlow(dValue);
    }
    return dValue;
}

// ---------------------------------------------------------------- channel code

BYTE C420maConfig::GetChannelCodeOf(int nIndex)
{
    const int nCode = ChannelCodeFromIndex(nIndex);
    if (nCode < 0)
        return static_cast<BYTE>(nIndex & kInputBits);
    if (nCode >= kFirstThermistorCode && nCode <= kLastThermistorCode)
        return static_cast<BYTE>(nCode - kFirstThermistorCode);
    return static_cast<BYTE>(nCode);
}

BYTE C420maConfig::GetChannelCode() const
{
    if (GetParmNID() == RawChannelCodeNID)
        return static_cast<BYTE>(m_nChannel);
    if (m_nType == TypeCalculated)
        return static_cast<BYTE>(static_cast<BYTE>(m_nChannel) | LoggedValueBits(m_dwLoggedValue));
    return static_cast<BYTE>(GetChannelCodeOf(m_nChannel) | LoggedValueBits(m_dwLoggedValue));
}

void C420maConfig::SetChannelCode(BYTE byCode)
{
    if (GetParmNID() == RawChannelCodeNID) {
        m_nChannel = byCode;
        return;
    }
    m_dwLoggedValue = (byCode >> 5) & 3;
    const int nIndex = ChannelIndexFromCode(byCode);
    if (nIndex >= 0)
        m_nChannel = nIndex;
}

BOOL C420maConfig::IsThermistorChannel() const
{
    return m_nChannel >= ThermistorChannels.first && m_nChannel <= ThermistorChannels.last;
}

BOOL C420maConfig::IsLowBankChannel() const
{
    return (GetChannelCode() & kInputBits) < kFirstHighBankInput;
}

BOOL C420maConfig::IsLowDiffChannel() const
{
    const BYTE byCode = GetChannelCode();
    return (byCode & kInputBits) < kLowDiffInputs && (byCode & kDifferentialBit) != 0;
}

BOOL C420maConfig::IsHighBankChannel() const
{
    const BYTE byCode = GetChannelCode();
    return (byCode & kInputBits) >= kFirstHighBankInput && (byCode & kHighBankBit) == 0;
}

CString C420maConfig::GetTypeName() const
{
    switch (m_nType) {
    case TypeKS230:
        return "KS230";
    case TypeThermistorTemp: {
        CString text;
        text.Format("Temp%d", m_nChannel);
        return text;
    }
    case TypeRain:
        return "Rain";
    case TypeBattery:
        return "Bat";
    case TypeSDI12:
        return "SDI-12";
    case TypeSonar:
        return "Sonar";
    case TypeRS232:
        return "RS-232";
    case TypePulseCount:
        return "PulseCount";
    case TypeThermistor:
        return "Thermistor";
    case TypeZNode:
        return "ZNode";
    default:
        return ChannelNameFromIndex(m_nChannel);
    }
}
