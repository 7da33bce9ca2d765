#include "comm/CCommRxRing.h"

#include <cstring>

namespace {

constexpr BYTE kSOH = 1;
constexpr BYTE kKermitPacketZero = ' '; // packet number 0, encoded as 0 + 32
constexpr int kKermitMinLen = 11;
constexpr int kKermitMaxLen = 63;

} // namespace

void CCommRxRing::Push(BYTE byte)
{
    m_bytes[m_nIndex] = byte;
    m_nIndex = (m_nIndex + 1) % Size;
}

BYTE CCommRxRing::GetRecent(int nBack) const
{
    int nPos = ((m_nIndex - 1 - nBack) % Size + Size) % Size;
    return m_bytes[nPos];
}

BOOL CCommRxRing::EndsWith(LPCTSTR text) const
{
    if (text == nullptr)
        return TRUE;
    const size_t nLength = std::strlen(text);
    if (nLength > static_cast<size_t>(Size))
        return FALSE;
    for (size_t i = 0; i < nLength; ++i) {
        auto expected = static_cast<BYTE>(text[nLength - 1 - i]);
        if (GetRecent(static_cast<int>(i)) != expected)
            return FALSE;
    }
    return TRUE;
}

BOOL CCommRxRing::IsKermitInit() const
{
    if (GetRecent(3) != kSOH)
        return FALSE;
    int nLen = static_cast<int>(GetRecent(2)) - 32;
    if (nLen < kKermitMinLen || nLen > kKermitMaxLen)
        return FALSE;
    return GetRecent(1) == kKermitPacketZero ? TRUE : FALSE;
}

void CCommRxRing::Clear()
{
    std::memset(m_bytes, 0, sizeof(m_bytes));
    m_nIndex = 0;
}
