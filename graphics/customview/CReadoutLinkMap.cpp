#include "graphics/customview/CReadoutLinkMap.h"

#include <algorithm>

void CReadoutLinkMap::AddLink(int nLinkIndex, int nContainerIndex)
{
    int nOrdinal = 0;
    if (!m_ContainerIndex.empty() && m_ContainerIndex.back() == nContainerIndex)
        nOrdinal = m_Ordinal.back() + 1;
    m_LinkIndex.push_back(nLinkIndex);
    m_ContainerIndex.push_back(nContainerIndex);
    m_Ordinal.push_back(nOrdinal);
}

void CReadoutLinkMap::RemoveEntry(int nPos, int n)
{
    if (nPos < 0 || nPos >= GetSize())
        return;
    if (m_bRenumber) {
        for (int i = std::max(nPos + n - 1, 0); i < GetSize(); ++i) {
            m_LinkIndex[static_cast<std::size_t>(i)] -= n;
            m_ContainerIndex[static_cast<std::size_t>(i)] -= 1;
        }
    }
    m_LinkIndex.erase(m_LinkIndex.begin() + nPos);
    m_ContainerIndex.erase(m_ContainerIndex.begin() + nPos);
    m_Ordinal.erase(m_Ordinal.begin() + nPos);
}

void CReadoutLinkMap::RemoveLink(int nPos, int nContainerShift)
{
    if (nPos < 0 || nPos >= GetSize())
        return;
    if (m_bRenumber) {
        for (int i = nPos + 1; i < GetSize(); ++i) {
            m_LinkIndex[static_cast<std::size_t>(i)] -= 1;
            m_ContainerIndex[static_cast<std::size_t>(i)] -= nContainerShift;
        }
    }
    m_LinkIndex.erase(m_LinkIndex.begin() + nPos);
    m_ContainerIndex.erase(m_ContainerIndex.begin() + nPos);
    m_Ordinal.erase(m_Ordinal.begin() + nPos);
}

int CReadoutLinkMap::FindOrdinal(int nLinkIndex) const
{
    for (std::size_t i = 0; i < m_LinkIndex.size(); ++i)
        if (m_LinkIndex[i] == nLinkIndex)
            return m_Ordinal[i];
    return -1;
}

int CReadoutLinkMap::ContainerAt(int nPos) const
{
    if (static_cast<unsigned>(nPos) >= m_ContainerIndex.size())
        return -1;
    return m_ContainerIndex[static_cast<std::size_t>(nPos)];
}

void CReadoutLinkMap::Clear()
{
    m_LinkIndex.clear();
    m_ContainerIndex.clear();
    m_Ordinal.clear();
}
