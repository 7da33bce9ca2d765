#include "comm/CCommOption.h"

#include "comm/CCommPortInfo.h"
#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CReplacingFile.h"

#include <cstdio>
#include <memory>

IMPLEMENT_SERIAL(CCommOption, CObject, 1)

namespace {

// Buffer size of the archive over "DefCommOpt.tmp".
constexpr int kDefCommOptBufferSize = 4096;

struct SRouteNumbers {
    int values[5] = {0, 0, 0, 0, 0};
};

// The logger route text of a sub-address hop: five numbers, or the older
// two-number form. FALSE when it is neither.
bool OptionParseRoute(const CString& text, SRouteNumbers& route)
{
    int* v = route.values;
    if (std::sscanf(text.GetString(), "%d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4]) == 5)
        return true;
    route = SRouteNumbers{};
    return std::sscanf(text.GetString(), "%d %d", &v[0], &v[1]) == 2;
}

} // namespace

CCommOption::CCommOption()
{
    m_connections.Add(new CCommConnection(CONN_DIRECT));
}

void CCommOption::Copy(const CCommOption& other)
{
    m_connections.Copy(other.m_connections);
    m_strModemType = other.m_strModemType;
    m_nDialMode = other.m_nDialMode;
    m_nTimeout = other.m_nTimeout;
}

CCommConnection* CCommOption::GetConnection(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_connections.GetSize())
        return nullptr;
    return m_connections.GetAt(nIndex);
}

void CCommOption::AddConnection(CCommConnection* pConnection)
{
    m_connections.Add(pConnection);
}

void CCommOption::RemoveConnection(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_connections.GetSize())
        return;
    m_connections.DeleteAt(nIndex);
}

void CCommOption::SetSingleConnection(CCommConnection* pConnection)
{
    m_connections.DeleteAll();
    m_connections.Add(pConnection);
}

BOOL CCommOption::HasModemHop() const
{
    for (int i = 0; i < m_connections.GetSize(); ++i) {
        if (m_connections.GetAt(i)->IsModem())
            return TRUE;
    }
    return FALSE;
}

BOOL CCommOption::HasTcpHop() const
{
    for (int i = 0; i < m_connections.GetSize(); ++i) {
        if (m_connections.GetAt(i)->IsTcp())
            return TRUE;
    }
    return FALSE;
}

BOOL CCommOption::HasIridiumHop() const
{
    for (int i = 0; i < m_connections.GetSize(); ++i) {
        if (m_connections.GetAt(i)->IsIridium())
            return TRUE;
    }
    return FALSE;
}

void CCommOption::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << RecordVersion << m_connections.GetSize();
        for (int i = 0; i < m_connections.GetSize(); ++i)
            m_connections.GetAt(i)->Serialize(ar);
        ar << m_strModemType << m_nDialMode << m_nTimeout;
        return;
    }
    int nVersion = 0;
    ar >> nVersion;
    if (nVersion < 1 || nVersion > RecordVersion)
        AfxThrowArchiveException(CArchiveException::badSchema, "connection chain record of an unknown version");
    if (nVersion <= 2)
        LoadSingleHop(ar);
    else
        LoadHops(ar);
    if (nVersion <= 3)
        ConvertOldTypes();
    if (nVersion >= 2)
        ar >> m_strModemType >> m_nDialMode >> m_nTimeout;
}

void CCommOption::LoadSingleHop(CArchive& ar)
{
    int nType = 0;
    CString radioSerial;
    CString landlinePhone;
    CString cellularPhone;
    ar >> nType >> radioSerial >> landlinePhone >> cellularPhone;
    auto hop = std::make_unique<CCommConnection>(nType);
    if (nType == CONN_RADIO)
        hop->SetNumber(radioSerial);
    else if (nType == CONN_LANDLINE)
        hop->SetNumber(landlinePhone);
    else if (nType == CONN_AMPS)
        hop->SetNumber(cellularPhone);
    m_connections.DeleteAll();
    m_connections.Add(hop.release());
}

void CCommOption::LoadHops(CArchive& ar)
{
    m_connections.DeleteAll();
    int nCount = 0;
    ar >> nCount;
    for (int i = 0; i < nCount; ++i) {
        auto hop = std::make_unique<CCommConnection>();
        hop->Serialize(ar);
        m_connections.Add(hop.release());
    }
}

void CCommOption::ConvertOldTypes()
{
    CCommConnection* first = GetConnection(0);
    if (first == nullptr)
        return;
    switch (first->GetType()) {
    case CONN_DIRECT:
        ConvertOldChain(CONN_DIRECT, CONN_DIRECT_RELAY);
        break;
    case CONN_LANDLINE:
        ConvertOldChain(CONN_LANDLINE_PELK, GetRelayConnType(CONN_LANDLINE_PELK));
        break;
    case CONN_AMPS:
        ConvertOldChain(CONN_AMPS_PELK, GetRelayConnType(CONN_AMPS_PELK));
        break;
    case CONN_RADIO_7340:
        ConvertOldChain(CONN_RADIO_PELK, GetRelayConnType(CONN_RADIO_PELK));
        break;
    default:
        break;
    }
}

void CCommOption::ConvertOldChain(int nDirectType, int nRelayedType)
{
    CCommConnection* first = GetConnection(0);
    CCommConnection* second = GetConnection(1);
    // The stored name, label and needs-address flag stay as read; the relay
    // flags follow the new type.
    if (second == nullptr) {
        first->SetTypeId(nDirectType);
        first->UpdateRelayFlags();
        return;
    }
    if (second->GetType() != CONN_PELK_ROUTE) {
        GetDebugObj().DiagPrintf("Unknown secondary comm connection '%d'\r\n", second->GetType());
        return;
    }
    SRouteNumbers route;
    if (!OptionParseRoute(second->GetNumber(), route)) {
        GetDebugObj().DiagPrintf("Convert to Quorix4 Comm connection: Fail to parse Pelk address/port string "
                                 "'%s'\n\nSet address/port to default.\r\n",
                                 second->GetNumber().GetString());
        route = SRouteNumbers{};
        route.values[0] = 1;
        route.values[1] = 0;
    }
    const int* v = route.values;
    CString number;
    number.Format("%d %d %d %d %d", v[0], v[1], v[2], v[3], v[4]);
    second->SetNumber(number);
    first->SetTypeId(nRelayedType);
    first->UpdateRelayFlags();
    first->SetPortNo(v[0]);
    first->SetPortParam(v[1]);
}

BOOL LoadCommOptFile(LPCTSTR path, CCommPortInfo& portInfo, CCommOption& option)
{
    if (!FileExists(path))
        return FALSE;
    // Read into copies, so a damaged file leaves the caller's settings whole.
    CCommPortInfo readInfo;
    readInfo.Copy(portInfo);
    CCommOption readOption;
    try {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
            return FALSE;
        CArchive ar(&file, CArchive::load, kDefCommOptBufferSize);
        readInfo.Serialize(ar);
        readOption.Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    portInfo.Copy(readInfo);
    option.Copy(readOption);
    return TRUE;
}

BOOL SaveCommOptFile(LPCTSTR path, const CCommPortInfo& portInfo, const CCommOption* pOption)
{
    if (pOption == nullptr)
        return FALSE;
    CCommPortInfo writeInfo;
    writeInfo.Copy(portInfo);
    CCommOption writeOption;
    writeOption.Copy(*pOption);
    try {
        // The old chain stays until the new one is whole on the disk.
        CReplacingFile file;
        if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive))
            return FALSE;
        CArchive ar(&file, CArchive::store, kDefCommOptBufferSize);
        writeInfo.Serialize(ar);
        writeOption.Serialize(ar);
        ar.Close();
        file.Close();
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

BOOL LoadDefCommOpt(CCommPortInfo& portInfo, CCommOption& option)
{
    return LoadCommOptFile(MakeUsersFilePath(DefCommOptFileName), portInfo, option);
}

BOOL SaveDefCommOpt(const CCommPortInfo& portInfo, const CCommOption* pOption)
{
    return SaveCommOptFile(MakeUsersFilePath(DefCommOptFileName), portInfo, pOption);
}
