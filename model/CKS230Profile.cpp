#include "model/CKS230Profile.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <memory>

IMPLEMENT_SERIAL(CKS230SensorCfg, CObject, 1)
IMPLEMENT_SERIAL(CKS230SensorCfgArray, CObject, 1)

void CKS230SensorCfg::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << RecordVersion << m_nPosition << IdLength;
        ar.Write(m_Id.data(), IdLength);
        ar << m_fCoefA << m_fCoefB << m_fCoefC << m_byOption1 << m_byOption2;
        return;
    }
    int nVersion = 0;
    ar >> nVersion;
    if (nVersion < 1 || nVersion > RecordVersion)
        AfxThrowArchiveException(CArchiveException::badSchema, "CKS230SensorCfg: unknown version of a string sensor");
    CKS230SensorCfg read;
    int nIdLength = 0;
    ar >> read.m_nPosition >> nIdLength;
    if (nIdLength < 0)
        AfxThrowArchiveException(CArchiveException::badIndex);
    // Only eight id bytes exist; a longer stored id keeps its first eight
    // and the rest is passed over.
    for (int i = 0; i < nIdLength; ++i) {
        BYTE by = 0;
        ar >> by;
        if (i < IdLength)
            read.m_Id[static_cast<size_t>(i)] = by;
    }
    ar >> read.m_fCoefA >> read.m_fCoefB >> read.m_fCoefC;
    if (nVersion > 1)
        ar >> read.m_byOption1 >> read.m_byOption2;
    Copy(read);
}

void CKS230SensorCfg::Copy(const CKS230SensorCfg& other)
{
    m_nPosition = other.m_nPosition;
    m_Id = other.m_Id;
    m_fCoefA = other.m_fCoefA;
    m_fCoefB = other.m_fCoefB;
    m_fCoefC = other.m_fCoefC;
    m_byOption1 = other.m_byOption1;
    m_byOption2 = other.m_byOption2;
}

BOOL CKS230SensorCfg::IsEqual(const CKS230SensorCfg& other) const
{
    return HasSameId(other) && m_nPosition == other.m_nPosition && m_fCoefA == other.m_fCoefA &&
           m_fCoefB == other.m_fCoefB && m_fCoefC == other.m_fCoefC && m_byOption1 == other.m_byOption1 &&
           m_byOption2 == other.m_byOption2;
}

CString CKS230SensorCfg::FormatId() const
{
    CString text;
    for (int i = IdLength - 1; i >= 0; --i)
        text.AppendFormat("%02X", static_cast<unsigned>(m_Id[static_cast<size_t>(i)]));
    return text;
}

void CKS230SensorCfgArray::Copy(const CKS230SensorCfgArray& other)
{
    if (&other == this)
        return;
    DeleteAll();
    for (int i = 0; i < other.GetSize(); ++i) {
        const CKS230SensorCfg* pSource = other.GetAt(i);
        if (pSource == nullptr) {
            Add(nullptr);
            continue;
        }
        auto pSensor = std::make_unique<CKS230SensorCfg>();
        pSensor->Copy(*pSource);
        Add(pSensor.release());
    }
    m_strName = other.m_strName;
}

BOOL CKS230SensorCfgArray::IsEqual(const CKS230SensorCfgArray& other) const
{
    return m_strName == other.m_strName && HasEqualElements(other);
}

void CKS230SensorCfgArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << RecordVersion << GetSize();
        for (int i = 0; i < GetSize(); ++i) {
            // A slot left empty while a profile was being placed is stored
            // as a default sensor, so the record keeps its count.
            CKS230SensorCfg blank;
            CKS230SensorCfg* pSensor = GetAt(i) != nullptr ? GetAt(i) : &blank;
            pSensor->Serialize(ar);
        }
        ar << m_strName;
        return;
    }
    int nVersion = 0;
    int nCount = 0;
    ar >> nVersion;
    if (nVersion < 1 || nVersion > RecordVersion)
        AfxThrowArchiveException(CArchiveException::badSchema, "CKS230SensorCfgArray: unknown version of a sensor list");
    ar >> nCount;
    if (nCount < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, "CKS230SensorCfgArray: negative sensor count");
    // Read aside, so that a list cut short leaves this one as it was.
    CKS230SensorCfgArray read;
    for (int i = 0; i < nCount; ++i) {
        auto pSensor = std::make_unique<CKS230SensorCfg>();
        pSensor->Serialize(ar);
        read.Add(pSensor.release());
    }
    if (nVersion > 1)
        ar >> read.m_strName;
    TakeOver(read);
    m_strName = read.m_strName;
}

void CKS230Profile::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << RecordVersion;
        m_Sensors.Serialize(ar);
        return;
    }
    int nVersion = 0;
    ar >> nVersion;
    m_Sensors.Serialize(ar);
}
