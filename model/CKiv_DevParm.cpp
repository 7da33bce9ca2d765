#include "model/CKiv_DevParm.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "model/CParmDB.h"
#include "model/DevLibCodes.h"
#include "model/ParmLibServices.h"
#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CKiv_DevArg, CObject, 1)
IMPLEMENT_SERIAL(CKiv_DevParm, CObject, 1)

CKiv_DevArg* CKiv_DevArg::CopyFrom(const CKiv_DevArg& other)
{
    m_strLabel = other.m_strLabel;
    m_fValue = other.m_fValue;
    m_bEditable = other.m_bEditable;
    m_nPrec = other.m_nPrec;
    m_fMin = other.m_fMin;
    m_fMax = other.m_fMax;
    m_nType = other.m_nType;
    m_strValue = other.m_strValue;
    return this;
}

BOOL CKiv_DevArg::IsSame(const CKiv_DevArg& other) const
{
    return m_strLabel == other.m_strLabel && m_fValue == other.m_fValue && m_bEditable == other.m_bEditable &&
           m_nPrec == other.m_nPrec && m_fMin == other.m_fMin && m_fMax == other.m_fMax &&
           m_nType == other.m_nType && m_strValue == other.m_strValue;
}

void CKiv_DevArg::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << RecordVersion << m_strLabel << m_fValue << m_bEditable << m_nPrec << m_fMin << m_fMax << m_nType
           << m_strValue;
        return;
    }
    int nVersion = 0;
    ar >> nVersion >> m_strLabel >> m_fValue >> m_bEditable >> m_nPrec >> m_fMin >> m_fMax;
    if (nVersion >= 2)
        ar >> m_nType;
    if (nVersion >= 3)
        ar >> m_strValue;
}

void CKiv_DevArgArray::CopyFrom(const CKiv_DevArgArray& other)
{
    if (&other != this)
        Copy(other);
}

BOOL CKiv_DevArgArray::IsSame(const CKiv_DevArgArray& other) const
{
    if (GetSize() != other.GetSize())
        return FALSE;
    for (int i = 0; i < GetSize(); ++i) {
        if (!GetAt(i)->IsSame(*other.GetAt(i)))
            return FALSE;
    }
    return TRUE;
}

CKiv_DevParm* CKiv_DevParm::CopyFrom(const CKiv_DevParm& other)
{
    if (&other == this)
        return this;
    m_dwNID = other.m_dwNID;
    m_strQualifier = other.m_strQualifier;
    m_nConnType = other.m_nConnType;
    m_nDevAddr = other.m_nDevAddr;
    m_strNMEA183Msg = other.m_strNMEA183Msg;
    m_nNMEA183Field = other.m_nNMEA183Field;
    m_ArgList.CopyFrom(other.m_ArgList);
    return this;
}

BOOL CKiv_DevParm::IsSame(const CKiv_DevParm& other) const
{
    return m_dwNID == other.m_dwNID && m_strQualifier == other.m_strQualifier &&
           m_nConnType == other.m_nConnType && m_nDevAddr == other.m_nDevAddr &&
           m_strNMEA183Msg == other.m_strNMEA183Msg && m_nNMEA183Field == other.m_nNMEA183Field &&
           m_ArgList.IsSame(other.m_ArgList);
}

void CKiv_DevParm::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << RecordVersion << m_dwNID << m_strQualifier << m_nConnType << m_nDevAddr;
        m_ArgList.Serialize(ar);
        ar << m_strNMEA183Msg << m_nNMEA183Field;
        return;
    }
    int nVersion = 0;
    ar >> nVersion >> m_dwNID >> m_strQualifier >> m_nConnType >> m_nDevAddr;
    m_ArgList.Serialize(ar);
    if (nVersion >= 2)
        ar >> m_strNMEA183Msg >> m_nNMEA183Field;
}

CString CKiv_DevParm::GetParmName() const
{
    CString label = GetParmDB().GetNIDLabel(m_dwNID);
    CString text;
    if (label.IsEmpty()) {
        text.Format("Invalid NID: 0x%08x.", m_dwNID);
        GetDebugObj().DiagLine(text);
        text.Format("0x%08x", m_dwNID);
        return text;
    }
    return label + m_strQualifier;
}

BOOL CKiv_DevParm::IsDiffChannel() const
{
    return m_nConnType == DEVCONN_DE || (m_nConnType == DEVCONN_ANALOG && m_nDevAddr > 15);
}

int CKiv_DevParm::GetChannelIndex() const
{
    switch (m_nConnType) {
    case DEVCONN_SE:
        return m_nDevAddr;
    case DEVCONN_DE:
        return m_nDevAddr * 2;
    case DEVCONN_ANALOG:
        return m_nDevAddr <= 15 ? m_nDevAddr : m_nDevAddr * 2 - 32;
    default:
        return 0;
    }
}

CString CKiv_DevParm::GetChannelName() const
{
    // Differential inputs pair an even input with the next one.
    static constexpr const char* kPairNames[16] = {
        "AD0-AD1", "???", "AD2-AD3",   "???", "AD4-AD5",   "???", "AD6-AD7",   "???",
        "AD8-AD9", "???", "AD10-AD11", "???", "AD12-AD13", "???", "AD14-AD15", "???",
    };
    const int nIndex = GetChannelIndex();
    if (IsDiffChannel())
        return (nIndex >= 0 && nIndex < 16) ? CString(kPairNames[nIndex]) : CString("???");
    CString name;
    name.Format("AD%d", nIndex);
    return name;
}

CKiv_DevParm* CKiv_DevParmArray::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetSize())
        return nullptr;
    return CSerialPtrArray::GetAt(nIndex);
}

CKiv_DevParm* CKiv_DevParmArray::FindNID(DWORD dwNID, int& nIndex) const
{
    for (int i = 0; i < GetSize(); ++i) {
        if (GetAt(i)->m_dwNID == dwNID) {
            nIndex = i;
            return GetAt(i);
        }
    }
    nIndex = -1;
    return nullptr;
}

void CKiv_DevParmArray::CopyFrom(const CKiv_DevParmArray& other)
{
    if (&other != this)
        Copy(other);
}

BOOL CKiv_DevParmArray::IsSame(const CKiv_DevParmArray& other) const
{
    if (GetSize() != other.GetSize())
        return FALSE;
    for (int i = 0; i < GetSize(); ++i) {
        if (!GetAt(i)->IsSame(*other.GetAt(i)))
            return FALSE;
    }
    return TRUE;
}
