#include "platform/ui/CRecentFileList.h"

#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CMenu.h"
#include "platform/win/RegistryStore.h"

#include <algorithm>

namespace {

constexpr const char* kElidedFolders = ".../";

// The path with the folders after its root (the text up to its first '/')
// left out, one at a time from the front, until it fits nMax characters;
// the file name alone when nothing shorter fits.
CString AbbreviatePath(const CString& path, int nMax)
{
    if (nMax <= 0 || path.GetLength() <= nMax)
        return path;
    const int nNameStart = path.ReverseFind('/') + 1;
    const CString name = path.Mid(nNameStart);
    const CString root = path.Left(path.Find('/') + 1);
    CString rest = path.Mid(root.GetLength());
    while (true) {
        const int nNextFolder = rest.Find('/');
        if (nNextFolder < 0)
            return name;
        rest = rest.Mid(nNextFolder + 1);
        const CString shortened = root + kElidedFolders + rest;
        if (shortened.GetLength() <= nMax)
            return shortened;
    }
}

// A menu shows '&' as the mark of the next letter; a path keeps its own.
CString MenuSafe(CString text)
{
    text.Replace("&", "&&");
    return text;
}

} // namespace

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

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex) const
{
    strName.Empty();
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    strName = AbbreviatePath(m_paths[static_cast<size_t>(nIndex)], m_nMaxDispLen);
    return TRUE;
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI)
{
    CMenu* menu = pCmdUI->m_pMenu;
    if (m_strOriginal.IsEmpty() && menu != nullptr)
        menu->GetMenuString(pCmdUI->m_nID, m_strOriginal, MF_BYCOMMAND);
    if (menu == nullptr) {
        pCmdUI->Enable(GetCount() > 0);
        return;
    }
    // The item being updated is the first entry (or the original item):
    // the entries after it go, and come back from the list.
    for (int i = 1; i < m_nSize; ++i)
        menu->DeleteMenu(pCmdUI->m_nID + static_cast<UINT>(i), MF_BYCOMMAND);
    if (GetCount() == 0) {
        if (!m_strOriginal.IsEmpty())
            pCmdUI->SetText(m_strOriginal);
        pCmdUI->Enable(FALSE);
        return;
    }
    for (int i = 0; i < GetCount(); ++i) {
        CString name;
        GetDisplayName(name, i);
        CString text;
        text.Format("&%d %s", i + 1, MenuSafe(name).GetString());
        if (i == 0) {
            pCmdUI->SetText(text);
            pCmdUI->Enable(TRUE);
            continue;
        }
        menu->InsertMenu(pCmdUI->m_nIndex + static_cast<UINT>(i), MF_STRING | MF_BYPOSITION,
                         pCmdUI->m_nID + static_cast<UINT>(i), text);
    }
    pCmdUI->m_nIndexMax = menu->GetMenuItemCount();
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
