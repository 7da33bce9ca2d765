#include "project/CSysMonSch.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/StateChangeCount.h"

IMPLEMENT_SERIAL(CSysMonSch, CInterrogateSch, 1)

CSysMonSch::CSysMonSch()
{
    SetEnabled(FALSE);
}

void CSysMonSch::Serialize(CArchive& ar)
{
    if (!ar.IsStoring()) {
        Load(ar);
        return;
    }
    ar << Version << m_strAddress;
    CInterrogateSch::Serialize(ar);
    ar << m_nFailCount << m_nDataAgeSec << m_nPostFailCount << m_bCheckPostFail << m_bCheckDataAge
       << m_bCheckFailCount << m_bCheckDataFlags;
}

// Read into a new setting, so that what a record lacks takes the defaults
// and a refused record leaves this one as it was.
void CSysMonSch::Load(CArchive& ar)
{
    int nVersion = 0;
    ar >> nVersion;
    if (nVersion < 1 || nVersion > Version)
        AfxThrowArchiveException(CArchiveException::badSchema, "CSysMonSch: unknown record version");
    // What is read is what the file holds, not a change.
    const CQuietStateChanges reading;
    CSysMonSch loaded;
    ar >> loaded.m_strAddress;
    loaded.CInterrogateSch::Serialize(ar);
    if (nVersion >= FirstVersionWithLimits)
        ar >> loaded.m_nFailCount >> loaded.m_nDataAgeSec;
    if (nVersion >= FirstVersionWithChecks) {
        ar >> loaded.m_nPostFailCount >> loaded.m_bCheckPostFail >> loaded.m_bCheckDataAge >>
            loaded.m_bCheckFailCount >> loaded.m_bCheckDataFlags;
    } else {
        loaded.m_bCheckFailCount = loaded.m_nFailCount > 0 ? 1 : 0;
        loaded.m_bCheckDataAge = loaded.m_nDataAgeSec > 0 ? 1 : 0;
    }
    Copy(loaded);
}

void CSysMonSch::Copy(const CSysMonSch& other)
{
    CInterrogateSch::Copy(other);
    m_strAddress = other.m_strAddress;
    m_nFailCount = other.m_nFailCount;
    m_nDataAgeSec = other.m_nDataAgeSec;
    m_nPostFailCount = other.m_nPostFailCount;
    m_bCheckPostFail = other.m_bCheckPostFail;
    m_bCheckDataAge = other.m_bCheckDataAge;
    m_bCheckFailCount = other.m_bCheckFailCount;
    m_bCheckDataFlags = other.m_bCheckDataFlags;
}

BOOL CSysMonSch::IsEqual(const CSysMonSch& other) const
{
    return CInterrogateSch::IsEqual(other) && m_strAddress == other.m_strAddress &&
           m_nFailCount == other.m_nFailCount && m_nDataAgeSec == other.m_nDataAgeSec &&
           m_nPostFailCount == other.m_nPostFailCount && m_bCheckPostFail == other.m_bCheckPostFail &&
           m_bCheckDataAge == other.m_bCheckDataAge && m_bCheckFailCount == other.m_bCheckFailCount &&
           m_bCheckDataFlags == other.m_bCheckDataFlags;
}
