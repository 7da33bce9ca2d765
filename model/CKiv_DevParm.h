#pragma once
// One typed argument and one parameter of a device-library entry, with the
// owning arrays that hold them.
//
// Archive forms (every array: version 1, count, each element in order):
// - argument, version 3: label, value (float), editable, precision, min,
//   max, type (version 2 on), value text (version 3 on);
// - parameter, version 2: NID, qualifier, connection type, address, the
//   argument array, NMEA message and field (version 2 on).

#include "core/COwnedPtrArray.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

class CKiv_DevArg : public CObject {
    DECLARE_SERIAL(CKiv_DevArg)
public:
    static constexpr int RecordVersion = 3;

    CKiv_DevArg() = default;

    CKiv_DevArg* CopyFrom(const CKiv_DevArg& other);
    void Copy(const CKiv_DevArg& other) { CopyFrom(other); }
    // All eight fields equal; the floats compared exactly.
    BOOL IsSame(const CKiv_DevArg& other) const;

    void Serialize(CArchive& ar) override;

    CString m_strLabel;
    float m_fValue = 0.0f;
    int m_bEditable = 1;
    int m_nPrec = 0;
    float m_fMin = 0.0f;
    float m_fMax = 0.0f;
    int m_nType = 1; // ArgType
    CString m_strValue;
};

class CKiv_DevArgArray : public CSerialPtrArray<CKiv_DevArg> {
public:
    // The caller keeps the index in range.
    CKiv_DevArg* GetAt(int nIndex) const { return CSerialPtrArray::GetAt(nIndex); }

    // Replaces the arguments with copies of the other's.
    void CopyFrom(const CKiv_DevArgArray& other);
    BOOL IsSame(const CKiv_DevArgArray& other) const;
};

class CKiv_DevParm : public CObject {
    DECLARE_SERIAL(CKiv_DevParm)
public:
    static constexpr int RecordVersion = 2;

    CKiv_DevParm() = default;
    explicit CKiv_DevParm(DWORD dwNID) : m_dwNID(dwNID) {}

    CKiv_DevParm* CopyFrom(const CKiv_DevParm& other);
    void Copy(const CKiv_DevParm& other) { CopyFrom(other); }
    BOOL IsSame(const CKiv_DevParm& other) const;

    void Serialize(CArchive& ar) override;

    // The parameter library's label of the NID followed by the qualifier; the
    // NID in hex when the library does not know it.
    CString GetParmName() const;

    // Analog inputs: whether the input is differential, its input index (0
    // to 15) and its name ("AD5", or the pair "AD2-AD3").
    BOOL IsDiffChannel() const;
    int GetChannelIndex() const;
    CString GetChannelName() const;

    DWORD m_dwNID = 0;
    CString m_strQualifier;
    CKiv_DevArgArray m_ArgList;
    int m_nConnType = -1; // -1 none, else ConnType 7, 8 or 9
    int m_nDevAddr = 0;
    CString m_strNMEA183Msg;
    int m_nNMEA183Field = 0;
};

class CKiv_DevParmArray : public CSerialPtrArray<CKiv_DevParm> {
public:
    // The parameter, or null when the index is out of range.
    CKiv_DevParm* GetAt(int nIndex) const;

    // The first parameter with the NID and its position, or null and -1.
    CKiv_DevParm* FindNID(DWORD dwNID, int& nIndex) const;

    void CopyFrom(const CKiv_DevParmArray& other);
    BOOL IsSame(const CKiv_DevParmArray& other) const;
};
