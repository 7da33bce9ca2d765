#include "core/CUuid.h"

#include "core/ShellServices.h"
#include "platform/afx/CArchive.h"
#include "platform/win/WinUser.h"

#include <uuid/uuid.h>

#include <cstring>

namespace {

constexpr int kUuidVersion = 1;
// The status a failed creation keeps (the original platform's generic RPC
// failure code).
constexpr int kStatusCreateFailed = 1;

void ToRfcBytes(const UUID& uuid, uuid_t bytes)
{
    bytes[0] = static_cast<BYTE>(uuid.Data1 >> 24);
    bytes[1] = static_cast<BYTE>(uuid.Data1 >> 16);
    bytes[2] = static_cast<BYTE>(uuid.Data1 >> 8);
    bytes[3] = static_cast<BYTE>(uuid.Data1);
    bytes[4] = HIBYTE(uuid.Data2);
    bytes[5] = LOBYTE(uuid.Data2);
    bytes[6] = HIBYTE(uuid.Data3);
    bytes[7] = LOBYTE(uuid.Data3);
    std::memcpy(bytes + 8, uuid.Data4, 8);
}

UUID FromRfcBytes(const uuid_t bytes)
{
    UUID uuid;
    uuid.Data1 = (static_cast<DWORD>(bytes[0]) << 24) | (static_cast<DWORD>(bytes[1]) << 16)
        | (static_cast<DWORD>(bytes[2]) << 8) | bytes[3];
    uuid.Data2 = MAKEWORD(bytes[5], bytes[4]);
    uuid.Data3 = MAKEWORD(bytes[7], bytes[6]);
    std::memcpy(uuid.Data4, bytes + 8, 8);
    return uuid;
}

} // namespace

bool operator==(const UUID& a, const UUID& b)
{
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3
        && std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

CString UuidToCString(const UUID& uuid)
{
    uuid_t bytes;
    ToRfcBytes(uuid, bytes);
    char text[37];
    uuid_unparse_lower(bytes, text);
    return CString(text);
}

IMPLEMENT_SERIAL(CUuid, CObject, 1)

BOOL CUuid::IsNil() const
{
    return m_uuid == UUID{} ? TRUE : FALSE;
}

int CUuid::Create()
{
    uuid_t bytes;
    uuid_generate_random(bytes);
    const UUID created = FromRfcBytes(bytes);
    if (created == UUID{}) {
        m_nStatus = kStatusCreateFailed;
        GetShellServices().MessageBox("Fail to create UUID.", MB_OK);
        return 0;
    }
    m_uuid = created;
    m_nStatus = 0;
    return 1;
}

void CUuid::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kUuidVersion << m_uuid.Data1 << m_uuid.Data2 << m_uuid.Data3;
        for (BYTE b : m_uuid.Data4)
            ar << b;
        return;
    }
    int version = 0;
    ar >> version >> m_uuid.Data1 >> m_uuid.Data2 >> m_uuid.Data3;
    for (BYTE& b : m_uuid.Data4)
        ar >> b;
}
