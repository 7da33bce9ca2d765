#include "project/COutsideComparer.h"

#include <algorithm>
#include <cstring>
#include <vector>

void COutsideComparer::Write(const void* lpBuf, UINT nCount)
{
    const auto* pIn = static_cast<const BYTE*>(lpBuf);
    std::size_t nLeft = nCount;
    const std::vector<BYTE>& head = m_outside.head;
    const std::vector<BYTE>& tail = m_outside.tail;
    while (m_bSame && nLeft > 0) {
        // Where the next byte falls: in the head, else in the tail.
        const bool inHead = m_nWritten < head.size();
        const std::vector<BYTE>& part = inHead ? head : tail;
        const std::size_t at = static_cast<std::size_t>(inHead ? m_nWritten : m_nWritten - head.size());
        if (at >= part.size()) {
            m_bSame = false;
            break;
        }
        const std::size_t n = std::min(nLeft, part.size() - at);
        if (std::memcmp(part.data() + at, pIn, n) != 0)
            m_bSame = false;
        pIn += n;
        nLeft -= n;
        m_nWritten += n;
    }
    m_nWritten += nLeft;
}

BOOL COutsideComparer::Matches(ULONGLONG nDataSrcsAt) const
{
    return m_bSame && nDataSrcsAt == m_outside.head.size() &&
        m_nWritten == m_outside.head.size() + m_outside.tail.size();
}
