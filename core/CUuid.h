#pragma once
// The unique id of projects and devices.
//
// In memory and in archives the id has the layout of the system UUID of the
// original platform: a 32-bit part, two 16-bit parts and eight bytes, the
// three numbers little-endian in an archive. Its text form is RFC 4122's
// (the 32-bit part's digits first), so the first three groups of the text
// read the numbers most significant digit first while the archive holds
// them least significant byte first.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

struct UUID {
    DWORD Data1 = 0;
    WORD Data2 = 0;
    WORD Data3 = 0;
    BYTE Data4[8] = {};
};

bool operator==(const UUID& a, const UUID& b);

// 36 characters, 8-4-4-4-12 lowercase hexadecimal digits with hyphens.
CString UuidToCString(const UUID& uuid);

class CUuid : public CObject {
    DECLARE_SERIAL(CUuid)
public:
    CUuid() = default;

    // Creates a new random UUID (RFC 4122 version 4). Returns 1 on success;
    // on failure shows "Fail to create UUID." and returns 0, keeping the
    // status.
    int Create();

    const UUID& GetUuid() const { return m_uuid; }
    void SetUuid(const UUID& uuid) { m_uuid = uuid; }
    BOOL IsNil() const;
    int GetStatus() const { return m_nStatus; }
    CString GetText() const { return UuidToCString(m_uuid); }

    // Version 1: version (int), the 32-bit part, the two 16-bit parts, the
    // eight bytes. The status is not stored.
    void Serialize(CArchive& ar) override;

private:
    UUID m_uuid;
    int m_nStatus = 0;
};
