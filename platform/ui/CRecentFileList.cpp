#include "platform/ui/CRecentFileList.h"

#include "platform/win/RegistryStore.h"

#include <algorithm>

CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize,
                                 int nMaxDispLen)
    : m_nStart(nStart)
    , m_strSection(lpszSection)
    , m_strEntryFormat(lpszEntryFormat)
    , m_nSize(std::max(nSize, 0))
    , m_nMaxDispLen(nMaxDispLen)
{
}

CString CRecentFileList::operator[](int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return CString();
    return m_paths[static_cast<size_t>(nIndex)];
}

void CRecentFileList::Add(LPCTSTR lpszPathName)
{
    if (lpszPathName == nullptr || *lpszPathName == '\0' || m_nSize == 0)
        return;
    const CString path(lpszPathName);
    m_paths.erase(std::remove(m_paths.begin(), m_paths.end(), path), m_paths.end());
    m_paths.insert(m_paths.begin(), path);
    if (GetCount() > m_nSize)
        m_paths.resize(static_cast<size_t>(m_nSize));
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex >= 0 && nIndex < GetCount())
        m_paths.erase(m_paths.begin() + nIndex);
}

CString CRecentFileList::EntryName(int nIndex) const
{
    CString name;
    name.Format(m_strEntryFormat.GetString(), nIndex + 1);
    return name;
}

void CRecentFileList::ReadList()
{
    m_paths.clear();
    const CRegistryStore& store = AfxGetRegistryStore();
    for (int i = 0; i < m_nSize; ++i) {
        const std::string path = store.GetProfileString(m_strSection, EntryName(i), "");
        if (!path.empty())
            m_paths.emplace_back(path.c_str());
    }
}

// Entries past the list's end are removed, so a shorter list does not
// leave older paths behind.
void CRecentFileList::WriteList() const
{
    CRegistryStore& store = AfxGetRegistryStore();
    for (int i = 0; i < m_nSize; ++i)
        store.WriteProfileString(m_strSection, EntryName(i), i < GetCount() ? operator[](i).GetString() : nullptr);
}
