#include "project/CScheduleDueQueue.h"

#include <algorithm>
#include <limits>

namespace {

// Before every schedule's next time: a schedule that cannot tell is due
// whenever it is asked.
const CTime kAlwaysDue(std::numeric_limits<__time64_t>::min());

} // namespace

void CScheduleDueQueue::StartFill(unsigned long long nChangeCount, int nDataSrcCount)
{
    m_bFilled = FALSE;
    m_entries.clear();
    m_nChangeCount = nChangeCount;
    m_nDataSrcCount = nDataSrcCount;
}

void CScheduleDueQueue::Add(CTime until, int nIndex)
{
    m_entries.push_back({until, nIndex});
}

void CScheduleDueQueue::AddAlwaysAsked(int nIndex)
{
    m_entries.push_back({kAlwaysDue, nIndex});
}

void CScheduleDueQueue::EndFill()
{
    std::sort(m_entries.begin(), m_entries.end(),
              [](const Entry& a, const Entry& b) { return a.until < b.until || (a.until == b.until && a.nIndex < b.nIndex); });
    m_bFilled = TRUE;
}
