#include "drivers/korvane/loggers/CPelkUploadState.h"

#include "core/ByteOrder.h"

CPelkUploadState::CPelkUploadState(CPelkParmSrc& src, CInterogateDevContext& ctx, int nCount)
    : source(src), context(ctx), nParmCount(nCount), lastStored(static_cast<std::size_t>(nCount), 0)
{
}

void CPelkUploadState::SetBody(const BYTE* pBody, int nLength)
{
    m_pBody = pBody;
    m_nBodyLength = nLength;
    m_nReadPos = 0;
}

int CPelkUploadState::ValueSize(int nParm) const
{
    if (nParm < 0 || nParm >= static_cast<int>(valueSizes.size()))
        return 0;
    return valueSizes[static_cast<std::size_t>(nParm)];
}

BOOL CPelkUploadState::ReadValue(DWORD& raw)
{
    raw = 0;
    const int nSize = ValueSize(nParmIndex);
    if (nSize <= 0 || nSize > 4 || nSize > Remaining())
        return FALSE;
    for (int i = 0; i < nSize; ++i)
        raw |= static_cast<DWORD>(m_pBody[m_nReadPos + i]) << (8 * i);
    m_nReadPos += nSize;
    return TRUE;
}

BOOL CPelkUploadState::FloatAt(int nOffset, float& value) const
{
    value = 0.0F;
    if (nOffset < 0 || nOffset + 4 > m_nBodyLength)
        return FALSE;
    value = GetFloatLE(m_pBody + nOffset);
    return TRUE;
}

BOOL CPelkUploadState::PeekFloat(float& value) const
{
    return FloatAt(m_nReadPos, value);
}

BOOL CPelkUploadState::ReadFloat(float& value)
{
    if (!FloatAt(m_nReadPos, value))
        return FALSE;
    m_nReadPos += 4;
    return TRUE;
}
