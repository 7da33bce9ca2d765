#include "alarms/CAlarmAct.h"

#include "comm/ComPortProbe.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <array>

IMPLEMENT_SERIAL(CAlarmAct, CObject, 1)

namespace {

struct ActTypeRow {
    int nCode;
    UINT nNameID;
};

// The action list: code and the string id of its name, in list order.
constexpr std::array<ActTypeRow, kAlarmActTypeCount> kActTypes = {{
    {CAlarmAct::kNone, 62548},           // "None"
    {CAlarmAct::kSoundSpeaker, 62526},   // "Sound PC speaker"
    {CAlarmAct::kFlashMessage, 62516},   // "Flash message"
    {CAlarmAct::kPlayWaveFile, 62517},   // "Play wave file"
    {CAlarmAct::kSendEmail, 62524},      // "Send email message"
    {CAlarmAct::kCreateFile, 62527},     // "Create file"
    {CAlarmAct::kSendSMS, 62968},        // "Send SMS message."
    {CAlarmAct::kPulsePelkDIOOnce, 63035},     // "Pulse Pelk DIO Once"
    {CAlarmAct::kPulsePelkDIOMultiple, 63036}, // "Pulse Pelk DIO Multiple"
    {CAlarmAct::kDialVoicePhone, 62519}, // "Dial phone"
}};

constexpr UINT kIdsUnspecifiedNumber = 62555;  // "Unspecify number"
constexpr UINT kIdsUnspecifiedAddress = 62582; // "Unspecify email address"

// The labels of the type codes in the dispatch's messages, in code order.
constexpr std::array<LPCTSTR, CAlarmAct::kTypeCount> kTypeLabels = {
    "None",
    "Flash message",
    "Sound speaker",
    "Play wave file",
    "Announce alarm",
    "Dial pager",
    "Dial voice phone",
    "Raise DTR",
    "Raise RTS",
    "Raise LPT",
    "Modbus relay",
    "Send Email",
    "Change sample interval",
    "Change log interval",
    "Create file",
    "Send SMS message",
    "Trigger sampler",
    "High Pulse Pelk DIO once",
    "High Pulse Pelk DIO multiple",
};

// The strings joined by "; ", or the string-table text when there is none.
CString JoinOr(const CStringArray& items, UINT nEmptyID)
{
    if (items.GetSize() == 0)
        return AfxLoadString(nEmptyID);
    CString joined;
    for (int i = 0; i < items.GetSize(); ++i) {
        if (i > 0)
            joined += "; ";
        joined += items.GetAt(i);
    }
    return joined;
}

int ReadInt(CArchive& ar)
{
    int n = 0;
    ar >> n;
    return n;
}

} // namespace

void CAlarmAct::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kVersion << m_nType << m_strFlashMsg << m_nReserved1 << m_nReserved2 << m_strSoundFile;
        m_PagerNumbers.Serialize(ar);
        m_PhoneNumbers.Serialize(ar);
        ar << m_nPortA << m_nModemPort << m_nReserved3 << m_nReserved4;
        m_Addresses.Serialize(ar);
        ar << m_nSecondsA << m_nSecondsB << m_strMessage << m_strFileName << m_nBottle << m_nVolume << m_nDIOChannel
           << m_nReserved5 << m_nPulseWidth << m_nPelkID;
        return;
    }
    const int nVersion = ReadInt(ar);
    if (nVersion < 1 || nVersion > kVersion)
        AfxThrowArchiveException(CArchiveException::badSchema, "CAlarmAct");
    ar >> m_nType >> m_strFlashMsg >> m_nReserved1 >> m_nReserved2 >> m_strSoundFile;
    m_PagerNumbers.Serialize(ar);
    m_PhoneNumbers.Serialize(ar);
    ar >> m_nPortA >> m_nModemPort >> m_nReserved3 >> m_nReserved4;
    m_Addresses.Serialize(ar);
    ar >> m_nSecondsA >> m_nSecondsB;
    if (nVersion > 1)
        ar >> m_strMessage;
    if (nVersion > 2)
        ar >> m_strFileName;
    if (nVersion > 3)
        ar >> m_nBottle >> m_nVolume;
    if (nVersion > 4)
        ar >> m_nDIOChannel >> m_nReserved5 >> m_nPulseWidth >> m_nPelkID;
}

void CAlarmAct::Copy(const CAlarmAct& other)
{
    if (&other == this)
        return;
    m_nType = other.m_nType;
    m_strFlashMsg = other.m_strFlashMsg;
    m_nReserved1 = other.m_nReserved1;
    m_nReserved2 = other.m_nReserved2;
    m_strSoundFile = other.m_strSoundFile;
    m_PagerNumbers.Copy(other.m_PagerNumbers);
    m_PhoneNumbers.Copy(other.m_PhoneNumbers);
    m_nPortA = other.m_nPortA;
    m_nModemPort = other.m_nModemPort;
    m_nReserved3 = other.m_nReserved3;
    m_nReserved4 = other.m_nReserved4;
    m_Addresses.Copy(other.m_Addresses);
    m_strMessage = other.m_strMessage;
    m_strFileName = other.m_strFileName;
    m_nSecondsA = other.m_nSecondsA;
    m_nSecondsB = other.m_nSecondsB;
    m_nBottle = other.m_nBottle;
    m_nVolume = other.m_nVolume;
    m_nDIOChannel = other.m_nDIOChannel;
    m_nReserved5 = other.m_nReserved5;
    m_nPulseWidth = other.m_nPulseWidth;
    m_nPelkID = other.m_nPelkID;
}

CString CAlarmAct::Describe() const
{
    return GetAlarmActName(FindAlarmActRow(m_nType)) + DescribeDetail();
}

CString CAlarmAct::DescribeDetail() const
{
    CString detail;
    switch (m_nType) {
    case kFlashMessage:
        return " - " + m_strFlashMsg;
    case kPlayWaveFile:
        return " - " + m_strSoundFile;
    case kDialPager:
        return " - " + JoinOr(m_PagerNumbers, kIdsUnspecifiedNumber);
    case kDialVoicePhone:
        return " - " + JoinOr(m_PhoneNumbers, kIdsUnspecifiedNumber);
    case kRaiseDTR:
        return " - " + ComPortDisplayText(m_nPortA);
    case kRaiseRTS:
        return " - " + ComPortDisplayText(m_nModemPort);
    case kSendEmail:
    case kSendSMS:
        return " - " + JoinOr(m_Addresses, kIdsUnspecifiedAddress);
    case kChangeSampleInterval:
        detail.Format(" - %d secs", m_nSecondsA);
        return detail;
    case kChangeLogInterval:
        detail.Format(" - %d secs", m_nSecondsB);
        return detail;
    case kCreateFile:
        return m_strFileName.IsEmpty() ? CString(" - unspecified") : " - " + m_strFileName;
    case kTriggerSampler:
        detail.Format(" - bottle %d; %d mL", m_nBottle, m_nVolume);
        return detail;
    case kPulsePelkDIOOnce:
    case kPulsePelkDIOMultiple:
        detail.Format(" - DIO%d; %d ms; PelkID [%d]", m_nDIOChannel, m_nPulseWidth, m_nPelkID);
        return detail;
    default:
        return detail;
    }
}

LPCTSTR CAlarmAct::GetTypeLabel(int nType)
{
    if (nType < 0 || nType >= kTypeCount)
        return "Unknown";
    return kTypeLabels[static_cast<size_t>(nType)];
}

CString GetAlarmActName(int nRow)
{
    if (nRow < 0 || nRow >= kAlarmActTypeCount)
        return CString();
    return AfxLoadString(kActTypes[static_cast<size_t>(nRow)].nNameID);
}

int GetAlarmActCode(int nRow)
{
    if (nRow < 0 || nRow >= kAlarmActTypeCount)
        return -1;
    return kActTypes[static_cast<size_t>(nRow)].nCode;
}

int FindAlarmActRow(int nCode)
{
    for (int nRow = 0; nRow < kAlarmActTypeCount; ++nRow) {
        if (kActTypes[static_cast<size_t>(nRow)].nCode == nCode)
            return nRow;
    }
    return -1;
}
