#include "comm/CCommConnection.h"

#include "comm/CommSettings.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <array>

IMPLEMENT_SERIAL(CCommConnection, CObject, 1)

namespace {

enum EConnClass : char {
    CLASS_NONE = ' ',
    CLASS_MODEM = 'M',
    CLASS_TCP = 'T',
    CLASS_IRIDIUM = 'I',
};

struct SConnTypeInfo {
    LPCTSTR longName;
    LPCTSTR shortName;
    LPCTSTR throughName;
    LPCTSTR addressLabel;
    int needsAddress;
    EConnClass connClass;
    int relayPartner;
};

// In type order, 0 to 41.
constexpr std::array<SConnTypeInfo, NumConnTypes> kConnTypes{{
    {"Pelk (Direct connect)", "Direct connect", "Direct to PC", "", 0, CLASS_NONE, 9},
    {"Spread spectrum radio", "Spread spectrum radio", "Spread spectrum radio", "Serial Number", 1, CLASS_NONE, 17},
    {"Korvane 7320 Landline modem", "Landline modem", "Landline modem", "Phone Number", 1, CLASS_MODEM, 13},
    {"Korvane 7330 AMPS cellular modem", "AMPS cellular modem", "AMPS cellular modem", "Phone Number", 1, CLASS_MODEM, 15},
    {"Addressable converter (obsolete)", "Addressable converter (obsolete)", "Addressable converter (obsolete)",
     "Address", 1, CLASS_NONE, 4},
    {"IRDA Spanlet adapter", "IRDA Spanlet adapter", "IRDA Spanlet adapter", "", 0, CLASS_NONE, 5},
    {"IRDA Twinport adapter", "IRDA Twinport adapter", "IRDA Twinport adapter", "", 0, CLASS_NONE, 6},
    {"Pelk", "Pelk", "Pelk", "Sub-Address", 1, CLASS_NONE, 7},
    {"Korvane 7340 spread spectrum radio", "Spread spectrum radio", "Spread spectrum radio", "", 0, CLASS_NONE, 17},
    {"Direct connect*", "Direct connect Pelk", "Through Pelk", "Pelk Address", 0, CLASS_NONE, 9},
    {"7310-Pelk (RS-485)", "RS-485 converter", "RS-485 converter", "", 0, CLASS_NONE, 11},
    {"7310-Pelk (RS-485)*", "Pelk RS-485 converter", "Pelk RS-485 converter", "Pelk Address", 0, CLASS_NONE, 11},
    {"7320-Pelk (Landline modem)", "Landline modem", "Landline modem", "Phone number", 1, CLASS_MODEM, 13},
    {"7320-Pelk (Landline modem)*", "Pelk landline modem", "Through 7320-Pelk (Landline Modem)", "Phone number", 1,
     CLASS_MODEM, 13},
    {"7330-Pelk (AMPS cellular)", "AMPS cellular modem", "AMPS cellular modem", "Phone number", 1, CLASS_MODEM, 15},
    {"7330-Pelk (AMPS cellular)", "Pelk AMPS cellular modem", "Pelk AMPS cellular modem", "Phone number", 1,
     CLASS_MODEM, 15},
    {"7340-Pelk (Spread spectrum radio)", "Spread spectrum radio", "Spread spectrum radio", "", 0, CLASS_NONE, 17},
    {"7340-Pelk (Spread spectrum radio)*", "Pelk spread spectrum radio", "Through 7340-Pelk (Radio)", "Pelk Address", 0,
     CLASS_NONE, 17},
    {"Korvane 7341 spread spectrum radio", "Spread spectrum radio", "Spread spectrum radio", "", 0, CLASS_NONE, 19},
    {"Korvane 7341Pelk spread spectrum radio", "Pelk spread spectrum radio", "Through 7340-Pelk (100mW Radio)",
     "Pelk Address", 0, CLASS_NONE, 19},
    {"7330-Pelk (Cellular modem)", "Cellular modem", "Cellular modem", "IP Address", 1, CLASS_TCP, 21},
    {"7330-Pelk (Cellular modem)*", "Pelk Cellular modem", "Through 7330-Pelk (Cellular)", "IP Address", 1, CLASS_TCP,
     21},
    {"7330-Pelk (CSD cellular)", "CSD cellular modem", "CSD cellular modem", "Phone number", 1, CLASS_MODEM, 23},
    {"7330-Pelk (CSD cellular)*", "Pelk CSD cellular modem", "Pelk CSD cellular modem", "Phone number", 1, CLASS_MODEM,
     23},
    {"7345-Pelk (Landline modem/radio)", "Landline modem to radio bridge", "Landline modem to radio bridge",
     "Phone number", 1, CLASS_MODEM, 25},
    {"7345-Pelk (Landline modem/radio)*", "Pelk landline modem to radio bridge",
     "Through 7345-Pelk (Landline phone to radio bridge)", "Phone number", 1, CLASS_MODEM, 25},
    {"7335-Pelk (Cellular modem/radio)", "Cellular modem to radio bridge", "Cellular modem to radio bridge",
     "IP Address", 1, CLASS_TCP, 27},
    {"7335-Pelk (Cellular modem/radio)*", "Pelk Cellular modem to radio bridge",
     "Through 7335-Pelk (Cellular to radio bridge)", "IP Address", 1, CLASS_TCP, 27},
    {"7350-Pelk (Ethernet)", "Ethernet adapter", "Ethernet adapter", "", 0, CLASS_NONE, 29},
    {"7350-Pelk (Ethernet)*", "Pelk Ethernet adapter", "Through 7350-Pelk (Ethernet)", "Pelk Address", 0, CLASS_NONE,
     29},
    {"7355-Pelk (Wi-Fi)", "Wi-Fi adapter", "Wi-Fi adapter", "", 0, CLASS_NONE, 31},
    {"7355-Pelk (Wi-Fi)*", "Pelk Wi-Fi adapter", "Through 7355-Pelk (Wi-Fi)", "Pelk Address", 0, CLASS_NONE, 31},
    {"7360-Pelk (Iridium)", "Iridium Satellite", "Iridium Satellite", "IMEI", 1, CLASS_IRIDIUM, 33},
    {"7360-Pelk (Iridium)*", "Pelk Iridium Satellite", "Through 7360-Pelk (Iridium Satellite)", "IMEI", 1,
     CLASS_IRIDIUM, 33},
    {"Kesta80 (Direct)", "Kesta80 Direct", "Kesta80 Direct", "", 0, CLASS_NONE, 35},
    {"Kesta80 (Direct)*", "Kesta80 Direct Port", "Through Kesta80", "Pelk Address", 0, CLASS_NONE, 35},
    {"Kesta80C (Cellular)", "Kesta80 Cellular", "Kesta80 Cellular", "IP Address", 1, CLASS_TCP, 37},
    {"Kesta80C (Cellular)*", "Kesta80C Cellular Port", "Through Kesta80C (Cellular)", "IP Address", 1, CLASS_TCP, 37},
    {"Kesta80R (Radio)", "Kesta80R Radio", "Kesta80R Radio", "", 0, CLASS_NONE, 39},
    {"Kesta80R (Radio)*", "Kesta80R Radio Port", "Through Kesta80R (Radio)", "Pelk Address", 0, CLASS_NONE, 39},
    {"Kesta80I (Iridium)", "Kesta80 Iridium", "Kesta80 Iridium", "IMEI", 1, CLASS_IRIDIUM, 41},
    {"Kesta80I (Iridium)*", "Kesta80I Iridium Port", "Through Kesta80I (Iridium)", "IMEI", 1, CLASS_IRIDIUM, 41},
}};

// Lists of the connection pages, in the order they are offered.
constexpr int kLoggerTypesAdvanced[] = {0, 10, 12, 20, 22, 26, 14, 16, 24, 28, 30, 32, 34, 36, 38, 40, -1};
constexpr int kLoggerTypes[] = {0, 12, 20, 26, 16, 24, 28, 30, 32, 34, 36, 38, 40, -1};
constexpr int kDeviceTypesAdvanced[] = {0, 12, 20, 22, 14, -1};
constexpr int kDeviceTypes[] = {0, 12, 20, -1};
constexpr int kIrdaTypesAdvanced[] = {5, 0, 12, 20, 22, 14, -1};
constexpr int kIrdaTypes[] = {5, 0, 12, 20, -1};

bool IsKnownType(int nType)
{
    return nType >= 0 && nType < NumConnTypes;
}

const SConnTypeInfo* TypeInfo(int nType)
{
    return IsKnownType(nType) ? &kConnTypes[static_cast<size_t>(nType)] : nullptr;
}

bool HasClass(int nType, EConnClass connClass)
{
    const SConnTypeInfo* info = TypeInfo(nType);
    return info != nullptr && info->connClass == connClass;
}

} // namespace

CString GetConnTypeName(int nType, int nStyle)
{
    const SConnTypeInfo* info = TypeInfo(nType);
    if (info == nullptr)
        return CString();
    switch (nStyle) {
    case CONN_NAME_LONG:
        return info->longName;
    case CONN_NAME_SHORT:
        return info->shortName;
    case CONN_NAME_THROUGH:
        return info->throughName;
    default:
        return CString();
    }
}

int GetRelayConnType(int nType)
{
    const SConnTypeInfo* info = TypeInfo(nType);
    return info != nullptr ? info->relayPartner : nType;
}

int NormalizeConnType(int nType)
{
    switch (nType) {
    case CONN_LANDLINE:
        return CONN_LANDLINE_PELK;
    case CONN_AMPS:
        return CONN_AMPS_PELK;
    case CONN_RADIO_7340:
        return CONN_RADIO_PELK;
    default:
        return nType;
    }
}

BOOL IsModemConnType(int nType) { return HasClass(nType, CLASS_MODEM) ? TRUE : FALSE; }
BOOL IsTcpConnType(int nType) { return HasClass(nType, CLASS_TCP) ? TRUE : FALSE; }
BOOL IsIridiumConnType(int nType) { return HasClass(nType, CLASS_IRIDIUM) ? TRUE : FALSE; }

BOOL IsRelayConnType(int nType)
{
    return nType >= CONN_DIRECT_RELAY && nType < NumConnTypes && nType % 2 == 1 ? TRUE : FALSE;
}

CString GetConnTypeAddressLabel(int nType)
{
    const SConnTypeInfo* info = TypeInfo(nType);
    return info != nullptr ? CString(info->addressLabel) : CString();
}

BOOL ConnTypeNeedsAddress(int nType)
{
    const SConnTypeInfo* info = TypeInfo(nType);
    return info != nullptr && info->needsAddress != 0 ? TRUE : FALSE;
}

const int* GetLoggerConnTypeList(BOOL bAdvanced) { return bAdvanced ? kLoggerTypesAdvanced : kLoggerTypes; }
const int* GetDeviceConnTypeList(BOOL bAdvanced) { return bAdvanced ? kDeviceTypesAdvanced : kDeviceTypes; }
const int* GetIrdaConnTypeList(BOOL bAdvanced) { return bAdvanced ? kIrdaTypesAdvanced : kIrdaTypes; }

BOOL IsAdvanceInterfaceOn()
{
    return GetCommSettings().IsAdvanceInterface() ? TRUE : FALSE;
}

CCommConnection::CCommConnection()
    : CCommConnection(CONN_DIRECT)
{
}

CCommConnection::CCommConnection(int nType)
    : m_nIPPort(GetCommSettings().GetDefaultIPPort())
{
    SetType(nType);
}

void CCommConnection::SetType(int nType)
{
    m_nType = nType;
    const SConnTypeInfo* info = TypeInfo(nType);
    if (info == nullptr)
        return;
    m_strTypeName = info->longName;
    m_strAddressLabel = info->addressLabel;
    m_nNeedsNumber = info->needsAddress;
    UpdateRelayFlags();
}

void CCommConnection::UpdateRelayFlags()
{
    int flag = IsRelayConnType(m_nType) ? 1 : 0;
    m_nRelayFlag1 = flag;
    m_nRelayFlag2 = flag;
}

void CCommConnection::Copy(const CCommConnection& other)
{
    m_nType = other.m_nType;
    m_strTypeName = other.m_strTypeName;
    m_strAddressLabel = other.m_strAddressLabel;
    m_nNeedsNumber = other.m_nNeedsNumber;
    m_strNumber = other.m_strNumber;
    m_nRelayPort = other.m_nRelayPort;
    m_nLoggerPort = other.m_nLoggerPort;
    m_nRelayFlag1 = other.m_nRelayFlag1;
    m_nRelayFlag2 = other.m_nRelayFlag2;
    m_nIPPort = other.m_nIPPort;
}

BOOL CCommConnection::IsSame(const CCommConnection& other) const
{
    bool same = m_nType == other.m_nType && m_strNumber == other.m_strNumber && m_nRelayPort == other.m_nRelayPort &&
                m_nLoggerPort == other.m_nLoggerPort && m_nIPPort == other.m_nIPPort;
    return same ? TRUE : FALSE;
}

void CCommConnection::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The route ports follow the TCP port: the logger address and port
        // that a hop names are not re-derivable from anything else stored.
        ar << RecordVersion << m_nType << m_strTypeName << m_strAddressLabel << m_nNeedsNumber << m_strNumber
           << m_nIPPort << m_nRelayPort << m_nLoggerPort;
        return;
    }
    int nVersion = 0;
    ar >> nVersion;
    if (nVersion < 1 || nVersion > RecordVersion)
        AfxThrowArchiveException(CArchiveException::badSchema, "connection hop record of an unknown version");
    ar >> m_nType >> m_strTypeName >> m_strAddressLabel >> m_nNeedsNumber >> m_strNumber;
    if (nVersion >= 2)
        ar >> m_nIPPort;
    if (nVersion >= 3)
        ar >> m_nRelayPort >> m_nLoggerPort;
    UpdateRelayFlags();
}

CCommConnection& RememberedHop(CCommConnectionPtrArray& hops, int nType)
{
    while (hops.GetSize() <= nType) {
        auto* pHop = new CCommConnection;
        pHop->SetType(hops.GetSize());
        hops.Add(pHop);
    }
    return *hops.GetAt(nType);
}
