#include "reports/model/CReptStatOpt.h"

#include "reports/model/ReportModelStrings.h"
#include "reports/model/ReptRecordArchive.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/StateChangeCount.h"

#include <algorithm>

IMPLEMENT_SERIAL(CReptStatOpt, CObject, 1)

namespace {

constexpr UINT kStatNameIds[CReptStatOpt::kNumStat] = {
    IDS_STAT_SAMPLES, IDS_STAT_SUM, IDS_STAT_AVG, IDS_STAT_MAX, IDS_STAT_MIN, IDS_STAT_STD,
};

bool IsStatKind(int nIndex) { return nIndex >= 0 && nIndex < CReptStatOpt::kNumStat; }

} // namespace

CReptStatOpt::CReptStatOpt() { m_flags.fill(1); }

CReptStatOpt::CReptStatOpt(const CReptStatOpt& other) : CObject(), m_flags(other.m_flags) {}

CReptStatOpt& CReptStatOpt::operator=(const CReptStatOpt& other)
{
    m_flags = other.m_flags;
    return *this;
}

int CReptStatOpt::GetFlag(int nIndex) const
{
    return IsStatKind(nIndex) ? m_flags[static_cast<size_t>(nIndex)] : 0;
}

void CReptStatOpt::SetFlag(int nIndex, int nValue)
{
    if (!IsStatKind(nIndex))
        return;
    AfxNoteStateChange();
    m_flags[static_cast<size_t>(nIndex)] = nValue;
}

int CReptStatOpt::GetCount() const
{
    return static_cast<int>(std::count_if(m_flags.begin(), m_flags.end(), [](int n) { return n != 0; }));
}

CString CReptStatOpt::GetStatName(int nKind)
{
    return IsStatKind(nKind) ? LoadReportModelString(kStatNameIds[nKind]) : CString();
}

void CReptStatOpt::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << Version << kNumStat;
        for (int nFlag : m_flags)
            ar << nFlag;
        return;
    }
    int nVersion = 0;
    ar >> nVersion;
    const int nCount = reptrecord::ReadCount(ar, "CReptStatOpt");
    // Read whole before keeping any: a short record leaves the switches.
    std::array<int, kNumStat> loaded = m_flags;
    const int nKept = std::min(nCount, kNumStat);
    for (int i = 0; i < nKept; ++i)
        ar >> loaded[static_cast<size_t>(i)];
    reptrecord::SkipInts(ar, nCount - nKept);
    m_flags = loaded;
}
