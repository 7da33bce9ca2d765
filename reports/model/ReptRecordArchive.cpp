#include "reports/model/ReptRecordArchive.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CString.h"

namespace reptrecord {

int ReadCount(CArchive& ar, const char* pszRecord)
{
    int nCount = 0;
    ar >> nCount;
    if (nCount < 0)
        AfxThrowArchiveException(CArchiveException::genericException, pszRecord);
    return nCount;
}

void SkipInts(CArchive& ar, long long nCount)
{
    for (long long i = 0; i < nCount; ++i) {
        int nDiscarded = 0;
        ar >> nDiscarded;
    }
}

void SkipStrings(CArchive& ar, long long nCount)
{
    for (long long i = 0; i < nCount; ++i) {
        CString discarded;
        ar >> discarded;
    }
}

} // namespace reptrecord
