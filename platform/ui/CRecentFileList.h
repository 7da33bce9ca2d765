#pragma once
// A most-recently-used file list: the newest first, at most nSize paths, a
// path added again moves to the front. It is kept in the registry store
// under the application's key: section lpszSection, one entry per path
// named by lpszEntryFormat with the 1-based position ("File%d").
//
// A menu shows the list in place of the item whose command is nStart: the
// entries take the commands nStart, nStart + 1, ..., each shown as "&1 "
// and its path shortened to nMaxDispLen characters (0: not shortened).
// While the list is empty the item keeps its own text, disabled.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

class CCmdUI;

class CRecentFileList {
public:
    CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize, int nMaxDispLen = 0);

    int GetSize() const { return m_nSize; }
    // The number of paths held now.
    int GetCount() const { return static_cast<int>(m_paths.size()); }
    // The path at nIndex (0 is the newest); empty past the end.
    CString operator[](int nIndex) const;
    UINT GetStartID() const { return m_nStart; }

    // The path of entry nIndex as a menu shows it, without the number:
    // when it is longer than the display length, the folders after its
    // first are replaced by "..." until it fits, down to the file name
    // alone. FALSE for an empty slot.
    BOOL GetDisplayName(CString& strName, int nIndex) const;
    // Fills the menu of pCmdUI (the update of command nStart) with the
    // entries, as described above.
    void UpdateMenu(CCmdUI* pCmdUI);

    void Add(LPCTSTR lpszPathName);
    void Remove(int nIndex);

    void ReadList();
    void WriteList() const;

private:
    CString EntryName(int nIndex) const;

    UINT m_nStart;
    CString m_strSection;
    CString m_strEntryFormat;
    int m_nSize;
    int m_nMaxDispLen;
    std::vector<CString> m_paths;
    // The text of the menu item the entries replace.
    CString m_strOriginal;
};
