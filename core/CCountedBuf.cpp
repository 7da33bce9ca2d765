#include "core/CCountedBuf.h"

#include <new>

CCountedBuf::CCountedBuf(int size)
{
    Allocate(size);
}

CCountedBuf::~CCountedBuf()
{
    Free();
}

BYTE* CCountedBuf::Allocate(int size)
{
    Free();
    if (size > 0)
        m_pBuf = new (std::nothrow) BYTE[static_cast<std::size_t>(size)];
    m_nCapacity = m_pBuf ? size : 0;
    m_nCount = 0;
    return m_pBuf;
}

void CCountedBuf::SetCount(int count)
{
    if (count < 0)
        count = 0;
    m_nCount = count > m_nCapacity ? m_nCapacity : count;
}

void CCountedBuf::Free()
{
    delete[] m_pBuf;
    m_pBuf = nullptr;
    m_nCapacity = 0;
    m_nCount = 0;
}
