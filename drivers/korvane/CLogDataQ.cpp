#include "drivers/korvane/CLogDataQ.h"

#include <new>

int CLogDataQ::Init(int capacity)
{
    if (capacity <= 0)
        return 0;
    m_pBuffer.reset();
    m_pBuffer.reset(new (std::nothrow) CTimeStampData[static_cast<std::size_t>(capacity)]);
    m_bValid = m_pBuffer ? TRUE : FALSE;
    m_nCapacity = m_bValid ? capacity : 0;
    m_nWriteIdx = 0;
    m_nReadIdx = 0;
    return m_bValid;
}

int CLogDataQ::Push(const CTimeStampData& sample)
{
    if (!m_bValid || IsFull())
        return 0;
    m_pBuffer[static_cast<std::size_t>(m_nWriteIdx)] = sample;
    m_nWriteIdx = Next(m_nWriteIdx);
    return 1;
}

int CLogDataQ::Pop(CTimeStampData& out)
{
    if (!m_bValid || IsEmpty())
        return 0;
    out = m_pBuffer[static_cast<std::size_t>(m_nReadIdx)];
    m_nReadIdx = Next(m_nReadIdx);
    return 1;
}

int CLogDataQ::Get(CTimeStampData& out, int slot) const
{
    if (!IsSlot(slot))
        return 0;
    out = m_pBuffer[static_cast<std::size_t>(slot)];
    return 1;
}

int CLogDataQ::Set(const CTimeStampData& sample, int slot)
{
    if (!IsSlot(slot))
        return 0;
    m_pBuffer[static_cast<std::size_t>(slot)] = sample;
    return 1;
}
