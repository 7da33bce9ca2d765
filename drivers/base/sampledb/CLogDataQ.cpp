#include "drivers/base/sampledb/CLogDataQ.h"

#include <algorithm>
#include <new>

int CLogDataQ::Init(int capacity)
{
    if (capacity <= 0)
        return 0;
    Release();
    m_bValid = TRUE;
    m_nCapacity = capacity;
    return m_bValid;
}

void CLogDataQ::Release()
{
    std::vector<CTimeStampData>().swap(m_slots);
    m_nWriteIdx = 0;
    m_nReadIdx = 0;
}

bool CLogDataQ::Back(int slot)
{
    const std::size_t needed = static_cast<std::size_t>(slot) + 1;
    if (needed <= m_slots.size())
        return true;
    try {
        // Grows by doubling, as the samples of an upload arrive, never
        // past the capacity.
        if (needed > m_slots.capacity())
            m_slots.reserve(std::min(std::max(needed, m_slots.capacity() * 2), static_cast<std::size_t>(m_nCapacity)));
        m_slots.resize(needed);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

int CLogDataQ::Push(const CTimeStampData& sample)
{
    if (!m_bValid || IsFull() || !Back(m_nWriteIdx))
        return 0;
    m_slots[static_cast<std::size_t>(m_nWriteIdx)] = sample;
    m_nWriteIdx = Next(m_nWriteIdx);
    return 1;
}

int CLogDataQ::Pop(CTimeStampData& out)
{
    if (!m_bValid || IsEmpty())
        return 0;
    // The indexes may have been set past the slots written so far.
    const std::size_t at = static_cast<std::size_t>(m_nReadIdx);
    out = at < m_slots.size() ? m_slots[at] : CTimeStampData();
    m_nReadIdx = Next(m_nReadIdx);
    if (IsEmpty())
        Release();
    return 1;
}

int CLogDataQ::Get(CTimeStampData& out, int slot) const
{
    if (!IsSlot(slot))
        return 0;
    const std::size_t at = static_cast<std::size_t>(slot);
    out = at < m_slots.size() ? m_slots[at] : CTimeStampData();
    return 1;
}

int CLogDataQ::Set(const CTimeStampData& sample, int slot)
{
    if (!IsSlot(slot) || !Back(slot))
        return 0;
    m_slots[static_cast<std::size_t>(slot)] = sample;
    return 1;
}
